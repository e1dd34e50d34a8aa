/*
 * Turns decibel settings on a tree of groups into linear gains and lets callers reach a group by
 * its exposed name. ChainGain reads the stored decibels afresh on each call, so a volume set
 * through SetFloat counts from the next call on.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

#include "engine/scene/entity.h"
#include "engine/scene/registry.h"

namespace engine {

NMT_REGISTER_COMPONENT(AudioMixerGroup);
NMT_REGISTER_COMPONENT(AudioMixer);

float DecibelsToGain(float db) {
  if (std::isnan(db) || db <= kSilenceDb) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

float GainToDecibels(float gain) {
  // The negated test also catches NaN, which a plain gain <= 0 would let through to the logarithm.
  if (!(gain > 0.0f)) return kSilenceDb;
  return std::max(kSilenceDb, 20.0f * std::log10(gain));
}

AudioMixerGroup* AudioMixerGroup::ParentGroup() const {
  for (Entity* e = GetEntity().Parent(); e; e = e->Parent())
    if (auto* g = e->GetComponent<AudioMixerGroup>()) return g;
  return nullptr;
}

float AudioMixerGroup::ChainGain() const {
  float gain = DecibelsToGain(volumeDb);
  for (const AudioMixerGroup* g = ParentGroup(); g; g = g->ParentGroup())
    gain *= DecibelsToGain(g->volumeDb);
  return gain;
}

std::vector<AudioMixerGroup*> AudioMixer::Groups() const {
  return GetEntity().GetComponentsInChildren<AudioMixerGroup>(true);
}

AudioMixerGroup* AudioMixer::Exposed(std::string_view parameter) const {
  // Groups that are not exposed have an empty name, so an empty lookup would otherwise match one
  // of them.
  if (parameter.empty()) return nullptr;
  for (AudioMixerGroup* g : Groups())
    if (g->exposedParameter == parameter) return g;
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
  AudioMixerGroup* g = Exposed(parameter);
  if (!g) return false;
  g->volumeDb = std::isnan(db) ? kSilenceDb : db;
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
  // On failure db keeps the caller's value.
  AudioMixerGroup* g = Exposed(parameter);
  if (!g) return false;
  db = g->volumeDb;
  return true;
}

}  // namespace engine
