/*
 * Keeps track of the voices one component has started, by the numeric ids StartVoice returns, with
 * 0 standing for no voice. Play holds a single replaceable id, PlayOnce adds ids to a list, and
 * Stop ends both kinds. Disabling and destruction go through Stop as well. Volume and gain are
 * worked out on request from the current fields.
 */
#include "engine/audio/speaker.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_field.h"
#include "engine/scene/codecs.h"
#include "engine/audio/audio_core.h"
#include "engine/scene/registry.h"

namespace engine {

NMT_REGISTER_COMPONENT(Speaker);

void Speaker::DescribeFields(FieldList<Speaker>& f) {
  f.Field("clip", &Speaker::clip)
      .Field("group", &Speaker::group)
      .Field("volume", &Speaker::volume)
      .Field("pitch", &Speaker::pitch)
      .Field("loop", &Speaker::loop);
}

Speaker::~Speaker() { Stop(); }

void Speaker::OnDisable() { Stop(); }

float Speaker::VolumeFor(float volumeScale) const {
  // NaN would pass through std::clamp, so it becomes silence first. Volume 1.5 with scale 2 gives
  // 1 * 2 = 2: the scale has no upper limit.
  float own = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
  return own * scale;
}

float Speaker::GainFor(float volumeScale) const {
  return VolumeFor(volumeScale) * (group ? group->ChainGain() : 1.0f);
}

void Speaker::Play() {
  if (!clip || !IsActiveAndEnabled()) return;
  audio_detail::StopVoice(_played);
  _played = audio_detail::StartVoice(*this, clip, 1.0f, false);
}

void Speaker::Stop() {
  audio_detail::StopVoice(_played);
  _played = 0;
  for (std::uint64_t v : _oneShots) audio_detail::StopVoice(v);
  _oneShots.clear();
}

bool Speaker::IsPlaying() const { return audio_detail::IsVoicePlaying(_played); }

void Speaker::PlayOnce(std::shared_ptr<const Sound> sound, float volumeScale) {
  if (!sound || !IsActiveAndEnabled()) return;
  // Drops the ids of ended one-shots, so the list doesn't grow with each call.
  std::erase_if(_oneShots, [](std::uint64_t v) { return !audio_detail::IsVoicePlaying(v); });
  if (std::uint64_t v = audio_detail::StartVoice(*this, std::move(sound), volumeScale, true))
    _oneShots.push_back(v);
}

}  // namespace engine
