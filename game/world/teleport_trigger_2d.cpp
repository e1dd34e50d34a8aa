/*
 * Carries a tagged object that enters the trigger to the target point, as a routine spread over
 * several frames. It shrinks and spins the player, moves it, optionally grows it back, and then
 * waits out the cooldown. _busy is held from start to end, so one trigger runs one teleport at a
 * time. A guard in the routine frees the trigger and, if the sequence was cut short, gives the
 * player back its scale, rotation and movement.
 */
#include "game/world/teleport_trigger_2d.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/time.h"
#include "engine/world/collider.h"
#include "engine/world/motion_math.h"
#include "engine/world/physics_body.h"
#include "game/world/player_movement.h"
#include "game/world/trigger_check.h"

NMT_REGISTER_COMPONENT(TeleportTrigger2D);

using engine::Quat;
using engine::Vec3;

void TeleportTrigger2D::DescribeFields(engine::FieldList<TeleportTrigger2D>& f) {
  f.Field("targetPoint", &TeleportTrigger2D::targetPoint)
      .Field("playerTag", &TeleportTrigger2D::playerTag)
      .Field("shrinkDuration", &TeleportTrigger2D::shrinkDuration)
      .Field("spinDegrees", &TeleportTrigger2D::spinDegrees)
      .Field("minScaleFactor", &TeleportTrigger2D::minScaleFactor)
      .Field("playAppearAnimation", &TeleportTrigger2D::playAppearAnimation)
      .Field("appearDuration", &TeleportTrigger2D::appearDuration)
      .Field("appearSpinDegrees", &TeleportTrigger2D::appearSpinDegrees)
      .Field("cooldown", &TeleportTrigger2D::cooldown)
      .Field("disablePlayerMovementDuringTeleport",
             &TeleportTrigger2D::disablePlayerMovementDuringTeleport);
}

void TeleportTrigger2D::OnCreate() { WarnWithoutTrigger(*this); }

void TeleportTrigger2D::OnTriggerEnter(engine::Collider& other) {
  // An entry while a teleport or its cooldown runs is dropped, not kept for later.
  if (_busy || !other.CompareTag(playerTag)) return;
  if (!targetPoint) {
    engine::Log::Warning("[TeleportTrigger2D] TargetPoint не заданий.", DisplayName());
    return;
  }
  StartRoutine(TeleportRoutine(&other.GetEntity()));
}

namespace {
// Runs its action when the routine ends, also when it is stopped part way.
template <class F>
struct OnScopeExit {
  F action;
  ~OnScopeExit() { action(); }
};
// Lets the guard be made from a lambda without naming the lambda's type.
template <class F>
OnScopeExit(F) -> OnScopeExit<F>;
}  // namespace

engine::Routine TeleportTrigger2D::TeleportRoutine(engine::Handle<engine::Entity> player) {
  _busy = true;
  engine::Handle<engine::PhysicsBody> body = player->GetComponent<engine::PhysicsBody>();
  // Only a movement this teleport switched off is switched back on: one that switched itself
  // off (no bounds box) stays off.
  engine::Handle<PlayerMovement> movement;
  if (disablePlayerMovementDuringTeleport) {
    PlayerMovement* m = player->GetComponent<PlayerMovement>();
    if (m && m->Enabled()) {
      m->SetEnabled(false);
      movement = m;
    }
  }
  // Taken before the first phase changes them; both phases and the guard work from these values.
  const Vec3 baseScale = player->GetTransform().LocalScale();
  const Quat baseRotation = player->GetTransform().Rotation();
  if (body) {
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
  }

  // Cut short (the portal switched off or destroyed): the player is left as it was found.
  bool restored = false;
  // Declared after the locals it captures by reference. Locals are destroyed in reverse order, so
  // those are still alive when the action runs.
  OnScopeExit guard{[&] {
    _busy = false;
    if (restored) return;
    if (player) {
      player->GetTransform().SetLocalScale(baseScale);
      player->GetTransform().SetRotation(baseRotation);
    }
    if (movement) movement->SetEnabled(true);
  }};

  // Keeps the small scale above zero and no larger than the normal one: a setting of 0 becomes
  // 0.001, and 3 becomes 1.
  const float factor = std::clamp(minScaleFactor, 0.001f, 1.0f);
  const Vec3 small = baseScale * factor;
  co_await ScalePhase(player, baseScale, small, baseRotation, spinDegrees,
                      std::max(shrinkDuration, 0.01f));
  // The player may have been destroyed during the wait. Leaving here still runs the guard, which
  // clears _busy.
  if (!player) co_return;

  // The target was checked on entry but can be gone after the shrink; the player then stays where
  // it is.
  const Vec3 target = targetPoint ? targetPoint->GetTransform().Position()
                                  : player->GetTransform().Position();
  // A body is moved in x and y through physics. Its velocity is cleared again because forces may
  // have acted during the shrink. Without a body the transform takes the whole position, z
  // included.
  if (body) {
    body->SetPosition(target.xy());
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    body->WakeUp();
  } else {
    player->GetTransform().SetPosition(target);
  }

  if (playAppearAnimation) {
    player->GetTransform().SetLocalScale(small);
    player->GetTransform().SetRotation(baseRotation);
    co_await ScalePhase(player, small, baseScale, baseRotation, appearSpinDegrees,
                        std::max(appearDuration, 0.01f));
    if (!player) co_return;
  } else {
    player->GetTransform().SetLocalScale(baseScale);
    player->GetTransform().SetRotation(baseRotation);
  }

  if (movement) movement->SetEnabled(true);
  // Set before the cooldown, so stopping the trigger during that wait does not overwrite a scale
  // or rotation the player has gained since.
  restored = true;
  co_await engine::WaitSeconds(std::max(cooldown, 0.0f));
}

engine::Routine TeleportTrigger2D::ScalePhase(engine::Handle<engine::Entity> player, Vec3 from,
                                              Vec3 to, Quat startRotation, float degrees,
                                              float duration) {
  float time = 0;
  while (player) {
    engine::Transform& t = player->GetTransform();
    if (time >= duration) {
      t.SetLocalScale(to);
      t.SetRotation(engine::TurnAboutZ(startRotation, degrees));
      co_return;
    }
    time += engine::Time::Delta();
    const float u = std::clamp(time / duration, 0.0f, 1.0f);
    // Eases in and out: u = 0.25 gives about 0.156, 0.5 gives 0.5, and both ends have zero slope.
    const float s = u * u * (3 - 2 * u);
    t.SetLocalScale(from + (to - from) * s);
    // Turned by the smoothed share of the angle, so whole turns show.
    t.SetRotation(engine::TurnAboutZ(startRotation, s * degrees));
    // Control returns to the loop's test, so a player destroyed between frames ends the phase
    // before its transform is touched.
    co_await engine::NextFrame();
  }
}
