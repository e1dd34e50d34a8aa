#pragma once
// The animated object the animation targets play on: a sprite with children at every path the
// clips name (so that their curves find a target), and a component whose methods the clips'
// events call, taking each kind of argument, some of which change the object mid-advance as
// game code may. A state behaviour that pulls the animator's strings from inside its callbacks.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/anim/animation_player.h"
#include "engine/anim/state_behaviour.h"
#include "engine/anim/state_machine.h"
#include "engine/assets/assets.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/world/sprite.h"
#include "fuzz/support.h"

namespace fuzz {

class EventProbe : public engine::Component {
 public:
  int hits = 0;
  void Ping() { ++hits; }
  void Count(int n) { hits += n % 7; }
  void Weigh(float w) { hits += w > 0 ? 1 : 0; }
  void Flag(bool b) { hits += b; }
  void Say(std::string word) { hits += static_cast<int>(word.size() % 3); }
  void Hide() { GetEntity().SetActive(false); }
  void Remove() { engine::Destroy(&GetEntity()); }
  static void DescribeMethods(engine::MethodList<EventProbe>& m) {
    m.Method("Ping", &EventProbe::Ping)
        .Method("Count", &EventProbe::Count)
        .Method("Weigh", &EventProbe::Weigh)
        .Method("Flag", &EventProbe::Flag)
        .Method("Say", &EventProbe::Say)
        .Method("Hide", &EventProbe::Hide)
        .Method("Remove", &EventProbe::Remove);
  }
};

class PullStrings : public engine::StateBehaviour {
 public:
  std::string trigger;  // set on enter
  std::string play;     // asked for on every update
  bool reset = false;   // back to the defaults on exit
  static void DescribeFields(engine::FieldList<PullStrings>& f) {
    f.Field("trigger", &PullStrings::trigger)
        .Field("play", &PullStrings::play)
        .Field("reset", &PullStrings::reset);
  }
  void OnEnter(engine::AnimationPlayer& a, const engine::StateInfo&, int) override {
    if (!trigger.empty()) a.SetTrigger(trigger);
  }
  void OnUpdate(engine::AnimationPlayer& a, const engine::StateInfo&, int layer) override {
    if (!play.empty()) a.Play(play, layer);
  }
  void OnExit(engine::AnimationPlayer& a, const engine::StateInfo&, int) override {
    if (reset) a.ResetToDefault();
  }
};

// A fresh world, and the input loaded as Animations/Fuzz.json of a copy of the assets with
// fuzz/data/Animations/ in it: a T, or null when the loader refuses it.
template <class T>
std::shared_ptr<const T> LoadAnimationAsset(const std::uint8_t* data, std::size_t size) {
  ResetWorld();
  const auto root = MirrorAssets("Animations");
  WriteFile(root / "Animations" / "Fuzz.json", Text(data, size));
  engine::Assets::SetRoot(root);
  std::string error;
  return engine::Assets::Load<T>("Animations/Fuzz", &error);
}

// The object, with children for every path of every clip of the machine.
inline engine::AnimationPlayer* MakeActor(std::shared_ptr<const engine::StateMachine> machine) {
  engine::Entity* actor = engine::CreateEntity("Actor");
  actor->AddComponent<engine::Sprite>();
  actor->AddComponent<EventProbe>();
  std::set<std::string> paths;
  for (const auto& layer : machine->layers)
    for (const auto& state : layer.states)
      if (state.clip)
        for (const auto& curve : state.clip->curves) paths.insert(curve.path);
  for (const std::string& path : paths) {
    engine::Entity* at = actor;
    std::size_t from = 0;
    while (!path.empty() && from <= path.size()) {
      const std::size_t slash = std::min(path.find('/', from), path.size());
      const std::string part = path.substr(from, slash - from);
      engine::Entity* next = nullptr;
      for (engine::Entity* child : at->Children())
        if (child->Name() == part) next = child;
      if (!next) {
        next = engine::CreateEntity(part, at);
        next->AddComponent<engine::Sprite>();
      }
      at = next;
      from = slash + 1;
    }
  }
  auto* player = actor->AddComponent<engine::AnimationPlayer>();
  player->stateMachine = std::move(machine);
  return player;
}

// Plays the actor: frames, then steps of other sizes by hand; each parameter is turned every
// few frames, and each state asked for by name once.
inline void Drive(engine::Handle<engine::AnimationPlayer> player) {
  const auto machine = player->stateMachine;
  for (int frame = 0; frame < 24 && player; ++frame) {
    for (const auto& p : machine->parameters) {
      if (p.type == "trigger" && frame % 5 == 0) player->SetTrigger(p.name);
      if (p.type == "bool") player->SetBool(p.name, frame % 6 < 3);
      if (p.type == "float") player->SetFloat(p.name, static_cast<float>(frame % 4) - 1.5f);
    }
    if (frame == 10)
      for (int l = 0; l < player->LayerCount(); ++l)
        for (const auto& state : machine->layers[static_cast<std::size_t>(l)].states)
          player->Play(state.name, l, 0.5f);
    Frame();
  }
  for (float step : {0.0f, 0.37f, 3.0f, 1e-6f, 100.0f}) {
    if (!player) break;
    player->Advance(step);
    for (int l = 0; player && l < player->LayerCount(); ++l) {
      player->CurrentState(l);
      player->NextState(l);
      player->PlayingClips(l);
    }
  }
  if (player) player->ResetToDefault();
  Frame();
}

}  // namespace fuzz

// Each animation target is one file that includes this header.
NMT_REGISTER_COMPONENT_AS(fuzz::EventProbe, "EventProbe");
NMT_REGISTER_STATE_BEHAVIOUR_AS(fuzz::PullStrings, "PullStrings");
