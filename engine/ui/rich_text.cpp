/*
 * Turns text with tags into spans of one style each, then breaks the spans into measured lines.
 * The parser gathers characters and flushes them under the current style before a tag may change
 * it; stacks bring back the outer style when a tag closes. The line builder then walks the spans,
 * joins parts of a word across them, holds spaces until the next word and closes a line when the
 * width runs out. Fonts are chosen by one function for both measuring and the finished runs, so
 * widths match the font a run carries.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

namespace engine {

namespace {

// Takes a lower-case name or # with six or eight hex digits. Anything else gives no colour, and
// the tag then shows as text.
std::optional<Color> ParseColor(std::string_view v) {
  static const std::map<std::string, Color, std::less<>> named = {
      {"black", {0, 0, 0, 1}},        {"white", {1, 1, 1, 1}},     {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},     {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}},   {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"purple", {0.5f, 0, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},      {"magenta", {1, 0, 1, 1}},
  };
  if (auto it = named.find(v); it != named.end()) return it->second;
  if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
  // Alpha starts at 255, so six digits mean opaque: #ff8000 gives 255, 128, 0, 255, or about (1,
  // 0.5, 0, 1).
  unsigned vals[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < (v.size() - 1) / 2; ++i) {
    unsigned x = 0;
    for (int k = 0; k < 2; ++k) {
      char c = v[1 + i * 2 + k];
      if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
      x = x * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                             ? c - '0'
                                             : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    }
    vals[i] = x;
  }
  return Color(vals[0] / 255.0f, vals[1] / 255.0f, vals[2] / 255.0f, vals[3] / 255.0f);
}

std::string_view Unquote(std::string_view v) {
  // Both ends must carry the same quote; the length check keeps a lone quote from counting as a
  // pair.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

struct Parser {
  RichText out;
  TextStyle style;
  // Only the depth of these stacks matters: the flag stays on until the outermost tag closes.
  std::vector<int> boldStack, italicStack, underlineStack;
  // Holds the colour in force before each open tag, which may be unset.
  std::vector<std::optional<Color>> colorStack;
  std::vector<std::pair<float, float>> sizeStack;
  std::vector<int> linkStack;
  std::string pending;

  void Flush() {
    if (pending.empty()) return;
    // Text on both sides of a tag that changed nothing, or was not recognised, joins into one span
    // again.
    if (!out.spans.empty() && out.spans.back().style == style) {
      out.spans.back().text += pending;
    } else {
      out.spans.push_back({pending, style});
    }
    // A link collects its visible text here. With nested links the text goes to the innermost one
    // only.
    if (style.link >= 0) out.links[style.link].text += pending;
    pending.clear();
  }

  // Applies a tag; false when it is not one of ours (then it is shown as text).
  bool Tag(std::string_view tag) {
    bool closing = !tag.empty() && tag[0] == '/';
    if (closing) tag.remove_prefix(1);
    std::string_view name = tag, value;
    if (auto eq = tag.find('='); eq != std::string_view::npos) {
      name = tag.substr(0, eq);
      value = Unquote(tag.substr(eq + 1));
    }
    auto simple = [&](std::vector<int>& stack, bool TextStyle::*flag) {
      if (!value.empty()) return false;
      if (closing) {
        // A closing tag without an opening one is refused, so a stray </b> stays visible.
        if (stack.empty()) return false;
        stack.pop_back();
        style.*flag = !stack.empty();
      } else {
        stack.push_back(1);
        style.*flag = true;
      }
      return true;
    };
    if (name == "b") return simple(boldStack, &TextStyle::bold);
    if (name == "i") return simple(italicStack, &TextStyle::italic);
    if (name == "u") return simple(underlineStack, &TextStyle::underline);
    if (name == "color") {
      if (closing) {
        if (colorStack.empty() || !value.empty()) return false;
        style.color = colorStack.back();
        colorStack.pop_back();
        return true;
      }
      auto c = ParseColor(value);
      if (!c) return false;
      colorStack.push_back(style.color);
      style.color = c;
      return true;
    }
    if (name == "size") {
      if (closing) {
        if (sizeStack.empty() || !value.empty()) return false;
        std::tie(style.size, style.sizeScale) = sizeStack.back();
        sizeStack.pop_back();
        return true;
      }
      if (value.empty()) return false;
      std::string v(value);
      bool percent = v.back() == '%';
      if (percent) v.pop_back();
      char* end = nullptr;
      float n = std::strtof(v.c_str(), &end);
      // The whole value must be a number above 0 and at most 1000, percent or not. Writing the
      // test as !(n > 0) also turns NaN away.
      if (end == v.c_str() || *end != '\0' || !(n > 0) || n > 1000) return false;
      sizeStack.emplace_back(style.size, style.sizeScale);
      if (percent) {
        // Percentages multiply: 50% inside 50% gives a scale of 0.25. A plain number below
        // replaces the size and resets the scale, so outer percentages do not affect it.
        style.sizeScale *= n / 100.0f;
      } else {
        style.size = n;
        style.sizeScale = 1;
      }
      return true;
    }
    if (name == "link") {
      if (closing) {
        if (linkStack.empty() || !value.empty()) return false;
        linkStack.pop_back();
        // Returns to the enclosing link, or to -1 for no link.
        style.link = linkStack.empty() ? -1 : linkStack.back();
        return true;
      }
      out.links.push_back({std::string(value), {}});
      style.link = static_cast<int>(out.links.size()) - 1;
      linkStack.push_back(style.link);
      return true;
    }
    return false;
  }
};

}  // namespace

RichText ParseRichText(std::string_view source, bool markup) {
  Parser p;
  if (!markup) {
    if (!source.empty()) p.out.spans.push_back({std::string(source), {}});
    return p.out;
  }
  std::size_t i = 0;
  while (i < source.size()) {
    char c = source[i];
    if (c == '<') {
      std::size_t close = source.find('>', i + 1);
      std::size_t nextOpen = source.find('<', i + 1);
      // A second < before the > means the first was plain text: in "a < b <i>c" only <i> is tried
      // as a tag.
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
        std::string_view tag = source.substr(i + 1, close - i - 1);
        TextStyle before = p.style;
        // Must come before the tag is applied, or the text already gathered would take the new
        // style.
        p.Flush();
        if (p.Tag(tag)) {
          i = close + 1;
          continue;
        }
        p.style = before;
        p.pending += source.substr(i, close - i + 1);
        i = close + 1;
        continue;
      }
    }
    p.pending += c;
    ++i;
  }
  // Tags still open at the end are simply left open; their text keeps its style.
  p.Flush();
  return p.out;
}

std::shared_ptr<const Font> FontFor(const TextStyle& style, const TextLayoutOptions& options,
                                    float scale) {
  float size = (style.size > 0 ? style.size : static_cast<float>(options.fontSize)) * style.sizeScale;
  // Rounded to whole pixels and never below 1: size 15 at 150% and scale 1 is 22.5, so 23.
  int px = std::max(1, static_cast<int>(std::lround(size * scale)));
  bool bold = style.bold || options.bold;
  FontStyle fs = bold ? (style.italic ? FontStyle::BoldItalic : FontStyle::Bold)
                      : (style.italic ? FontStyle::Italic : FontStyle::Regular);
  return Font::Get(px, fs, options.fontFile);
}

namespace {

// A piece of a line before runs are merged: text of one span.
struct Piece {
  int span = 0;
  std::string text;
  float width = 0;
};

struct LineBuilder {
  // Held by reference, so the text and options must outlive the builder.
  const RichText& text;
  const TextLayoutOptions& options;
  TextLayout layout;
  std::vector<Piece> line;
  float x = 0;
  std::vector<Piece> pendingSpaces;
  float pendingWidth = 0;
  std::shared_ptr<const Font> baseFont;

  LineBuilder(const RichText& t, const TextLayoutOptions& o) : text(t), options(o) {
    baseFont = FontFor(TextStyle{}, options);
  }

  // Each span's font, found once: every word and space is measured in it.
  std::vector<std::shared_ptr<const Font>> spanFonts;
  // A font that could not be found is remembered too, so a null is not looked up again.
  std::vector<bool> spanFontKnown;

  std::shared_ptr<const Font> SpanFont(int span) {
    if (spanFonts.empty()) {
      spanFonts.resize(text.spans.size());
      spanFontKnown.resize(text.spans.size());
    }
    if (!spanFontKnown[span]) {
      spanFonts[span] = FontFor(text.spans[span].style, options);
      spanFontKnown[span] = true;
    }
    return spanFonts[span];
  }

  float Measure(int span, std::string_view s) {
    auto f = SpanFont(span);
    return f ? static_cast<float>(f->TextWidth(s)) : 0;
  }

  // Closes the current line, even an empty one, and resets the state for the next. Spaces still
  // held are dropped, which is how they vanish at a wrap.
  void FinishLine() {
    PlacedLine placed;
    placed.top = layout.height;
    float ascent = 0, height = 0;
    float px = 0;
    for (Piece& piece : line) {
      const TextStyle& style = text.spans[piece.span].style;
      // Neighbouring pieces of equal style become one run; px is the offset of the run being
      // started.
      if (!placed.runs.empty() && placed.runs.back().style == style) {
        placed.runs.back().text += piece.text;
        placed.runs.back().width += piece.width;
      } else {
        placed.runs.push_back({piece.text, SpanFont(piece.span), style, px, piece.width});
      }
      px += piece.width;
    }
    for (auto& run : placed.runs)
      if (run.font) {
        ascent = std::max(ascent, static_cast<float>(run.font->Ascent()));
        height = std::max(height, static_cast<float>(run.font->LineSkip()));
      }
    // An empty line has no run to take a height from, so the base font gives it one and blank
    // lines keep their space.
    if (placed.runs.empty() && baseFont) {
      ascent = static_cast<float>(baseFont->Ascent());
      height = static_cast<float>(baseFont->LineSkip());
    }
    placed.ascent = ascent;
    // The tallest font of the line sets its height; spacing scales the height but not the ascent.
    placed.height = height * options.lineSpacing;
    placed.width = px;
    layout.width = std::max(layout.width, px);
    layout.height += placed.height;
    layout.lines.push_back(std::move(placed));
    line.clear();
    x = 0;
    pendingSpaces.clear();
    pendingWidth = 0;
  }

  void PlaceSpaces() {
    for (auto& s : pendingSpaces) line.push_back(s);
    x += pendingWidth;
    pendingSpaces.clear();
    pendingWidth = 0;
  }

  // A word wider than a whole line, cut between characters.
  void PlaceCut(std::vector<Piece>& word) {
    const float max = options.maxWidth;
    for (Piece& piece : word) {
      std::string rest = piece.text;
      while (!rest.empty()) {
        auto font = SpanFont(piece.span);
        if (!font) return;
        // Only the room left on this line counts, since an earlier piece of the same word may have
        // filled part of it.
        std::size_t fit = font->FitBytes(rest, static_cast<int>(max - x));
        if (fit == 0) {
          if (x > 0) {
            // Nothing fits after earlier text, so the same rest is tried again on a fresh line.
            FinishLine();
            continue;
          }
          // Even an empty line is too narrow: one character goes in anyway, or the loop would
          // never end. The bytes that continue a UTF-8 character are taken along.
          fit = 1;
          while (fit < rest.size() && (static_cast<unsigned char>(rest[fit]) & 0xC0) == 0x80) ++fit;
        }
        std::string chunk = rest.substr(0, fit);
        float w = Measure(piece.span, chunk);
        line.push_back({piece.span, chunk, w});
        x += w;
        rest.erase(0, fit);
        // The last chunk leaves its line open, so the text that follows can continue on it.
        if (!rest.empty()) FinishLine();
      }
    }
  }

  void PlaceWord(std::vector<Piece>& word) {
    if (word.empty()) return;
    float w = 0;
    for (auto& p : word) w += p.width;
    const float max = options.maxWidth;
    // With a width of 100, x at 60, spaces of 5 and a word of 40 make 105, so the word moves to
    // the next line. A width of 0 or less turns wrapping off.
    if (max > 0 && !line.empty() && x + pendingWidth + w > max) FinishLine();
    if (max > 0 && line.empty() && w > max) {
      pendingSpaces.clear();
      pendingWidth = 0;
      PlaceCut(word);
    } else {
      PlaceSpaces();
      for (auto& p : word) line.push_back(p);
      x += w;
    }
    word.clear();
  }

  void Run() {
    std::vector<Piece> word;
    for (int s = 0; s < static_cast<int>(text.spans.size()); ++s) {
      const std::string& t = text.spans[s].text;
      std::size_t i = 0;
      while (i < t.size()) {
        char c = t[i];
        if (c == '\n') {
          // The word must be placed before the line is closed, or it would land after the break.
          PlaceWord(word);
          FinishLine();
          ++i;
        } else if (c == ' ' || c == '\t') {
          PlaceWord(word);
          std::size_t j = i;
          while (j < t.size() && (t[j] == ' ' || t[j] == '\t')) ++j;
          std::string spaces = t.substr(i, j - i);
          float w = Measure(s, spaces);
          // Held until the next word: where a line wraps they vanish.
          pendingSpaces.push_back({s, spaces, w});
          pendingWidth += w;
          i = j;
        } else {
          std::size_t j = i;
          while (j < t.size() && t[j] != '\n' && t[j] != ' ' && t[j] != '\t') ++j;
          std::string part = t.substr(i, j - i);
          // The word is not placed at the end of a span, so one whose middle turns bold still
          // wraps as a whole.
          word.push_back({s, part, Measure(s, part)});
          i = j;
        }
      }
    }
    PlaceWord(word);
    // Trailing spaces of the last line do not count.
    pendingSpaces.clear();
    pendingWidth = 0;
    // Always adds a last line: empty text gives one line, and text ending in a line break gives an
    // empty one after it.
    FinishLine();
  }
};

}  // namespace

TextLayout LayOutText(const RichText& text, const TextLayoutOptions& options) {
  LineBuilder b(text, options);
  b.Run();
  return std::move(b.layout);
}

}  // namespace engine
