#pragma once
// Runs a state machine asset on an object: keeps its parameters, plays one state per layer
// (two while a transition blends them), drives the clips' properties and fires their events
// (bindable methods of the object's components). It advances every frame by the scaled frame
// time times `speed`; Update advances it by hand.
//
// Play takes effect at the next advance (Advance(0) applies it at once), as a state machine
// changes state only when it runs.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/state_behaviour.h"
#include "engine/anim/state_machine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"

namespace engine {

class Entity;

struct StateInfo {
  int shortNameHash = 0;
  float normalizedTime = 0;  // 1 per pass through the clip; keeps growing past 1
  float length = 0;          // the clip's length in seconds
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view name) const;
};

struct PlayingClip {
  std::shared_ptr<const AnimationClip> clip;
  float weight = 1;
};

class AnimationPlayer : public Component {
 public:
  std::shared_ptr<const StateMachine> stateMachine;
  float speed = 1;

  static void DescribeFields(FieldList<AnimationPlayer>& f);
  static void DescribeMethods(MethodList<AnimationPlayer>& m);
  ~AnimationPlayer() override;

  // The short-name hash of a state name, as StateInfo::shortNameHash holds it.
  static int NameHash(std::string_view name);

  // ---- parameters (unknown names log a warning and do nothing) ----
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;

  // ---- states ----
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
  void Play(int shortNameHash, int layer = 0, float normalizedTime = 0);
  StateInfo CurrentState(int layer) const;
  StateInfo NextState(int layer) const;  // the state a transition leads to
  std::vector<PlayingClip> PlayingClips(int layer) const;
  bool InTransition(int layer) const;
  int LayerCount() const;
  // Back to the default state of every layer and the parameters' defaults. Asked during an
  // advance (by an event or a state behaviour), it happens as that advance ends.
  void ResetToDefault();
  // Advances by `seconds` (times `speed`); 0 applies a pending Play and the pose at once.
  void Advance(float seconds);
  float GetSpeed() const { return speed; }
  void SetSpeed(float s) { speed = s; }

 protected:
  void OnFrame() override;

 private:
  struct Param {
    std::string name;
    enum class Kind { Float, Bool, Trigger } kind = Kind::Float;
    float f = 0;
    bool b = false;
  };
  struct StateRun {
    const StateDefinition* state = nullptr;
    std::vector<std::unique_ptr<StateBehaviour>> behaviours;
  };
  struct LayerRun {
    const AnimationLayerDefinition* layer = nullptr;
    std::vector<StateRun> states;
    int current = -1;
    float time = 0;  // seconds in the current state
    bool entered = false;
    int next = -1;  // target of the running transition, or -1
    float nextTime = 0;
    float blendElapsed = 0;
    float blendDuration = 0;
    int playState = -1;  // a pending Play
    float playNormalized = 0;
  };
  struct Sample;

  void SetTriggerByName(std::string name);
  void ResetTriggerByName(std::string name);

  bool EnsureReady() const;
  void Build();
  Param* FindParam(std::string_view name, Param::Kind kind, bool warn);
  const Param* FindParam(std::string_view name) const;
  int FindState(const LayerRun& l, int hash) const;
  float StateLength(const LayerRun& l, int state) const;
  StateInfo Info(const LayerRun& l, int state, float time) const;
  bool Conditions(const StateTransition& t) const;
  void ConsumeTriggers(const StateTransition& t);
  bool AdvanceLayer(LayerRun& l, int layer, float dt);
  // timeBefore: the current state's time before this advance.
  bool TryTransitions(LayerRun& l, int layer, float timeBefore);
  void StartTransition(LayerRun& l, int layer, const StateTransition& t, int target);
  bool Enter(LayerRun& l, int layer, int state);
  bool Exit(LayerRun& l, int layer, int state, float time);
  bool FireEvents(const AnimationClip& clip, float from, float to);
  void SampleClip(const AnimationClip& clip, float time, std::vector<Sample>& out);
  void ApplyClipAt(const AnimationClip& clip, float time);  // sample and apply at once
  void Apply(LayerRun& l);
  void ApplyPose(const std::vector<Sample>& pose);
  bool Alive() const;

  std::vector<Param> _params;
  std::vector<LayerRun> _layers;
  std::shared_ptr<const StateMachine> _built;
  bool _updating = false;
  bool _resetPending = false;
  bool _startedActive = false;
};

}  // namespace engine
