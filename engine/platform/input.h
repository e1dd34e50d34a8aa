#pragma once
// Raw input state of the current frame: pointers (mouse and touches), keys, the gamepad stick,
// and the screen size. The application feeds it (window events or the scripted --input file)
// before the frame's input phase; the UI event system and the world's input actions read it.
// Screen coordinates are pixels with the origin at the top left.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScreenPoint {
  float x = 0, y = 0;
};

struct PointerState {
  int id = 0;  // kMousePointer for the mouse's left button, 0.. for touches
  ScreenPoint position;
  ScreenPoint pressPosition;
  bool down = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
  bool isTouch = false;
};

class Input {
 public:
  static constexpr int kMousePointer = -1;

  // ---- fed by the platform layer ----
  static void BeginFrame();  // drops released pointers and clears this-frame flags
  static void PointerDown(int id, ScreenPoint p, bool isTouch);
  static void PointerMove(int id, ScreenPoint p);  // also hover of the mouse while up
  static void PointerUp(int id, ScreenPoint p);
  static void KeyDown(std::string_view key);  // names: "W" "A" "S" "D" "Up" "Down" "Left"
  static void KeyUp(std::string_view key);    // "Right" "Space" "Return" "Escape" ...
  static void SetStick(float x, float y);     // gamepad left stick, dead zone applied
  static void SetScreenSize(int width, int height);  // 1280 x 720 until set
  // Everything released and forgotten (focus loss, tests); the screen size stays.
  static void Reset();

  // ---- read by the engine and the game ----
  // Pointers that are down or changed this frame (released ones stay until the next frame).
  static const std::vector<PointerState>& Pointers();
  static const PointerState* Pointer(int id);
  // The first touch, else the mouse.
  static const PointerState* Primary();
  // The first touch if it began this frame, else the mouse if it was pressed this frame.
  static bool PrimaryPressedThisFrame(ScreenPoint* where = nullptr, int* pointerId = nullptr);
  static ScreenPoint MousePosition();  // last known position of the mouse
  static bool KeyHeld(std::string_view key);
  static bool KeyPressedThisFrame(std::string_view key);
  static bool KeyReleasedThisFrame(std::string_view key);
  static float StickX();
  static float StickY();
  static int ScreenWidth();
  static int ScreenHeight();
  // Increases whenever a key or the stick changes (lets actions notice a change cheaply).
  static unsigned long long Version();
};

}  // namespace engine
