/*
 * Holds the input state of the whole process in one object, which platform events change and the
 * engine reads. A frame starts with BeginFrame, which clears what the last frame flagged; events
 * follow, then the reads. Pointers and keys are stored both as what is held and as what changed
 * this frame, so a press and release within one frame can both be seen. Nothing here locks, so
 * feeding and reading belong on one thread.
 */
#include "engine/platform/input.h"

#include <algorithm>
#include <set>

namespace engine {
namespace {

struct InputState {
  // In the order they were added, which Primary relies on to find the first touch.
  std::vector<PointerState> pointers;
  // std::less<> lets a string_view be looked up without building a std::string.
  std::set<std::string, std::less<>> held;
  std::set<std::string, std::less<>> pressed;
  std::set<std::string, std::less<>> released;
  ScreenPoint mouse;
  float stickX = 0, stickY = 0;
  int width = 1280, height = 720;
  // Raised by keys, the stick and Reset, but not by pointers or the screen size.
  unsigned long long version = 0;
};

InputState& State() {
  static InputState state;
  return state;
}

// The result points into the vector: a new pointer or the next BeginFrame can make it dangle, so
// look it up again instead of keeping it.
PointerState* Find(int id) {
  auto& pointers = State().pointers;
  auto it = std::find_if(pointers.begin(), pointers.end(),
                         [id](const PointerState& p) { return p.id == id; });
  return it == pointers.end() ? nullptr : &*it;
}

}  // namespace

void Input::BeginFrame() {
  InputState& s = State();
  // A pointer that is up was released last frame and has been seen. One pressed again since is
  // down, so it stays and loses only its flags.
  std::erase_if(s.pointers, [](const PointerState& p) { return !p.down; });
  for (PointerState& p : s.pointers) p.pressedThisFrame = p.releasedThisFrame = false;
  s.pressed.clear();
  s.released.clear();
}

void Input::PointerDown(int id, ScreenPoint p, bool isTouch) {
  InputState& s = State();
  if (id == kMousePointer) s.mouse = p;
  PointerState* pointer = Find(id);
  if (!pointer) {
    s.pointers.push_back(PointerState{});
    pointer = &s.pointers.back();
    pointer->id = id;
  } else if (pointer->down) {
    pointer->position = p;  // a repeated down is only a move
    return;
  }
  // A pointer released earlier this frame keeps its release flag: both happened.
  pointer->position = p;
  pointer->pressPosition = p;
  pointer->down = true;
  pointer->pressedThisFrame = true;
  pointer->isTouch = isTouch;
}

void Input::PointerMove(int id, ScreenPoint p) {
  if (id == kMousePointer) State().mouse = p;
  if (PointerState* pointer = Find(id); pointer && pointer->down) pointer->position = p;
}

void Input::PointerUp(int id, ScreenPoint p) {
  if (id == kMousePointer) State().mouse = p;
  PointerState* pointer = Find(id);
  if (!pointer || !pointer->down) return;
  pointer->position = p;
  // The entry stays in the list until BeginFrame, so that readers still find the release.
  pointer->down = false;
  pointer->releasedThisFrame = true;
}

void Input::KeyDown(std::string_view key) {
  InputState& s = State();
  if (!s.held.emplace(key).second) return;  // key repeat
  s.pressed.emplace(key);
  ++s.version;
}

void Input::KeyUp(std::string_view key) {
  InputState& s = State();
  auto it = s.held.find(key);
  // Also the case after Reset: the key's real release then comes for a key no longer held and is
  // not reported.
  if (it == s.held.end()) return;
  s.held.erase(it);
  s.released.emplace(key);
  ++s.version;
}

void Input::SetStick(float x, float y) {
  InputState& s = State();
  if (s.stickX == x && s.stickY == y) return;
  s.stickX = x;
  s.stickY = y;
  ++s.version;
}

void Input::SetScreenSize(int width, int height) {
  State().width = width;
  State().height = height;
}

// Held keys are dropped without being reported as released. The last mouse position stays, as does
// the screen size.
void Input::Reset() {
  InputState& s = State();
  s.pointers.clear();
  s.held.clear();
  s.pressed.clear();
  s.released.clear();
  s.stickX = s.stickY = 0;
  ++s.version;
}

const std::vector<PointerState>& Input::Pointers() { return State().pointers; }

const PointerState* Input::Pointer(int id) { return Find(id); }

// A touch lifted this frame still counts until BeginFrame, even if another finger is down.
const PointerState* Input::Primary() {
  const auto& pointers = State().pointers;
  for (const PointerState& p : pointers)
    if (p.isTouch) return &p;
  return Find(kMousePointer);
}

bool Input::PrimaryPressedThisFrame(ScreenPoint* where, int* pointerId) {
  // The first touch if it began this frame; else the mouse if it was pressed this frame, so a
  // finger held down elsewhere does not swallow a click.
  const PointerState* p = Primary();
  // Only the first touch is considered: with finger 3 held, a new finger 9 is not reported, and
  // the mouse is asked instead. On false, `where` and `pointerId` are left as they were.
  if (!p || !p->pressedThisFrame) p = Find(kMousePointer);
  if (!p || !p->pressedThisFrame) return false;
  if (where) *where = p->pressPosition;
  if (pointerId) *pointerId = p->id;
  return true;
}

ScreenPoint Input::MousePosition() { return State().mouse; }

bool Input::KeyHeld(std::string_view key) { return State().held.contains(key); }
bool Input::KeyPressedThisFrame(std::string_view key) { return State().pressed.contains(key); }
bool Input::KeyReleasedThisFrame(std::string_view key) { return State().released.contains(key); }
float Input::StickX() { return State().stickX; }
float Input::StickY() { return State().stickY; }
int Input::ScreenWidth() { return State().width; }
int Input::ScreenHeight() { return State().height; }
unsigned long long Input::Version() { return State().version; }

}  // namespace engine
