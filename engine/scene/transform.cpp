/*
 * Converts positions, rotations and scales between local and world space by walking up the owner's
 * parents. Only local values are stored; world values are computed on each call, and world setters
 * convert to local and go through the local setters, which raise the version.
 */
#include "engine/scene/entity.h"

namespace engine {
namespace {

// A zero scale axis gives 0 on that axis instead of infinity or NaN.
Vec3 SafeDivide(Vec3 v, Vec3 s) {
  auto d = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

const Transform* ParentOf(const Transform& t, const Entity* owner) {
  (void)t;
  return owner && owner->Parent() ? &owner->Parent()->GetTransform() : nullptr;
}

}  // namespace

void Transform::SetLocalPosition(Vec3 p) {
  _localPosition = p;
  ++_version;
}

void Transform::SetLocalRotation(Quat r) {
  // Normalized on entry, so the stored rotation stays a unit one.
  _localRotation = r.Normalized();
  ++_version;
}

void Transform::SetLocalScale(Vec3 s) {
  _localScale = s;
  ++_version;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then rotate, then move. Unrotated at position (5,0,0) with scale 2, local (1,0,0)
  // becomes (7,0,0) in the parent's space.
  Vec3 p = _localPosition + _localRotation.Rotate(local.Scaled(_localScale));
  const Transform* parent = ParentOf(*this, _owner);
  return parent ? parent->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* parent = ParentOf(*this, _owner);
  Vec3 p = parent ? parent->InverseTransformPoint(world) : world;
  // Undoes TransformPoint in reverse order, after the parents have been undone: (7 - 5) / 2 gives
  // back 1.
  return SafeDivide(_localRotation.Inverse().Rotate(p - _localPosition), _localScale);
}

Vec3 Transform::Position() const {
  const Transform* parent = ParentOf(*this, _owner);
  // The local position is already in the parent's space, so this object's own scale and rotation
  // are left out.
  return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

Quat Transform::Rotation() const {
  const Transform* parent = ParentOf(*this, _owner);
  return parent ? parent->Rotation() * _localRotation : _localRotation;
}

Vec3 Transform::LossyScale() const {
  const Transform* parent = ParentOf(*this, _owner);
  return parent ? parent->LossyScale().Scaled(_localScale) : _localScale;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* parent = ParentOf(*this, _owner);
  SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
  const Transform* parent = ParentOf(*this, _owner);
  // Multiplying by the parent's inverse on the left cancels the parent factor that Rotation() puts
  // in front.
  SetLocalRotation(parent ? parent->Rotation().Inverse() * world : world);
}

unsigned long long Transform::Version() const {
  const Transform* parent = ParentOf(*this, _owner);
  // Sums the counters up the chain, so a change to an ancestor also changes the version seen here.
  return _version + (parent ? parent->Version() : 0);
}

}  // namespace engine
