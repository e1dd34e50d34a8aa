#pragma once
// The one store of the player's progress: owns the GameState, reads it from "save.json" when
// it starts, writes it straight back, and writes the whole file after every change and when
// the application is paused or quits (unless it holds that very state from this run
// already). Lives for the whole run; reached through Instance().
//
// The writes go through the shared files::DurableWriter: with its thread running (the
// application's run) a save returns once its text is made and the disk work happens behind
// the frames. A failed write is logged from the main thread at the next frame or save. A
// pause, a quit, a load, a wipe and keeping a file aside first wait until every save asked
// is on disk, so they see (and a killed paused app leaves) the latest one.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/durable_writer.h"
#include "engine/platform/files.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/core/game_state.h"

class SaveService : public engine::Component {
 public:
  // The live service, or null before start-up (and once it was destroyed).
  static SaveService* Instance() { return _instance.Get(); }
  // Start-up hook: makes the object "SaveService" with the service unless one exists.
  static void AutoCreate();

  // Never null. The same object until Load or WipeAll replaces it.
  const std::shared_ptr<GameState>& State() const { return _state; }

  static std::filesystem::path SavePath();  // "save.json" in the persistent folder

  // A file that cannot be read whole is kept aside under a name of its own first
  // ("save.json.corrupt", then ".corrupt.1", ...). When even that fails, no save of this run
  // writes over it: each SaveNow tries again to keep it aside and writes only once that
  // succeeds; until then the progress lives in memory alone and every save logs an error.
  void Load();
  void SaveNow();
  void MarkDirtyAndSave() { SaveNow(); }  // for callers that changed State() themselves

  bool IsLampRewarded(std::string_view sceneName, int lampId) const;
  bool MarkLampRewarded(std::string_view sceneName, int lampId);
  int GetWorldState(std::string_view sceneName, std::string_view objectId,
                    int defaultValue) const;
  void SetWorldState(std::string_view sceneName, std::string_view objectId, int value);
  bool IsWorldObjectCollected(std::string_view sceneName, std::string_view worldObjectId) const;
  void MarkWorldObjectCollected(std::string_view sceneName, std::string_view worldObjectId);

  void ResetLevel(std::string_view sceneName);  // the replay of one level; no event
  void WipeAll();                               // all progress; preferences stay; no event

  // Before every other component of its batch, so the store is read before anyone asks.
  int ExecutionOrder() const override { return -1000; }

 protected:
  void OnCreate() override;
  void OnApplicationPause(bool paused) override;
  void OnQuit() override;
  void OnFrame() override;  // the reports of the writes finished since the last frame

 private:
  // A file holding what the state lacks, not yet kept aside: moved aside as it is, or a copy
  // of what was read of it written beside.
  struct Unkept {
    std::filesystem::path file;
    std::optional<std::string> copy;
  };

  // The save of a pause or a quit: SaveNow, unless "save.json" holds the very bytes that this
  // run's last save left there and nobody touched it since (a deleted or replaced file is
  // written). Every operation that changes the state writes, whatever the file holds.
  void SaveUnlessWritten();
  void FailLoad(const std::string& reason);
  void KeepCopyAside(const std::filesystem::path& file, const std::string& text);
  bool KeepUnkeptAside(std::string& error);  // true once nothing unkept is left
  bool IsTheService() const { return _instance.Get() == this; }

  // The writer's report of the save numbered `ticket`: a failure is logged; the latest save
  // asked, once on disk, is what the file holds.
  void Written(unsigned long long ticket, engine::files::DurableWriter::Report& report);

  static inline engine::Handle<SaveService> _instance;
  std::shared_ptr<GameState> _state = std::make_shared<GameState>();
  std::optional<Unkept> _unkept;
  std::string _text;  // the last save's text; its room is reused
  // What "save.json" holds from this run's last save, and the file's version right after;
  // no version: the next save writes whatever it holds (also while a save is on its way).
  std::string _written;
  std::optional<engine::files::FileVersion> _writtenVersion;
  unsigned long long _asked = 0;  // the number of the latest save handed to the writer
  // Load found neither "save.json" nor "save.json.tmp": a first start (see SaveNow).
  bool _nothingOnDisk = false;
};
