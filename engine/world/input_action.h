#pragma once
// Input actions: a named value read from the raw input state once per frame (in the frame's
// input phase), with notifications when it starts or changes (performed) and when it goes
// back to rest (canceled). Actions come in maps, maps in a set; only enabled actions are read.
//
//   auto controls = engine::ActionSet::MakeDefault();
//   auto* move = controls->FindAction("Player", "Move");
//   move->performed.Subscribe([&](const engine::InputAction::Context& c) { v = c.value; });
//   controls->FindMap("Player")->Enable();
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/platform/event.h"
#include "engine/scene/handle.h"

namespace engine {

// Where an action's value comes from. A composite makes a 2D vector from four groups of keys
// (any key of a group counts), normalised so that a diagonal is as long as a straight push.
struct InputBinding {
  enum class Kind { GamepadStick, KeyComposite };
  Kind kind = Kind::GamepadStick;
  std::string name;   // "WASD"
  std::string group;  // control scheme group: "Gamepad", "Keyboard&Mouse"
  std::vector<std::string> up, down, left, right;
  Vec2 Read() const;
};

class InputAction : public Referable {
 public:
  struct Context {
    const InputAction& action;
    Vec2 value;
    Vec2 Value() const { return value; }
  };

  // With initialStateCheck, an action enabled while its control is already pushed reports
  // that push at the next read; without it, only changes after enabling count.
  InputAction(std::string name, bool initialStateCheck);

  const std::string& Name() const { return _name; }
  void AddBinding(InputBinding binding) { _bindings.push_back(std::move(binding)); }
  const std::vector<InputBinding>& Bindings() const { return _bindings; }

  void Enable();
  // An action that was pushed reports canceled as it is disabled.
  void Disable();
  bool Enabled() const { return _enabled; }
  // The value of the last read (zero while disabled).
  Vec2 Value() const { return _value; }
  bool InProgress() const { return _inProgress; }

  Event<const Context&> performed;
  Event<const Context&> canceled;

  // Reads the bindings now; the frame's input phase calls it for every enabled action.
  void Update();
  static void UpdateAll();

 private:
  Vec2 ReadBindings() const;
  std::string _name;
  bool _initialStateCheck = false;
  std::vector<InputBinding> _bindings;
  bool _enabled = false;
  bool _pendingInitialCheck = false;
  bool _inProgress = false;
  Vec2 _value;
  Vec2 _lastRead;
};

class ActionMap {
 public:
  explicit ActionMap(std::string name) : _name(std::move(name)) {}
  const std::string& Name() const { return _name; }
  InputAction& AddAction(std::string name, bool initialStateCheck);
  InputAction* FindAction(std::string_view name) const;
  const std::vector<std::unique_ptr<InputAction>>& Actions() const { return _actions; }
  void Enable();
  void Disable();
  bool Enabled() const { return _enabled; }

 private:
  std::string _name;
  std::vector<std::unique_ptr<InputAction>> _actions;
  bool _enabled = false;
};

class ActionSet {
 public:
  ActionMap& AddMap(std::string name);
  ActionMap* FindMap(std::string_view name) const;
  InputAction* FindAction(std::string_view map, std::string_view action) const;
  void Disable();

  // The game's controls: map "Player" with the 2D action "Move" (gamepad left stick; keys
  // W/Up, S/Down, A/Left, D/Right), checked for its initial state; map "UI" without actions.
  static std::unique_ptr<ActionSet> MakeDefault();

 private:
  std::vector<std::unique_ptr<ActionMap>> _maps;
};

}  // namespace engine
