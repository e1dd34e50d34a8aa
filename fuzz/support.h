#pragma once
// What every fuzz target shares: a quiet, headless process with a scratch folder of its own,
// a clean slate between inputs, and a way to report a broken promise as a crash (libFuzzer
// keeps the input that caused it).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Once per process, from LLVMFuzzerInitialize or the first input: log lines stay off stderr
// (a broken file's error line is the expected case; NMT_FUZZ_LOG=1 shows them when replaying
// one input), sound goes to the null device, and the persistent folder is a fresh scratch
// folder (in memory where the machine has /dev/shm), removed when the process ends.
void Start();
const std::filesystem::path& Scratch();

// The input as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A fresh runtime, asset cache, input state, random seed and an empty persistent folder.
void ResetWorld();

// Writes a file, making its folders; a failure is the harness's own fault.
void WriteFile(const std::filesystem::path& path, std::string_view text);

// An assets folder in the scratch folder that shows the game's own assets, but for the folder
// `own` (say "Scenes"): that one is a real folder in which the game's files are shown too, so a
// target can write its input beside them (and a scene it loads finds the others). Returns the
// root; Assets::SetRoot is the caller's.
std::filesystem::path MirrorAssets(std::string_view own);

// A small offscreen display that draws every frame from now on (once per process).
void OpenDisplay();

// One frame as the application steps it, with the pointer pressed or released at a screen
// point first when asked.
enum class Pointer { None, Down, Up };
void Frame(Pointer pointer = Pointer::None, float x = 0, float y = 0);

// For the targets that read any component a file may name: fails unless a component of each
// of the game's modules is linked in (a module left out would leave its fields unread).
void RequireEveryGameModule();

// A promise the code broke for this input: prints what and aborts.
[[noreturn]] void Fail(std::string_view what, std::string_view detail = {});

}  // namespace fuzz
