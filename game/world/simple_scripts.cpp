/*
 * Moves, turns and scrolls single objects from their per-frame callbacks, each script working on
 * its own transform and none calling another. The key-driven ones and the steady spin add a change
 * scaled by the frame's time. The wavy flight and the scrolling background instead work out the
 * whole position from the clock and a start position saved in the first frame, so that callback
 * has to come first.
 */
#include "game/world/simple_scripts.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/time.h"
#include "engine/world/motion_math.h"

NMT_REGISTER_COMPONENT(NewBehaviourScript);
NMT_REGISTER_COMPONENT(CameraMovement);
NMT_REGISTER_COMPONENT(ObjectRotator);
NMT_REGISTER_COMPONENT(WavyBullet);
NMT_REGISTER_COMPONENT(RotateObject);
NMT_REGISTER_COMPONENT(ScrollingBackground2D);

using engine::Input;
using engine::Time;
using engine::Vec3;

namespace {
// About the object's own z axis.
void TurnLocally(engine::Transform& t, float degrees) {
  // The turn is multiplied on the right, so it applies in the object's own frame; on the left it
  // would be about the parent's axis.
  t.SetLocalRotation(t.LocalRotation() * engine::Quat::AxisAngle({0, 0, 1}, degrees));
}
}  // namespace

void CameraMovement::DescribeFields(engine::FieldList<CameraMovement>& f) {
  f.Field("moveSpeed", &CameraMovement::moveSpeed);
}

void CameraMovement::OnFrame() {
  const float direction = Input::KeyHeld("Right") ? 1.0f : Input::KeyHeld("Left") ? -1.0f : 0.0f;
  engine::Transform& t = GetTransform();
  t.Translate(t.Right() * (direction * moveSpeed * Time::Delta()));
}

void ObjectRotator::DescribeFields(engine::FieldList<ObjectRotator>& f) {
  f.Field("rotationSpeed", &ObjectRotator::rotationSpeed).Field("speedStep", &ObjectRotator::speedStep);
}

// The changed speed stays after the key is released, and both keys together cancel out. The angle
// is negated, so a positive speed turns the opposite way from RotateObject.
void ObjectRotator::OnFrame() {
  const float dt = Time::Delta();
  if (Input::KeyHeld("Right")) rotationSpeed += speedStep * dt;
  if (Input::KeyHeld("Left")) rotationSpeed -= speedStep * dt;
  // Also limits a speed set from outside: 300 becomes 200 in the first frame.
  rotationSpeed = std::clamp(rotationSpeed, -200.0f, 200.0f);
  TurnLocally(GetTransform(), -rotationSpeed * dt);
}

void WavyBullet::DescribeFields(engine::FieldList<WavyBullet>& f) {
  f.Field("speed", &WavyBullet::speed)
      .Field("waveAmplitude", &WavyBullet::waveAmplitude)
      .Field("waveFrequency", &WavyBullet::waveFrequency)
      .Field("waveOnY", &WavyBullet::waveOnY);
}

void WavyBullet::OnFirstFrame() {
  _startPos = GetTransform().Position();
  _spawnTime = Time::SinceStart();
}

// Adds wave and travel to the start position, so errors do not pile up and other changes to the
// position are overwritten. With the defaults, at age 0.314 s the sine is about 1: 1.57 along and
// 0.5 up.
void WavyBullet::OnFrame() {
  engine::Transform& t = GetTransform();
  // Subtracts in double and narrows afterwards, so a late spawn still gets a precise age.
  const float age = static_cast<float>(Time::SinceStart() - _spawnTime);
  const float w = std::sin(age * waveFrequency) * waveAmplitude;
  const Vec3 wave = waveOnY ? Vec3{0, w, 0} : Vec3{w, 0, 0};
  t.SetPosition(_startPos + t.Right() * (speed * age) + wave);
}

void RotateObject::DescribeFields(engine::FieldList<RotateObject>& f) {
  f.Field("rotationSpeed", &RotateObject::rotationSpeed);
}

void RotateObject::OnFrame() { TurnLocally(GetTransform(), rotationSpeed * Time::Delta()); }

void ScrollingBackground2D::DescribeFields(engine::FieldList<ScrollingBackground2D>& f) {
  f.Field("scrollSpeed", &ScrollingBackground2D::scrollSpeed)
      .Field("tileSizeX", &ScrollingBackground2D::tileSizeX);
}

void ScrollingBackground2D::OnFirstFrame() {
  _startPosition = GetTransform().Position();
  if (tileSizeX <= 0)
    engine::Log::Warning(fmt::format("[ScrollingBackground2D] {}: tileSizeX = {} не додатний, фон стоїть на місці",
                                     GetEntity().Name(), tileSizeX),
                         DisplayName());
}

void ScrollingBackground2D::OnFrame() {
  if (tileSizeX <= 0) return;  // no width to wrap by: it stays where it started
  const double v = Time::SinceStart() * scrollSpeed;
  // Taking the floor wraps negative speeds too. With tile 10, v = 14 gives 4 and v = -14 gives -14
  // + 20 = 6. The clamp catches rounding just outside the tile.
  const double x = std::clamp(v - std::floor(v / tileSizeX) * tileSizeX, 0.0, double(tileSizeX));
  GetTransform().SetPosition(_startPosition + Vec3{-static_cast<float>(x), 0, 0});
}
