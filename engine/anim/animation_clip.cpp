/*
 * Holds the data side of animation clips: it maps clips to and from serialized fields and answers
 * what a curve or clip gives at a time. SampleTime turns played seconds into a time within the
 * clip, which is the kind of time Evaluate and PictureAt expect. Nothing here changes a clip while
 * sampling or fires its events. Keys are expected in time order, and nothing here sorts them.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_field.h"
#include "engine/assets/assets.h"

namespace engine {

void CurveKey::DescribeFields(FieldList<CurveKey>& f) {
  f.Field("time", &CurveKey::time).Field("value", &CurveKey::value);
}

void PictureKey::DescribeFields(FieldList<PictureKey>& f) {
  f.Field("time", &PictureKey::time).Field("picture", &PictureKey::picture);
}

void PropertyCurve::DescribeFields(FieldList<PropertyCurve>& f) {
  f.Field("path", &PropertyCurve::path)
      .Field("property", &PropertyCurve::property)
      .Field("interpolation", &PropertyCurve::interpolation)
      .Field("keys", &PropertyCurve::keys)
      .Field("pictures", &PropertyCurve::pictures);
}

// The property outranks the interpolation text: "active" steps even when marked "linear". Any text
// other than "constant" counts as linear.
bool PropertyCurve::IsConstant() const {
  return interpolation == "constant" || property == "active" || property == "picture";
}

float PropertyCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  // These two checks hold the ends of the curve and also ensure that the search below finds a key
  // with another before it, so `next - 1` is valid.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key strictly after `time`, so a constant curve changes exactly on its key.
  // With keys (0, 0) and (0.5, 0.2), time 0.25 gives 0.1 when linear and 0 when constant.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
  auto prev = next - 1;
  if (IsConstant()) return prev->value;
  const float span = next->time - prev->time;
  if (span <= 0) return next->value;
  return Lerp(prev->value, next->value, (time - prev->time) / span);
}

const std::shared_ptr<const Picture>& PropertyCurve::PictureAt(float time) const {
  // `pictures` must not be empty. A time before the first key gives the first picture, and the
  // returned reference lives inside this curve.
  const PictureKey* out = &pictures.front();
  for (const auto& k : pictures) {
    if (k.time > time) break;
    out = &k;
  }
  return out->picture;
}

void Codec<ClipEventArgument>::Write(const ClipEventArgument& v, Json& out, SerialContext&) {
  std::visit(
      [&](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, std::monostate>)
          out = nullptr;
        else
          out = a;
      },
      v.value);
}

bool Codec<ClipEventArgument>::Read(ClipEventArgument& v, const Json& in, SerialContext&) {
  if (in.is_null()) {
    v.value = std::monostate{};
  } else if (in.is_boolean()) {
    v.value = in.get<bool>();
  } else if (in.is_number_integer()) {
    // Integers are tested before numbers in general, so 5 becomes an int and 5.0 a float. A value
    // such as 3000000000 does not fit 32 bits and is refused, leaving `v` as it was.
    const auto i = in.get<long long>();
    if (i < INT32_MIN || i > INT32_MAX) return false;
    v.value = static_cast<int>(i);
  } else if (in.is_number()) {
    v.value = static_cast<float>(in.get<double>());
  } else if (in.is_string()) {
    v.value = in.get<std::string>();
  } else {
    return false;
  }
  return true;
}

void ClipEvent::DescribeFields(FieldList<ClipEvent>& f) {
  f.Field("time", &ClipEvent::time)
      .Field("method", &ClipEvent::method)
      .Field("argument", &ClipEvent::argument);
}

void AnimationClip::DescribeFields(FieldList<AnimationClip>& f) {
  f.Field("name", &AnimationClip::name)
      .Field("length", &AnimationClip::length)
      .Field("loop", &AnimationClip::loop)
      .Field("curves", &AnimationClip::curves)
      .Field("events", &AnimationClip::events);
}

std::string AnimationClip::Name() const {
  if (!name.empty()) return name;
  // "Animations/Lamp/Glow" gives "Glow"; a path without a slash is used whole.
  std::string path = Assets::PathOf(this);
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

float AnimationClip::Length() const {
  // Zero, negative and non-finite lengths fall through to the last key or event. With a last key
  // at 0.5 and an event at 0.75 the result is 0.75.
  if (length > 0 && std::isfinite(length)) return length;
  float last = 0;
  for (const auto& c : curves) {
    if (!c.keys.empty()) last = std::max(last, c.keys.back().time);
    for (const auto& k : c.pictures) last = std::max(last, k.time);
  }
  for (const auto& e : events) last = std::max(last, e.time);
  return last;
}

float AnimationClip::SampleTime(float seconds) const {
  const float len = Length();
  // Also keeps fmod from dividing by zero.
  if (len <= 0) return 0;
  if (!loop) return std::clamp(seconds, 0.0f, len);
  // A looping clip of length 1 maps 2.25 to 0.25, and exactly 1 back to 0, while a non-looping one
  // stays at 1. fmod keeps the sign, so -0.25 needs the added length to become 0.75.
  float t = std::fmod(seconds, len);
  if (t < 0) t += len;
  return t;
}

}  // namespace engine
