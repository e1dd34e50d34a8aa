/*
 * Checks the speaker through what the audio module reports, without listening to any output.
 * Played lists each voice start, while Sounding lists the voices still alive, and many tests
 * compare the two. The fixture builds a speaker that feeds a child mixer group under a master
 * group. Changes to fields reach running voices only when Step advances a frame, so tests step
 * before reading live pitch or gain. The last part swaps in a backend that can be made to fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/audio/audio_core.h"
#include "engine/audio/null_backend.h"
#include "engine/audio/mixer.h"
#include "engine/audio/speaker.h"
#include "engine/scene/runtime.h"
#include "engine/scene/testing/engine_test.h"

namespace engine {
namespace {

// A clip of `seconds` of silence at 1000 frames per second.
std::shared_ptr<const Sound> Clip(const char* name, double seconds) {
  return std::make_shared<Sound>(
      name, 1000, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)));
}

class SpeakerTest : public testing::EngineTest {
 protected:
  // The Sfx entity is created as a child of Master, which is what makes the gain of both groups
  // count for the speaker. The base fixture is set up first because Make and Step come from it.
  void SetUp() override {
    EngineTest::SetUp();
    Audio::Start(true);
    master = Make("Master")->AddComponent<MixerGroup>();
    sfx = Make("Sfx", &master->GetEntity())->AddComponent<MixerGroup>();
    source = Make("Speaker")->AddComponent<Speaker>();
    source->group = sfx;
  }
  // Shutdown comes last, so whatever the base fixture tears down can still reach the audio module
  // to stop its voices.
  void TearDown() override {
    EngineTest::TearDown();
    Audio::Shutdown();
  }
  // Plain pointers into components that belong to their entities; the fixture never deletes them.
  MixerGroup* master = nullptr;
  MixerGroup* sfx = nullptr;
  Speaker* source = nullptr;
};

TEST_F(SpeakerTest, PlayRecordsClipSourceGroupVolumeAndPitch) {
  source->clip = Clip("Sounds/theme", 1.0);
  source->volume = 0.5f;
  source->pitch = 1.25f;
  source->loop = true;
  source->Play();
  ASSERT_EQ(Audio::Played().size(), 1u);
  const PlayedSound& p = Audio::Played()[0];
  EXPECT_EQ(p.clip, "Sounds/theme");
  EXPECT_EQ(p.source, "Speaker");
  EXPECT_EQ(p.group, "Sfx");
  EXPECT_FLOAT_EQ(p.volume, 0.5f);
  EXPECT_FLOAT_EQ(p.pitch, 1.25f);
  EXPECT_TRUE(p.loop);
  EXPECT_FALSE(p.oneShot);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SpeakerTest, PlayAgainRestartsInsteadOfLayering) {
  source->clip = Clip("Sounds/theme", 1.0);
  source->loop = true;
  source->Play();
  source->Play();
  // Both starts are recorded, but the second Play stopped the first voice, so one is left
  // sounding.
  EXPECT_EQ(Audio::Played().size(), 2u);
  EXPECT_EQ(Audio::Sounding().size(), 1u);
}

TEST_F(SpeakerTest, OneShotsOverlapAndKeepTheirStartingPitch) {
  source->clip = Clip("Sounds/theme", 5.0);
  source->loop = true;
  source->Play();
  source->pitch = 1.5f;
  source->PlayOnce(Clip("Sounds/a", 1.0), 0.5f);
  source->pitch = 0.8f;
  source->PlayOnce(Clip("Sounds/b", 1.0));
  source->pitch = 1.0f;
  // The pitch is now 1.0, and the looping clip picks it up on this frame. The one-shots started at
  // 1.5 and 0.8 must not move.
  Step();

  auto sounding = Audio::Sounding();
  ASSERT_EQ(sounding.size(), 3u);
  std::map<std::string, PlayedSound> byClip;
  for (auto& s : sounding) byClip[s.clip] = s;
  EXPECT_FLOAT_EQ(byClip["Sounds/a"].pitch, 1.5f);
  EXPECT_FLOAT_EQ(byClip["Sounds/a"].volume, 0.5f);
  EXPECT_TRUE(byClip["Sounds/a"].oneShot);
  EXPECT_FLOAT_EQ(byClip["Sounds/b"].pitch, 0.8f);
  // The played clip follows the source's pitch.
  EXPECT_FLOAT_EQ(byClip["Sounds/theme"].pitch, 1.0f);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SpeakerTest, ClipsEndAfterTheirLengthUnlessLooping) {
  source->clip = Clip("Sounds/short", 0.1);
  source->Play();
  source->PlayOnce(Clip("Sounds/shot", 0.1));
  // The timing relies on three steps staying under the clip's 0.1 s and eight passing it, so a
  // step has to last between about 12.5 and 33 ms.
  Step(3);
  EXPECT_TRUE(source->IsPlaying());
  Step(5);  // past 0.1 s of real time
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(Audio::Sounding().empty());

  source->loop = true;
  source->Play();
  Step(30);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SpeakerTest, StopDisableAndDestroySilenceEveryVoice) {
  struct Case {
    const char* name;
    std::function<void(Speaker&)> silence;
  };
  const Case cases[] = {
      {"stop", [](Speaker& s) { s.Stop(); }},
      {"disable component", [](Speaker& s) { s.SetEnabled(false); }},
      {"deactivate object", [](Speaker& s) { s.GetEntity().SetActive(false); }},
      {"destroy", [](Speaker& s) { Runtime::Get().DestroyImmediate(&s.GetEntity()); }},
  };
  // Each case makes its own speaker, since the last one destroys it. The count of two before
  // silencing also shows that the previous case left no voice behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* s = Make("Speaker")->AddComponent<Speaker>();
    s->clip = Clip("Sounds/theme", 5.0);
    s->loop = true;
    s->Play();
    s->PlayOnce(Clip("Sounds/a", 5.0));
    ASSERT_EQ(Audio::Sounding().size(), 2u);
    c.silence(*s);
    // Only the audio module is asked here, because after the destroy case `s` no longer points to
    // a live object.
    EXPECT_TRUE(Audio::Sounding().empty());
  }
}

TEST_F(SpeakerTest, InactiveSourceOrMissingClipPlaysNothing) {
  source->Play();  // no clip
  source->PlayOnce(nullptr);
  source->clip = Clip("Sounds/theme", 1.0);
  source->SetEnabled(false);
  source->Play();
  source->PlayOnce(source->clip);
  EXPECT_TRUE(Audio::Played().empty());
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SpeakerTest, MixerGroupsScaleVoicesLiveThroughExposedParameters) {
  auto* mixer = master->GetEntity().AddComponent<Mixer>();
  sfx->exposedParameter = "SfxVolume";
  master->volumeDb = -6.0f;
  source->volume = 0.5f;
  source->clip = Clip("Sounds/theme", 5.0);
  source->loop = true;
  source->Play();
  // Sfx adds nothing yet, so the gain is 0.5 * 10^(-0.3), about 0.251.
  EXPECT_NEAR(Audio::Played()[0].gain, 0.5f * std::pow(10.0f, -6.0f / 20.0f), 1e-5);

  EXPECT_TRUE(mixer->SetFloat("SfxVolume", -20.0f));
  float db = 0;
  EXPECT_TRUE(mixer->GetFloat("SfxVolume", db));
  EXPECT_FLOAT_EQ(db, -20.0f);
  Step();
  // Decibels of nested groups add up, as their gains multiply: -6 and -20 make -26 dB, so 0.5 *
  // 0.0501 is about 0.025.
  EXPECT_NEAR(Audio::Sounding()[0].gain, 0.5f * std::pow(10.0f, -26.0f / 20.0f), 1e-5);

  EXPECT_TRUE(mixer->SetFloat("SfxVolume", -80.0f));
  Step();
  // Compared exactly, because -80 dB counts as full silence and not as a gain of 0.0001.
  EXPECT_EQ(Audio::Sounding()[0].gain, 0.0f);
  EXPECT_FALSE(mixer->SetFloat("Nope", 0.0f));
  EXPECT_FALSE(mixer->GetFloat("", db));
}

TEST(Decibels, ConvertBothWaysWithSilenceAtMinus80) {
  struct Case {
    float db;
    float gain;
  };
  const Case cases[] = {{0, 1}, {-20, 0.1f}, {-40, 0.01f}, {6.0206f, 2}, {-80, 0}, {-200, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.db);
    EXPECT_NEAR(DecibelsToGain(c.db), c.gain, 1e-4);
    // Below -80 dB the way back is lost: -200 becomes gain 0, which converts to -80.
    if (c.db >= -80) {
      EXPECT_NEAR(GainToDecibels(c.gain), c.db, 1e-3);
    }
  }
  EXPECT_EQ(DecibelsToGain(std::nanf("")), 0.0f);
  EXPECT_EQ(GainToDecibels(-1.0f), -80.0f);
}

TEST_F(SpeakerTest, ListenerVolumeIsClampedAndResetByStart) {
  Audio::SetListenerVolume(0.0f);
  EXPECT_EQ(Audio::ListenerVolume(), 0.0f);
  Audio::SetListenerVolume(3.0f);
  EXPECT_EQ(Audio::ListenerVolume(), 1.0f);
  // NaN ends up as silence, not as full volume.
  Audio::SetListenerVolume(std::nanf(""));
  EXPECT_EQ(Audio::ListenerVolume(), 0.0f);
  Audio::Start(true);
  EXPECT_EQ(Audio::ListenerVolume(), 1.0f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A device that works until told to fail.
class FlakyDevice : public audio_detail::NullBackend {
 public:
  // The flag stays with the test, which flips it while the backend is in use, so it must outlive
  // the last Update.
  explicit FlakyDevice(bool* failed) : _failed(failed) {}
  bool IsDevice() const override { return true; }
  bool Update(float realSeconds) override {
    // The base still advances its voices on a failing frame; only the result reports the failure.
    NullBackend::Update(realSeconds);
    return !*_failed;
  }

 private:
  bool* _failed;
};

TEST_F(SpeakerTest, FailingDeviceFallsBackOnceAndLoopsGoOn) {
  bool failed = false;
  audio_detail::UseBackend(std::make_unique<FlakyDevice>(&failed));
  ASSERT_TRUE(Audio::UsesDevice());
  source->clip = Clip("Sounds/theme", 5.0);
  source->loop = true;
  source->Play();
  source->PlayOnce(Clip("Sounds/a", 5.0));
  Step();
  EXPECT_EQ(log->Count(LogLevel::Warning), 0);

  failed = true;
  // Several frames run after the failure, so a warning repeated per frame would push the count
  // above one.
  Step(3);
  EXPECT_FALSE(Audio::UsesDevice());
  EXPECT_EQ(log->Count(LogLevel::Warning, "[Audio]"), 1);
  EXPECT_EQ(log->Count(LogLevel::Warning), 1);
  // The loop carries on silently, so the game sees the same state; the one-shot is over.
  EXPECT_TRUE(source->IsPlaying());
  auto sounding = Audio::Sounding();
  ASSERT_EQ(sounding.size(), 1u);
  EXPECT_EQ(sounding[0].clip, "Sounds/theme");
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace engine
