// A template file: copied at the top of the scene and into a canvas, the copy cloned, and a
// few frames run on a small offscreen display.
#include "engine/assets/assets.h"
#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::RequireEveryGameModule();
  fuzz::ResetWorld();
  const auto root = fuzz::MirrorAssets("Templates");
  fuzz::WriteFile(root / "Templates" / "Fuzz.json", fuzz::Text(data, size));
  engine::Assets::SetRoot(root);
  fuzz::OpenDisplay();
  std::string error;
  auto source = engine::Assets::Load<engine::Template>("Templates/Fuzz", &error);
  if (!source) return 0;
  engine::Instantiate(source);
  engine::Entity* canvas = engine::CreateEntity("Canvas");
  canvas->AddComponent<engine::Canvas>();
  if (engine::Entity* copy = engine::Instantiate(source, canvas)) engine::Clone(*copy, canvas);
  fuzz::Frame();
  fuzz::Frame(fuzz::Pointer::Down, 160, 90);
  fuzz::Frame(fuzz::Pointer::Up, 160, 90);
  return 0;
}
