// Sampling clips onto objects: each curve's value at a time, blended between two states
// during a transition, written to the transform, the sprite or the active flag it names.
#include <algorithm>

#include "engine/anim/animation_player.h"
#include "engine/scene/entity.h"
#include "engine/world/sprite.h"

namespace engine {
namespace {

// The order carries meaning: ApplyPose subtracts the first member of a group from a property to
// get a component index, so position, scale, rotation and colour must each stay contiguous and in
// x, y, z or r, g, b, a order. RotY minus RotX is 1, which selects y.
enum class Prop {
  PosX,
  PosY,
  PosZ,
  ScaleX,
  ScaleY,
  ScaleZ,
  RotX,
  RotY,
  RotZ,
  ColR,
  ColG,
  ColB,
  ColA,
  Picture,
  Active,
  Unknown
};

Prop ParseProp(const std::string& p) {
  static const std::pair<const char*, Prop> names[] = {
      {"position.x", Prop::PosX}, {"position.y", Prop::PosY}, {"position.z", Prop::PosZ},
      {"scale.x", Prop::ScaleX},  {"scale.y", Prop::ScaleY},  {"scale.z", Prop::ScaleZ},
      {"rotation.x", Prop::RotX}, {"rotation.y", Prop::RotY}, {"rotation.z", Prop::RotZ},
      {"color.r", Prop::ColR},    {"color.g", Prop::ColG},    {"color.b", Prop::ColB},
      {"color.a", Prop::ColA},    {"picture", Prop::Picture}, {"active", Prop::Active}};
  // The match is exact and case-sensitive: "Position.x" gives Unknown, and SampleClip then drops
  // the curve without a report.
  for (const auto& [name, prop] : names)
    if (p == name) return prop;
  return Prop::Unknown;
}

// These have no meaningful in-between value, so Apply switches them halfway through a blend
// instead of interpolating.
bool IsDiscrete(Prop p) { return p == Prop::Picture || p == Prop::Active; }

// Returns a reference into v, so callers assign through it. Any index other than 0 or 1 means z.
float& Component3(Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

}  // namespace

// One curve's result. Only picture is filled for Prop::Picture, and only value for the other
// properties; target does not own the entity.
struct AnimationPlayer::Sample {
  Entity* target = nullptr;
  Prop prop = Prop::Unknown;
  float value = 0;
  std::shared_ptr<const Picture> picture;
};

void AnimationPlayer::ApplyClipAt(const AnimationClip& clip, float time) {
  std::vector<Sample> pose;
  SampleClip(clip, time, pose);
  ApplyPose(pose);
}

void AnimationPlayer::SampleClip(const AnimationClip& clip, float time, std::vector<Sample>& out) {
  const float t = clip.SampleTime(time);
  Entity& self = GetEntity();
  for (const auto& curve : clip.curves) {
    Sample s;
    s.prop = ParseProp(curve.property);
    if (s.prop == Prop::Unknown) continue;
    // An empty path means the player's own entity. A path that finds no child skips just this
    // curve.
    s.target = curve.path.empty() ? &self : self.FindChild(curve.path);
    if (!s.target) continue;
    if (s.prop == Prop::Picture) {
      if (curve.pictures.empty()) continue;
      s.picture = curve.PictureAt(t);
    } else {
      // A curve without keys adds no sample, so the property keeps its present value rather than
      // dropping to 0.
      if (curve.keys.empty()) continue;
      s.value = curve.Evaluate(t);
    }
    out.push_back(s);
  }
}

void AnimationPlayer::Apply(LayerRun& l) {
  if (l.current < 0) return;
  std::vector<Sample> pose;
  const auto& cur = l.states[static_cast<std::size_t>(l.current)].state->clip;
  if (cur) SampleClip(*cur, l.time, pose);
  if (l.next >= 0) {
    const auto& nextClip = l.states[static_cast<std::size_t>(l.next)].state->clip;
    std::vector<Sample> to;
    if (nextClip) SampleClip(*nextClip, l.nextTime, to);
    // A zero duration counts as a finished blend and avoids the division. With 0.05 elapsed of 0.2
    // the weight is 0.25, so a value going from 2 to 6 becomes 3.
    const float w = l.blendDuration > 0 ? Clamp01(l.blendElapsed / l.blendDuration) : 1.0f;
    for (const Sample& b : to) {
      auto a = std::find_if(pose.begin(), pose.end(),
                            [&](const Sample& s) { return s.target == b.target && s.prop == b.prop; });
      // A property that only the next clip drives takes its full value from the start of the
      // blend; one that only the current clip drives keeps its full value throughout.
      if (a == pose.end()) {
        pose.push_back(b);
      } else if (IsDiscrete(b.prop)) {
        if (w >= 0.5f) *a = b;
      } else {
        a->value = Lerp(a->value, b.value, w);
      }
    }
  }
  ApplyPose(pose);
}

void AnimationPlayer::ApplyPose(const std::vector<Sample>& pose) {
  for (const Sample& s : pose) {
    if (!s.target->IsAlive()) continue;
    Transform& t = s.target->GetTransform();
    switch (s.prop) {
      case Prop::PosX:
      case Prop::PosY:
      case Prop::PosZ: {
        // The vector is read, changed in one component and written back, so a clip with only a
        // position.x curve leaves y and z alone.
        Vec3 p = t.LocalPosition();
        Component3(p, static_cast<int>(s.prop) - static_cast<int>(Prop::PosX)) = s.value;
        t.SetLocalPosition(p);
        break;
      }
      case Prop::ScaleX:
      case Prop::ScaleY:
      case Prop::ScaleZ: {
        Vec3 p = t.LocalScale();
        Component3(p, static_cast<int>(s.prop) - static_cast<int>(Prop::ScaleX)) = s.value;
        t.SetLocalScale(p);
        break;
      }
      case Prop::RotX:
      case Prop::RotY:
      case Prop::RotZ: {
        Vec3 e = t.LocalEuler();
        Component3(e, static_cast<int>(s.prop) - static_cast<int>(Prop::RotX)) = s.value;
        t.SetLocalEuler(e);
        break;
      }
      case Prop::ColR:
      case Prop::ColG:
      case Prop::ColB:
      case Prop::ColA: {
        auto* r = s.target->GetComponent<Sprite>();
        if (!r) break;
        float* c[4] = {&r->color.r, &r->color.g, &r->color.b, &r->color.a};
        *c[static_cast<int>(s.prop) - static_cast<int>(Prop::ColR)] = s.value;
        break;
      }
      case Prop::Picture: {
        auto* r = s.target->GetComponent<Sprite>();
        if (!r) break;
        if (r->picture != s.picture) r->picture = s.picture;
        break;
      }
      case Prop::Active:
        // Activity is keyed as a number, with 0.5 and above meaning on. SetActive is called only
        // when the state really changes, not on every sampled frame.
        if (s.target->ActiveSelf() != (s.value >= 0.5f)) s.target->SetActive(s.value >= 0.5f);
        break;
      case Prop::Unknown:
        break;
    }
  }
}

}  // namespace engine
