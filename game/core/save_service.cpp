#include "game/core/save_service.h"

#include <algorithm>
#include <exception>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/scene/entity.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/serial/json_record.h"

NMT_REGISTER_COMPONENT(SaveService);
NMT_STARTUP_HOOK(SaveService::AutoCreate);

namespace {

namespace files = engine::files;
using engine::Log;

files::DurableWriter& Writer() { return files::DurableWriter::Shared(); }

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  return std::filesystem::path(path.string() + std::string(suffix));
}

// A whole GameState from JSON text. Null JSON gives nothing (and no error); a document that
// does not parse or is not an object gives nothing and the reason.
std::shared_ptr<GameState> ParseState(std::string_view text, std::string& error,
                                      std::vector<std::string>& warnings) {
  auto json = engine::ParseJson(text, &error);
  if (!json) return nullptr;
  if (json->is_null()) return nullptr;
  auto state = std::make_shared<GameState>();
  engine::SerialContext ctx;
  if (!engine::Codec<GameState>::Read(*state, *json, ctx)) {
    error = "expected a JSON object at the top level";
    return nullptr;
  }
  warnings = ctx.Problems();
  return state;
}

int IndexOf(const std::vector<std::string>& list, std::string_view value) {
  auto it = std::find(list.begin(), list.end(), value);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

void SaveService::AutoCreate() {
  if (Instance()) return;
  engine::CreateEntity("SaveService")->AddComponent<SaveService>();
}

std::filesystem::path SaveService::SavePath() { return files::PersistentDir() / "save.json"; }

void SaveService::OnCreate() {
  if (_instance && !IsTheService()) {
    engine::Destroy(&GetEntity());
    return;
  }
  _instance = this;
  engine::Runtime::Get().KeepAcrossLoads(&GetEntity());
  Load();
  SaveNow();
}

void SaveService::OnApplicationPause(bool paused) {
  // Only the live service writes: any other copy holds an empty state.
  if (paused && IsTheService()) SaveUnlessWritten();
}

void SaveService::OnQuit() {
  if (IsTheService()) SaveUnlessWritten();
}

void SaveService::OnFrame() { Writer().Deliver(); }

void SaveService::SaveUnlessWritten() {
  // What the file holds is known once every save asked has reached it; and a paused app may
  // be killed, a quitting one ends: neither may leave a save on its way.
  Writer().Drain();
  // The file holds these very bytes already, from this run, and nobody touched it since:
  // writing them again would only wait for the disk once more.
  if (_writtenVersion && !_unkept) {
    try {
      engine::ToJson(*_state, _text);
    } catch (const std::exception&) {
      return SaveNow();  // it reports the failure
    }
    if (_written == _text && files::VersionOf(SavePath()) == _writtenVersion) return;
  }
  SaveNow();
  Writer().Drain();  // this last save too is on disk before the pause or the quit goes on
}

void SaveService::SaveNow() {
  Writer().Deliver();  // earlier saves report first
  std::string error;
  if (_unkept && !KeepUnkeptAside(error)) {
    Log::Error("[SaveService] Save failed: " + _unkept->file.filename().string() +
               " holds a save that could not be read whole nor kept aside, so it is not written"
               " over; the progress stays in memory (" + error + ")");
    return;
  }
  try {
    // Straight from the records into a buffer kept between saves: no tree, no new room.
    engine::ToJson(*_state, _text);
    const auto path = SavePath();
    // A first start with nothing on disk writes its fresh state without waiting for the
    // disk: lost in a crash, it leaves no file or an empty one, and both read as that same
    // fresh state. Every other save has reached the disk before SaveNow returns.
    const bool firstFresh = _nothingOnDisk && _text == engine::ToJson(GameState{});
    _nothingOnDisk = false;
    _writtenVersion.reset();
    // The new text goes to "save.json.tmp", reaches the disk, and is renamed over the old
    // file in one step: a crash at any moment leaves one complete save behind. The writer
    // does it in the order asked, on its thread when it runs one.
    const unsigned long long ticket = ++_asked;
    engine::Handle<SaveService> self(this);
    Writer().Replace(path, _text, WithSuffix(path, ".tmp"),
                     firstFresh ? files::Durability::Unflushed : files::Durability::Flushed,
                     [self, ticket](files::DurableWriter::Report& report) {
                       if (SaveService* service = self.Get())
                         service->Written(ticket, report);
                       else if (!report.written)
                         Log::Error("[SaveService] Save failed: " + report.error);
                     });
    return;
  } catch (const std::exception& e) {
    error = e.what();
  }
  Log::Error("[SaveService] Save failed: " + error);
}

void SaveService::Written(unsigned long long ticket, files::DurableWriter::Report& report) {
  if (!report.written) {
    Log::Error("[SaveService] Save failed: " + report.error);
    return;
  }
  // A later save is on its way: the file will not hold this one for long.
  if (ticket != _asked) return;
  if (!report.version || !report.version->present) return;
  _writtenVersion = report.version;
  _written = std::move(report.bytes);
}

void SaveService::Load() {
  Writer().Drain();  // the file read back is the latest save asked
  _state = std::make_shared<GameState>();
  _unkept.reset();
  _writtenVersion.reset();  // a load is followed by a save that writes
  _nothingOnDisk = false;
  const auto path = SavePath();
  try {
    std::string error;
    std::vector<std::string> warnings;
    if (!files::Exists(path)) {
      // Only a complete document is taken; a torn one is ignored like no file at all.
      const auto temp = WithSuffix(path, ".tmp");
      if (!files::Exists(temp)) {
        _nothingOnDisk = true;
        return;
      }
      auto text = files::ReadAll(temp);
      if (!text) return;
      auto state = ParseState(*text, error, warnings);
      if (!state) return;
      Log::Warning("[SaveService] save.json is missing; restored the complete save.json.tmp");
      for (const auto& w : warnings) Log::Warning("[SaveService] Load: " + w);
      // The next save writes its text over this file: keep what was not read first.
      if (!warnings.empty()) KeepCopyAside(temp, *text);
      _state = std::move(state);
      return;
    }
    auto text = files::ReadAll(path, &error);
    if (!text) return FailLoad(error);
    if (text->empty()) return;
    auto state = ParseState(*text, error, warnings);
    if (!state) {
      if (!error.empty()) FailLoad(error);
      return;
    }
    for (const auto& w : warnings) Log::Warning("[SaveService] Load: " + w);
    // Values that could not be read fall back to defaults, and the save written next would
    // drop them for good: keep a copy of the file as it was.
    if (!warnings.empty()) KeepCopyAside(path, *text);
    _state = std::move(state);
  } catch (const std::exception& e) {
    _state = std::make_shared<GameState>();
    FailLoad(e.what());
  }
}

void SaveService::FailLoad(const std::string& reason) {
  Log::Error("[SaveService] Load failed: " + reason);
  // Keep the unreadable file: the fresh state written next must not be all that is left.
  _unkept = Unkept{SavePath(), std::nullopt};
  std::string error;
  if (KeepUnkeptAside(error)) return;
  Log::Error("[SaveService] Could not keep the unreadable save aside, so " +
             _unkept->file.filename().string() + " is not written over in this run: " + error);
}

void SaveService::KeepCopyAside(const std::filesystem::path& file, const std::string& text) {
  _unkept = Unkept{file, text};
  std::string error;
  if (KeepUnkeptAside(error)) return;
  Log::Error("[SaveService] Could not keep a copy of the save aside, so " +
             file.filename().string() + " is not written over in this run: " + error);
}

bool SaveService::KeepUnkeptAside(std::string& error) {
  Writer().Drain();  // nothing asked may land on the file while it is moved or copied
  std::optional<std::filesystem::path> kept;
  if (_unkept->copy) {
    // Every kept save is one of "save.json.corrupt", ".corrupt.1", ...: one series to look in.
    kept = files::KeepCopyAside(SavePath(), *_unkept->copy, &error);
    if (kept)
      Log::Warning("[SaveService] Kept a copy of " + _unkept->file.filename().string() +
                   " as it was as " + kept->filename().string());
  } else if (!files::Exists(_unkept->file)) {
    _unkept.reset();  // gone meanwhile: nothing left to write over
    return true;
  } else {
    kept = files::KeepAside(_unkept->file, &error);
    if (kept)
      Log::Warning("[SaveService] Kept the unreadable save as " + kept->filename().string());
  }
  if (!kept) return false;
  _unkept.reset();
  return true;
}

bool SaveService::IsLampRewarded(std::string_view sceneName, int lampId) const {
  if (sceneName.empty() || lampId < 0) return false;
  auto level = _state->GetLevel(sceneName);
  if (!level) return false;
  const auto& ids = level->rewardedLampIds;
  return std::find(ids.begin(), ids.end(), lampId) != ids.end();
}

bool SaveService::MarkLampRewarded(std::string_view sceneName, int lampId) {
  if (sceneName.empty() || lampId < 0) return false;
  auto level = _state->GetOrCreateLevel(sceneName);
  auto& ids = level->rewardedLampIds;
  if (std::find(ids.begin(), ids.end(), lampId) != ids.end()) return false;
  ids.push_back(lampId);
  SaveNow();
  return true;
}

int SaveService::GetWorldState(std::string_view sceneName, std::string_view objectId,
                               int defaultValue) const {
  if (sceneName.empty() || objectId.empty()) return defaultValue;
  auto level = _state->GetLevel(sceneName);
  if (!level) return defaultValue;
  const int index = IndexOf(level->worldStateIds, objectId);
  if (index < 0 || index >= static_cast<int>(level->worldStateValues.size())) return defaultValue;
  return level->worldStateValues[index];
}

void SaveService::SetWorldState(std::string_view sceneName, std::string_view objectId,
                                int value) {
  if (sceneName.empty() || objectId.empty()) return;
  auto level = _state->GetOrCreateLevel(sceneName);
  const int index = IndexOf(level->worldStateIds, objectId);
  if (index < 0) {
    level->worldStateIds.emplace_back(objectId);
    level->worldStateValues.push_back(value);
  } else if (index < static_cast<int>(level->worldStateValues.size())) {
    level->worldStateValues[index] = value;
  }
  SaveNow();
}

bool SaveService::IsWorldObjectCollected(std::string_view sceneName,
                                         std::string_view worldObjectId) const {
  if (sceneName.empty() || worldObjectId.empty()) return false;
  auto level = _state->GetLevel(sceneName);
  return level && IndexOf(level->collectedWorldObjectIds, worldObjectId) >= 0;
}

void SaveService::MarkWorldObjectCollected(std::string_view sceneName,
                                           std::string_view worldObjectId) {
  if (sceneName.empty() || worldObjectId.empty()) return;
  auto level = _state->GetOrCreateLevel(sceneName);
  if (IndexOf(level->collectedWorldObjectIds, worldObjectId) < 0)
    level->collectedWorldObjectIds.emplace_back(worldObjectId);
  SaveNow();
}

void SaveService::ResetLevel(std::string_view sceneName) {
  if (sceneName.empty()) return;
  auto level = _state->GetLevel(sceneName);
  if (!level) return;
  level->crystalCollected = false;
  level->crystalId = -1;
  level->practiceLampIds.clear();
  level->practiceScores.clear();
  level->hasKeyScore = false;
  level->keyScore = 0.0f;
  level->inventoryItemIds.clear();
  level->collectedWorldObjectIds.clear();
  level->worldStateIds.clear();
  level->worldStateValues.clear();
  if (_state->lastCompletedScene == sceneName) {
    _state->lastCompletedScene.clear();
    _state->lastCompletedCrystalId = -1;
  }
  level->rewardedLampIds.clear();
  SaveNow();
}

void SaveService::WipeAll() {
  Writer().Drain();  // a save still on its way would bring the progress back after the delete
  _state = std::make_shared<GameState>();
  std::string error;
  // A save that could not be read nor kept aside is no progress to wipe: it stays until a
  // save can keep it.
  const bool holdsUnkept = _unkept && _unkept->file == SavePath();
  if (!holdsUnkept && !files::Delete(SavePath(), &error))
    Log::Error("[SaveService] WipeAll failed: " + error);
  engine::Preferences::Flush();
  SaveNow();
}
