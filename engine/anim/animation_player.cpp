#include "engine/anim/animation_player.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/anim/state_behaviour.h"
#include "engine/assets/asset_field.h"
#include "engine/platform/log.h"
#include "engine/scene/entity.h"
#include "engine/scene/registry.h"
#include "engine/scene/time.h"
#include "engine/world/sprite.h"

namespace engine {

NMT_REGISTER_COMPONENT(AnimationPlayer);

namespace {
// Events of one advance are capped so that a huge step over a tiny looping clip cannot stall.
constexpr int kMaxLoopsPerAdvance = 1000;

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
  for (const auto& [name, prop] : names)
    if (p == name) return prop;
  return Prop::Unknown;
}

bool IsDiscrete(Prop p) { return p == Prop::Picture || p == Prop::Active; }

float& Component3(Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
}  // namespace

struct AnimationPlayer::Sample {
  Entity* target = nullptr;
  Prop prop = Prop::Unknown;
  float value = 0;
  std::shared_ptr<const Picture> picture;
};

void AnimationPlayer::DescribeFields(FieldList<AnimationPlayer>& f) {
  f.Field("stateMachine", &AnimationPlayer::stateMachine).Field("speed", &AnimationPlayer::speed);
}

void AnimationPlayer::DescribeMethods(MethodList<AnimationPlayer>& m) {
  m.Method("SetTrigger", &AnimationPlayer::SetTriggerByName)
      .Method("ResetTrigger", &AnimationPlayer::ResetTriggerByName)
      .Method("ResetToDefault", &AnimationPlayer::ResetToDefault);
}

AnimationPlayer::~AnimationPlayer() = default;

int AnimationPlayer::NameHash(std::string_view name) {
  // 32-bit FNV-1a: stable across builds, so stored hashes stay valid.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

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
    param.b = param.kind == Param::Kind::Bool && p.defaultBool;
    _params.push_back(std::move(param));
  }
  for (const auto& layer : _built->layers) {
    LayerRun run;
    run.layer = &layer;
    for (const auto& state : layer.states) {
      StateRun s;
      s.state = &state;
      for (const auto& spec : state.behaviours) {
        const StateBehaviourType* type = StateBehaviourRegistry::Find(spec.type);
        if (!type) {
          Log::Warning(
              "[AnimationPlayer] Unknown state behaviour '" + spec.type + "' in state '" + state.name + "'",
              DisplayName());
          continue;
        }
        auto b = type->make();
        SerialContext ctx;
        type->read(*b, spec.fields, ctx);
        for (const auto& problem : ctx.Problems())
          Log::Warning("[AnimationPlayer] State behaviour '" + spec.type + "': " + problem, DisplayName());
        s.behaviours.push_back(std::move(b));
      }
      run.states.push_back(std::move(s));
    }
    run.current = run.states.empty() ? -1 : 0;
    if (!layer.defaultState.empty()) {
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
  _built.reset();
  if (stateMachine) Build();
}

int AnimationPlayer::LayerCount() const {
  EnsureReady();
  return static_cast<int>(_layers.size());
}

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
  return p && p->kind == Param::Kind::Float ? p->f : 0.0f;
}

void AnimationPlayer::SetBool(std::string_view name, bool value) {
  if (Param* p = FindParam(name, Param::Kind::Bool, true)) p->b = value;
}

bool AnimationPlayer::GetBool(std::string_view name) const {
  const Param* p = FindParam(name);
  return p && p->kind != Param::Kind::Float && p->b;
}

void AnimationPlayer::SetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, Param::Kind::Trigger, true)) p->b = true;
}

void AnimationPlayer::SetTriggerByName(std::string name) { SetTrigger(name); }
void AnimationPlayer::ResetTriggerByName(std::string name) { ResetTrigger(name); }

void AnimationPlayer::ResetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, Param::Kind::Trigger, true)) p->b = false;
}

// ---- states ----

