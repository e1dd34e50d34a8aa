#include "engine/render/font.h"

#include <SDL.h>

#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "engine/platform/log.h"
#include "engine/render/sdl_libraries.h"

namespace engine {

namespace {
struct FontKey {
  std::string file;
  int size;
  int style;
  auto operator<=>(const FontKey&) const = default;
};

std::map<FontKey, std::shared_ptr<const Font>>& Cache() {
  static std::map<FontKey, std::shared_ptr<const Font>> cache;
  return cache;
}
std::set<std::string>& ReportedFiles() {
  static std::set<std::string> files;
  return files;
}
std::filesystem::path& ChosenFile() {
  static std::filesystem::path file;
  return file;
}
unsigned long long gNextFontId = 0;
// Texts whose widths one font keeps.
constexpr std::size_t kMaxKeptWidths = 8192;

// Length in bytes of the UTF-8 sequence that starts with `lead` (1 for stray bytes).
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}
}  // namespace

std::filesystem::path Font::DefaultFile() {
  if (!ChosenFile().empty()) return ChosenFile();
  if (const char* env = std::getenv("NMT_FONT"); env && *env) return env;
  return kDejaVuSans;
}

void Font::SetDefaultFile(const std::filesystem::path& file) { ChosenFile() = file; }

void Font::ClearCache() { Cache().clear(); }

std::shared_ptr<const Font> Font::Get(int pixelSize, FontStyle style,
                                      const std::filesystem::path& file) {
  if (pixelSize < 1) pixelSize = 1;
  std::string path = (file.empty() ? DefaultFile() : file).string();
  FontKey key{path, pixelSize, static_cast<int>(style)};
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  std::string error;
  const render_detail::FontLibrary* ttf = render_detail::Fonts(&error);
  if (!ttf) {
    if (ReportedFiles().insert("").second) Log::Error("[Font] " + error);
    return nullptr;
  }
  TTF_Font* handle = ttf->OpenFont(path.c_str(), pixelSize);
  if (!handle) {
    if (ReportedFiles().insert(path).second)
      Log::Error("[Font] Cannot open font '" + path + "': " + SDL_GetError());
    return nullptr;
  }
  int ttfStyle = TTF_STYLE_NORMAL;
  if (style == FontStyle::Bold || style == FontStyle::BoldItalic) ttfStyle |= TTF_STYLE_BOLD;
  if (style == FontStyle::Italic || style == FontStyle::BoldItalic) ttfStyle |= TTF_STYLE_ITALIC;
  ttf->SetFontStyle(handle, ttfStyle);

  std::shared_ptr<Font> font(new Font());
  font->_font = handle;
  font->_size = pixelSize;
  font->_style = style;
  font->_id = ++gNextFontId;
  cache.emplace(key, font);
  return font;
}

Font::~Font() {
  // The library stays loaded and initialised for the whole run, so closing is always safe.
  if (_font) render_detail::Fonts()->CloseFont(_font);
}

// A font exists only once the library has loaded.
int Font::Ascent() const { return render_detail::Fonts()->FontAscent(_font); }
int Font::Descent() const { return render_detail::Fonts()->FontDescent(_font); }
int Font::Height() const { return render_detail::Fonts()->FontHeight(_font); }
int Font::LineSkip() const { return render_detail::Fonts()->FontLineSkip(_font); }

int Font::TextWidth(std::string_view utf8) const {
  if (utf8.empty()) return 0;
  std::string text(utf8);  // the library wants a terminated string
  if (auto it = _widths.find(text); it != _widths.end()) return it->second;
  int w = 0, h = 0;
  if (render_detail::Fonts()->SizeUTF8(_font, text.c_str(), &w, &h) != 0) w = 0;
  // Words of every screen seen fit many times over; a run that measures without end (a
  // counter's every value) starts afresh.
  if (_widths.size() >= kMaxKeptWidths) _widths.clear();
  _widths.emplace(std::move(text), w);
  return w;
}

std::size_t Font::FitBytes(std::string_view utf8, int maxWidth) const {
  if (utf8.empty() || maxWidth <= 0) return 0;
  std::string text(utf8);
  int extent = 0, count = 0;
  if (render_detail::Fonts()->MeasureUTF8(_font, text.c_str(), maxWidth, &extent, &count) != 0) return 0;
  // `count` is in characters; walk that many UTF-8 sequences.
  std::size_t bytes = 0;
  for (int i = 0; i < count && bytes < text.size(); ++i)
    bytes += SequenceLength(static_cast<unsigned char>(text[bytes]));
  return std::min(bytes, text.size());
}

}  // namespace engine
