#pragma once
// The sound library: every sound id with its clips, volume, random pitch and cooldown, read
// from a data asset ("Audio/SoundLibrary"). Look-ups go through a map built once per load of
// the asset; the cooldown times live beside it and start empty each time it is built.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_field.h"
#include "engine/audio/sound.h"
#include "engine/serial/fields.h"

class SoundLibrary {
 public:
  struct SoundDef {
    std::string id;
    // Можна 1 або кілька варіантів (випадковий вибір)
    // Read on first play: a start needs none of the library's clips.
    std::vector<engine::LazyAsset<engine::Sound>> clips;
    float volume = 1.0f;
    bool randomPitch = false;
    float pitchMin = 0.95f;
    float pitchMax = 1.05f;
    // Мінімальна пауза між програванням цього звуку
    float cooldownSec = 0.0f;

    static void DescribeFields(engine::FieldList<SoundDef>& f);
  };

  std::vector<SoundDef> sounds;

  void BuildCache() const;
  // The entry of `id`; false for an id the library lacks (an empty id included).
  bool TryGet(std::string_view id, SoundDef& def) const;
  // Whether `id` is past its cooldown on real time; a yes records the time as its last play.
  bool CanPlay(std::string_view id) const;
  static std::shared_ptr<const engine::Sound> PickClip(const SoundDef* def);
  static float PickPitch(const SoundDef& def);

  static void DescribeFields(engine::FieldList<SoundLibrary>& f);

 private:
  const SoundDef* Find(std::string_view id) const;

  // The id map and the cooldowns are a cache of the asset, not part of it: a loaded library is
  // shared and read-only, and these change as sounds play.
  mutable std::optional<std::map<std::string, SoundDef, std::less<>>> _map;
  mutable std::map<std::string, float, std::less<>> _lastPlayTime;
};

// The audio service's configuration asset ("Audio/AudioConfig").
struct AudioConfig {
  std::shared_ptr<const SoundLibrary> library;

  static void DescribeFields(engine::FieldList<AudioConfig>& f);
};
