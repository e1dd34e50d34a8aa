// The sound data the levels ship, read by the data-asset loader: the input is loaded as a sound
// library, as the audio configuration (whose library may be the game's, or this very file)
// and as a level's audio profile. Every sound of a library is then looked up by its id, asked
// whether it may play, and given a clip and a pitch, as the audio service does before playing.
#include <cmath>
#include <string>

#include "engine/assets/assets.h"
#include "fuzz/support.h"
#include "game/audio/level_audio_profile.h"
#include "game/audio/sound_library.h"

namespace {

void UseLibrary(const SoundLibrary& library) {
  library.BuildCache();
  for (const SoundLibrary::SoundDef& sound : library.sounds) {
    SoundLibrary::SoundDef found;
    if (!library.TryGet(sound.id, found)) {
      if (!sound.id.empty()) fuzz::Fail("a sound the library lists is not found", sound.id);
      continue;
    }
    if (found.id != sound.id) fuzz::Fail("an id found another sound", sound.id);
    library.CanPlay(sound.id);
    library.CanPlay(sound.id);
    SoundLibrary::PickClip(&found);
    const float pitch = SoundLibrary::PickPitch(found);
    const float low = std::fmin(found.pitchMin, found.pitchMax);
    const float high = std::fmax(found.pitchMin, found.pitchMax);
    if (found.randomPitch && std::isfinite(low) && std::isfinite(high) &&
        (pitch < low || pitch > high))
      fuzz::Fail("a pitch outside the sound's range", sound.id);
  }
  SoundLibrary::SoundDef none;
  if (library.TryGet("", none)) fuzz::Fail("an empty id found a sound");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetWorld();
  const auto root = fuzz::MirrorAssets("Audio");
  fuzz::WriteFile(root / "Audio" / "Fuzz.json", fuzz::Text(data, size));
  engine::Assets::SetRoot(root);
  std::string error;
  if (auto library = engine::Assets::Load<SoundLibrary>("Audio/Fuzz", &error)) UseLibrary(*library);
  if (auto config = engine::Assets::Load<AudioConfig>("Audio/Fuzz", &error))
    if (config->library) UseLibrary(*config->library);
  engine::Assets::Load<LevelAudioProfile>("Audio/Fuzz", &error);
  return 0;
}
