// The animation player's set-up from its machine, its parameters and what it tells of its
// states; stepping and sampling have files of their own.
#include "engine/anim/animation_player.h"

#include <cmath>

#include "engine/anim/state_behaviour.h"
#include "engine/assets/asset_field.h"
#include "engine/platform/log.h"
#include "engine/scene/entity.h"
#include "engine/scene/registry.h"

namespace engine {

// Turns a state machine asset into the running data of one player and answers questions about that
// data. Calls that need it go through EnsureReady, which has Build lay out the parameters and one
// run per layer once the assigned machine differs from the one in use. Setters and Play only write
// into this data, and the next advance acts on it. Queries work out a fresh StateInfo from a
// layer's state index and clock. A rebuild discards parameters and pending plays alike, so assign
// a machine or reset first and set values afterwards.
NMT_REGISTER_COMPONENT(AnimationPlayer);

void AnimationPlayer::DescribeFields(FieldList<AnimationPlayer>& f) {
  f.Field("stateMachine", &AnimationPlayer::stateMachine).Field("speed", &AnimationPlayer::speed);
}

// Clip events look up their method by these names, so renaming one cuts off the clips that call
// it.
void AnimationPlayer::DescribeMethods(MethodList<AnimationPlayer>& m) {
  m.Method("SetTrigger", &AnimationPlayer::SetTriggerByName)
      .Method("ResetTrigger", &AnimationPlayer::ResetTriggerByName)
      .Method("ResetToDefault", &AnimationPlayer::ResetToDefault);
}

AnimationPlayer::~AnimationPlayer() = default;

int AnimationPlayer::NameHash(std::string_view name) {
  // 32-bit FNV-1a: stable across builds, so stored hashes stay valid.
  std::uint32_t h = 2166136261u;
  // The bytes are read as unsigned: a signed char above 127 would widen to a negative number and
  // flip the upper bits of the hash.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  // Hashes of 2^31 and above come out negative, so a negative value is as valid a hash as a
  // positive one.
  return static_cast<int>(h);
}

// Only the hashes are compared; two names that hash alike would both match.
bool StateInfo::IsName(std::string_view name) const {
  return AnimationPlayer::NameHash(name) == shortNameHash;
}

// ---- set-up ----

bool AnimationPlayer::EnsureReady() const {
  // A machine swapped from inside an advance is taken up by the next call: the running layers
  // are still in use.
  if (stateMachine != _built && !_updating) const_cast<AnimationPlayer*>(this)->Build();
  return _built != nullptr;
}

// Running states are dropped without OnExit. The new runs start with entered false, so the next
// advance calls OnEnter on each layer's starting state.
void AnimationPlayer::Build() {
  _params.clear();
  _layers.clear();
  // Held, not only compared: the runs below point into it.
  _built = stateMachine;
  if (!_built) return;
  for (const auto& p : _built->parameters) {
    Param param;
    param.name = p.name;
    if (p.type == "bool") {
      param.kind = Param::Kind::Bool;
    } else if (p.type == "trigger") {
      param.kind = Param::Kind::Trigger;
    } else {
      if (p.type != "float")
        Log::Warning(
            "[AnimationPlayer] Unknown parameter type '" + p.type + "' of '" + p.name + "'; read as float",
            DisplayName());
      param.kind = Param::Kind::Float;
    }
    param.f = p.defaultFloat;
    // A trigger starts unset even where the asset gives it a true default; only a bool takes
    // defaultBool.
    param.b = param.kind == Param::Kind::Bool && p.defaultBool;
    _params.push_back(std::move(param));
  }
  for (const auto& layer : _built->layers) {
    LayerRun run;
    // The layer and state pointers lead into the asset itself, so a machine must not have its
    // layers or states changed while a player runs it.
    run.layer = &layer;
    for (const auto& state : layer.states) {
      StateRun s;
      s.state = &state;
      for (const auto& definition : state.behaviours) {
        const StateBehaviourType* type = StateBehaviourRegistry::Find(definition.type);
        if (!type) {
          Log::Warning(
              "[AnimationPlayer] Unknown state behaviour '" + definition.type + "' in state '" + state.name + "'",
              DisplayName());
          // Only this behaviour is left out; the state still runs with its others.
          continue;
        }
        // Each build makes its own instances, so what a behaviour counts in its members belongs to
        // one state of one player.
        auto b = type->make();
        SerialContext ctx;
        type->read(*b, definition.fields, ctx);
        // Bad fields are reported but do not drop the behaviour, which runs with whatever the read
        // left in it.
        for (const auto& problem : ctx.Problems())
          Log::Warning("[AnimationPlayer] State behaviour '" + definition.type + "': " + problem, DisplayName());
        s.behaviours.push_back(std::move(b));
      }
      run.states.push_back(std::move(s));
    }
    // -1 marks a layer without states; AdvanceLayer and the queries test for it before they index.
    run.current = run.states.empty() ? -1 : 0;
    if (!layer.defaultState.empty()) {
      // A default name that is not found leaves the first state as the start.
      const int d = FindState(run, NameHash(layer.defaultState));
      if (d >= 0)
        run.current = d;
      else
        Log::Warning("[AnimationPlayer] Default state '" + layer.defaultState + "' not found", DisplayName());
    }
    _layers.push_back(std::move(run));
  }
}

void AnimationPlayer::ResetToDefault() {
  if (_updating) {
    // Asked by an event or a state behaviour: the layers it runs in must outlive the call.
    _resetPending = true;
    return;
  }
  // Build makes new runs even for the same machine, which is what brings back the defaults and
  // forgets a pending Play.
  _built.reset();
  if (stateMachine) Build();
}

int AnimationPlayer::LayerCount() const {
  EnsureReady();
  return static_cast<int>(_layers.size());
}

// The first match wins, so a second state of the same name on a layer can't be reached by name or
// hash.
int AnimationPlayer::FindState(const LayerRun& l, int hash) const {
  for (std::size_t i = 0; i < l.states.size(); ++i)
    if (NameHash(l.states[i].state->name) == hash) return static_cast<int>(i);
  return -1;
}

// ---- parameters ----

AnimationPlayer::Param* AnimationPlayer::FindParam(std::string_view name, Param::Kind kind, bool warn) {
  EnsureReady();
  for (auto& p : _params)
    if (p.name == name) {
      // A parameter of the right name but another kind ends the search and counts as missing:
      // SetFloat on a bool warns and changes nothing.
      if (p.kind == kind) return &p;
      break;
    }
  if (warn)
    Log::Warning("[AnimationPlayer] No parameter '" + std::string(name) + "' of that type", DisplayName());
  return nullptr;
}

const AnimationPlayer::Param* AnimationPlayer::FindParam(std::string_view name) const {
  EnsureReady();
  for (const auto& p : _params)
    if (p.name == name) return &p;
  return nullptr;
}

bool AnimationPlayer::HasParameter(std::string_view name) const { return FindParam(name) != nullptr; }

void AnimationPlayer::SetFloat(std::string_view name, float value) {
  if (Param* p = FindParam(name, Param::Kind::Float, true)) p->f = value;
}

float AnimationPlayer::GetFloat(std::string_view name) const {
  const Param* p = FindParam(name);
  // Unlike the setters, the getters stay silent: a missing parameter or one of another kind reads
  // as 0 here and as false in GetBool.
  return p && p->kind == Param::Kind::Float ? p->f : 0.0f;
}

void AnimationPlayer::SetBool(std::string_view name, bool value) {
  if (Param* p = FindParam(name, Param::Kind::Bool, true)) p->b = value;
}

bool AnimationPlayer::GetBool(std::string_view name) const {
  const Param* p = FindParam(name);
  // Triggers can be read too: true from SetTrigger until a transition uses it up or ResetTrigger
  // clears it.
  return p && p->kind != Param::Kind::Float && p->b;
}

void AnimationPlayer::SetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, Param::Kind::Trigger, true)) p->b = true;
}

