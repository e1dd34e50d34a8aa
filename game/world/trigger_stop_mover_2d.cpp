/*
 * Stops a tagged mover on entering this object's trigger; the tag is checked before the mover is
 * looked up on the collider's entity.
 */
#include "game/world/trigger_stop_mover_2d.h"

#include "engine/scene/registry.h"
#include "engine/world/collider.h"
#include "game/world/move_between_points_2d.h"
#include "game/world/trigger_check.h"

NMT_REGISTER_COMPONENT(TriggerStopMover2D);

void TriggerStopMover2D::DescribeFields(engine::FieldList<TriggerStopMover2D>& f) {
  f.Field("requiredTag", &TriggerStopMover2D::requiredTag);
}

void TriggerStopMover2D::OnCreate() { WarnWithoutTrigger(*this); }

void TriggerStopMover2D::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(requiredTag)) return;
  auto* mover = other.GetEntity().GetComponent<MoveBetweenPoints2D>();
  // Tagged objects without a mover are ignored, and a stopped one is left alone.
  if (mover && !mover->IsStopped()) mover->StopMoving();
}