void AnimationPlayer::Play(std::string_view stateName, int layer, float normalizedTime) {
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
  l.playState = s;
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
  const StateSpec& s = *l.states[static_cast<std::size_t>(state)].state;
  info.shortNameHash = NameHash(s.name);
  info.length = s.clip ? s.clip->Length() : 0;
  info.normalizedTime = time / StateLength(l, state);
  info.speed = s.speed;
  info.loop = s.clip && s.clip->loop;
  return info;
}

StateInfo AnimationPlayer::CurrentState(int layer) const {
  if (!EnsureReady() || layer < 0 || layer >= static_cast<int>(_layers.size())) return {};
  const LayerRun& l = _layers[static_cast<std::size_t>(layer)];
  return Info(l, l.current, l.time);
}

StateInfo AnimationPlayer::NextState(int layer) const {
  if (!EnsureReady() || layer < 0 || layer >= static_cast<int>(_layers.size())) return {};
  const LayerRun& l = _layers[static_cast<std::size_t>(layer)];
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
  if (l.next >= 0 && l.blendDuration > 0) w = 1 - Clamp01(l.blendElapsed / l.blendDuration);
  out.push_back({clip, w});
  return out;
}

// ---- running ----

bool AnimationPlayer::Alive() const {
  if (!IsAlive() || !GetEntity().IsAlive()) return false;
  return !_startedActive || IsActiveAndEnabled();
}

void AnimationPlayer::OnFrame() { Advance(Time::Delta()); }

void AnimationPlayer::Advance(float seconds) {
  if (_updating || !EnsureReady()) return;
  float dt = seconds * speed;
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  _updating = true;
  _startedActive = IsActiveAndEnabled();
  bool alive = true;
  for (std::size_t i = 0; i < _layers.size() && alive; ++i)
    alive = AdvanceLayer(_layers[i], static_cast<int>(i), dt);
  if (alive)
    for (auto& l : _layers) Apply(l);
  _updating = false;
  if (_resetPending && alive) {
    _resetPending = false;
    ResetToDefault();
  }
}

bool AnimationPlayer::Enter(LayerRun& l, int layer, int state) {
  if (state < 0) return true;
  const float time = state == l.next ? l.nextTime : l.time;
  for (auto& b : l.states[static_cast<std::size_t>(state)].behaviours) {
    try {
      b->OnEnter(*this, Info(l, state, time), layer);
    } catch (const std::exception& e) {
      Log::Error(std::string("[AnimationPlayer] State behaviour failed on enter: ") + e.what(),
                 DisplayName());
    }
    if (!Alive()) return false;
  }
  return true;
}

bool AnimationPlayer::Exit(LayerRun& l, int layer, int state, float time) {
  if (state < 0) return true;
  for (auto& b : l.states[static_cast<std::size_t>(state)].behaviours) {
    try {
      b->OnExit(*this, Info(l, state, time), layer);
    } catch (const std::exception& e) {
      Log::Error(std::string("[AnimationPlayer] State behaviour failed on exit: ") + e.what(), DisplayName());
    }
    if (!Alive()) return false;
  }
  return true;
}

bool AnimationPlayer::Conditions(const StateTransition& t) const {
  for (const auto& c : t.conditions) {
    const Param* p = FindParam(c.parameter);
    if (!p) return false;
    bool ok = false;
    if (c.mode == "if") {
      ok = p->kind != Param::Kind::Float && p->b;
    } else if (c.mode == "ifNot") {
      ok = p->kind == Param::Kind::Bool && !p->b;
    } else if (p->kind == Param::Kind::Float) {
      if (c.mode == "greater")
        ok = p->f > c.threshold;
      else if (c.mode == "less")
        ok = p->f < c.threshold;
      else if (c.mode == "equals")
        ok = p->f == c.threshold;
      else if (c.mode == "notEqual")
        ok = p->f != c.threshold;
    }
    if (!ok) return false;
  }
  return true;
}

