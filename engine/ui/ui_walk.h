#pragma once
// While the canvas walks its tree top-down (drawing, raycasts) every rectangle above the one
// being looked at is already up to date, and the root canvas is known: conversions skip their
// own walk up to the root.
namespace engine {

class Canvas;

class UiWalk {
 public:
  explicit UiWalk(Canvas* root) : _previous(gCurrent) { gCurrent = root; }
  ~UiWalk() { gCurrent = _previous; }
  UiWalk(const UiWalk&) = delete;
  UiWalk& operator=(const UiWalk&) = delete;
  static Canvas* Current() { return gCurrent; }

 private:
  Canvas* _previous;
  static inline Canvas* gCurrent = nullptr;
};

}  // namespace engine
