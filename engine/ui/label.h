#pragma once
// A text label: UTF-8 text (markup optional, see rich_text.h) in a font at a size and colour,
// aligned in its rectangle, wrapped at its width or kept on one line, and either running past
// the rectangle or cut by it. Reports its text's size to layouts and finds links under a
// screen point.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/alignment.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_codecs.h"

namespace engine {

class ScreenView;

class Label : public UiGraphic, public LayoutSource {
 public:
  enum class Overflow { Overflow = 0, Truncate = 1 };
  std::string text;
  std::string font;  // a font resource ("Fonts/Name", a .ttf under assets/); empty: the default
  int fontSize = 24;
  bool bold = false;
  Alignment alignment = Alignment::UpperLeft;
  bool wrap = true;
  Overflow overflow = Overflow::Overflow;
  bool richText = true;
  float lineSpacing = 1;
  static void DescribeFields(FieldList<Label>& f);

  const std::string& Text() const { return text; }
  void SetText(std::string_view t);
  void SetFontSize(int size);
  void SetWrap(bool enabled);
  void SetAlignment(Alignment a);
  void SetOverflow(Overflow o);

  // The text's width on one line and its height at the rectangle's width (when wrapping).
  float PreferredWidth() const override;
  float PreferredHeight() const override;
  float MinWidth() const override { return 0; }
  float MinHeight() const override { return 0; }
  // The height the text needs when wrapped at `width`.
  float PreferredHeightFor(float width) const;
  // Lays the text out anew (after settings changed directly in the fields).
  void ForceLayout();
  const TextLayout& Layout() const;

  // Links of the text in order, and the one under a screen point (-1 when none). `view`
  // overrides the canvas's own mapping.
  const std::vector<TextLink>& Links() const;
  int FindLinkAt(ScreenPoint screen, const ScreenView* view = nullptr) const;

  void Draw(Painter& painter, float groupAlpha) override;

 private:
  void Changed();
  TextLayoutOptions Options(float maxWidth) const;
  const TextLayout& LayoutAt(float maxWidth) const;
  float WrapWidth() const;
  // Offset of a line from the rectangle's top-left corner (UI units, y down).
  float LineOffsetX(const PlacedLine& line, float width) const;
  float BlockOffsetY(const TextLayout& layout, float height) const;

  mutable bool _parsed = false;
  mutable RichText _rich;
  mutable std::vector<std::pair<float, TextLayout>> _layouts;  // by wrap width
  mutable std::string _layoutKey;
  mutable std::string _resolvedFontName;
  mutable std::filesystem::path _resolvedFont;
};

NMT_NAMED_ENUM(Label::Overflow, {{Label::Overflow::Overflow, "Overflow"},
                                 {Label::Overflow::Truncate, "Truncate"}});

}  // namespace engine