void AnimationPlayer::ConsumeTriggers(const StateTransition& t) {
  for (const auto& c : t.conditions)
    for (auto& p : _params)
      if (p.name == c.parameter && p.kind == Param::Kind::Trigger) p.b = false;
}

void AnimationPlayer::StartTransition(LayerRun& l, int layer, const StateTransition& t, int target) {
  ConsumeTriggers(t);
  const float duration = t.fixedDuration ? t.duration : t.duration * StateLength(l, l.current);
  const float startTime = t.offset * StateLength(l, target);
  if (!(duration > 0)) {
    const int old = l.current;
    const float oldTime = l.time;
    // The state goes before its pose is drawn: leave things as its clip had them now.
    if (const auto& clip = l.states[static_cast<std::size_t>(old)].state->clip) {
      std::vector<Sample> pose;
      SampleClip(*clip, oldTime, pose);
      ApplyPose(pose);
    }
    l.current = target;
    l.time = startTime;
    l.entered = true;
    if (Exit(l, layer, old, oldTime)) Enter(l, layer, target);
    return;
  }
  l.next = target;
  l.nextTime = startTime;
  l.blendElapsed = 0;
  l.blendDuration = duration;
  Enter(l, layer, target);
}

bool AnimationPlayer::TryTransitions(LayerRun& l, int layer, float timeBefore) {
  const StateSpec& cur = *l.states[static_cast<std::size_t>(l.current)].state;
  const StateInfo info = Info(l, l.current, l.time);
  const float before = timeBefore / StateLength(l, l.current);
  // Transitions from any state are looked at first, then the current state's own.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : l.layer->transitions) {
      const bool any = t.from == "*";
      if (pass == 0 ? !any : (any || t.from != cur.name)) continue;
      if (t.conditions.empty() && !t.hasExitTime) continue;
      const int target = FindState(l, NameHash(t.to));
      if (target < 0 || (any && target == l.current)) continue;
      if (t.hasExitTime) {
        const float nt = info.normalizedTime;
        bool reached = nt >= t.exitTime;
        // Below 1 on a looping clip, the exit point comes round again on every pass; a long
        // step may carry it past the point and over the end of the pass at once.
        if (reached && t.exitTime < 1 && info.loop)
          reached = nt - std::floor(nt) >= t.exitTime ||
                    std::floor(nt - t.exitTime) > std::floor(before - t.exitTime);
        if (!reached) continue;
      }
      if (!Conditions(t)) continue;
      StartTransition(l, layer, t, target);
      return Alive();
    }
  }
  return true;
}

bool AnimationPlayer::AdvanceLayer(LayerRun& l, int layer, float dt) {
  if (l.playState >= 0) {
    const int target = l.playState;
    l.playState = -1;
    if (l.entered) {
      if (l.next >= 0 && !Exit(l, layer, l.next, l.nextTime)) return false;
      if (!Exit(l, layer, l.current, l.time)) return false;
    }
    l.next = -1;
    l.current = target;
    l.time = l.playNormalized * StateLength(l, target);
    l.entered = false;
  }
  if (l.current < 0) return true;
  if (!l.entered) {
    l.entered = true;
    if (!Enter(l, layer, l.current)) return false;
  }

  const StateSpec& s = *l.states[static_cast<std::size_t>(l.current)].state;
  float prev = l.time;
  l.time += dt * s.speed;
  if (s.clip && !FireEvents(*s.clip, prev, l.time)) return false;
  if (l.next >= 0) {
    const StateSpec& n = *l.states[static_cast<std::size_t>(l.next)].state;
    const float prevNext = l.nextTime;
    l.nextTime += dt * n.speed;
    if (n.clip && !FireEvents(*n.clip, prevNext, l.nextTime)) return false;
    l.blendElapsed += dt;
    if (l.next >= 0 && l.blendElapsed >= l.blendDuration) {
      const int old = l.current;
      const float oldTime = l.time;
      l.current = l.next;
      l.time = l.nextTime;
      prev = prevNext;
      l.next = -1;
      if (!Exit(l, layer, old, oldTime)) return false;
    }
  }
  if (l.next < 0 && !TryTransitions(l, layer, prev)) return false;

  const int states[2] = {l.current, l.next};
  for (int st : states) {
    if (st < 0) continue;
    const float time = st == l.next ? l.nextTime : l.time;
    for (auto& b : l.states[static_cast<std::size_t>(st)].behaviours) {
      try {
        b->OnUpdate(*this, Info(l, st, time), layer);
      } catch (const std::exception& e) {
        Log::Error(std::string("[AnimationPlayer] State behaviour failed on update: ") + e.what(),
                   DisplayName());
      }
      if (!Alive()) return false;
    }
  }
  return true;
}

