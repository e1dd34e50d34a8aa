/*
 * Turns a label's text into placed lines and runs, and uses them for size reports, link lookup and
 * drawing. LayoutAt holds the two caches behind this: the parsed markup, kept while text, font and
 * style settings stay the same, and the layouts made from it, one per wrap width. It rebuilds the
 * key on every call, so fields written directly are noticed at the next use. The setters for text,
 * size and wrapping also mark the rectangle, so that the layout around it can react. A returned
 * layout is a reference into the cache and must not be kept across later layout calls.
 */
#include "engine/ui/label.h"

#include <cmath>

#include "engine/assets/assets.h"
#include "engine/platform/log.h"
#include "engine/render/painter.h"
#include "engine/render/screen_view.h"
#include "engine/scene/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_codecs.h"
#include "engine/ui/ui_rect.h"

namespace engine {

NMT_REGISTER_COMPONENT(Label);

void Label::DescribeFields(FieldList<Label>& f) {
  f.Field("text", &Label::text)
      .Field("font", &Label::font)
      .Field("fontSize", &Label::fontSize)
      .Field("bold", &Label::bold)
      .Field("color", &Label::color)
      .Field("alignment", &Label::alignment)
      .Field("wrap", &Label::wrap)
      .Field("overflow", &Label::overflow)
      .Field("richText", &Label::richText)
      .Field("lineSpacing", &Label::lineSpacing)
      .Field("raycastTarget", &Label::raycastTarget);
}

// Leaves _parsed alone: new text or a new size changes the key, so LayoutAt parses again by
// itself. Wrapping is not in the key, as it merely picks which width is asked for.
void Label::Changed() {
  _layouts.clear();
  if (UiRect* r = GetRect()) r->MarkLayoutForRebuild();
}

void Label::SetText(std::string_view t) {
  if (t == text) return;
  text = std::string(t);
  Changed();
}

void Label::SetFontSize(int size) {
  if (size == fontSize) return;
  fontSize = size;
  Changed();
}

void Label::SetWrap(bool enabled) {
  if (enabled == wrap) return;
  wrap = enabled;
  Changed();
}

// Alignment shifts finished lines and overflow clips them while drawing. Neither alters a cached
// layout or a reported size, so no rebuild is marked.
void Label::SetAlignment(Alignment a) { alignment = a; }
void Label::SetOverflow(Overflow o) { overflow = o; }

void Label::ForceLayout() {
  _parsed = false;
  _layouts.clear();
}

TextLayoutOptions Label::Options(float maxWidth) const {
  TextLayoutOptions o;
  o.fontSize = fontSize;
  o.bold = bold;
  o.maxWidth = maxWidth;
  o.lineSpacing = lineSpacing;
  if (!font.empty()) {
    // Resolved once per name: drawing asks for it every frame.
    if (font != _resolvedFontName) {
      auto path = Assets::Resolve(font, {".ttf", ".otf"});
      // A failed lookup is stored as an empty path under the same name, so the warning is not
      // repeated until the name changes.
      _resolvedFont = path ? *path : std::filesystem::path();
      _resolvedFontName = font;
      if (!path) Log::Warning("[Label] Font '" + font + "' not found; using the default", DisplayName());
    }
    o.fontFile = _resolvedFont;
  }
  return o;
}

const TextLayout& Label::LayoutAt(float maxWidth) const {
  // Fields may have been written directly: everything the layout depends on is its key.
  std::string key = text;
  // The separator keeps text "ab" with font "c" apart from text "a" with font "bc".
  key += '\x1f' + font + '\x1f' + std::to_string(fontSize) + (bold ? "b" : "") +
         (richText ? "r" : "") + std::to_string(lineSpacing);
  if (key != _layoutKey || !_parsed) {
    _rich = ParseRichText(text, richText);
    _parsed = true;
    _layouts.clear();
    _layoutKey = std::move(key);
  }
  for (auto& [w, layout] : _layouts)
    if (w == maxWidth) return layout;
  // At most four widths are kept and the oldest goes first. Erasing and appending can move the
  // entries, which ends the life of references handed out earlier.
  if (_layouts.size() >= 4) _layouts.erase(_layouts.begin());
  _layouts.emplace_back(maxWidth, LayOutText(_rich, Options(maxWidth)));
  return _layouts.back().second;
}

// A width of 0 means no wrapping, so a wrapping label asks for at least 1; otherwise a collapsed
// rectangle would be laid out as one unlimited line.
float Label::WrapWidth() const {
  if (!wrap) return 0;
  UiRect* r = GetRect();
  return r ? std::max(r->Size().x, 1.0f) : 0;
}

const TextLayout& Label::Layout() const { return LayoutAt(WrapWidth()); }

// Measures without wrapping, so the width does not depend on the current rectangle. The height
// does, and is right once the width has been placed.
float Label::PreferredWidth() const { return LayoutAt(0).width; }
float Label::PreferredHeight() const { return Layout().height; }
float Label::PreferredHeightFor(float width) const {
  return LayoutAt(std::max(width, 1.0f)).height;
}

const std::vector<TextLink>& Label::Links() const {
  // Called for its side effect: it parses _rich again if the fields have changed.
  LayoutAt(WrapWidth());
  return _rich.links;
}

float Label::LineOffsetX(const PlacedLine& line, float width) const {
  return (width - line.width) * HorizontalShare(alignment);
}

float Label::BlockOffsetY(const TextLayout& layout, float height) const {
  return (height - layout.height) * VerticalShare(alignment);
}

int Label::FindLinkAt(ScreenPoint screen, const ScreenView* view) const {
  UiRect* r = GetRect();
  if (!r) return -1;
  Vec2 local;
  if (!r->ScreenPointToLocal(screen, &local, view)) return -1;
  const TextLayout& layout = Layout();
  if (_rich.links.empty()) return -1;
  Rect box = r->LocalRect();
  // Into text space: from the rectangle's top-left corner, y downwards.
  float tx = local.x - box.x;
  // Local y grows upwards, text y downwards. In a box from -30 to 30 with a 24-high text centred
  // (offset 18), local y 0 becomes 30 - 0 - 18 = 12, the middle of the text.
  float ty = (box.y + box.height) - local.y - BlockOffsetY(layout, box.height);
  for (const PlacedLine& line : layout.lines) {
    // The bottom edge is excluded, so a point between two touching lines belongs to the lower one.
    if (ty < line.top || ty >= line.top + line.height) continue;
    float lx = tx - LineOffsetX(line, box.width);
    for (const PlacedRun& run : line.runs)
      if (run.style.link >= 0 && lx >= run.x && lx < run.x + run.width) return run.style.link;
  }
  return -1;
}

void Label::Draw(Painter& painter, float groupAlpha) {
  UiRect* r = GetRect();
  if (!r || text.empty()) return;
  Color base = DrawColor(groupAlpha);
  if (base.a <= 0) return;
  Canvas* canvas = r->RootCanvas();
  const TextLayout& layout = Layout();
  Rect box = r->LocalRect();
  // Text is drawn upright at the rectangle's scale on screen.
  Vec3 corners[4];
  r->WorldCorners(corners);
  ScreenPoint topLeft = canvas ? canvas->WorldToScreen(corners[1]) : ScreenPoint{};
  ScreenPoint topRight = canvas ? canvas->WorldToScreen(corners[2]) : ScreenPoint{};
  // The length of the top edge in pixels per UI unit: 300 pixels for a width of 200 gives 1.5.
  // Using hypot keeps it right for a turned rectangle.
  float scale = box.width > 0 ? std::hypot(topRight.x - topLeft.x, topRight.y - topLeft.y) / box.width
                              : (canvas ? canvas->ScaleFactor() : 1.0f);
  // Written this way round so that NaN is rejected too.
  if (!(scale > 0)) return;
  bool clip = overflow == Overflow::Truncate;
  // Needs the PopClip after the loop, so nothing in between may return early.
  if (clip) painter.PushClip(r->ScreenBounds());
  TextLayoutOptions options = Options(0);
  float blockY = BlockOffsetY(layout, box.height);
  for (const PlacedLine& line : layout.lines) {
    float lineX = LineOffsetX(line, box.width);
    for (const PlacedRun& run : line.runs) {
      auto f = FontFor(run.style, options, scale);
      if (!f) continue;
      // A colour from markup replaces the label's colour; the label's alpha still applies.
      Color c = run.style.color ? run.style.color->WithAlpha(run.style.color->a * color.a) : color;
      c = c * StateTint();
      c.a *= groupAlpha;
      float x = topLeft.x + (lineX + run.x) * scale;
      float baseline = topLeft.y + (blockY + line.top + line.ascent) * scale;
      // The font was fetched for this scale, so its ascent is already in pixels and is not scaled
      // again.
      float y = baseline - static_cast<float>(f->Ascent());
      int w = painter.DrawText(*f, run.text, {x, y}, c);
      if (run.style.underline) {
        // At small scales the offset and thickness stay at one pixel or more, so the underline
        // does not vanish.
        float uy = baseline + std::max(1.0f, scale * 2);
        painter.DrawLine({x, uy}, {x + static_cast<float>(w), uy}, std::max(1.0f, scale * 1.5f), c);
      }
    }
  }
  if (clip) painter.PopClip();
}

}  // namespace engine
