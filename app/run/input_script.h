#pragma once
// Scripted input (--input FILE): one JSON object per line, each with a "frame" and one of
//   "tap": [x, y]                       press on that frame, release on the next
//   "down": [x, y] / "up": [x, y]
//   "drag": {"from": [x, y], "to": [x, y], "frames": n}   press, n moves, release
//   "key": NAME, "down": bool
//   "move": [x, y]                      the gamepad stick
//   "pause": bool                       application pause / resume
//   "quit": true
// Screen pixels, origin top left. Blank lines and lines starting with '#' are skipped.
#include <map>
#include <string>
#include <vector>

namespace app {

struct ScriptEvent {
  enum class Kind { Down, Move, Up, KeyDown, KeyUp, Stick, Pause, Resume, Quit };
  Kind kind = Kind::Down;
  float x = 0, y = 0;
  std::string key;
};

class InputScript {
 public:
  // Problems are collected per line ("line 3: ..."); good lines are kept.
  static InputScript Parse(const std::string& text, std::vector<std::string>* problems);
  const std::vector<ScriptEvent>* At(long long frame) const;
  long long LastFrame() const;

 private:
  std::map<long long, std::vector<ScriptEvent>> _events;
};

}  // namespace app
