#pragma once
// A portal: the player who walks into its trigger shrinks and spins, moves to the target
// point, and grows back; the trigger then rests for its cooldown. Runs on game time.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/world/trigger_listener.h"

class TeleportTrigger2D : public engine::Component, public engine::TriggerListener {
 public:
  // Teleport
  engine::Handle<engine::Entity> targetPoint;
  std::string playerTag = "Player";
  // Shrink + Spin (before teleport)
  float shrinkDuration = 0.35f;
  float spinDegrees = 720;
  float minScaleFactor = 0.05f;
  // Appear (after teleport)
  bool playAppearAnimation = true;
  float appearDuration = 0.25f;
  float appearSpinDegrees = 360;
  // Safety
  float cooldown = 0.5f;
  bool disablePlayerMovementDuringTeleport = true;

  bool Busy() const { return _busy; }
  void OnTriggerEnter(engine::Collider& other) override;

  static void DescribeFields(engine::FieldList<TeleportTrigger2D>& f);

 protected:
  void OnCreate() override;

 private:
  engine::Routine TeleportRoutine(engine::Handle<engine::Entity> player);
  engine::Routine ScalePhase(engine::Handle<engine::Entity> player, engine::Vec3 from,
                             engine::Vec3 to, engine::Quat startRotation, float degrees,
                             float duration);

  bool _busy = false;
};
