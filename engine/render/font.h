#pragma once
// Glyphs and text metrics through SDL2_ttf, for UTF-8 text (Ukrainian included). The font file
// is the one set by SetDefaultFile, else the NMT_FONT environment variable, else DejaVu Sans.
// A font at a pixel size and style is opened once and shared. Needs no display.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct _TTF_Font;

namespace engine {

enum class FontStyle { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

class Font {
 public:
  static constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // The font at a pixel size; `file` empty means the default file. nullptr (and an error line,
  // once per file) when the file cannot be opened.
  static std::shared_ptr<const Font> Get(int pixelSize, FontStyle style = FontStyle::Regular,
                                         const std::filesystem::path& file = {});
  static std::filesystem::path DefaultFile();
  static void SetDefaultFile(const std::filesystem::path& file);  // empty: back to the usual
  static void ClearCache();  // tests

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int PixelSize() const { return _size; }
  FontStyle Style() const { return _style; }
  int Ascent() const;
  int Descent() const;     // negative: below the baseline
  int Height() const;      // ascent - descent
  int LineSkip() const;    // distance between baselines of consecutive lines
  // Measured once per text: layouts ask for the same words again and again.
  int TextWidth(std::string_view utf8) const;
  // The bytes of `utf8` from the start that fit into maxWidth, ending at a character boundary.
  std::size_t FitBytes(std::string_view utf8, int maxWidth) const;

  _TTF_Font* Handle() const { return _font; }
  // Never reused by another font (keys of cached text textures).
  unsigned long long Id() const { return _id; }

 private:
  Font() = default;
  _TTF_Font* _font = nullptr;
  int _size = 0;
  FontStyle _style = FontStyle::Regular;
  unsigned long long _id = 0;
  mutable std::unordered_map<std::string, int> _widths;
};

}  // namespace engine
