#include "engine/ui/graphic.h"
#include "engine/scene/runtime.h"

#include <cmath>

#include "engine/render/painter.h"
#include "engine/render/picture.h"
#include "engine/scene/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_codecs.h"
#include "engine/ui/ui_rect.h"

namespace engine {

NMT_REGISTER_COMPONENT(Image);

Color UiGraphic::DrawColor(float groupAlpha) const {
  Color c = color * _stateTint;
  c.a *= groupAlpha;
  return c;
}

UiRect* UiGraphic::GetRect() const { return GetComponent<UiRect>(); }

Canvas* UiGraphic::GetCanvas() const { return GetEntity().GetComponentInParent<Canvas>(true); }

bool UiGraphic::HitTest(ScreenPoint screen) const {
  UiRect* r = GetRect();
  return r && r->ContainsScreenPoint(screen);
}

void UiGraphic::OnEnable() {
  if (UiRect* r = GetRect()) r->MarkLayoutForRebuild();
}

void UiGraphic::OnDisable() {
  if (UiRect* r = GetRect()) r->MarkLayoutForRebuild();
}

bool UiGraphic::AxisAlignedScreenRect(Rect* out) const {
  UiRect* r = GetRect();
  if (!r) return false;
  ScreenPoint c[4];
  r->ScreenCorners(c);  // bottom-left, top-left, top-right, bottom-right
  const float eps = 0.01f;
  if (std::fabs(c[0].x - c[1].x) > eps || std::fabs(c[1].y - c[2].y) > eps) return false;
  out->x = std::min(c[1].x, c[2].x);
  out->y = std::min(c[1].y, c[0].y);
  out->width = std::fabs(c[2].x - c[1].x);
  out->height = std::fabs(c[0].y - c[1].y);
  return true;
}

// ---- image ----

void Image::DescribeFields(FieldList<Image>& f) {
  f.Field("picture", &Image::picture)
      .Field("color", &Image::color)
      .Field("raycastTarget", &Image::raycastTarget)
      .Field("kind", &Image::kind)
      .Field("preserveAspect", &Image::preserveAspect);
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
  r->SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
  r->SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

void Image::Draw(Painter& painter, float groupAlpha) {
  Color c = DrawColor(groupAlpha);
  if (c.a <= 0) return;
  const Picture& pic = picture ? *picture : *Picture::White();
  Rect screen;
  if (AxisAlignedScreenRect(&screen)) {
    if (!picture) {
      painter.FillRect(screen, c);  // far cheaper than stretching a pixel on the software target
      return;
    }
    if (preserveAspect && picture && pic.Width() > 0 && pic.Height() > 0) {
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
      // Borders are in UI units at 100 pixels per unit, scaled with the canvas.
      Canvas* canvas = GetCanvas();
      float scale = (canvas ? canvas->RootCanvas()->ScaleFactor() : 1.0f) * 100.0f /
                    pic.PixelsPerUnit();
      painter.DrawSliced(pic, screen, c, scale);
    } else {
      DrawOptions o;
      o.tint = c;
      painter.DrawPicture(pic, screen, o);
    }
    return;
  }
  // Rotated: two textured triangles through the corners.
  ScreenPoint corners[4];
  GetRect()->ScreenCorners(corners);
  std::vector<Vertex2D> v = {
      {{corners[0].x, corners[0].y}, c, {0, 1}},
      {{corners[1].x, corners[1].y}, c, {0, 0}},
      {{corners[2].x, corners[2].y}, c, {1, 0}},
      {{corners[3].x, corners[3].y}, c, {1, 1}},
  };
  painter.DrawTriangles(&pic, v, {0, 1, 2, 0, 2, 3});
}

}  // namespace engine