// DescribeMethods lists these two forms, so a clip event can pull or clear the trigger named in
// its argument.
void AnimationPlayer::SetTriggerByName(std::string name) { SetTrigger(name); }
void AnimationPlayer::ResetTriggerByName(std::string name) { ResetTrigger(name); }

void AnimationPlayer::ResetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, Param::Kind::Trigger, true)) p->b = false;
}

// ---- states ----

void AnimationPlayer::Play(std::string_view stateName, int layer, float normalizedTime) {
  // The state is looked up here as well as in the hash overload, so that the warning can give its
  // name and not just a number.
  if (!EnsureReady() || layer < 0 || layer >= static_cast<int>(_layers.size()) ||
      FindState(_layers[static_cast<std::size_t>(layer)], NameHash(stateName)) < 0) {
    Log::Warning("[AnimationPlayer] State '" + std::string(stateName) + "' not found on layer " +
                     std::to_string(layer),
                 DisplayName());
    return;
  }
  Play(NameHash(stateName), layer, normalizedTime);
}

void AnimationPlayer::Play(int shortNameHash, int layer, float normalizedTime) {
  if (!EnsureReady() || layer < 0 || layer >= static_cast<int>(_layers.size())) {
    Log::Warning("[AnimationPlayer] No layer " + std::to_string(layer), DisplayName());
    return;
  }
  LayerRun& l = _layers[static_cast<std::size_t>(layer)];
  const int s = FindState(l, shortNameHash);
  if (s < 0) {
    Log::Warning("[AnimationPlayer] No state with hash " + std::to_string(shortNameHash) + " on layer " +
                     std::to_string(layer),
                 DisplayName());
    return;
  }
  // Only one request is held per layer, so of several calls before an advance the last one counts.
  l.playState = s;
  // AdvanceLayer multiplies this into the state's clock, where a NaN or infinity would stay for
  // good.
  l.playNormalized = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
}

