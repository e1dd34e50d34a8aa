/*
 * Reads a script line by line and files what each line asks under a frame number, so the run can
 * look up one frame at a time. Gestures are expanded while parsing: one tap or drag line becomes
 * separate press, move and release events on successive frames. Input events and screenshot names
 * go into two ordered maps, which the lookups read without changing. A line that cannot be used
 * adds a problem with its number, and parsing carries on with the next.
 */
#include "app/run/input_script.h"

#include <algorithm>
#include <sstream>

#include "engine/serial/json_record.h"

namespace app {
namespace {

using engine::Json;

// Takes exactly two numbers, whole or fractional. The outputs are untouched on failure.
bool Point(const Json& j, float& x, float& y) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  x = j[0].get<float>();
  y = j[1].get<float>();
  return true;
}

}  // namespace

InputScript InputScript::Parse(const std::string& text, std::vector<std::string>* problems) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // Captures the counter by reference, so the message carries the line being read at the time of
  // the call.
  auto problem = [&](const std::string& what) {
    if (problems) problems->push_back("line " + std::to_string(number) + ": " + what);
  };
  while (std::getline(in, line)) {
    ++number;
    auto first = line.find_first_not_of(" \t\r");
    // The \r in the set makes an empty line in a file with CRLF endings count as blank.
    if (first == std::string::npos || line[first] == '#') continue;
    std::string error;
    auto json = engine::ParseJson(line, &error);
    if (!json || !json->is_object()) {
      problem(json ? "not an object" : error);
      continue;
    }
    const Json& j = *json;
    // The order matters: the key must exist before the const object is indexed, and be an integer
    // before it is read as one. A frame written as 2.0 is refused.
    if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long long>() < 0) {
      problem("needs a \"frame\" that is a whole number");
      continue;
    }
    const long long frame = j["frame"].get<long long>();
    // Events that share a frame keep the order in which their lines, and the steps of a gesture,
    // were added.
    auto add = [&](long long f, ScriptEvent e) { script._events[f].push_back(std::move(e)); };
    using K = ScriptEvent::Kind;
    ScriptEvent e;
    // The first matching key decides and others on the line are ignored. Key is tested before down
    // because a key line carries its own "down" flag.
    if (j.contains("tap")) {
      if (!Point(j["tap"], e.x, e.y)) { problem("\"tap\" needs [x, y]"); continue; }
      e.kind = K::Down;
      add(frame, e);
      e.kind = K::Up;
      add(frame + 1, e);
    } else if (j.contains("drag")) {
      const Json& d = j["drag"];
      float fx, fy, tx, ty;
      if (!d.is_object() || !d.contains("from") || !d.contains("to") || !Point(d["from"], fx, fy) ||
          !Point(d["to"], tx, ty)) {
        problem("\"drag\" needs {\"from\": [x, y], \"to\": [x, y]}");
        continue;
      }
      // Without a whole number in "frames" the drag takes 10 moves.
      int steps = d.contains("frames") && d["frames"].is_number_integer() ? d["frames"].get<int>() : 10;
      // A drag is a gesture, not a film: a minute of frames at the most.
      steps = std::clamp(steps, 1, 3600);
      add(frame, {K::Down, fx, fy, {}});
      // From frame 5, x 0 to 30 in 3 steps: moves on 6, 7 and 8 at 10, 20 and 30, then the release
      // on 9. Starting at 1 avoids repeating the press position, and the last move lands on the
      // target.
      for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        add(frame + i, {K::Move, fx + (tx - fx) * t, fy + (ty - fy) * t, {}});
      }
      add(frame + steps + 1, {K::Up, tx, ty, {}});
    } else if (j.contains("key")) {
      if (!j["key"].is_string()) { problem("\"key\" needs a name"); continue; }
      // A key line without "down" is a press; a "down" that is not a boolean counts as a release.
      bool down = !j.contains("down") || (j["down"].is_boolean() && j["down"].get<bool>());
      add(frame, {down ? K::KeyDown : K::KeyUp, 0, 0, j["key"].get<std::string>()});
    } else if (j.contains("down") || j.contains("up")) {
      const bool isDown = j.contains("down");
      if (!Point(j[isDown ? "down" : "up"], e.x, e.y)) { problem("needs [x, y]"); continue; }
      e.kind = isDown ? K::Down : K::Up;
      add(frame, e);
    } else if (j.contains("move")) {
      if (!Point(j["move"], e.x, e.y)) { problem("\"move\" needs [x, y]"); continue; }
      e.kind = K::Stick;
      add(frame, e);
    } else if (j.contains("pause")) {
      if (!j["pause"].is_boolean()) { problem("\"pause\" needs true or false"); continue; }
      e.kind = j["pause"].get<bool>() ? K::Pause : K::Resume;
      add(frame, e);
    } else if (j.contains("quit")) {
      e.kind = K::Quit;
      add(frame, e);
    } else if (j.contains("screenshot")) {
      const Json& file = j["screenshot"];
      if (!file.is_string() || file.get<std::string>().empty()) {
        problem("\"screenshot\" needs a file name");
        continue;
      }
      script._screenshots[frame].push_back(file.get<std::string>());
    } else {
      problem("no known action (tap, down, up, drag, key, move, pause, quit, screenshot)");
    }
  }
  return script;
}

// The pointer leads into the map, so it is valid only while this script lives. Null means the
// frame has no input.
const std::vector<ScriptEvent>* InputScript::At(long long frame) const {
  auto it = _events.find(frame);
  return it == _events.end() ? nullptr : &it->second;
}

// The map is sorted by frame, so its last key is the highest. Screenshots are not counted, and -1
// means no events.
long long InputScript::LastFrame() const { return _events.empty() ? -1 : _events.rbegin()->first; }

const std::vector<std::string>* InputScript::ScreenshotsAt(long long frame) const {
  auto it = _screenshots.find(frame);
  return it == _screenshots.end() ? nullptr : &it->second;
}

std::optional<long long> InputScript::FirstQuit() const {
  // Frames are visited in ascending order, so the first quit met is the earliest, wherever its
  // line stands.
  for (const auto& [frame, events] : _events)
    for (const auto& e : events)
      if (e.kind == ScriptEvent::Kind::Quit) return frame;
  return std::nullopt;
}

}  // namespace app
