/*
 * Resolves a sound id to its entry and picks what varies per play: the clip, the pitch and whether
 * the cooldown allows it. TryGet and CanPlay both go through Find, which builds the id map on
 * first use.
 */
#include "game/audio/sound_library.h"

#include <algorithm>

#include "engine/assets/asset_field.h"
#include "engine/platform/random.h"
#include "engine/platform/unicode.h"
#include "engine/scene/time.h"

void SoundLibrary::SoundDef::DescribeFields(engine::FieldList<SoundDef>& f) {
  f.Field("id", &SoundDef::id)
      .Field("clips", &SoundDef::clips)
      .Field("volume", &SoundDef::volume)
      .Field("randomPitch", &SoundDef::randomPitch)
      .Field("pitchMin", &SoundDef::pitchMin)
      .Field("pitchMax", &SoundDef::pitchMax)
      .Field("cooldownSec", &SoundDef::cooldownSec);
}

void SoundLibrary::DescribeFields(engine::FieldList<SoundLibrary>& f) {
  f.Field("sounds", &SoundLibrary::sounds);
}

void AudioConfig::DescribeFields(engine::FieldList<AudioConfig>& f) {
  f.Field("library", &AudioConfig::library);
}

// The map holds copies, so a change to `sounds` stays unseen until this runs again. A rebuild also
// destroys the entries that earlier pointers from Find refer to.
void SoundLibrary::BuildCache() const {
  _map.emplace();
  _lastPlayTime.clear();
  for (const SoundDef& def : sounds) {
    if (engine::unicode::IsBlank(def.id)) continue;
    (*_map)[def.id] = def;  // a later entry with the same id wins
  }
}

const SoundLibrary::SoundDef* SoundLibrary::Find(std::string_view id) const {
  if (!_map) BuildCache();
  auto it = _map->find(id);
  return it == _map->end() ? nullptr : &it->second;
}

bool SoundLibrary::TryGet(std::string_view id, SoundDef& def) const {
  const SoundDef* found = Find(id);
  if (!found) return false;
  def = *found;
  return true;
}

// Asking has a side effect, so call it once per intended play. With a cooldown of 0.5 and a last
// play at 10.0, a call at 10.3 is refused and leaves 10.0 in place; one at 10.5 passes and records
// 10.5.
bool SoundLibrary::CanPlay(std::string_view id) const {
  const SoundDef* def = Find(id);
  if (!def) return false;
  // Entries without a cooldown return before any time is recorded.
  if (def->cooldownSec <= 0) return true;
  float now = static_cast<float>(engine::Time::UnscaledSinceStart());
  auto last = _lastPlayTime.find(id);
  if (last != _lastPlayTime.end() && def->cooldownSec > now - last->second) return false;
  _lastPlayTime.insert_or_assign(std::string(id), now);
  return true;
}

std::shared_ptr<const engine::Sound> SoundLibrary::PickClip(const SoundDef* def) {
  if (!def || def->clips.empty()) return nullptr;
  // A lone clip needs no random draw.
  if (def->clips.size() == 1) return def->clips.front().Get();
  int index = engine::Random::UniformInt(static_cast<int>(def->clips.size()));
  return def->clips[static_cast<std::size_t>(index)].Get();
}

float SoundLibrary::PickPitch(const SoundDef& def) {
  if (!def.randomPitch) return 1.0f;
  // A range written backwards still means "somewhere between the two".
  return engine::Random::UniformFloat(std::min(def.pitchMin, def.pitchMax),
                                      std::max(def.pitchMin, def.pitchMax));
}
