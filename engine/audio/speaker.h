#pragma once
// Something that plays sounds: one clip played (and perhaps looped) by Play, plus any number
// of overlapping one-shots. Changing `volume`, `pitch` or the mixer group takes effect on the
// next frame; the played clip follows `pitch`, while each one-shot keeps the pitch it started
// with. Disabling or destroying the source silences it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/sound.h"
#include "engine/audio/mixer.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {

class Speaker : public Component {
 public:
  ~Speaker() override;

  std::shared_ptr<const Sound> clip;
  Handle<MixerGroup> group;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;
  bool loop = false;

  // Starts `clip` from its beginning, replacing what an earlier Play started. Nothing without
  // a clip or while the source is not active and enabled.
  void Play();
  // Stops the played clip and every one-shot of this source.
  void Stop();
  // Whether the clip started by Play still sounds (one-shots do not count).
  bool IsPlaying() const;
  // Plays `sound` once at `volumeScale` times the source's volume, over whatever plays already.
  void PlayOnce(std::shared_ptr<const Sound> sound, float volumeScale = 1.0f);

  // A voice's own volume (the source's, clamped to 0..1, times the scale), and the gain it
  // gets before the listener once the mixer groups are applied.
  float VolumeFor(float volumeScale) const;
  float GainFor(float volumeScale) const;

  static void DescribeFields(FieldList<Speaker>& f);

 protected:
  void OnDisable() override;

 private:
  std::uint64_t _played = 0;
  std::vector<std::uint64_t> _oneShots;
};

}  // namespace engine
