#pragma once
// The camera that looks at the world: orthographic, `orthographicSize` world units from the
// centre of the view to its top edge, the width following the screen's aspect. It looks
// along its object's forward axis (+z unrotated), so a camera at z -10 sees the plane z 0.
// Screen points are pixels with the origin at the top left, as the pointer reports them; the
// z of a screen point is the depth in front of the camera.
#include "engine/math/math.h"
#include "engine/render/screen_view.h"
#include "engine/scene/component.h"
#include "engine/scene/live_set.h"
#include "engine/serial/fields.h"
#include "engine/world/aabb.h"

namespace engine {

class Camera : public Component, public ScreenView {
 public:
  float orthographicSize = 5;
  bool orthographic = true;
  Color backgroundColor{0.1f, 0.12f, 0.16f, 1};

  static void DescribeFields(FieldList<Camera>& f);

  // The first enabled camera on an active object tagged "MainCamera"; nullptr when none.
  static Camera* Main();
  // Every enabled camera on an active object, in the order they were enabled.
  static const LiveSet<Camera>& AllEnabled();

  // The screen the camera draws to: the display's size, 1 x 1 before there is one.
  static int ScreenWidth();
  static int ScreenHeight();
  float Aspect() const;  // width / height of the screen
  Vec2 ViewHalfSize() const { return {orthographicSize * Aspect(), orthographicSize}; }
  // The world rectangle seen (at any depth), for visibility tests.
  Aabb ViewBounds() const;
  bool Sees(const Aabb& b) const;

  Vec3 WorldToScreen(Vec3 world) const;
  Vec3 ScreenToWorld(Vec3 screen) const;
  Ray RayThrough(Vec2 screen) const;
  // For drawing and UI hit tests through this camera; the world point lies on the plane z 0.
  ScreenPoint WorldToScreenPoint(Vec3 world) const override;
  Vec3 ScreenToWorldPoint(ScreenPoint screen) const override;
  // Pixels per world unit on the screen.
  float PixelsPerUnit() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
