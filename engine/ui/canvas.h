#pragma once
// The root of a UI: it sizes its rectangle to the screen (divided by a scale factor taken from
// a reference resolution) and maps its UI units to screen pixels, either straight onto the
// screen (overlay) or through a camera's view of the world (camera mode). Root canvases draw
// in order of drawOrder (camera canvases below overlay ones), each its tree depth first.
// A canvas below another canvas is part of that one's tree.
#include <vector>

#include "engine/math/math.h"
#include "engine/platform/input.h"
#include "engine/render/screen_view.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/ui/ui_codecs.h"

namespace engine {

class Painter;
class UiRect;

enum class CanvasMode { ScreenOverlay = 0, Camera = 1 };

class Canvas : public Component {
 public:
  CanvasMode mode = CanvasMode::ScreenOverlay;
  Handle<ScreenView> camera;  // camera mode: the camera component that shows the canvas
  int drawOrder = 0;
  // Scaling: with a reference resolution the scale is screen / reference, blended between
  // width (0) and height (1) by heightWeight; without one, scaleFactor as given. A canvas
  // inside another has the root canvas's scale.
  Vec2 referenceResolution{0, 0};
  float heightWeight = 0;
  float scaleFactor = 1;
  static void DescribeFields(FieldList<Canvas>& f);

  float ScaleFactor() const;
  // The screen in pixels (the display's, or the reference resolution before there is one).
  Vec2 ScreenSize() const;
  // The camera in camera mode when it is live and is a view; nullptr otherwise (overlay).
  const ScreenView* View() const;
  bool IsRootCanvas() const;
  Canvas* RootCanvas();

  ScreenPoint WorldToScreen(Vec3 world) const;
  Vec3 ScreenToWorld(ScreenPoint screen) const;

  // Sizes and places the canvas's rectangle for the current screen (root canvases only).
  void Place();

  // Every marked layout rebuilt and every canvas placed, now rather than before the draw.
  static void UpdateAll();
  static std::vector<Canvas*> RootsInDrawOrder();
  static void DrawAll(Painter& painter);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
};

NMT_NAMED_ENUM(CanvasMode, {{CanvasMode::ScreenOverlay, "ScreenOverlay"},
                            {CanvasMode::Camera, "Camera"}});

}  // namespace engine
