/*
 * Checks one press per frame against a chain of filters and passes it on to the object under it.
 * The pause comes first, then the press, the interface, the camera and the collider, and each
 * failed check ends the frame's work.
 */
#include "game/world/tap_interaction.h"

#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/scene/registry.h"
#include "engine/ui/event_system.h"
#include "engine/world/camera.h"
#include "engine/world/collider.h"
#include "engine/world/physics.h"
#include "game/core/pause_service.h"
#include "game/world/interactable.h"

NMT_REGISTER_COMPONENT(TapInteraction);

void TapInteraction::DescribeFields(engine::FieldList<TapInteraction>& f) {
  f.Field("interactableLayer", &TapInteraction::interactableLayer);
}

void TapInteraction::OnFrame() {
  if (PauseService* pause = PauseService::Instance(); pause && pause->IsPaused()) return;

  engine::ScreenPoint where;
  int pointerId = engine::Input::kMousePointer;
  if (!engine::Input::PrimaryPressedThisFrame(&where, &pointerId)) return;

  // Needs the id filled in by the press check above, since the interface is asked about that
  // pointer. Without an event system the tap goes on to the world.
  if (engine::UiEventSystem* events = engine::UiEventSystem::Current();
      events && events->IsPointerOverUi(pointerId))
    return;

  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  const engine::Vec3 world = camera->ScreenToWorld({where.x, where.y, 0});

  // The mask limits the query itself, so objects on other layers never reach the warning below.
  engine::Collider* hit = engine::Physics::ColliderAt(world.xy(), interactableLayer.bits);
  if (!hit) return;
  // Only the hit object itself counts, not its parents or children.
  if (auto* target = hit->GetEntity().GetComponent<IInteractable>()) {
    target->OnTap();
    return;
  }
  engine::Log::Warning("Обʼєкт " + hit->GetEntity().Name() +
                       " має інтерактивний шар, але немає IInteractable");
}
