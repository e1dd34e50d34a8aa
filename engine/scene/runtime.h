#pragma once
// The world and its frame loop: every live entity, the active scene and the objects that
// survive scene loads, time, routines, calls by name, scene loading, start-up hooks,
// application pause and quit. One runtime per process; tests reset it.
//
// A frame (StepFrame), in order:
//   1 Input hooks (platform events, UI pointer events)
//   2 first-frame callbacks of components that have not had theirs
//   3 fixed steps owed by the scaled time: fixed-step callbacks, then Physics hooks
//   4 per-frame callbacks
//   5 routines resumed by next-frame, timed and condition waits; calls by name
//   6 late-frame callbacks
//   7 removal of destroyed objects
//   8 BeforeDraw hooks (layout), then Draw hooks
//   9 routines waiting for the end of the frame, then removal again
//  10 a requested scene load
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/event.h"
#include "engine/scene/entity.h"
#include "engine/scene/routine.h"

namespace engine {

enum class FramePhase { Input, Physics, BeforeDraw, Draw };

class Runtime {
 public:
  static Runtime& Get();
  // Destroys every object at once (with its disable and destroy callbacks) and forgets
  // scenes, time, routines and calls; start-up hooks and phase hooks stay. Tests call it, and
  // the application at the end of its quit path.
  static void Reset();

  // ---- frame ----
  void StepFrame(float realDeltaSeconds);
  int AddPhaseHook(FramePhase phase, std::function<void()> hook);
  void RemovePhaseHook(int token);

  // ---- objects ----
  Entity* CreateEntity(std::string_view name, Entity* parent = nullptr);
  // Deferred: from now on the entity counts as destroyed; it is removed after late frame.
  void Destroy(Entity* entity);
  void Destroy(Component* component);
  void DestroyImmediate(Entity* entity);  // tests and tools
  // The root entity of `entity` moves to the set that survives scene loads.
  void KeepAcrossLoads(Entity* entity);
  // Roots of the active scene, then the surviving roots.
  std::vector<Entity*> Roots() const;
  std::vector<Entity*> SceneRoots() const;

  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Entity* root : Roots()) {
      auto part = root->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  template <class T>
  T* FindFirst(bool includeInactive = false) const {
    for (Entity* root : Roots())
      if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  Entity* FindEntity(std::string_view name) const;  // active, by name, depth first

  // While a batch is open, creation and enable of added components and activated entities
  // wait; closing the outermost batch runs them in execution order, then scene order.
  void BeginBatch();
  void EndBatch();

  // ---- scenes ----
  // Deferred to the end of the frame; an unknown name logs an error and changes nothing. The
  // first request of a frame wins: later ones, until that load has run, are dropped without a
  // line (two buttons released together open one scene, the first one's).
  void LoadScene(std::string_view name);
  // A request of LoadScene waits for the end of the frame.
  bool IsSceneLoadPending() const;
  // Loads at once (start-up, tests); false when the scene is unknown or cannot be built.
  bool LoadSceneNow(std::string_view name);
  const std::string& ActiveSceneName() const { return _activeScene; }
  std::vector<std::string> BuildSceneList() const;
  bool HasScene(std::string_view name) const;
  // Fires after a loaded scene's components were created and enabled, before their
  // first-frame callbacks. The argument is the scene's name.
  Event<const std::string&> SceneLoaded;

  // Set by the scene-file reader. Given a scene name it reads and checks the whole file, and
  // returns the step that builds its objects (run inside a batch, after the old scene is
  // gone); or nullptr and a reason, and then the current scene stays.
  using SceneBuilder =
      std::function<std::function<void()>(std::string_view name, std::string* error)>;
  // Process-wide (it survives Reset); returns the builder it replaces.
  static SceneBuilder SetSceneBuilder(SceneBuilder builder);

  // ---- start-up and shutdown ----
  // Start-up hooks run once, before the first scene loads, in registration order.
  static void RegisterStartupHook(std::function<void()> hook);
  void RunStartupHooks();
  void SendApplicationPause(bool paused);
  // Sends quit to every live component (persistent ones included) once.
  void SendQuit();
  void RequestQuit() { _quitRequested = true; }
  bool QuitRequested() const { return _quitRequested; }

  // ---- internals used by components, routines and time ----
  struct Impl;
  Impl& impl() { return *_impl; }
  Runtime();
  ~Runtime();

 private:
  std::unique_ptr<Impl> _impl;
  std::string _activeScene;
  bool _quitRequested = false;
};

// Short forms for game code.
inline Entity* CreateEntity(std::string_view name, Entity* parent = nullptr) {
  return Runtime::Get().CreateEntity(name, parent);
}
inline void Destroy(Entity* e) { Runtime::Get().Destroy(e); }
inline void Destroy(Component* c) { Runtime::Get().Destroy(c); }
template <class T>
std::vector<T*> FindAll(bool includeInactive = false) {
  return Runtime::Get().FindAll<T>(includeInactive);
}
template <class T>
T* FindFirst(bool includeInactive = false) {
  return Runtime::Get().FindFirst<T>(includeInactive);
}

// Registers a start-up hook from a .cpp:  NMT_STARTUP_HOOK(CreateSaveService);
#define NMT_STARTUP_HOOK(fn)                                                          \
  [[maybe_unused]] static const bool NMT_CONCAT(nmtStartupHook_, __LINE__) = [] {   \
    ::engine::Runtime::RegisterStartupHook(fn);                                      \
    return true;                                                                     \
  }()

}  // namespace engine

#ifndef NMT_CONCAT
#define NMT_CONCAT_INNER(a, b) a##b
#define NMT_CONCAT(a, b) NMT_CONCAT_INNER(a, b)
#endif
