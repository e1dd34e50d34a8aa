/*
 * Maps points between the world and the screen for a view without perspective, and keeps the set
 * of enabled cameras. Enabling adds a camera to the set, disabling removes it, and Main searches
 * it on every call. The conversions read the transform, view size and screen size afresh each
 * time. WorldToScreen and ScreenToWorld undo each other, depth included, while the ScreenView pair
 * at the end works without a depth.
 */
#include "engine/world/camera.h"

#include <cmath>

#include "engine/platform/input.h"
#include "engine/render/display.h"
#include "engine/scene/codecs.h"
#include "engine/scene/entity.h"
#include "engine/scene/live_set.h"
#include "engine/scene/registry.h"
#include "engine/world/drawable.h"

namespace engine {

NMT_REGISTER_COMPONENT(Camera);

void Camera::DescribeFields(FieldList<Camera>& f) {
  f.Field("orthographicSize", &Camera::orthographicSize)
      .Field("orthographic", &Camera::orthographic)
      .Field("backgroundColor", &Camera::backgroundColor);
}

namespace {
// Built on first use and never deleted, so it does not depend on the order of static
// initialisation or destruction.
LiveSet<Camera>& Cameras() {
  static auto* cameras = new LiveSet<Camera>([] { WorldDrawing::EnsurePass(); });
  return *cameras;
}
}  // namespace

const LiveSet<Camera>& Camera::AllEnabled() { return Cameras(); }

void Camera::OnEnable() { Cameras().Add(this); }
void Camera::OnDisable() { Cameras().Remove(this); }

Camera* Camera::Main() {
  return Cameras().Find(
      [](const Camera& c) { return c.IsActiveAndEnabled() && c.GetEntity().CompareTag("MainCamera"); });
}

// The input's size wins, then that of an open display. The last resort of 1 keeps divisions by the
// width or height defined.
int Camera::ScreenWidth() {
  if (int w = Input::ScreenWidth(); w > 0) return w;
  if (Display* d = Display::Current(); d && d->IsOpen() && d->Width() > 0) return d->Width();
  return 1;
}

int Camera::ScreenHeight() {
  if (int h = Input::ScreenHeight(); h > 0) return h;
  if (Display* d = Display::Current(); d && d->IsOpen() && d->Height() > 0) return d->Height();
  return 1;
}

float Camera::Aspect() const {
  return static_cast<float>(ScreenWidth()) / static_cast<float>(ScreenHeight());
}

float Camera::PixelsPerUnit() const {
  const float size = orthographicSize > 0 ? orthographicSize : 1e-6f;
  return static_cast<float>(ScreenHeight()) / (2.0f * size);
}

Aabb Camera::ViewBounds() const {
  // A rotated camera sees a rotated rectangle; its box is the box around it.
  const Transform& t = GetTransform();
  const Quat rot = t.Rotation();
  const Vec2 half = ViewHalfSize();
  const Vec3 corners[4] = {
      {-half.x, -half.y, 0}, {half.x, -half.y, 0}, {-half.x, half.y, 0}, {half.x, half.y, 0}};
  // Starts from a corner: a default box would stretch the result to include the world's origin.
  Aabb out = Aabb{t.Position() + rot.Rotate(corners[0]), {}};
  for (const Vec3& c : corners) out.Encapsulate(t.Position() + rot.Rotate(c));
  // Must follow the loop, as Encapsulate recomputes the centre and half size on all three axes.
  out.center.z = 0;
  out.halfSize.z = 1e30f;  // every depth
  return out;
}

bool Camera::Sees(const Aabb& b) const { return ViewBounds().Overlaps2D(b); }

// Undoes the camera's position and rotation, then maps -1..1 across the view to pixels. At 800 x
// 600 and size 5, a point 1 unit right gives local.x / hx = 0.15 and lands at 1.15 * 0.5 * 800 =
// 460.
Vec3 Camera::WorldToScreen(Vec3 world) const {
  const Transform& t = GetTransform();
  const Vec3 local = t.Rotation().Inverse().Rotate(world - t.Position());
  const Vec2 half = ViewHalfSize();
  const float w = static_cast<float>(ScreenWidth());
  const float h = static_cast<float>(ScreenHeight());
  const float hx = half.x > 0 ? half.x : 1e-6f;
  const float hy = half.y > 0 ? half.y : 1e-6f;
  return {(local.x / hx + 1) * 0.5f * w, (1 - local.y / hy) * 0.5f * h, local.z};
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
  const Transform& t = GetTransform();
  const Vec2 half = ViewHalfSize();
  const float w = static_cast<float>(ScreenWidth());
  const float h = static_cast<float>(ScreenHeight());
  const Vec3 local{(screen.x / w * 2 - 1) * half.x, (1 - screen.y / h * 2) * half.y, screen.z};
  return t.Position() + t.Rotation().Rotate(local);
}

Ray Camera::RayThrough(Vec2 screen) const {
  Ray r;
  r.origin = ScreenToWorld({screen.x, screen.y, 0});
  r.direction = GetTransform().Rotation().Rotate({0, 0, 1});
  return r;
}

}  // namespace engine

namespace engine {

ScreenPoint Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 s = WorldToScreen(world);
  return {s.x, s.y};
}

Vec3 Camera::ScreenToWorldPoint(ScreenPoint screen) const {
  const Ray r = RayThrough({screen.x, screen.y});
  // A view running along the plane z 0 gives no usable meeting point, so the point at depth 0 is
  // returned, keeping its own z.
  if (std::abs(r.direction.z) < 1e-6f) return ScreenToWorld({screen.x, screen.y, 0});
  Vec3 p = r.At(-r.origin.z / r.direction.z);
  p.z = 0;
  return p;
}

}  // namespace engine
