/*
 * Checks the library's rules on entries built in memory, on one parsed from JSON and on the game's
 * own asset. The random picks are tested by drawing many times from a fixed seed, and the last
 * test counts clip reads by listening to the asset loader.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/assets.h"
#include "engine/platform/random.h"
#include "engine/serial/json_record.h"
#include "game/audio/sound_library.h"

namespace {

using engine::Sound;

// Ten zero samples are enough, as the tests tell clips apart by name or pointer.
std::shared_ptr<const Sound> Clip(const char* name) {
  return std::make_shared<Sound>(name, 1000, 1, std::vector<std::int16_t>(10));
}

TEST(SoundLibrary, LaterEntryOfAnIdWinsAndBlankIdsAreSkipped) {
  SoundLibrary library;
  SoundLibrary::SoundDef first, second, blank;
  first.id = "quiz.open";
  first.volume = 0.2f;
  second.id = "quiz.open";
  second.volume = 0.7f;
  // Space and tab rather than an empty string, to show that whitespace alone counts as blank.
  blank.id = " \t";
  // The 0.7 entry stands last, so finding 0.7 and not 0.2 proves that order decides.
  library.sounds = {first, blank, second};
  SoundLibrary::SoundDef found;
  ASSERT_TRUE(library.TryGet("quiz.open", found));
  EXPECT_FLOAT_EQ(found.volume, 0.7f);
  EXPECT_FALSE(library.TryGet(" \t", found));
  EXPECT_FALSE(library.TryGet("", found));
  EXPECT_FALSE(library.CanPlay("missing"));
}

TEST(SoundLibrary, PickClipChoosesAmongTheClipsAndNeverInventsOne) {
  engine::Random::Seed(7);
  SoundLibrary::SoundDef def;
  EXPECT_EQ(SoundLibrary::PickClip(nullptr), nullptr);
  EXPECT_EQ(SoundLibrary::PickClip(&def), nullptr);
  // One clip slot that holds nothing: the list isn't empty, so PickClip takes its single-clip path
  // and passes the null on.
  def.clips = {nullptr};
  EXPECT_EQ(SoundLibrary::PickClip(&def), nullptr);
  def.clips = {Clip("a"), Clip("b"), Clip("c")};
  std::set<std::string> seen;
  // With even odds, 60 draws miss one of three clips less than once in a billion runs, and the
  // seed makes each run draw alike.
  for (int i = 0; i < 60; ++i) seen.insert(SoundLibrary::PickClip(&def)->Name());
  EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

TEST(SoundLibrary, PitchIsDrawnBetweenTheBoundsWhicheverWayTheyAreWritten) {
  engine::Random::Seed(7);
  struct Case {
    bool random;
    float lo, hi;
  };
  // The third case is written backwards and must still draw within 0.6 to 1.4; the last has no
  // width, so both bounds pin it to 1.2.
  const Case cases[] = {{false, 0.5f, 2.0f}, {true, 0.9f, 1.1f}, {true, 1.4f, 0.6f},
                        {true, 1.2f, 1.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.random << " " << c.lo << ".." << c.hi);
    SoundLibrary::SoundDef def;
    def.randomPitch = c.random;
    def.pitchMin = c.lo;
    def.pitchMax = c.hi;
    for (int i = 0; i < 50; ++i) {
      float p = SoundLibrary::PickPitch(def);
      if (!c.random) {
        // Exact equality holds because the fixed pitch is returned as a constant, without a draw.
        EXPECT_EQ(p, 1.0f);
      } else {
        EXPECT_GE(p, std::min(c.lo, c.hi));
        EXPECT_LE(p, std::max(c.lo, c.hi));
      }
    }
  }
}

TEST(SoundLibrary, ReadsItsFieldsWithDefaultsFromJson) {
  SoundLibrary library;
  // Only the id and the cooldown are given, so the other expectations check the member defaults.
  auto result = engine::FromJson(R"({ "sounds": [ { "id": "a", "cooldownSec": 0.5 } ] })",
                                 library);
  ASSERT_TRUE(result) << result.error;
  ASSERT_EQ(library.sounds.size(), 1u);
  const auto& def = library.sounds[0];
  EXPECT_EQ(def.id, "a");
  EXPECT_TRUE(def.clips.empty());
  EXPECT_FLOAT_EQ(def.volume, 1.0f);
  EXPECT_FALSE(def.randomPitch);
  EXPECT_FLOAT_EQ(def.pitchMin, 0.95f);
  EXPECT_FLOAT_EQ(def.pitchMax, 1.05f);
  EXPECT_FLOAT_EQ(def.cooldownSec, 0.5f);
}

// The game's start reads the library but none of its clips: a clip is read when it first
// plays.
TEST(SoundLibrary, TheGamesClipsAreReadWhenTheyFirstPlay) {
  // Starts from an empty cache, so assets loaded by an earlier test can't hide a read.
  engine::Assets::ClearCache();
  std::vector<std::string> sounds;
  const int token = engine::Assets::Loaded().Subscribe(
      [&](const std::string& path, std::type_index type) {
        // The library's own load is reported too; the type check keeps it out of the list.
        if (type == typeid(Sound)) sounds.push_back(path);
      });
  auto library = engine::Assets::Load<SoundLibrary>("Audio/SoundLibrary");
  ASSERT_TRUE(library);
  EXPECT_TRUE(sounds.empty());
  SoundLibrary::SoundDef def;
  ASSERT_TRUE(library->TryGet("ui.click", def));
  auto clip = SoundLibrary::PickClip(&def);
  ASSERT_TRUE(clip);
  EXPECT_GT(clip->Frames(), 0);
  EXPECT_EQ(sounds, std::vector<std::string>{"Sounds/ui_click"});
  // The library's own entry shares what its copy read.
  ASSERT_TRUE(library->TryGet("ui.click", def));
  EXPECT_EQ(SoundLibrary::PickClip(&def), clip);
  // A second read would have added another path to the list.
  EXPECT_EQ(sounds.size(), 1u);
  engine::Assets::Loaded().Unsubscribe(token);
  engine::Assets::ClearCache();
}

}  // namespace
