/*
 * Turns held keys and stick positions into action values and raises performed or canceled when
 * they change. Enabling an action puts it in a shared set, whose callback hooks UpdateAll into the
 * input phase. Each update reads the bindings, compares the result with the last read and stores
 * the new state before notifying. Maps own their actions and switch them on and off together.
 */
#include "engine/world/input_action.h"

#include "engine/platform/input.h"
#include "engine/scene/live_set.h"
#include "engine/scene/runtime.h"

namespace engine {

namespace {
LiveSet<InputAction>& EnabledActions() {
  static auto* actions = new LiveSet<InputAction>(
      [] { Runtime::Get().AddPhaseHook(FramePhase::Input, [] { InputAction::UpdateAll(); }); });
  return *actions;
}

bool AnyHeld(const std::vector<std::string>& keys) {
  for (const auto& k : keys)
    if (Input::KeyHeld(k)) return true;
  return false;
}
}  // namespace

Vec2 InputBinding::Read() const {
  if (kind == Kind::GamepadStick) return {Input::StickX(), Input::StickY()};
  // Opposite sides cancel: A with D gives 1 - 1 = 0. W with D gives (1, 1), length about 1.41,
  // scaled below to about (0.71, 0.71).
  Vec2 v{(AnyHeld(right) ? 1.0f : 0.0f) - (AnyHeld(left) ? 1.0f : 0.0f),
         (AnyHeld(up) ? 1.0f : 0.0f) - (AnyHeld(down) ? 1.0f : 0.0f)};
  const float len = v.Length();
  return len > 1 ? v / len : v;
}

InputAction::InputAction(std::string name, bool initialStateCheck)
    : _name(std::move(name)), _initialStateCheck(initialStateCheck) {}

Vec2 InputAction::ReadBindings() const {
  // Several controls at once: the one pushed furthest wins.
  Vec2 best;
  float bestLen = 0;
  for (const auto& b : _bindings) {
    const Vec2 v = b.Read();
    const float len = v.Length();
    // Strictly greater, so on a tie the binding added first wins, and with nothing pushed the
    // result stays at rest.
    if (len > bestLen) {
      best = v;
      bestLen = len;
    }
  }
  return best;
}

void InputAction::Enable() {
  if (_enabled) return;
  _enabled = true;
  _inProgress = false;
  _value = {};
  _pendingInitialCheck = _initialStateCheck;
  // Without the check, whatever is held now is the baseline: only a change reports.
  _lastRead = _initialStateCheck ? Vec2{} : ReadBindings();
  EnabledActions().Add(this);
}

void InputAction::Disable() {
  if (!_enabled) return;
  _enabled = false;
  EnabledActions().Remove(this);
  // Kept before the reset, so that listeners of canceled already see a disabled action with a zero
  // value.
  const bool wasInProgress = _inProgress;
  _inProgress = false;
  _value = {};
  _lastRead = {};
  if (wasInProgress) canceled.Raise(Context{*this, {}});
}

void InputAction::Update() {
  if (!_enabled) return;
  const Vec2 v = ReadBindings();
  const bool initial = _pendingInitialCheck;
  _pendingInitialCheck = false;
  // An unchanged read ends here, so a key held for many frames reports once.
  if (!initial && v == _lastRead) return;
  _lastRead = v;
  const bool pushed = v.x != 0 || v.y != 0;
  if (pushed) {
    if (!initial && _inProgress && v == _value) return;
    // Stored before the raise because a listener may call Disable, which raises canceled only if
    // _inProgress is set.
    _value = v;
    _inProgress = true;
    performed.Raise(Context{*this, v});
  } else if (_inProgress) {
    // A key held since an Enable without the initial check has not set _inProgress, so letting it
    // go passes without canceled.
    _value = {};
    _inProgress = false;
    canceled.Raise(Context{*this, {}});
  }
}

void InputAction::UpdateAll() {
  // A listener may disable or delete actions further down the list.
  EnabledActions().ForEach([](InputAction& a) { a.Update(); });
}

InputAction& ActionMap::AddAction(std::string name, bool initialStateCheck) {
  // Held by pointer, so the returned reference stays valid as the vector grows.
  _actions.push_back(std::make_unique<InputAction>(std::move(name), initialStateCheck));
  if (_enabled) _actions.back()->Enable();
  return *_actions.back();
}

InputAction* ActionMap::FindAction(std::string_view name) const {
  for (const auto& a : _actions)
    if (a->Name() == name) return a.get();
  return nullptr;
}

void ActionMap::Enable() {
  _enabled = true;
  for (auto& a : _actions) a->Enable();
}

void ActionMap::Disable() {
  _enabled = false;
  for (auto& a : _actions) a->Disable();
}

ActionMap& ActionSet::AddMap(std::string name) {
  _maps.push_back(std::make_unique<ActionMap>(std::move(name)));
  return *_maps.back();
}

ActionMap* ActionSet::FindMap(std::string_view name) const {
  for (const auto& m : _maps)
    if (m->Name() == name) return m.get();
  return nullptr;
}

InputAction* ActionSet::FindAction(std::string_view map, std::string_view action) const {
  ActionMap* m = FindMap(map);
  // An unknown map and an unknown action both give null.
  return m ? m->FindAction(action) : nullptr;
}

void ActionSet::Disable() {
  for (auto& m : _maps) m->Disable();
}

std::unique_ptr<ActionSet> ActionSet::MakeDefault() {
  auto set = std::make_unique<ActionSet>();
  InputAction& move = set->AddMap("Player").AddAction("Move", true);
  InputBinding stick;
  stick.kind = InputBinding::Kind::GamepadStick;
  stick.name = "LeftStick";
  stick.group = "Gamepad";
  move.AddBinding(stick);
  InputBinding keys;
  keys.kind = InputBinding::Kind::KeyComposite;
  keys.name = "WASD";
  keys.group = "Keyboard&Mouse";
  keys.up = {"W", "Up"};
  keys.down = {"S", "Down"};
  keys.left = {"A", "Left"};
  keys.right = {"D", "Right"};
  move.AddBinding(keys);
  // Left empty: FindMap finds it, but FindAction within it returns null.
  set->AddMap("UI");
  return set;
}

}  // namespace engine
