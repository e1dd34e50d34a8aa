/*
 * Runs the loader wrapper against the SDL library itself and against names that do not exist,
 * covering fallback, typed lookup and error text.
 */
#include "engine/platform/shared_library.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace engine::shared_library {
namespace {

// SDL itself is the library every build has at hand.
#if defined(_WIN32)
#define NMT_SDL_NAMES "SDL2.dll"
#elif defined(__APPLE__)
#define NMT_SDL_NAMES "libSDL2-2.0.0.dylib", "libSDL2.dylib"
#else
// Two list entries, so it only fits inside a braced list of names.
#define NMT_SDL_NAMES "libSDL2-2.0.so.0", "libSDL2.so"
#endif

TEST(SharedLibrary, TheFirstNameThatLoadsIsOpenedAndItsFunctionsFound) {
  std::string error;
  // The missing name comes first, so success shows that Open goes on after a failure.
  void* library = Open({"libnmt-no-such-library.so", NMT_SDL_NAMES}, error);
  ASSERT_NE(library, nullptr) << error;
  decltype(&SDL_GetVersion) getVersion = nullptr;
  ASSERT_TRUE(Find(library, "SDL_GetVersion", getVersion, error)) << error;
  SDL_version version{};
  getVersion(&version);
  EXPECT_EQ(version.major, 2);
}

TEST(SharedLibrary, ALibraryOrFunctionNotThereIsNullWithAReason) {
  std::string error;
  EXPECT_EQ(Open({"libnmt-no-such-library.so", "libnmt-nor-this.so"}, error), nullptr);
  EXPECT_FALSE(error.empty());

  error.clear();
  void* library = Open({NMT_SDL_NAMES}, error);
  ASSERT_NE(library, nullptr) << error;
  // Starts non-null, so the null check below proves that Find overwrites it on failure.
  void (*missing)() = reinterpret_cast<void (*)()>(1);
  EXPECT_FALSE(Find(library, "NMT_NoSuchFunction", missing, error));
  EXPECT_EQ(missing, nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine::shared_library
