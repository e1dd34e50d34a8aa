#pragma once
// The save service starting on a player's folder that holds one file (save.json, or a lone
// save.json.tmp that a crash left), as the game starts: it reads the file and writes its
// state straight back. What it wrote must read again to the same state, with no warning.
#include <string>
#include <string_view>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/serial/json_record.h"
#include "fuzz/support.h"
#include "game/core/save_service.h"

namespace fuzz {

inline void StartOnSave(std::string_view fileName, std::string_view text) {
  ResetWorld();
  WriteFile(engine::files::PersistentDir() / fileName, text);
  SaveService::AutoCreate();
  SaveService* service = SaveService::Instance();
  if (!service) Fail("no save service after start-up");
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
