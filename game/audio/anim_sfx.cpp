/*
 * Plays a sound by id through the audio service when PlaySfx is called, unless the id is blank,
 * the object's drawable is not visible or the main camera is too far away. Without a drawable or a
 * main camera, that filter lets the sound pass.
 */
#include "game/audio/anim_sfx.h"

#include <cmath>

#include "engine/platform/unicode.h"
#include "engine/scene/entity.h"
#include "engine/scene/registry.h"
#include "engine/world/camera.h"
#include "game/audio/audio_service.h"

NMT_REGISTER_COMPONENT(AnimSfx);

void AnimSfx::DescribeFields(engine::FieldList<AnimSfx>& f) {
  f.Field("respectSceneSuppress", &AnimSfx::respectSceneSuppress)
      .Field("onlyIfVisible", &AnimSfx::onlyIfVisible)
      .Field("alsoCheckDistance", &AnimSfx::alsoCheckDistance)
      .Field("maxDistance", &AnimSfx::maxDistance);
}

void AnimSfx::DescribeMethods(engine::MethodList<AnimSfx>& m) {
  m.Method("PlaySfx", &AnimSfx::PlaySfx);
}

// Searched once, so a drawable added to the object later is not used by the visibility filter.
void AnimSfx::OnCreate() { _renderer = GetEntity().GetComponentInChildren<engine::Drawable>(); }

void AnimSfx::PlaySfx(std::string sfxId) {
  AudioService* service = AudioService::Instance();
  if (engine::unicode::IsBlank(sfxId) || !service) return;
  if (onlyIfVisible && _renderer && !_renderer->IsVisible()) return;
  if (alsoCheckDistance) {
    if (engine::Camera* camera = engine::Camera::Main()) {
      // Depth is ignored: from a camera at (1, 1, -10) an object at (1, -11, 50) is 12 units away,
      // still within the default range.
      engine::Vec3 a = GetTransform().Position();
      engine::Vec3 b = camera->GetTransform().Position();
      // Not compared squared: a negative maxDistance must mean "never", not its square.
      if (std::hypot(a.x - b.x, a.y - b.y) > maxDistance) return;
    }
  }
  service->PlayById(AudioBus::SFX, sfxId, !respectSceneSuppress);
}
