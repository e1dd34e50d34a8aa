// An animation clip, loaded as an asset and played by a machine of two states that both run
// it, one blending into the other part way through.
#include "fuzz/anim_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto clip = fuzz::LoadAnimationAsset<engine::AnimationClip>(data, size);
  if (!clip) return 0;
  clip->Length();
  clip->SampleTime(0.5f);

  auto machine = std::make_shared<engine::StateMachine>();
  machine->parameters.push_back({.name = "Go", .type = "trigger"});
  engine::AnimationLayerDefinition& layer = machine->layers.emplace_back();
  layer.name = "Base";
  layer.states.push_back({.name = "A", .clip = clip});
  layer.states.push_back({.name = "B", .clip = clip, .speed = -0.5f});
  layer.transitions.push_back({.from = "A", .to = "B", .hasExitTime = true, .exitTime = 0.5f,
                               .duration = 0.25f});
  layer.transitions.push_back({.from = "B", .to = "A", .conditions = {{.parameter = "Go"}},
                               .duration = 0.5f, .fixedDuration = false, .offset = 0.3f});
  fuzz::Drive(fuzz::MakeActor(machine));
  return 0;
}
