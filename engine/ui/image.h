#pragma once
// A picture (or a plain colour when it has none) stretched over its rectangle; sliced pictures
// keep their borders unscaled. Reports the picture's size as its preferred size to layouts.
#include <memory>

#include "engine/render/picture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_codecs.h"

namespace engine {

class Image : public UiGraphic, public LayoutSource {
 public:
  enum class Kind { Simple = 0, Sliced = 1 };
  std::shared_ptr<const Picture> picture;
  Kind kind = Kind::Simple;
  bool keepAspect = false;
  static void DescribeFields(FieldList<Image>& f);

  const std::shared_ptr<const Picture>& GetPicture() const { return picture; }
  void SetPicture(std::shared_ptr<const Picture> p);
  // The picture's size in UI units (pixels at 100 pixels per unit).
  Vec2 NativeSize() const;
  // Resizes the rectangle to the picture's native size.
  void SetNativeSize();

  void Draw(Painter& painter, float groupAlpha) override;

  float PreferredWidth() const override { return picture ? NativeSize().x : 0; }
  float PreferredHeight() const override { return picture ? NativeSize().y : 0; }
};

NMT_NAMED_ENUM(Image::Kind, {{Image::Kind::Simple, "Simple"}, {Image::Kind::Sliced, "Sliced"}});

}  // namespace engine
