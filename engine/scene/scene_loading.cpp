// Scenes: the build list in Scenes/scenes.json, and loading a scene through the scene reader.
#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/platform/log.h"
#include "engine/scene/runtime_impl.h"
#include "engine/serial/json_record.h"

namespace engine {
namespace {

// A function-local static is constructed on first use, so it is ready even when a caller runs
// during static initialization.
Runtime::SceneBuilder& Builder() {
  static Runtime::SceneBuilder builder;
  return builder;
}

struct SceneList {
  std::vector<std::string> scenes;
  static void DescribeFields(FieldList<SceneList>& f) { f.Field("scenes", &SceneList::scenes); }
};

}  // namespace

// A list file that does not load gives an empty list without a log line here, while text that
// loads but cannot be read as a SceneList is logged.
std::vector<std::string> Runtime::BuildSceneList() const {
  std::string error;
  auto text = Assets::Load<TextAsset>("Scenes/scenes", &error);
  if (!text) return {};
  SceneList list;
  auto result = FromJson(text->text, list);
  if (!result) {
    Log::Error("[Runtime] Scene list Scenes/scenes.json: " + result.error);
    return {};
  }
  return list.scenes;
}

// A scene counts when it is in the build list or when its JSON file resolves, so a file not yet
// listed can still be loaded.
bool Runtime::HasScene(std::string_view name) const {
  if (name.empty()) return false;
  auto list = BuildSceneList();
  if (std::find(list.begin(), list.end(), name) != list.end()) return true;
  return Assets::Resolve("Scenes/" + std::string(name), {".json"}).has_value();
}

// Only records the request. The first one wins while it is pending: after "A", a request for "B"
// is dropped without a log line, though an unknown name is still reported.
void Runtime::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("[Runtime] Scene '" + std::string(name) + "' is not in the build and has no file");
    return;
  }
  if (_impl->hasPendingScene) return;
  _impl->pendingScene = std::string(name);
  _impl->hasPendingScene = true;
}

bool Runtime::IsSceneLoadPending() const { return _impl->hasPendingScene; }

// Hands back the previous reader so that a caller can put it back later.
Runtime::SceneBuilder Runtime::SetSceneBuilder(SceneBuilder builder) {
  SceneBuilder old = std::move(Builder());
  Builder() = std::move(builder);
  return old;
}

bool Runtime::LoadSceneNow(std::string_view name) {
  if (!Builder()) {
    Log::Error("[Runtime] No scene reader is linked: cannot load scene '" + std::string(name) +
               "'");
    return false;
  }
  std::string error;
  // The build step is obtained before the old scene is touched, so a scene the reader refuses
  // leaves the current one in place.
  std::function<void()> build = Builder()(name, &error);
  if (!build) {
    Log::Error("[Runtime] Scene '" + std::string(name) + "' cannot be loaded: " + error);
    return false;
  }
  Impl& rt = *_impl;
  // The old scene goes: disable and destroy callbacks, then its memory. Objects those
  // callbacks make in the scene go the same way, for a few rounds.
  for (int round = 0; round < 4 && !SceneRoots().empty(); ++round) {
    for (Entity* root : SceneRoots()) Destroy(root);
    rt.RemoveDoomed();
  }
  // Set before build() runs, so code called while building already sees the new name.
  _activeScene = std::string(name);
  BeginBatch();
  try {
    build();
  } catch (const std::exception& e) {
    Log::Error("[Runtime] Scene '" + std::string(name) + "' failed while building: " + e.what());
  }
  // Also reached after a caught exception, which closes the batch. The load then still raises
  // SceneLoaded and returns true, with whatever was built so far.
  EndBatch();
  SceneLoaded.Raise(_activeScene);
  return true;
}

}  // namespace engine
