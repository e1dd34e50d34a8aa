#pragma once
// Behaviours attached to a state of a state machine: every animator that runs the state gets its
// own instance, made from the state's description in the asset, and hears when the state is
// entered, on each update while it plays, and when it is left.
//   class LoopCounter : public engine::StateBehaviour { ... };
//   NMT_REGISTER_STATE_BEHAVIOUR(LoopCounter);   // in its .cpp; fields by DescribeFields
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/fields.h"

namespace engine {

class AnimationPlayer;
struct StateInfo;

class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void OnEnter(AnimationPlayer& /*animator*/, const StateInfo& /*state*/, int /*layer*/) {}
  virtual void OnUpdate(AnimationPlayer& /*animator*/, const StateInfo& /*state*/, int /*layer*/) {}
  virtual void OnExit(AnimationPlayer& /*animator*/, const StateInfo& /*state*/, int /*layer*/) {}
};

struct StateBehaviourType {
  std::string name;
  std::function<std::unique_ptr<StateBehaviour>()> make;
  // Reads the behaviour's fields from its description into an instance of this type.
  std::function<void(StateBehaviour&, const Json&, SerialContext&)> read;
};

class StateBehaviourRegistry {
 public:
  static bool Register(StateBehaviourType type);
  static const StateBehaviourType* Find(std::string_view name);

  template <class T>
  static bool Add(std::string_view name) {
    StateBehaviourType t;
    t.name = std::string(name);
    t.make = [] { return std::make_unique<T>(); };
    t.read = [](StateBehaviour& b, const Json& in, SerialContext& ctx) {
      ReadFields(FieldsOf<T>(), static_cast<T*>(&b), in, ctx, true);
    };
    return Register(std::move(t));
  }
};

}  // namespace engine

#define NMT_STATE_BEHAVIOUR_CONCAT_INNER(a, b) a##b
#define NMT_STATE_BEHAVIOUR_CONCAT(a, b) NMT_STATE_BEHAVIOUR_CONCAT_INNER(a, b)
#define NMT_REGISTER_STATE_BEHAVIOUR_AS(Type, Name)                                             \
  [[maybe_unused]] static const bool NMT_STATE_BEHAVIOUR_CONCAT(nmtStateBehaviour_, __LINE__) = \
      ::engine::StateBehaviourRegistry::Add<Type>(Name)
#define NMT_REGISTER_STATE_BEHAVIOUR(Type) NMT_REGISTER_STATE_BEHAVIOUR_AS(Type, #Type)
