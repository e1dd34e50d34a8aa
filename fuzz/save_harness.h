#pragma once
// The save service starting on a player's folder that holds one file (save.json, or a lone
// save.json.tmp that a crash left) beside the copy an earlier unreadable save left, as the game
// starts: it reads the file and writes its state straight back. Promises:
// - a file that was not read whole (the start logged a warning or an error about it) is still
//   on disk, byte for byte, under some name, after that first save, and the earlier copy is
//   untouched;
// - what was written reads again to the same state, with no warning.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/serial/json_record.h"
#include "fuzz/support.h"
#include "game/core/save_service.h"

namespace fuzz {

// Whether a file in the player's folder other than save.json holds exactly `text`.
inline bool KeptSomewhere(std::string_view text) {
  const auto dir = engine::files::PersistentDir();
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename() == "save.json" || !entry.is_regular_file()) continue;
    const auto held = engine::files::ReadAll(entry.path());
    if (held && *held == text) return true;
  }
  return false;
}

inline void StartOnSave(std::string_view fileName, std::string_view text) {
  ResetWorld();
  const auto earlier = engine::files::PersistentDir() / "save.json.corrupt";
  const std::string earlierText = "{ \"levels\": [ an earlier save that could not be read";
  WriteFile(earlier, earlierText);
  WriteFile(engine::files::PersistentDir() / fileName, text);
  int problems = 0;
  {
    engine::LogCapture start;
    SaveService::AutoCreate();
    for (const auto& record : start.Records())
      if (record.level != engine::LogLevel::Info &&
          record.message.find("restored the complete save.json.tmp") == std::string::npos)
        ++problems;
  }
  SaveService* service = SaveService::Instance();
  if (!service) Fail("no save service after start-up");
  if (problems > 0 && !KeptSomewhere(text))
    Fail("a save not read whole is gone after the first save");
  if (engine::files::ReadAll(earlier) != earlierText) Fail("the earlier kept copy was changed");
  const std::string state = engine::ToJson(*service->State());

  const auto written = engine::files::ReadAll(SaveService::SavePath());
  if (written != state) Fail("save.json does not hold the state in memory", state);

  engine::LogCapture log;
  service->Load();
  if (log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error) > 0)
    Fail("the save just written did not read cleanly", log.Records().front().message);
  if (engine::ToJson(*service->State()) != state)
    Fail("the save just written reads as another state", state);
}

}  // namespace fuzz