bool AnimationPlayer::FireEvents(const AnimationClip& clip, float from, float to) {
  if (!(to > from) || clip.events.empty()) return true;
  const float len = clip.Length();
  struct Due {
    float at;
    const ClipEvent* event;
  };
  std::vector<Due> due;
  // An event at the clip's end fires as the end is reached, even by a step that lands on it
  // exactly: the state may be left at that very moment.
  auto isDue = [&](const ClipEvent& e, float at) {
    return len > 0 && e.time >= len ? (at > from && at <= to) : (at >= from && at < to);
  };
  if (clip.loop && len > 0) {
    const double first = std::floor(from / len);
    const double last = std::min(static_cast<double>(std::floor(to / len)), first + kMaxLoopsPerAdvance);
    for (double k = first; k <= last; ++k)
      for (const auto& e : clip.events) {
        const float at = static_cast<float>(k * len + e.time);
        if (isDue(e, at)) due.push_back({at, &e});
      }
  } else {
    for (const auto& e : clip.events)
      if (isDue(e, e.time)) due.push_back({e.time, &e});
  }
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
  for (const Due& d : due) {
    std::vector<Handle<Component>> receivers;
    for (const auto& c : GetEntity().AllComponents())
      if (c && c->IsAlive()) receivers.emplace_back(c.get());
    bool received = false;
    for (auto& h : receivers) {
      Component* c = h.Get();
      if (!c) continue;
      const ComponentType* type = ComponentRegistry::Of(*c);
      const MethodInfo* m = type ? type->FindMethod(d.event->method) : nullptr;
      if (!m) continue;
      received = true;
      try {
        type->Invoke(*m, *c, d.event->argument.value);
      } catch (const std::exception& e) {
        Log::Error("[AnimationPlayer] Animation event '" + d.event->method + "' failed: " + e.what(),
                   c->DisplayName());
      }
      if (!Alive()) return false;
    }
    if (!received)
      Log::Warning("[AnimationPlayer] Animation event '" + d.event->method + "' of clip '" + clip.Name() +
                       "' has no receiver",
                   DisplayName());
  }
  return true;
}

void AnimationPlayer::SampleClip(const AnimationClip& clip, float time, std::vector<Sample>& out) {
  const float t = clip.SampleTime(time);
  Entity& self = GetEntity();
  for (const auto& curve : clip.curves) {
    Sample s;
    s.prop = ParseProp(curve.property);
    if (s.prop == Prop::Unknown) continue;
    s.target = curve.path.empty() ? &self : self.FindChild(curve.path);
    if (!s.target) continue;
    if (s.prop == Prop::Picture) {
      if (curve.pictures.empty()) continue;
      s.picture = curve.PictureAt(t);
    } else {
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
    const float w = l.blendDuration > 0 ? Clamp01(l.blendElapsed / l.blendDuration) : 1.0f;
    for (const Sample& b : to) {
      auto a = std::find_if(pose.begin(), pose.end(),
                            [&](const Sample& s) { return s.target == b.target && s.prop == b.prop; });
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
        if (s.target->ActiveSelf() != (s.value >= 0.5f)) s.target->SetActive(s.value >= 0.5f);
        break;
      case Prop::Unknown:
        break;
    }
  }
}

}  // namespace engine
