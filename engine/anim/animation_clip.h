#pragma once
// An animation clip: curves that drive properties of an object and its children over time, and
// events that call a bindable method of the animated object's components at set times. Clips are
// data assets ("Animations/Lamp/Glow" is Animations/Lamp/Glow.json):
//
//   { "length": 1, "loop": true,
//     "curves": [ { "path": "", "property": "position.y",
//                   "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 0.2 } ] },
//                 { "path": "Glow", "property": "color.a", "interpolation": "constant", ... },
//                 { "path": "", "property": "picture",
//                   "pictures": [ { "time": 0, "picture": "Sprites/lamp_on" } ] } ],
//     "events": [ { "time": 0.5, "method": "PlaySfx", "argument": "anim.blink" } ] }
//
// Properties: position.x|y|z, scale.x|y|z (local), rotation.x|y|z (local angles in degrees),
// color.r|g|b|a and picture (of the target's sprite renderer), active (on at 0.5 and above).
// "path" names a descendant ("Body/Arm"); empty is the animated object itself. Curves are
// linear between keys unless "interpolation" is "constant"; picture and active curves are
// always constant. Keys are listed in time order. A length of 0 means the time of the last key or event.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/picture.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"

namespace engine {

struct CurveKey {
  float time = 0;
  float value = 0;
  static void DescribeFields(FieldList<CurveKey>& f);
};

struct PictureKey {
  float time = 0;
  std::shared_ptr<const Picture> picture;
  static void DescribeFields(FieldList<PictureKey>& f);
};

struct PropertyCurve {
  std::string path;
  std::string property;
  std::string interpolation = "linear";
  std::vector<CurveKey> keys;
  std::vector<PictureKey> pictures;
  static void DescribeFields(FieldList<PropertyCurve>& f);

  bool IsConstant() const;
  float Evaluate(float time) const;                                   // keys must be sorted by time
  const std::shared_ptr<const Picture>& PictureAt(float time) const;  // needs pictures
};

// The argument an event passes: a JSON number, text or bool ("argument" absent: none).
struct ClipEventArgument {
  MethodArg value;
};

template <>
struct Codec<ClipEventArgument> {
  static std::string TypeName() { return "number, text or bool"; }
  static void Write(const ClipEventArgument& v, Json& out, SerialContext& ctx);
  static bool Read(ClipEventArgument& v, const Json& in, SerialContext& ctx);
};

struct ClipEvent {
  float time = 0;
  std::string method;
  ClipEventArgument argument;
  static void DescribeFields(FieldList<ClipEvent>& f);
};

class AnimationClip {
 public:
  std::string name;  // empty: the last segment of the asset's path
  float length = 0;
  bool loop = true;
  std::vector<PropertyCurve> curves;
  std::vector<ClipEvent> events;
  static void DescribeFields(FieldList<AnimationClip>& f);

  std::string Name() const;
  float Length() const;  // seconds; 0 for a clip with nothing in it
  // Where in the clip a state that has played for `seconds` is.
  float SampleTime(float seconds) const;
};

}  // namespace engine
