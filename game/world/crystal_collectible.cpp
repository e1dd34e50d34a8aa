#include "game/world/crystal_collectible.h"

#include "engine/platform/log.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/audio/audio_service.h"

NMT_REGISTER_COMPONENT(CrystalCollectible);

void CrystalCollectible::DescribeFields(engine::FieldList<CrystalCollectible>& f) {
  f.Field("crystalId", &CrystalCollectible::crystalId)
      .Field("levelCompleteController", &CrystalCollectible::levelCompleteController);
}

void CrystalCollectible::OnCreate() {
  // Every field of the scene is set before any creation callback, so the HUD's controller
  // exists by now wherever it sits in the file.
  if (!levelCompleteController) levelCompleteController = engine::FindFirst<LevelCompleteController>();
}

void CrystalCollectible::OnTap() {
  if (_collected) return;
  if (!levelCompleteController) {
    engine::Log::Error("[CrystalCollectible] Не знайдено LevelCompleteController у сцені.",
                       DisplayName());
    return;
  }
  _collected = true;
  levelCompleteController->CollectCrystal(this);
  if (AudioService* audio = AudioService::Instance())
    audio->PlayById(AudioBus::SFX, "level.complite", false);
}
