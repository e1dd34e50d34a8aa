/*
 * Drives a physics body sideways from _moveInput, holds it inside a box and respawns it at the
 * bottom. Callbacks set up in OnCreate store the input; OnFixedStep turns it into velocity, and
 * OnFrame into facing and the animator's Speed. OnFirstFrame works out the limits once, so a box
 * that moves later shifts the fall line but not the clamps.
 */
#include "game/world/player_movement.h"

#include <cmath>

#include "engine/platform/log.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/time.h"

NMT_REGISTER_COMPONENT(PlayerMovement);

using engine::Vec2;
using engine::Vec3;

void PlayerMovement::DescribeFields(engine::FieldList<PlayerMovement>& f) {
  f.Field("moveSpeed", &PlayerMovement::moveSpeed)
      .Field("boundsCollider", &PlayerMovement::boundsCollider)
      .Field("clampX", &PlayerMovement::clampX)
      .Field("clampY", &PlayerMovement::clampY)
      .Field("keepWholePlayerInside", &PlayerMovement::keepWholePlayerInside)
      .Field("respawnOnBottomBound", &PlayerMovement::respawnOnBottomBound)
      .Field("respawnPointA", &PlayerMovement::respawnPointA)
      .Field("respawnPointB", &PlayerMovement::respawnPointB)
      .Field("respawnYOffset", &PlayerMovement::respawnYOffset)
      .Field("respawnCooldown", &PlayerMovement::respawnCooldown);
}

void PlayerMovement::DescribeMethods(engine::MethodList<PlayerMovement>& m) {
  m.Method("MobileMove", &PlayerMovement::MobileMove).Method("MobileStop", &PlayerMovement::MobileStop);
}

void PlayerMovement::OnCreate() {
  _rb = GetComponent<engine::PhysicsBody>();
  _col = GetComponent<engine::Collider>();
  _anim = GetComponent<engine::AnimationPlayer>();
  _baseScale = GetTransform().LocalScale();
  _controls = engine::ActionSet::MakeDefault();
  if (engine::InputAction* move = _controls->FindAction("Player", "Move")) {
    move->performed.Subscribe([this](const engine::InputAction::Context& c) { _moveInput = c.Value(); });
    // The value from performed stays in force until this sets it to zero; without it the player
    // would walk on after the key is let go.
    move->canceled.Subscribe([this](const engine::InputAction::Context&) { _moveInput = {0, 0}; });
  }
  if (!_rb) {
    engine::Log::Error("[PlayerMovement] Немає PhysicsBody на об'єкті гравця", DisplayName());
    SetEnabled(false);
  }
}

void PlayerMovement::OnEnable() {
  if (auto* map = _controls ? _controls->FindMap("Player") : nullptr) map->Enable();
}

void PlayerMovement::OnDisable() {
  if (auto* map = _controls ? _controls->FindMap("Player") : nullptr) map->Disable();
}

void PlayerMovement::OnFirstFrame() {
  if (!boundsCollider) {
    engine::Log::Error("[PlayerMovement] BoundsCollider не заданий", DisplayName());
    SetEnabled(false);
    return;
  }
  const engine::Aabb box = boundsCollider->WorldBounds();
  _extX = _extY = 0;
  if (keepWholePlayerInside && _col) {
    const Vec3 half = _col->WorldBounds().halfSize;
    _extX = half.x;
    _extY = half.y;
  }
  // The limits are for the body's position, so they are pulled in by half the player's size: a box
  // from -10 to 10 and a half width of 0.5 give -9.5 to 9.5.
  _minX = box.Min().x + _extX;
  _maxX = box.Max().x - _extX;
  _minY = box.Min().y + _extY;
  _maxY = box.Max().y - _extY;
  // A box narrower than the player makes the limits cross: from -0.5 to 0.5 with a half width of
  // 0.8 they are 0.3 and -0.3. Both then collapse to the centre.
  if (_minX > _maxX) {
    _minX = _maxX = box.center.x;
    engine::Log::Warning(
        "[PlayerMovement] Bounds занадто вузькі по X для гравця. Збільш boundsCollider.",
        DisplayName());
  }
  if (_minY > _maxY) {
    _minY = _maxY = box.center.y;
    engine::Log::Warning(
        "[PlayerMovement] Bounds занадто вузькі по Y для гравця. Збільш boundsCollider.",
        DisplayName());
  }
}

void PlayerMovement::OnFixedStep() {
  if (!_rb) return;
  const float vx = _moveInput.x * moveSpeed;
  // Only x comes from input; y is kept so that falling goes on.
  _rb->SetVelocity({vx, _rb->Velocity().y});
  // Not changed while standing still, so TryRespawn knows the last direction walked.
  if (vx > 0.01f) _lastMoveDirX = 1;
  if (vx < -0.01f) _lastMoveDirX = -1;

  // Outward motion stops at the limits; the body is never pushed back.
  const Vec2 p = _rb->Position();
  Vec2 v = _rb->Velocity();
  if (clampX) {
    if (v.x < 0 && p.x <= _minX + 0.0001f) v.x = 0;
    if (v.x > 0 && p.x >= _maxX - 0.0001f) v.x = 0;
  }
  if (clampY) {
    if (v.y < 0 && p.y <= _minY + 0.0001f) v.y = 0;
    if (v.y > 0 && p.y >= _maxY - 0.0001f) v.y = 0;
  }
  _rb->SetVelocity(v);

  if (respawnOnBottomBound && boundsCollider) {
    // The fall line follows the box, which may move.
    const float fallLine =
        boundsCollider->WorldBounds().Min().y + (keepWholePlayerInside ? _extY : 0.0f);
    if (_rb->Position().y <= fallLine + 0.0001f) TryRespawn();
  }
}

void PlayerMovement::TryRespawn() {
  const double now = engine::Time::FixedTime();
  if (now < _nextRespawnTime) return;
  // Set before the points are checked, so missing points also log at most one warning per
  // cooldown, not one per fixed step.
  _nextRespawnTime = now + respawnCooldown;
  if (!respawnPointA || !respawnPointB) {
    engine::Log::Warning("[PlayerMovement] Respawn points A/B не задані.", DisplayName());
    return;
  }
  const Vec3 point = (_lastMoveDirX < 0 ? respawnPointB : respawnPointA)->GetTransform().Position();
  // Without this the speed of the fall would carry over to the respawn point.
  _rb->SetVelocity({0, 0});
  _rb->SetAngularVelocity(0);
  _rb->SetPosition({point.x, point.y + respawnYOffset});
  _rb->WakeUp();
}

void PlayerMovement::OnFrame() {
  engine::Transform& t = GetTransform();
  // Built from the absolute base scale, so facing does not depend on how the player was first
  // mirrored; with no input the last facing stays.
  if (_moveInput.x > 0.01f)
    t.SetLocalScale({std::abs(_baseScale.x), _baseScale.y, _baseScale.z});
  else if (_moveInput.x < -0.01f)
    t.SetLocalScale({-std::abs(_baseScale.x), _baseScale.y, _baseScale.z});
  if (_anim) _anim->SetFloat("Speed", std::abs(_moveInput.x));
}
