/*
 * Binds the state machine's data to its JSON keys and keeps the table of behaviour types by name.
 * Reading a machine descends through the field lists, from layers to their states and transitions.
 * A behaviour's fields depend on its type, so its codec keeps them as raw JSON and only looks the
 * name up in the table. A type must therefore be registered before an asset naming it is read, or
 * the name is reported as unknown.
 */
#include "engine/anim/state_machine.h"

#include <map>

#include "engine/anim/state_behaviour.h"
#include "engine/assets/asset_field.h"

namespace engine {

void StateParameter::DescribeFields(FieldList<StateParameter>& f) {
  f.Field("name", &StateParameter::name)
      .Field("type", &StateParameter::type)
      .Field("defaultFloat", &StateParameter::defaultFloat)
      .Field("defaultBool", &StateParameter::defaultBool);
}

void TransitionCondition::DescribeFields(FieldList<TransitionCondition>& f) {
  f.Field("parameter", &TransitionCondition::parameter)
      .Field("mode", &TransitionCondition::mode)
      .Field("threshold", &TransitionCondition::threshold);
}

void StateTransition::DescribeFields(FieldList<StateTransition>& f) {
  f.Field("from", &StateTransition::from)
      .Field("to", &StateTransition::to)
      .Field("conditions", &StateTransition::conditions)
      .Field("hasExitTime", &StateTransition::hasExitTime)
      .Field("exitTime", &StateTransition::exitTime)
      .Field("duration", &StateTransition::duration)
      .Field("fixedDuration", &StateTransition::fixedDuration)
      .Field("offset", &StateTransition::offset);
}

void Codec<StateBehaviourDefinition>::Write(const StateBehaviourDefinition& v, Json& out, SerialContext&) {
  out = Json::object();
  out["type"] = v.type;
  // The fields go beside "type" in one flat object, the shape Read takes apart. A definition whose
  // fields were never set holds null and writes its type alone.
  if (v.fields.is_object())
    for (auto it = v.fields.begin(); it != v.fields.end(); ++it) out[it.key()] = it.value();
}

bool Codec<StateBehaviourDefinition>::Read(StateBehaviourDefinition& v, const Json& in, SerialContext& ctx) {
  if (!in.is_object()) return false;
  auto type = in.find("type");
  if (type == in.end() || !type->is_string()) return false;
  v.type = type->get<std::string>();
  v.fields = in;
  v.fields.erase("type");
  // An unknown type is reported, yet the definition is kept and the read succeeds, so Write can
  // still give it back.
  if (!StateBehaviourRegistry::Find(v.type)) ctx.Problem("unknown state behaviour '" + v.type + "'");
  return true;
}

void StateDefinition::DescribeFields(FieldList<StateDefinition>& f) {
  f.Field("name", &StateDefinition::name)
      .Field("clip", &StateDefinition::clip)
      .Field("speed", &StateDefinition::speed)
      .Field("behaviours", &StateDefinition::behaviours);
}

void AnimationLayerDefinition::DescribeFields(FieldList<AnimationLayerDefinition>& f) {
  f.Field("name", &AnimationLayerDefinition::name)
      .Field("defaultState", &AnimationLayerDefinition::defaultState)
      .Field("states", &AnimationLayerDefinition::states)
      .Field("transitions", &AnimationLayerDefinition::transitions);
}

void StateMachine::DescribeFields(FieldList<StateMachine>& f) {
  f.Field("parameters", &StateMachine::parameters).Field("layers", &StateMachine::layers);
}

namespace {
std::map<std::string, StateBehaviourType, std::less<>>& Types() {
  // Built on first use, so registrations made by static initialisers in other source files work in
  // whatever order they run. It is never deleted, so it also outlasts static destruction.
  static auto* types = new std::map<std::string, StateBehaviourType, std::less<>>();
  return *types;
}
}  // namespace

bool StateBehaviourRegistry::Register(StateBehaviourType type) {
  auto name = type.name;
  // The first registration of a name wins: emplace leaves an existing entry untouched and the
  // result is false.
  return Types().emplace(std::move(name), std::move(type)).second;
}

const StateBehaviourType* StateBehaviourRegistry::Find(std::string_view name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : &it->second;
}

}  // namespace engine
