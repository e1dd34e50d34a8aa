/*
 * Drives UI tests one simulated frame at a time: each single pointer helper opens an input frame,
 * records one pointer change and then steps, and Tap and Drag are chains of those. SetUp has to
 * run first, because MakeRect hangs rectangles without a parent on the canvas entity made there.
 */
#include "engine/ui/testing/ui_fixture.h"

namespace engine::testing {

void UiTest::SetUp() {
  EngineTest::SetUp();
  Input::SetScreenSize(kWidth, kHeight);
  canvasEntity = Make("Canvas");
  canvas = canvasEntity->AddComponent<Canvas>();
  events = Make("EventSystem")->AddComponent<UiEventSystem>();
  Canvas::UpdateAll();
}

void UiTest::TearDown() {
  EngineTest::TearDown();
  Input::Reset();
}

Entity* UiTest::MakeRect(std::string_view name, Entity* parent, Vec2 centre, Vec2 size) {
  Entity* e = Make(name, parent ? parent : canvasEntity);
  auto* r = e->AddComponent<UiRect>();
  r->SetExtraSize(size);
  r->SetAnchoredPosition(centre);
  return e;
}

ScreenPoint UiTest::CentreOf(Entity* e) {
  Rect b = e->GetComponent<UiRect>()->ScreenBounds();
  return {b.x + b.width / 2, b.y + b.height / 2};
}

void UiTest::Down(ScreenPoint p, int id) {
  Input::BeginFrame();
  Input::PointerDown(id, p, id != Input::kMousePointer);
  Step();
}

void UiTest::MoveTo(ScreenPoint p, int id) {
  Input::BeginFrame();
  Input::PointerMove(id, p);
  Step();
}

void UiTest::Up(ScreenPoint p, int id) {
  Input::BeginFrame();
  Input::PointerUp(id, p);
  Step();
}

void UiTest::Tap(ScreenPoint p, int id) {
  Down(p, id);
  Up(p, id);
}

void UiTest::Drag(ScreenPoint from, ScreenPoint to, int steps, int id) {
  Down(from, id);
  for (int i = 1; i <= steps; ++i) {
    // With 4 steps t is 0.25, 0.5, 0.75 and 1, so the last move lands on `to`. The drag takes
    // steps + 2 frames in all.
    float t = static_cast<float>(i) / steps;
    MoveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, id);
  }
  Up(to, id);
}

void UiTest::Frame() {
  Input::BeginFrame();
  Step();
}

}  // namespace engine::testing
