// save.json as the game finds it at start-up.
#include "fuzz/save_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartOnSave("save.json", fuzz::Text(data, size));
  return 0;
}
