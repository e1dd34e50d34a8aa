#pragma once
// The frame's drawing, in passes with an order: the world draws at 0, the UI at 100. The
// display runs them in Display::DrawFrame.
#include <functional>
#include <limits>
#include <string>

namespace engine {

class Painter;

class DrawPasses {
 public:
  static constexpr int kWorld = 0;
  static constexpr int kUi = 100;

  // Passes of equal order run in the order they were added. Returns a token for Remove.
  static int Add(int order, std::string name, std::function<void(Painter&)> pass);
  static void Remove(int token);
  // Every pass, or those from an order on.
  static void RunAll(Painter& painter, int fromOrder = std::numeric_limits<int>::min());
};

}  // namespace engine
