// A state machine, loaded as an asset with the clips in fuzz/data/Animations/ (and the game's
// pictures) for its states, and played with its parameters turned and its states asked for.
#include "fuzz/anim_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto machine = fuzz::LoadAnimationAsset<engine::StateMachine>(data, size);
  if (!machine) return 0;
  fuzz::Drive(fuzz::MakeActor(machine));
  return 0;
}
