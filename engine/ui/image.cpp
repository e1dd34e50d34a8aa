#include "engine/ui/image.h"

#include "engine/render/painter.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace engine {

NMT_REGISTER_COMPONENT(Image);


void Image::DescribeFields(FieldList<Image>& f) {
  f.Field("picture", &Image::picture)
      .Field("color", &Image::color)
      .Field("raycastTarget", &Image::raycastTarget)
      .Field("kind", &Image::kind)
      .Field("keepAspect", &Image::keepAspect);
}

void Image::SetPicture(std::shared_ptr<const Picture> p) {
  if (p == picture) return;
  picture = std::move(p);
  if (UiRect* r = GetRect()) r->MarkLayoutForRebuild();
}

Vec2 Image::NativeSize() const {
  if (!picture) return {0, 0};
  return picture->Size() * (100.0f / picture->PixelsPerUnit());
}

void Image::SetNativeSize() {
  UiRect* r = GetRect();
  if (!r || !picture) return;
  Vec2 size = NativeSize();
  r->SetSizeAlong(Axis::Horizontal, size.x);
  r->SetSizeAlong(Axis::Vertical, size.y);
}

void Image::Draw(Painter& painter, float groupAlpha) {
  Color c = DrawColor(groupAlpha);
  if (c.a <= 0) return;
  const Picture& pic = picture ? *picture : *Picture::White();
  Rect screen;
  bool flipX = false, flipY = false;
  if (AxisAlignedScreenRect(&screen, &flipX, &flipY)) {
    if (!picture) {
      painter.FillRect(screen, c);  // far cheaper than stretching a pixel on the software target
      return;
    }
    if (keepAspect && picture && pic.Width() > 0 && pic.Height() > 0) {
      float aspect = static_cast<float>(pic.Width()) / pic.Height();
      float w = screen.width, h = screen.height;
      if (w / h > aspect) {
        w = h * aspect;
      } else {
        h = w / aspect;
      }
      screen = {screen.x + (screen.width - w) / 2, screen.y + (screen.height - h) / 2, w, h};
    }
    if (kind == Kind::Sliced && picture) {
      // Borders are in UI units at 100 pixels per unit, scaled with the canvas. Panels are
      // drawn upright even when mirrored: their slices are alike on both sides.
      Canvas* canvas = GetCanvas();
      float scale = (canvas ? canvas->RootCanvas()->ScaleFactor() : 1.0f) * 100.0f /
                    pic.PixelsPerUnit();
      painter.DrawSliced(pic, screen, c, scale);
    } else {
      DrawOptions o;
      o.tint = c;
      o.flipX = flipX;
      o.flipY = flipY;
      painter.DrawPicture(pic, screen, o);
    }
    return;
  }
  // Turned: two textured triangles through the corners. Without a rectangle (a file that left
  // it out) there is nowhere to draw, as for a label.
  UiRect* rect = GetRect();
  if (!rect) return;
  ScreenPoint corners[4];
  rect->ScreenCorners(corners);
  std::vector<Vertex2D> v = {
      {{corners[0].x, corners[0].y}, c, {0, 1}},
      {{corners[1].x, corners[1].y}, c, {0, 0}},
      {{corners[2].x, corners[2].y}, c, {1, 0}},
      {{corners[3].x, corners[3].y}, c, {1, 1}},
  };
  painter.DrawTriangles(&pic, v, {0, 1, 2, 0, 2, 3});
}

}  // namespace engine
