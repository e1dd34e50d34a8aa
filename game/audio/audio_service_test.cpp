/*
 * Checks the audio service as its real template builds it: routing, the shipped library,
 * cooldowns, loops, suppression scopes, mixer volumes and the stored sound switch. Tests about
 * playing swap in a library of silent in-memory clips, then read the list of started sounds, the
 * voices now sounding, or the sources themselves. The service, the sound system, the preferences
 * and the time scale are shared state, so the order of set-up, requests and steps matters within a
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/platform/preferences.h"
#include "engine/platform/random.h"
#include "engine/scene/runtime.h"
#include "engine/scene/testing/engine_test.h"
#include "engine/scene/time.h"
#include "game/audio/audio_bootstrapper.h"
#include "game/audio/audio_service.h"
#include "game/audio/level_audio_profile.h"
#include "game/audio/scene_audio_gate.h"

namespace {

using engine::Audio;
using engine::Sound;
using engine::PlayedSound;

// At 1000 samples per second the default of 0.1 seconds makes 100 silent samples. Tests that need
// a sound to be still going after some frames ask for 5 seconds instead.
std::shared_ptr<const Sound> Clip(const std::string& name, double seconds = 0.1) {
  return std::make_shared<Sound>(
      name, 1000, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)));
}

// With the default cooldown of 0, repeated requests for the same id are not held back, so tests
// about other rules can ask as often as they like.
SoundLibrary::SoundDef Entry(std::string id, std::vector<std::string> clips, float cooldown = 0,
                             double seconds = 0.1) {
  SoundLibrary::SoundDef def;
  def.id = std::move(id);
  for (auto& c : clips) def.clips.push_back(Clip(c, seconds));
  def.cooldownSec = cooldown;
  return def;
}

// The audio system from its real template, with a library of the test's own.
class AudioServiceTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Audio::Start(true);
    AudioBootstrapper::EnsureAudioSystem();
    service = AudioService::Instance();
    ASSERT_NE(service, nullptr);
  }
  void TearDown() override {
    EngineTest::TearDown();
    Audio::Shutdown();
  }
  // The service's config is a pointer to const, so a test replaces the whole config instead of
  // editing the one from the template.
  void UseLibrary(std::vector<SoundLibrary::SoundDef> sounds) {
    auto library = std::make_shared<SoundLibrary>();
    library->sounds = std::move(sounds);
    auto config = std::make_shared<AudioConfig>();
    config->library = library;
    service->config = config;
  }
  std::vector<std::string> PlayedClips() const {
    std::vector<std::string> out;
    for (const PlayedSound& p : Audio::Played()) out.push_back(p.clip);
    return out;
  }
  AudioService* service = nullptr;
};

TEST_F(AudioServiceTest, TemplateBuildsTheSystemWithRoutedSourcesAndSurvivesLoads) {
  EXPECT_EQ(service->GetEntity().Name(), "AudioSystem");
  EXPECT_TRUE(service->GetEntity().SurvivesLoads());
  // Pairs each source with the name of the entity its mixer group must sit on. A source that is
  // wired to the wrong group fails here even though it would still play.
  const std::pair<engine::Speaker*, const char*> routes[] = {
      {service->musicSource.Get(), "Music"},
      {service->ambientSource.Get(), "Ambient"},
      {service->sfxSource.Get(), "SFX"},
      {service->uiSource.Get(), "UI"},
  };
  for (const auto& [source, group] : routes) {
    ASSERT_NE(source, nullptr) << group;
    // The service assigns the groups while it is being created, so they are expected without a
    // single step.
    ASSERT_TRUE(source->group) << group;
    EXPECT_EQ(source->group->GetEntity().Name(), group);
  }
  ASSERT_TRUE(service->config && service->config->library);
  EXPECT_NE(engine::FindFirst<SceneAudioGate>(), nullptr);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);

  // A second start-up call finds the service and makes nothing.
  AudioBootstrapper::EnsureAudioSystem();
  EXPECT_EQ(engine::FindAll<AudioService>().size(), 1u);
}

TEST_F(AudioServiceTest, EveryIdTheCodeAsksForHasAClipInTheShippedLibrary) {
  // The list is kept by hand, so an id used in the game but not added here is not checked.
  // Spelling counts, odd forms included, as an id must match the library's entry to be found.
  const char* ids[] = {"ui.click",         "quiz.open",     "quiz.deny",
                       "quiz.reward",      "inv.item_received", "inv.merge",
                       "inv.get",          "level.complite", "quiz.correct",
                       "quiz.wrong",       "quiz.word_drag_start", "quiz.word_drop_fail",
                       "quiz.drop_ok",     "nmt.select"};
  const SoundLibrary& library = *service->config->library;
  for (const char* id : ids) {
    SCOPED_TRACE(id);
    SoundLibrary::SoundDef def;
    ASSERT_TRUE(library.TryGet(id, def));
    ASSERT_FALSE(def.clips.empty());
    for (auto& clip : def.clips) {
      ASSERT_NE(clip, nullptr);
      EXPECT_GT(clip->LengthSeconds(), 0.0);
    }
  }
  // The shipped level profile names loops the library has.
  auto profile = engine::Assets::Load<LevelAudioProfile>("Audio/LevelAudioProfile");
  ASSERT_NE(profile, nullptr);
  for (const std::string& loop : {profile->musicId, profile->ambientId}) {
    SoundLibrary::SoundDef def;
    ASSERT_TRUE(library.TryGet(loop, def)) << loop;
    // The length limit keeps a short effect from being named as a loop by mistake. An entry
    // without clips makes at(0) throw, which fails the test instead of reading past the end.
    EXPECT_GT(def.clips.at(0)->LengthSeconds(), 4.0);
  }
}

TEST_F(AudioServiceTest, SecondServiceDestroysItsOwnObject) {
  engine::Entity* copy = Make("Copy");
  // The new component finds an instance already registered and destroys its own entity. The checks
  // after the step make sure that it was the copy that went and not the service in use.
  copy->AddComponent<AudioService>();
  Step();
  EXPECT_EQ(AudioService::Instance(), service);
  EXPECT_EQ(engine::FindAll<AudioService>().size(), 1u);
}

TEST_F(AudioServiceTest, BusesPickTheirSources) {
  // The theme lasts five seconds, so it is still playing when the loop source is checked.
  UseLibrary({Entry("fx", {"Sounds/fx"}), Entry("theme", {"Sounds/theme"}, 0, 5.0)});
  struct Case {
    AudioBus bus;
    const char* oneShotSource;
    const char* loopSource;  // nullptr: loops play nothing on this bus
  };
  const Case cases[] = {
      {AudioBus::Music, "SfxSource", "MusicSource"},
      {AudioBus::Ambient, "SfxSource", "AmbientSource"},
      {AudioBus::SFX, "SfxSource", nullptr},
      {AudioBus::UI, "UiSource", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.bus));
    Audio::ClearPlayed();
    // Music and Ambient have no one-shot source of their own and share the SFX one, so three of
    // the four cases expect the same name.
    service->PlayById(c.bus, "fx");
    ASSERT_EQ(Audio::Played().size(), 1u);
    EXPECT_EQ(Audio::Played()[0].source, c.oneShotSource);
    EXPECT_TRUE(Audio::Played()[0].oneShot);

    Audio::ClearPlayed();
    service->PlayLoopById(c.bus, "theme");
    if (c.loopSource) {
      ASSERT_EQ(Audio::Played().size(), 1u);
      EXPECT_EQ(Audio::Played()[0].source, c.loopSource);
      EXPECT_TRUE(Audio::Played()[0].loop);
      // Only Music and Ambient get here, as the other two cases have no loop source, so a choice
      // between two sources is enough.
      engine::Speaker* source =
          c.bus == AudioBus::Music ? service->musicSource.Get() : service->ambientSource.Get();
      EXPECT_TRUE(source->IsPlaying());
      service->StopLoop(c.bus);
      EXPECT_FALSE(source->IsPlaying());
      EXPECT_EQ(source->clip, nullptr);
    } else {
      EXPECT_TRUE(Audio::Played().empty());
    }
  }
}

TEST_F(AudioServiceTest, UnknownOrBlankIdsAndMissingPartsPlayNothing) {
  // The library does hold entries under an empty and a blank id. Silence for those therefore shows
  // that such ids are refused, not merely that they are absent.
  UseLibrary({Entry("fx", {"Sounds/fx"}), Entry("  ", {"Sounds/blank"}), Entry("", {"Sounds/e"})});
  for (const char* id : {"nope", "", "  "}) {
    service->PlayById(AudioBus::SFX, id);
    service->PlayLoopById(AudioBus::Music, id);
  }
  EXPECT_TRUE(Audio::Played().empty());

  service->sfxSource = nullptr;
  service->PlayById(AudioBus::SFX, "fx");
  // The next one-shot goes to the UI bus, whose source is still in place, so its silence can only
  // come from the missing config.
  service->config = nullptr;
  service->PlayById(AudioBus::UI, "fx");
  service->PlayLoopById(AudioBus::Music, "fx");
  EXPECT_TRUE(Audio::Played().empty());
  // Failed requests must also stay out of the log, at both levels.
  EXPECT_EQ(log->Count(engine::LogLevel::Warning) + log->Count(engine::LogLevel::Error), 0);
}

TEST_F(AudioServiceTest, OneShotPlaysAtEntryVolumeAndItsOwnRandomPitch) {
  auto def = Entry("fx", {"Sounds/fx"}, 0, 5.0);
  def.volume = 0.4f;
  def.randomPitch = true;
  // The range leaves out 1, the source's own pitch. A voice that took the source's pitch after it
  // was put back would fall below 1.5 and fail.
  def.pitchMin = 1.5f;
  def.pitchMax = 1.8f;
  UseLibrary({def});
  service->PlayById(AudioBus::SFX, "fx");
  Step(2);  // the source's pitch is back to 1 by now; the voice must not follow it
  auto sounding = Audio::Sounding();
  // The clip lasts five seconds, or about 2.8 at the highest pitch, so it is still sounding after
  // two steps.
  ASSERT_EQ(sounding.size(), 1u);
  EXPECT_FLOAT_EQ(sounding[0].volume, 0.4f);
  EXPECT_GE(sounding[0].pitch, 1.5f);
  EXPECT_LE(sounding[0].pitch, 1.8f);
  EXPECT_FLOAT_EQ(service->sfxSource->pitch, 1.0f);
}

TEST_F(AudioServiceTest, CooldownRunsOnRealTimeEvenWhenGameTimeStands) {
  // At scale 0 the game clock does not move, so the third request can only play if the cooldown is
  // measured in real time.
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    UseLibrary({Entry("fx", {"Sounds/fx"}, 0.5f)});  // a fresh library: no cooldown yet
    engine::Time::SetScale(scale);
    Audio::ClearPlayed();
    service->PlayById(AudioBus::SFX, "fx");  // plays
    Step(18);                                // 0.3 s
    service->PlayById(AudioBus::SFX, "fx");  // within the cooldown
    Step(18);                                // 0.6 s after the first
    service->PlayById(AudioBus::SFX, "fx");  // plays again
    service->PlayById(AudioBus::SFX, "fx");  // and the clock starts over
    // The first and third requests are heard. The second comes 0.3 s into a cooldown of 0.5 s, and
    // the fourth comes right after the third has started a new one.
    EXPECT_EQ(Audio::Played().size(), 2u);
  }
  // The loop ends with game time standing still, so the scale is put back.
  engine::Time::SetScale(1.0f);
}

TEST_F(AudioServiceTest, RequestsThatAreNotHeardStillStartTheCooldown) {
  // Each case blocks the sound at a late point, after the cooldown has been started: one by the
  // mute flag, the other by a missing source.
  struct Case {
    const char* name;
    std::function<void(AudioService&)> arrange;
  };
  const Case cases[] = {
      {"muted", [](AudioService& s) { s.SuppressOneShots = true; }},
      {"no source", [](AudioService& s) { s.sfxSource = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseLibrary({Entry("fx", {"Sounds/fx"}, 0.5f)});
    // Kept aside because one of the cases clears the source, and the second request needs it back.
    auto sfx = service->sfxSource;
    Audio::ClearPlayed();
    c.arrange(*service);
    service->PlayById(AudioBus::SFX, "fx");
    EXPECT_TRUE(Audio::Played().empty());
    service->SuppressOneShots = false;
    service->sfxSource = sfx;
    // Nothing blocks the sound any more, so this silence must come from the cooldown that the
    // unheard request began.
    service->PlayById(AudioBus::SFX, "fx");
    EXPECT_TRUE(Audio::Played().empty());
    // 36 steps are 0.6 s, just past the cooldown of 0.5 s.
    Step(36);
    service->PlayById(AudioBus::SFX, "fx");
    EXPECT_EQ(Audio::Played().size(), 1u);
  }
}

TEST_F(AudioServiceTest, LoopOfTheSameClipGoesOnWithoutRestart) {
  UseLibrary({Entry("theme", {"Sounds/theme"}, 0, 5.0), Entry("other", {"Sounds/other"}, 0, 5.0)});
  service->PlayLoopById(AudioBus::Music, "theme");
  // Set by hand to a value the entry does not have. A restart would write the entry's volume over
  // it, so finding 0.3 later shows that the loop was left alone.
  service->musicSource->volume = 0.3f;
  Step(10);
  service->PlayLoopById(AudioBus::Music, "theme");
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"Sounds/theme"}));
  EXPECT_FLOAT_EQ(service->musicSource->volume, 0.3f);  // untouched
  service->PlayLoopById(AudioBus::Music, "other");
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"Sounds/theme", "Sounds/other"}));
  // Both loops used the music source, so the second has replaced the first instead of sounding
  // beside it.
  EXPECT_EQ(Audio::Sounding().size(), 1u);
  // Loops are never muted.
  auto scope = service->SuppressOneShotsScope();
  service->PlayLoopById(AudioBus::Ambient, "theme");
  EXPECT_TRUE(service->ambientSource->IsPlaying());
}

TEST_F(AudioServiceTest, LoopOfSeveralClipsRestartsOnlyWhenTheDrawChangesClip) {
  UseLibrary({Entry("theme", {"Sounds/a", "Sounds/b"}, 0, 5.0)});
  std::string current;
  std::size_t changes = 0;
  std::set<std::string> seen;
  for (int i = 0; i < 40; ++i) {
    service->PlayLoopById(AudioBus::Music, "theme");
    std::string now = service->musicSource->clip->Name();
    seen.insert(now);
    // The first draw counts as a change, since no name is stored yet. Draws of a, a, b, a make
    // three changes and must make three starts, because the repeated a goes on playing.
    if (now != current) ++changes;
    current = now;
  }
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(Audio::Played().size(), changes);
  // Fewer changes than requests means that at least one draw repeated the clip before it, so the
  // case of going on was really met.
  EXPECT_LT(changes, 40u);
}

TEST_F(AudioServiceTest, SuppressionScopesNest) {
  UseLibrary({Entry("fx", {"Sounds/fx"})});
  // Asks for one sound on each of the two one-shot sources, so the result is 2 when nothing is
  // muted and 0 when the mute covers both.
  auto heard = [&] {
    Audio::ClearPlayed();
    service->PlayById(AudioBus::SFX, "fx");
    service->PlayById(AudioBus::UI, "fx");
    return Audio::Played().size();
  };
  {
    auto outer = service->SuppressOneShotsScope();
    {
      auto inner = service->SuppressOneShotsScope();
      EXPECT_EQ(heard(), 0u);
    }
    EXPECT_EQ(heard(), 0u);  // one of two closed
    Audio::ClearPlayed();
    // The outer scope is still open here, so the sound gets through because of the last argument
    // alone.
    service->PlayById(AudioBus::SFX, "fx", true);  // ignoreSuppress
    EXPECT_EQ(Audio::Played().size(), 1u);
  }
  EXPECT_EQ(heard(), 2u);
}

TEST_F(AudioServiceTest, ATokenClosesItsScopeOnceHoweverItIsPassedOn) {
  UseLibrary({Entry("fx", {"Sounds/fx"})});
  // Stays open almost to the end as a guard. If any token below closed more than its own scope,
  // the count would reach 0 early and the flag would drop.
  auto outer = service->SuppressOneShotsScope();
  auto token = service->SuppressOneShotsScope();
  token.Dispose();
  token.Dispose();  // counts once: the outer scope still mutes
  EXPECT_TRUE(service->SuppressOneShots);

  auto moved = service->SuppressOneShotsScope();
  AudioService::ScopeToken taken(std::move(moved));
  moved.Dispose();  // the moved-from token holds nothing
  EXPECT_TRUE(service->SuppressOneShots);
  taken.Dispose();
  EXPECT_TRUE(service->SuppressOneShots);

  // A token given a new scope closes the one it held; the new one stays open.
  auto reused = service->SuppressOneShotsScope();
  // The count goes to 2 with the first token and to 3 with the new scope, then back to 2 as the
  // assignment closes the scope held before. Dispose leaves 1, which is the outer scope.
  reused = service->SuppressOneShotsScope();
  reused.Dispose();
  EXPECT_TRUE(service->SuppressOneShots);
  outer.Dispose();
  EXPECT_FALSE(service->SuppressOneShots);

  // A token that outlives its service does nothing when it goes.
  auto late = service->SuppressOneShotsScope();
  // The token refers to the service through a handle, which is empty once the service is
  // destroyed, so Dispose has nothing to call.
  engine::Runtime::Get().DestroyImmediate(&service->GetEntity());
  late.Dispose();
  EXPECT_EQ(AudioService::Instance(), nullptr);
}

TEST_F(AudioServiceTest, SuppressFlagSetWithoutScopeMutesUntilAScopeCloses) {
  UseLibrary({Entry("fx", {"Sounds/fx"})});
  service->SuppressOneShots = true;
  service->PlayById(AudioBus::SFX, "fx");
  // Opening and closing a scope takes the count from 0 to 1 and back, and reaching 0 clears the
  // flag whoever set it. Only the second request is heard.
  service->SuppressOneShotsScope().Dispose();
  service->PlayById(AudioBus::SFX, "fx");
  EXPECT_EQ(Audio::Played().size(), 1u);
}

// Needs no fixture, because the conversion is a static function that uses neither the service nor
// the engine.
TEST(MixerMapping, NormalizedVolumeToDecibels) {
  struct Case {
    float value;
    float db;
  };
  // Values up to 0.0001 give the floor of -80, and just above it the line begins near -40: 40 *
  // 0.00011 - 40 = -39.9956. Values above 1 are held at 0, and NaN is treated as silence.
  const Case cases[] = {{-1, -80}, {0, -80},     {0.0001f, -80}, {0.00011f, -39.9956f},
                        {0.5f, -20}, {0.75f, -10}, {1, 0},         {2, 0},
                        {std::nanf(""), -80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_NEAR(AudioService::NormalizedToDb(c.value), c.db, 1e-3);
  }
}

TEST_F(AudioServiceTest, MixerVolumesReachTheExposedGroups) {
  service->SetMixerVolumeNormalized("MusicVolume", 0.5f);
  EXPECT_FLOAT_EQ(service->musicGroup->volumeDb, -20.0f);
  service->SetMixerVolumeDb("SfxVolume", -12.0f);
  EXPECT_FLOAT_EQ(service->sfxGroup->volumeDb, -12.0f);
  // NaN reaches the group as the floor value and does not end up in its volume.
  service->SetMixerVolumeNormalized("SfxVolume", std::nanf(""));
  EXPECT_FLOAT_EQ(service->sfxGroup->volumeDb, -80.0f);
  // Without a mixer the call returns early, so the music group keeps the -20 set at the start.
  service->mixer = nullptr;
  service->SetMixerVolumeDb("MusicVolume", 0.0f);
  EXPECT_FLOAT_EQ(service->musicGroup->volumeDb, -20.0f);
}

TEST_F(AudioServiceTest, OnlyTheStoredValueOneMeansSoundOn) {
  struct Case {
    int stored;  // -100: absent
    bool on;
  };
  const Case cases[] = {{-100, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Removes what the previous case stored, and makes the value really absent in the first case.
    engine::Preferences::DeleteAll();
    if (c.stored != -100) engine::Preferences::SetInt("SoundEnabled", c.stored);
    EXPECT_EQ(service->IsSoundEnabled(), c.on);
    service->ApplySavedSoundState();
    EXPECT_EQ(Audio::ListenerVolume(), c.on ? 1.0f : 0.0f);
  }
}

TEST_F(AudioServiceTest, SoundSwitchIsStoredAndKeptAcrossARestart) {
  service->SetSoundEnabled(false);
  EXPECT_EQ(Audio::ListenerVolume(), 0.0f);
  // The file is there already, because the switch flushes the preferences as part of each change.
  EXPECT_TRUE(std::filesystem::exists(dataDir / "prefs.json"));

  // A new run: fresh objects, a fresh sound system, the preferences read from the file.
  engine::Runtime::Reset();
  Audio::Start(true);
  engine::Preferences::Reload();
  // Makes sure the volume is back at 1 after the restart, so the 0 below can only come from the
  // new service applying the stored value.
  ASSERT_EQ(Audio::ListenerVolume(), 1.0f);
  AudioBootstrapper::EnsureAudioSystem();
  ASSERT_NE(AudioService::Instance(), nullptr);
  EXPECT_EQ(Audio::ListenerVolume(), 0.0f);
  EXPECT_FALSE(AudioService::Instance()->IsSoundEnabled());

  AudioService::Instance()->ToggleSoundEnabled();
  EXPECT_EQ(Audio::ListenerVolume(), 1.0f);
  // Read again from the file, so the 1 found next was written out and not just held in memory.
  engine::Preferences::Reload();
  EXPECT_EQ(engine::Preferences::GetInt("SoundEnabled", -1), 1);
}

TEST_F(AudioServiceTest, MissingTemplateIsReportedAndLeavesNoService) {
  // Removes the service made in SetUp; with it in place the bootstrapper would return at once and
  // look for no template.
  engine::Runtime::Reset();
  auto empty = dataDir / "no-assets";
  std::filesystem::create_directories(empty);
  engine::Assets::SetRoot(empty);
  // The template was already loaded in SetUp, so the cache is emptied to make the next load look
  // in the new root.
  engine::Assets::ClearCache();
  AudioBootstrapper::EnsureAudioSystem();
  EXPECT_EQ(AudioService::Instance(), nullptr);
  auto expected = "[AudioBootstrapper] Не знайдено " +
                  (empty / "_Bootstrap/AudioSystem.json").string();
  // The exact text also shows which of the two messages was chosen: the one for an absent file,
  // not the one for a file that cannot be read.
  EXPECT_EQ(log->Count(engine::LogLevel::Error, expected), 1);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
}

}  // namespace
