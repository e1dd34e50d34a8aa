#pragma once
// Checks many end-to-end tests make on what a run left behind (game_run.h).
//
//   e2e::ExpectCleanLog(r);                 // no error, no warning but the no-sound-device one
//   e2e::ErrorsAndWarnings(r);              // every error and warning line, that one too
//   e2e::AnalyticsLines(r);                 // {"scene_open | scene=Boot, entry_point=unknown", ...}
//   e2e::AnalyticsOrder(r, {"lamp_open", "lamp_result"});  // those events' names, in order
//   e2e::Field(r.Analytics("lamp_result").at(0), "score");
//   e2e::Strings((*r.Level("Level1"))["inventoryItemIds"]);
//   e2e::WorldState(*r.Level("Level1"));    // {{"door_1", 1}, ...}
//   e2e::ReadScript(std::string(NMT_SOURCE_DIR) + "/app/road/playthrough.input");
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/game_run.h"

namespace e2e {

// Texts of the error lines, then of the warning lines.
std::vector<std::string> ErrorsAndWarnings(const Result& r);
// The same without the audio's warning that there is no sound device (headless machines and
// CI have none): what a clean run must not have.
std::vector<std::string> UnexpectedLines(const Result& r);
// Fails the test on any unexpected line, printing the run's output.
void ExpectCleanLog(const Result& r);

// The analytics lines of a run as "name | k=v, ..." strings, so a difference reads as text.
std::vector<std::string> AnalyticsLines(const Result& r);
// The names of the run's analytics lines of those events, in the order they were logged.
std::vector<std::string> AnalyticsOrder(const Result& r, std::initializer_list<std::string_view> events);
// A field's value, "<none>" when the line has no such field.
std::string Field(const Fields& fields, std::string_view key);

// A JSON list of strings of the save.
std::vector<std::string> Strings(const engine::Json& list);
// A level record's world state: "worldStateIds" paired with "worldStateValues".
std::map<std::string, int> WorldState(const engine::Json& level);

// An --input script file, line by line as written (comments and all).
std::vector<Step> ReadScript(const std::string& path);

}  // namespace e2e
