// Stepping the state machine: time through each layer's states, transitions and their
// conditions, state behaviours on entry and exit, and the clips' events on the way.
#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/anim/animation_player.h"
#include "engine/anim/state_behaviour.h"
#include "engine/platform/log.h"
#include "engine/scene/entity.h"
#include "engine/scene/registry.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

// Events of one advance are capped so that a huge step over a tiny looping clip cannot stall.
constexpr int kMaxLoopsPerAdvance = 1000;

}  // namespace

// Moves every layer on by one step and then draws the result. Advance runs AdvanceLayer on the
// layers in order, which applies a pending Play, moves the clocks, fires events, ends or starts
// transitions and updates behaviours; Apply follows once all layers have stepped. Events and
// behaviours may switch off or destroy the player, so each such call is followed by Alive, and a
// false result is passed up to stop the advance without touching the layers again. Alive demands
// an active player only if the advance began with one, so an inactive player can still be advanced
// by hand.
bool AnimationPlayer::Alive() const {
  if (!IsAlive() || !GetEntity().IsAlive()) return false;
  return !_startedActive || IsActiveAndEnabled();
}

void AnimationPlayer::OnFrame() { Advance(Time::Delta()); }

void AnimationPlayer::Advance(float seconds) {
  // An event or behaviour that calls Advance gets nothing done: a nested step would move layers
  // that the outer one is still working on.
  if (_updating || !EnsureReady()) return;
  float dt = seconds * speed;
  // Negative and non-finite steps count as 0, so a negative player speed stands still. A zero step
  // still applies a pending Play and tries transitions.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  _updating = true;
  _startedActive = IsActiveAndEnabled();
  bool alive = true;
  for (std::size_t i = 0; i < _layers.size() && alive; ++i)
    alive = AdvanceLayer(_layers[i], static_cast<int>(i), dt);
  // Poses wait until every layer has stepped, and are skipped when a callback ended the advance
  // early.
  if (alive)
    for (auto& l : _layers) Apply(l);
  _updating = false;
  // This must come after _updating is cleared, or ResetToDefault would only note the request
  // again.
  if (_resetPending && alive) {
    _resetPending = false;
    ResetToDefault();
  }
}

bool AnimationPlayer::Enter(LayerRun& l, int layer, int state) {
  if (state < 0) return true;
  // A blend sets next before it enters its target, so the target's own clock is reported;
  // otherwise the state is already the current one.
  const float time = state == l.next ? l.nextTime : l.time;
  for (auto& b : l.states[static_cast<std::size_t>(state)].behaviours) {
    try {
      b->OnEnter(*this, Info(l, state, time), layer);
    } catch (const std::exception& e) {
      Log::Error(std::string("[AnimationPlayer] State behaviour failed on enter: ") + e.what(),
                 DisplayName());
    }
    // Checked after a caught exception too, since a callback may destroy the player and then
    // throw.
    if (!Alive()) return false;
  }
  return true;
}

// The time is passed in because callers may have given l.time to the following state before the
// old one hears OnExit.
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

