#pragma once
// Test support for UI code: an 800×600 screen, an overlay canvas at scale 1 (so canvas units
// are screen pixels, y up, origin at the centre of the canvas) with an event system, helpers
// that make rectangles, and pointer input stepped frame by frame.
#include <string_view>

#include "engine/platform/input.h"
#include "engine/scene/testing/engine_test.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_rect.h"

namespace engine::testing {

class UiTest : public EngineTest {
 protected:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  void SetUp() override;
  void TearDown() override;

  // A rectangle of `size` whose centre is `centre` from its parent's centre (canvas units).
  Entity* MakeRect(std::string_view name, Entity* parent, Vec2 centre, Vec2 size);
  // The screen point of a canvas point (canvas centre at the screen's centre).
  static ScreenPoint Screen(Vec2 canvasPoint) {
    return {kWidth / 2.0f + canvasPoint.x, kHeight / 2.0f - canvasPoint.y};
  }
  // The screen point at the centre of an object's rectangle.
  static ScreenPoint CentreOf(Entity* e);

  // One frame each: the pointer goes down, moves, comes up (mouse unless a touch id is given).
  void Down(ScreenPoint p, int id = Input::kMousePointer);
  void MoveTo(ScreenPoint p, int id = Input::kMousePointer);
  void Up(ScreenPoint p, int id = Input::kMousePointer);
  void Tap(ScreenPoint p, int id = Input::kMousePointer);
  // Down at `from`, `steps` moves to `to`, up there.
  void Drag(ScreenPoint from, ScreenPoint to, int steps = 4, int id = Input::kMousePointer);
  void Frame();  // a frame without pointer changes

  Entity* canvasEntity = nullptr;
  Canvas* canvas = nullptr;
  UiEventSystem* events = nullptr;
};

}  // namespace engine::testing
