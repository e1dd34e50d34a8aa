// A scene file, loaded as the game loads a scene (with every engine and game component there
// is, the game's own templates and pictures beside it) and run for a few frames on a small
// offscreen display, with a tap at the middle of the screen.
#include "engine/assets/assets.h"
#include "engine/scene/runtime.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::RequireEveryGameModule();
  fuzz::ResetWorld();
  const auto root = fuzz::MirrorAssets("Scenes");
  fuzz::WriteFile(root / "Scenes" / "Fuzz.json", fuzz::Text(data, size));
  engine::Assets::SetRoot(root);
  fuzz::OpenDisplay();
  if (!engine::Runtime::Get().LoadSceneNow("Fuzz")) return 0;
  fuzz::Frame();
  fuzz::Frame(fuzz::Pointer::Down, 160, 90);
  fuzz::Frame(fuzz::Pointer::Up, 160, 90);
  fuzz::Frame();
  return 0;
}
