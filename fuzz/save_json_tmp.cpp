// A save.json.tmp left alone by a crash between writing it and renaming it over save.json.
#include "fuzz/save_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartOnSave("save.json.tmp", fuzz::Text(data, size));
  return 0;
}
