#pragma once
// A state machine asset: parameters, and layers of states joined by transitions. It is a data
// asset ("Animations/Player/Player" is Animations/Player/Player.json):
//
//   { "parameters": [ { "name": "Speed", "type": "float" },
//                     { "name": "IsWalking", "type": "bool", "defaultBool": false },
//                     { "name": "Finish", "type": "trigger" } ],
//     "layers": [ { "name": "Base", "defaultState": "Idle",
//       "states": [ { "name": "Idle", "clip": "Animations/Player/Idle", "speed": 1,
//                     "behaviours": [ { "type": "AnimationLoopCounter", "targetLoops": 3 } ] },
//                   { "name": "Walk", "clip": "Animations/Player/Walk" } ],
//       "transitions": [ { "from": "Idle", "to": "Walk", "duration": 0.1,
//                          "conditions": [ { "parameter": "Speed", "mode": "greater",
//                                            "threshold": 0.01 } ] },
//                        { "from": "*", "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] } ] }
//
// Parameter types: "float", "bool", "trigger". Condition modes: "if" and "ifNot" (a bool, or a
// trigger that is set), "greater", "less", "equals", "notEqual" (a float against threshold).
// A transition from "*" leaves any state. Its duration is in seconds, or in lengths of the state
// it leaves when fixedDuration is false; the next state starts at `offset` (normalized). A
// transition without conditions needs an exit time, or it is never taken. An exit time (in
// passes through the clip) below 1 on a looping clip comes round on every pass; from then to
// the pass's end the transition may be taken.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/serial/fields.h"

namespace engine {

struct StateParameter {
  std::string name;
  std::string type = "float";
  float defaultFloat = 0;
  bool defaultBool = false;
  static void DescribeFields(FieldList<StateParameter>& f);
};

struct TransitionCondition {
  std::string parameter;
  std::string mode = "if";
  float threshold = 0;
  static void DescribeFields(FieldList<TransitionCondition>& f);
};

struct StateTransition {
  std::string from;
  std::string to;
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;
  bool fixedDuration = true;
  float offset = 0;
  static void DescribeFields(FieldList<StateTransition>& f);
};

// A behaviour as the asset lists it: its type name and its fields.
struct StateBehaviourDefinition {
  std::string type;
  Json fields;
};

template <>
struct Codec<StateBehaviourDefinition> {
  static std::string TypeName() { return "object with a type"; }
  static void Write(const StateBehaviourDefinition& v, Json& out, SerialContext& ctx);
  static bool Read(StateBehaviourDefinition& v, const Json& in, SerialContext& ctx);
};

// A state as the asset lists it: its clip, speed and behaviours.
struct StateDefinition {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1;
  std::vector<StateBehaviourDefinition> behaviours;
  static void DescribeFields(FieldList<StateDefinition>& f);
};

// One layer of the machine (not an object layer): its states and the transitions between them.
struct AnimationLayerDefinition {
  std::string name;
  std::string defaultState;  // empty: the first state
  std::vector<StateDefinition> states;
  std::vector<StateTransition> transitions;
  static void DescribeFields(FieldList<AnimationLayerDefinition>& f);
};

class StateMachine {
 public:
  std::vector<StateParameter> parameters;
  std::vector<AnimationLayerDefinition> layers;
  static void DescribeFields(FieldList<StateMachine>& f);
};

}  // namespace engine
