#pragma once
// Scripted input (--input FILE): one JSON object per line, each with a "frame" and one of
//   "tap": [x, y]                       press on that frame, release on the next
//   "down": [x, y] / "up": [x, y]
//   "drag": {"from": [x, y], "to": [x, y], "frames": n}   press, n moves, release
//   "key": NAME, "down": bool
//   "move": [x, y]                      the gamepad stick
//   "pause": bool                       application pause / resume
//   "quit": true
//   "screenshot": "FILE.png"            the picture this frame draws, written as a PNG
// Screen pixels, origin top left. Blank lines and lines starting with '#' are skipped.
// A screenshot's file is taken as --screenshot's is (a relative one from the working folder);
// one asked for a frame the run never reaches is not written.
#include <map>
#include <optional>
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
  // The files of the screenshots asked for that frame, in the script's order.
  const std::vector<std::string>* ScreenshotsAt(long long frame) const;
  bool HasScreenshots() const { return !_screenshots.empty(); }
  // The frame of the first quit, when the script has one.
  std::optional<long long> FirstQuit() const;

 private:
  std::map<long long, std::vector<ScriptEvent>> _events;
  std::map<long long, std::vector<std::string>> _screenshots;
};

}  // namespace app
