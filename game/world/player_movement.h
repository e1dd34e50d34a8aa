#pragma once
// Walks the level's player left and right with its physics body: the "Move" action (stick,
// keys) or the on-screen buttons set the input, gravity keeps the vertical speed, outward
// motion stops at the bounds box, and a fall to the box's bottom puts the player back on a
// respawn point. The teleport switches it off while it moves the player.
#include <memory>

#include "engine/anim/animation_player.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/world/collider.h"
#include "engine/world/input_action.h"
#include "engine/world/physics_body.h"

class PlayerMovement : public engine::Component {
 public:
  // Movement
  float moveSpeed = 5;
  // Bounds
  engine::Handle<engine::RectCollider> boundsCollider;
  bool clampX = true;
  bool clampY = false;
  bool keepWholePlayerInside = true;
  // Fall Respawn (bottom bound)
  bool respawnOnBottomBound = true;
  engine::Handle<engine::Entity> respawnPointA;  // after rightward motion, or before any
  engine::Handle<engine::Entity> respawnPointB;  // after leftward motion
  float respawnYOffset = 0;
  float respawnCooldown = 0.15f;

  void MobileMove(float direction) { _moveInput = {direction, 0}; }
  void MobileStop() { _moveInput = {0, 0}; }

  engine::Vec2 MoveInput() const { return _moveInput; }
  int LastMoveDirX() const { return _lastMoveDirX; }

  static void DescribeFields(engine::FieldList<PlayerMovement>& f);
  static void DescribeMethods(engine::MethodList<PlayerMovement>& m);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFirstFrame() override;
  void OnFixedStep() override;
  void OnFrame() override;

 private:
  void TryRespawn();

  engine::Handle<engine::PhysicsBody> _rb;
  engine::Handle<engine::Collider> _col;
  engine::Handle<engine::AnimationPlayer> _anim;
  std::unique_ptr<engine::ActionSet> _controls;
  engine::Vec2 _moveInput;
  engine::Vec3 _baseScale{1, 1, 1};
  float _minX = 0, _maxX = 0, _minY = 0, _maxY = 0;
  float _extX = 0, _extY = 0;
  int _lastMoveDirX = 1;
  double _nextRespawnTime = -999;
};
