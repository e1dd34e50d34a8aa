#pragma once
// Mixer groups: each MixerGroup scales the volume of the sources routed to it and of the
// groups below it in the object tree (a group's parent group is the nearest group on an
// ancestor object). A Mixer on the top object names groups by their exposed parameter,
// so that code sets volumes in decibels without knowing the tree.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/serial/fields.h"

namespace engine {

// Volumes at or below this many decibels are silence.
inline constexpr float kSilenceDb = -80.0f;

float DecibelsToGain(float db);
float GainToDecibels(float gain);

class MixerGroup : public Component {
 public:
  float volumeDb = 0.0f;
  // The name code uses to set volumeDb through the mixer; empty: not exposed.
  std::string exposedParameter;

  // Own gain times the gains of the groups above.
  float ChainGain() const;
  MixerGroup* ParentGroup() const;

  static void DescribeFields(FieldList<MixerGroup>& f) {
    f.Field("volumeDb", &MixerGroup::volumeDb)
        .Field("exposedParameter", &MixerGroup::exposedParameter);
  }
};

class Mixer : public Component {
 public:
  // Sets the exposed parameter's group volume; false when no group below exposes it.
  bool SetFloat(std::string_view parameter, float db);
  bool GetFloat(std::string_view parameter, float& db) const;
  // Every group on this object and below, inactive ones included, depth first.
  std::vector<MixerGroup*> Groups() const;

 private:
  MixerGroup* Exposed(std::string_view parameter) const;
};

}  // namespace engine
