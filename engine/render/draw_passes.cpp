/*
 * Keeps one list of drawing passes for the whole process, sorted by order, and runs them on a
 * painter. Add and Remove change the list; RunAll walks a copy and looks each pass up by token in
 * the live list before running it. Nothing locks the list, so calls must not overlap between
 * threads.
 */
#include "engine/render/draw_passes.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/painter.h"

namespace engine {

namespace {
struct Pass {
  int token;
  int order;
  std::string name;
  std::function<void(Painter&)> run;
};
std::vector<Pass>& Passes() {
  static std::vector<Pass> passes;
  return passes;
}
int gNextToken = 0;
}  // namespace

int DrawPasses::Add(int order, std::string name, std::function<void(Painter&)> pass) {
  auto& passes = Passes();
  // Tokens start at 1, so 0 matches no pass.
  Pass p{++gNextToken, order, std::move(name), std::move(pass)};
  // Kept sorted; equal orders keep the order they came in.
  auto at = std::upper_bound(passes.begin(), passes.end(), order,
                             [](int o, const Pass& q) { return o < q.order; });
  passes.insert(at, std::move(p));
  return gNextToken;
}

void DrawPasses::Remove(int token) {
  auto& passes = Passes();
  passes.erase(std::remove_if(passes.begin(), passes.end(),
                              [token](const Pass& p) { return p.token == token; }),
               passes.end());
}

void DrawPasses::RunAll(Painter& painter, int fromOrder) {
  // A pass may add or remove passes while it runs.
  auto snapshot = Passes();
  // Passes added during the run are not in the copy and wait for the next run.
  for (auto& p : snapshot) {
    if (p.order < fromOrder) continue;
    const auto& now = Passes();
    if (std::none_of(now.begin(), now.end(), [&](const Pass& q) { return q.token == p.token; }))
      continue;  // removed by an earlier pass of this frame
    // Any order below 100 counts as the world, 50 included.
    painter.StartPass(p.order < kUi);
    try {
      p.run(painter);
    } catch (const std::exception& e) {
      Log::Error("[DrawPasses] Pass '" + p.name + "' failed: " + e.what());
    } catch (...) {
      Log::Error("[DrawPasses] Pass '" + p.name + "' failed");
    }
  }
}

}  // namespace engine
