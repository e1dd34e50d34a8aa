#pragma once
// Text with markup, and its layout into lines. Tags: <b> <i> <u>, <color=#RRGGBB[AA]> or a
// colour name, <size=N> (pixels) or <size=N%>, <link="id"> (or <link=id>), each closed by its
// </tag>. Anything else in angle brackets stays text, as does markup when it is switched off.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/font.h"

namespace engine {

struct TextStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::optional<Color> color;
  float size = 0;  // pixels; 0: the label's size
  float sizeScale = 1;
  int link = -1;  // index into RichText::links
  bool operator==(const TextStyle&) const = default;
};

struct TextSpan {
  std::string text;
  TextStyle style;
};

struct TextLink {
  std::string id;
  std::string text;  // the linked words as shown
};

struct RichText {
  std::vector<TextSpan> spans;
  std::vector<TextLink> links;
};

RichText ParseRichText(std::string_view source, bool markup = true);

struct PlacedRun {
  std::string text;
  std::shared_ptr<const Font> font;
  TextStyle style;
  float x = 0;  // from the line's left edge
  float width = 0;
};

struct PlacedLine {
  std::vector<PlacedRun> runs;
  float top = 0;  // from the first line's top, downwards
  float height = 0;
  float ascent = 0;
  float width = 0;
};

struct TextLayout {
  std::vector<PlacedLine> lines;
  float width = 0;   // of the widest line
  float height = 0;  // of all lines
};

struct TextLayoutOptions {
  int fontSize = 24;
  bool bold = false;
  std::filesystem::path fontFile;  // empty: the default font
  float maxWidth = 0;              // 0 or less: lines break only at newlines
  float lineSpacing = 1;
};

TextLayout LayOutText(const RichText& text, const TextLayoutOptions& options);

// The font of a span's style at a base size (the label's), scaled for drawing by `scale`.
std::shared_ptr<const Font> FontFor(const TextStyle& style, const TextLayoutOptions& options,
                                    float scale = 1);

}  // namespace engine