float AnimationPlayer::StateLength(const LayerRun& l, int state) const {
  if (state < 0) return 1;
  const auto& clip = l.states[static_cast<std::size_t>(state)].state->clip;
  const float len = clip ? clip->Length() : 0;
  // A state with nothing to play still has a clock, so that its normalized time is a number.
  return len > 0 ? len : 1.0f;
}

StateInfo AnimationPlayer::Info(const LayerRun& l, int state, float time) const {
  StateInfo info;
  if (state < 0) return info;
  const StateDefinition& s = *l.states[static_cast<std::size_t>(state)].state;
  info.shortNameHash = NameHash(s.name);
  // Length stays 0 for a state without a clip while normalizedTime divides by the fallback of 1:
  // after 0.5 s such a state reports length 0 and normalized time 0.5.
  info.length = s.clip ? s.clip->Length() : 0;
  info.normalizedTime = time / StateLength(l, state);
  info.speed = s.speed;
  info.loop = s.clip && s.clip->loop;
  return info;
}

StateInfo AnimationPlayer::CurrentState(int layer) const {
  if (!EnsureReady() || layer < 0 || layer >= static_cast<int>(_layers.size())) return {};
  const LayerRun& l = _layers[static_cast<std::size_t>(layer)];
  // During a blend this is still the state being left; the target takes its place when the blend
  // ends.
  return Info(l, l.current, l.time);
}

StateInfo AnimationPlayer::NextState(int layer) const {
  if (!EnsureReady() || layer < 0 || layer >= static_cast<int>(_layers.size())) return {};
  const LayerRun& l = _layers[static_cast<std::size_t>(layer)];
  // Without a transition next is -1 and Info gives back a default StateInfo, whose hash is 0.
  return Info(l, l.next, l.nextTime);
}

bool AnimationPlayer::InTransition(int layer) const {
  if (!EnsureReady() || layer < 0 || layer >= static_cast<int>(_layers.size())) return false;
  return _layers[static_cast<std::size_t>(layer)].next >= 0;
}

std::vector<PlayingClip> AnimationPlayer::PlayingClips(int layer) const {
  std::vector<PlayingClip> out;
  if (!EnsureReady() || layer < 0 || layer >= static_cast<int>(_layers.size())) return out;
  const LayerRun& l = _layers[static_cast<std::size_t>(layer)];
  if (l.current < 0) return out;
  const auto& clip = l.states[static_cast<std::size_t>(l.current)].state->clip;
  if (!clip) return out;
  float w = 1;
  // Only the clip being left is listed, with what remains of its weight: 0.1 s into a 0.25 s blend
  // gives 1 - 0.4 = 0.6.
  if (l.next >= 0 && l.blendDuration > 0) w = 1 - Clamp01(l.blendElapsed / l.blendDuration);
  out.push_back({clip, w});
  return out;
}

}  // namespace engine
