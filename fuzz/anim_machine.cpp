// A state machine, loaded as an asset with the clips in fuzz/data/Animations/ (and the game's
// pictures) for its states, and played with its parameters turned and its states asked for.
#include "engine/assets/assets.h"
#include "fuzz/anim_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetWorld();
  const auto root = fuzz::MirrorAssets("Animations");
  fuzz::WriteFile(root / "Animations" / "Fuzz.json", fuzz::Text(data, size));
  engine::Assets::SetRoot(root);
  std::string error;
  auto machine = engine::Assets::Load<engine::StateMachine>("Animations/Fuzz", &error);
  if (!machine) return 0;
  fuzz::Drive(fuzz::MakeActor(machine));
  return 0;
}
