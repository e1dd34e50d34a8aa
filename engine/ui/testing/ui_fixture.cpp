#include "engine/ui/testing/ui_fixture.h"

#include <cstdlib>

#include "engine/assets/assets.h"

namespace engine::testing {

void UiTest::SetUp() {
  Runtime::Reset();
  log = std::make_unique<LogCapture>();
  Log::SetStderrEnabled(false);
  Input::Reset();
  const char* assets = std::getenv("NMT_ASSETS");
  Assets::SetRoot(assets ? std::filesystem::path(assets)
                         : std::filesystem::path(NMT_SOURCE_DIR) / "assets");
  Assets::ClearCache();
  Input::SetScreenSize(kWidth, kHeight);
  canvasEntity = Make("Canvas");
  canvas = canvasEntity->AddComponent<Canvas>();
  events = Make("EventSystem")->AddComponent<UiEventSystem>();
  Canvas::UpdateAll();
}

void UiTest::TearDown() {
  Runtime::Reset();
  Input::Reset();
  Log::SetStderrEnabled(true);
  log.reset();
}

void UiTest::Step(int frames, float delta) {
  for (int i = 0; i < frames; ++i) Runtime::Get().StepFrame(delta);
}

Entity* UiTest::MakeRect(std::string_view name, Entity* parent, Vec2 centre, Vec2 size) {
  Entity* e = Make(name, parent ? parent : canvasEntity);
  auto* r = e->AddComponent<UiRect>();
  r->SetSizeDelta(size);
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
