#include "game/audio/scene_audio_gate.h"

#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/audio/audio_service.h"

NMT_REGISTER_COMPONENT(SceneAudioGate);

void SceneAudioGate::DescribeFields(engine::FieldList<SceneAudioGate>& f) {
  f.Field("suppressFrames", &SceneAudioGate::suppressFrames);
}

void SceneAudioGate::OnEnable() {
  _subscription = engine::Runtime::Get().SceneLoaded.Subscribe(
      [this](const std::string& scene) { OnSceneLoaded(scene); });
}

void SceneAudioGate::OnDisable() {
  engine::Runtime::Get().SceneLoaded.Unsubscribe(_subscription);
  _subscription = 0;
}

void SceneAudioGate::OnSceneLoaded(const std::string&) {
  if (!AudioService::Instance()) return;
  StartRoutine(MuteForFrames());
}

engine::Routine SceneAudioGate::MuteForFrames() {
  // The token closes the scope when the routine ends and also when it is stopped early.
  AudioService::ScopeToken scope = AudioService::Instance()->SuppressOneShotsScope();
  if (suppressFrames > 0) {
    for (int i = 0; i < suppressFrames; ++i) co_await engine::NextFrame();
    // Routines of the last frame resume after this one (in the order they started), among
    // them the delayed one-shots of objects that a first-frame callback switched on: they
    // still fall inside the window.
    co_await engine::EndOfFrame();
  }
  scope.Dispose();
}
