/*
 * Computes the gain of a group from its own decibels and those of the groups above it, and finds
 * groups by exposed name for a Mixer. The tree is walked on each call and nothing is cached, so
 * moved or renamed groups are picked up at once.
 */
#include "engine/audio/mixer.h"

#include <cmath>

#include "engine/scene/entity.h"
#include "engine/scene/registry.h"

namespace engine {

NMT_REGISTER_COMPONENT(MixerGroup);
NMT_REGISTER_COMPONENT(Mixer);

float DecibelsToGain(float db) {
  // At -80 dB the formula would still give 0.0001; the cut-off makes it exactly 0. Above it, -20
  // dB gives 0.1.
  if (std::isnan(db) || db <= kSilenceDb) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

float GainToDecibels(float gain) {
  if (!(gain > 0.0f)) return kSilenceDb;
  return std::max(kSilenceDb, 20.0f * std::log10(gain));
}

MixerGroup* MixerGroup::ParentGroup() const {
  for (Entity* e = GetEntity().Parent(); e; e = e->Parent())
    if (auto* g = e->GetComponent<MixerGroup>()) return g;
  return nullptr;
}

float MixerGroup::ChainGain() const {
  // Gains multiply as decibels add: -20 dB below a parent at -20 dB gives 0.1 * 0.1 = 0.01. One
  // silent ancestor mutes the chain.
  float gain = DecibelsToGain(volumeDb);
  for (const MixerGroup* g = ParentGroup(); g; g = g->ParentGroup())
    gain *= DecibelsToGain(g->volumeDb);
  return gain;
}

std::vector<MixerGroup*> Mixer::Groups() const {
  return GetEntity().GetComponentsInChildren<MixerGroup>(true);
}

MixerGroup* Mixer::Exposed(std::string_view parameter) const {
  if (parameter.empty()) return nullptr;
  // When names repeat, the first group in depth-first order wins.
  for (MixerGroup* g : Groups())
    if (g->exposedParameter == parameter) return g;
  return nullptr;
}

bool Mixer::SetFloat(std::string_view parameter, float db) {
  MixerGroup* g = Exposed(parameter);
  if (!g) return false;
  g->volumeDb = std::isnan(db) ? kSilenceDb : db;
  return true;
}

bool Mixer::GetFloat(std::string_view parameter, float& db) const {
  MixerGroup* g = Exposed(parameter);
  if (!g) return false;
  db = g->volumeDb;
  return true;
}

}  // namespace engine
