// A canvas of 200 elements (100 cells, each a picture with a label) on the software renderer:
// a full layout rebuild, drawing, drawing after every label changed, raycasting, and a whole
// frame of the runtime with the display attached.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/render/display.h"
#include "engine/render/draw_passes.h"
#include "engine/render/painter.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_raycast.h"
#include "engine/world/frame_drawing.h"

namespace {

using namespace engine;

// Set-up and teardown go through the process-wide runtime, input and log, so one scene must be
// gone before the next is built. The display opens before the first entity is made, and closes
// after the reset has dropped them all.
struct UiScene {
  UiScene() {
    Log::SetStderrEnabled(false);
    Runtime::Reset();
    Input::Reset();
    display.Open({.width = 1280, .height = 720, .offscreen = true});
    Entity* root = CreateEntity("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};
    CreateEntity("EventSystem")->AddComponent<UiEventSystem>();
    Entity* grid = CreateEntity("Grid", root);
    gridRect = grid->AddComponent<UiRect>();
    gridRect->SetAnchors({0, 0}, {1, 1});
    // The anchors stretch the grid over the canvas and this takes 40 off each dimension, leaving
    // 1240 × 680. Ten columns of 118 with nine gaps of 6 need 1234, and ten rows of 62 with the
    // same gaps need 674, so all 100 cells fit.
    gridRect->SetExtraSize({-40, -40});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {118, 62};
    g->spacing = {6, 6};
    g->arrangement = GridLayoutGroup::Arrangement::Columns;
    g->count = 10;
    for (int i = 0; i < 100; ++i) {
      Entity* cell = CreateEntity("Cell", grid);
      cell->AddComponent<UiRect>();
      cell->AddComponent<Image>()->SetColor({0.85f, 0.9f, 1, 1});
      Entity* text = CreateEntity("Text", cell);
      auto* r = text->AddComponent<UiRect>();
      r->SetAnchors({0, 0}, {1, 1});
      r->SetExtraSize({-8, -8});
      auto* label = text->AddComponent<Label>();
      label->fontSize = 18;
      label->SetText("Питання " + std::to_string(i + 1));
      labels.push_back(label);
    }
    // The first canvas update is done here, so that it falls outside every timed loop.
    Canvas::UpdateAll();
  }
  ~UiScene() {
    Runtime::Reset();
    display.Close();
    Log::SetStderrEnabled(true);
  }
  Display display;
  UiRect* gridRect = nullptr;
  // Borrowed pointers: the runtime's entities own the labels, and its reset leaves these dangling.
  std::vector<Label*> labels;
};

void BM_UiLayoutRebuild(benchmark::State& state) {
  UiScene s;
  for (auto _ : state) LayoutRebuilder::ForceRebuild(s.gridRect);
}
BENCHMARK(BM_UiLayoutRebuild)->Unit(benchmark::kMicrosecond);

// Every label's text changes before the frame: the canvas update, then the draw that lays the
// new texts out and renders their glyphs.
void BM_UiDrawAfterEveryLabelChanged(benchmark::State& state) {
  UiScene s;
  Painter& painter = s.display.GetPainter();
  int round = 0;
  for (auto _ : state) {
    ++round;
    // The round number leads each text, so a label never gets the string it already holds: label 0
    // goes from "1. Відповідь 0" to "2. Відповідь 0". With equal texts the loop could measure an
    // unchanged canvas.
    for (std::size_t i = 0; i < s.labels.size(); ++i)
      s.labels[i]->SetText(std::to_string(round) + ". Відповідь " + std::to_string(i));
    Canvas::UpdateAll();
    s.display.BeginFrame();
    Canvas::DrawAll(painter);
    s.display.Present();
  }
}
BENCHMARK(BM_UiDrawAfterEveryLabelChanged)->Unit(benchmark::kMicrosecond);

// Nothing changes between iterations and no canvas update runs, so the gap to the benchmark above
// is what new texts cost.
void BM_UiDraw(benchmark::State& state) {
  UiScene s;
  Painter& painter = s.display.GetPainter();
  for (auto _ : state) {
    s.display.BeginFrame();
    Canvas::DrawAll(painter);
    s.display.Present();
  }
}
BENCHMARK(BM_UiDraw)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast(benchmark::State& state) {
  UiScene s;
  // The point is the centre of the screen; the result is handed to DoNotOptimize so that the call
  // can't be dropped as unused.
  for (auto _ : state) benchmark::DoNotOptimize(RaycastUi({640, 360}));
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

void BM_UiWholeFrame(benchmark::State& state) {
  UiScene s;
  // Declared after the scene, so it is destroyed first, while the runtime and display it is
  // attached to still stand.
  FrameDrawing drawing(s.display);
  for (auto _ : state) {
    Input::BeginFrame();
    Runtime::Get().StepFrame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_UiWholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
