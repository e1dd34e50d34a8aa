#pragma once
// The level's crystal: a tap hands it to the scene's LevelCompleteController, which runs the
// level's end, and plays the crystal's sound.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "game/world/interactable.h"
#include "game/world/level_complete_controller.h"

class CrystalCollectible : public engine::Component, public IInteractable {
 public:
  // Crystal
  int crystalId = 0;  // 0..11 (12 кольорів).
  // Опційно. Якщо пусто — знайдемо в сцені автоматично.
  engine::Handle<LevelCompleteController> levelCompleteController;

  void OnTap() override;
  bool Collected() const { return _collected; }

  static void DescribeFields(engine::FieldList<CrystalCollectible>& f);

 protected:
  void OnCreate() override;

 private:
  bool _collected = false;
};
