#pragma once
// Mutes one-shot sounds for a few frames after every scene load, so that objects switched on
// while a scene restores its saved state make no sound. Loops are never muted.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/serial/fields.h"

class SceneAudioGate : public engine::Component {
 public:
  // Скільки кадрів глушити one-shot після завантаження сцени
  int suppressFrames = 2;

  static void DescribeFields(engine::FieldList<SceneAudioGate>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSceneLoaded(const std::string& scene);
  engine::Routine MuteForFrames();

  int _subscription = 0;
};