// All conditions must hold, and an empty list holds. A missing parameter, an unknown mode or a
// mode that does not suit the parameter's kind fails the transition.
bool AnimationPlayer::Conditions(const StateTransition& t) const {
  for (const auto& c : t.conditions) {
    const Param* p = FindParam(c.parameter);
    if (!p) return false;
    bool ok = false;
    if (c.mode == "if") {
      ok = p->kind != Param::Kind::Float && p->b;
    } else if (c.mode == "ifNot") {
      // Bools only: an unset trigger does not satisfy ifNot.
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
  // Triggers are used up before any callback runs, so one pulled again by OnExit or OnEnter is
  // kept for a later transition.
  ConsumeTriggers(t);
  // Unless fixed, the duration counts in lengths of the state being left: 0.5 on a half-second
  // clip is 0.25 s. The offset counts in lengths of the target.
  const float duration = t.fixedDuration ? t.duration : t.duration * StateLength(l, l.current);
  const float startTime = t.offset * StateLength(l, target);
  // Written as a negation so that a NaN duration cuts at once, as zero and negative ones do.
  if (!(duration > 0)) {
    const int old = l.current;
    const float oldTime = l.time;
    // The state goes before its pose is drawn: leave things as its clip had them now.
    if (const auto& clip = l.states[static_cast<std::size_t>(old)].state->clip)
      ApplyClipAt(*clip, oldTime);
    // The layer is switched over before the callbacks, so CurrentState already names the target in
    // them. Setting entered keeps AdvanceLayer from entering it a second time.
    l.current = target;
    l.time = startTime;
    l.entered = true;
    if (Exit(l, layer, old, oldTime)) Enter(l, layer, target);
    return;
  }
  // Both states run from here on. The target is entered now; the old state gets its OnExit in
  // AdvanceLayer, when the blend is over.
  l.next = target;
  l.nextTime = startTime;
  l.blendElapsed = 0;
  l.blendDuration = duration;
  Enter(l, layer, target);
}

bool AnimationPlayer::TryTransitions(LayerRun& l, int layer, float timeBefore) {
  const StateDefinition& cur = *l.states[static_cast<std::size_t>(l.current)].state;
  const StateInfo info = Info(l, l.current, l.time);
  // Uses the same clock as info, so the two mark the start and end of this step in passes.
  const float before = timeBefore / StateLength(l, l.current);
  // Transitions from any state are looked at first, then the current state's own.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : l.layer->transitions) {
      const bool any = t.from == "*";
      if (pass == 0 ? !any : (any || t.from != cur.name)) continue;
      // With neither a condition nor an exit time, a transition would fire on every advance, so it
      // is ignored.
      if (t.conditions.empty() && !t.hasExitTime) continue;
      const int target = FindState(l, NameHash(t.to));
      // A transition from any state must not lead back to the current one, or it would restart
      // that state for as long as its conditions hold.
      if (target < 0 || (any && target == l.current)) continue;
      if (t.hasExitTime) {
        const float nt = info.normalizedTime;
        // With exit time 0.9, a step from 0.85 to 1.05 has a fraction of only 0.05, but
        // floor(0.15) = 0 is above floor(-0.05) = -1, so the point was crossed. From 1.95 to 2.15
        // both floors are 1: not crossed.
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
    // Cleared before the exits, so a Play asked for by an OnExit stays pending for the next
    // advance.
    l.playState = -1;
    // A state that has not had OnEnter gets no OnExit. In a blend both states were entered, so
    // both leave, the target first.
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

  const StateDefinition& s = *l.states[static_cast<std::size_t>(l.current)].state;
  // Kept for the exit-time test, which needs to know where this step began.
  float prev = l.time;
  l.time += dt * s.speed;
  if (s.clip && !FireEvents(*s.clip, prev, l.time)) return false;
  if (l.next >= 0) {
    const StateDefinition& n = *l.states[static_cast<std::size_t>(l.next)].state;
    const float prevNext = l.nextTime;
    l.nextTime += dt * n.speed;
    if (n.clip && !FireEvents(*n.clip, prevNext, l.nextTime)) return false;
    // Blend time follows the player's speed but not the speeds of the two states.
    l.blendElapsed += dt;
    if (l.next >= 0 && l.blendElapsed >= l.blendDuration) {
      const int old = l.current;
      const float oldTime = l.time;
      l.current = l.next;
      l.time = l.nextTime;
      // The target is now the current state, so the exit-time test has to start from its clock and
      // not from the old state's.
      prev = prevNext;
      l.next = -1;
      if (!Exit(l, layer, old, oldTime)) return false;
    }
  }
  // No transition starts during a blend, but one may start in the same advance that ends it.
  if (l.next < 0 && !TryTransitions(l, layer, prev)) return false;

  // Taken after the transitions, so a state entered in this advance is updated in it too. A
  // trigger pulled in OnUpdate waits for the next advance.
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
  // Standing still or running backwards fires nothing.
  if (!(to > from) || clip.events.empty()) return true;
  const float len = clip.Length();
  struct Due {
    float at;
    const ClipEvent* event;
  };
  // All due events are gathered before the first is called. The pointers stay good because the
  // machine in use is not rebuilt during an advance.
  std::vector<Due> due;
  // An event at the clip's end fires as the end is reached, even by a step that lands on it
  // exactly: the state may be left at that very moment.
  auto isDue = [&](const ClipEvent& e, float at) {
    // Taking the start of the step but not its end fires an event on a step boundary once. End
    // events turn this round: from 0 to 1 on a one-second clip fires the end, and the step from 1
    // fires the next pass's start but not that end again.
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
  // Stable, so that the end of one pass stays ahead of the next pass's start, which falls at the
  // same time.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
  for (const Due& d : due) {
    // Collected anew for each event, as handles, because a called method may add or destroy
    // components.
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
      // Set before the call, so that a method which throws still counts as a receiver.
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

}  // namespace engine
