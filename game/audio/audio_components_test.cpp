/*
 * Runs the audio components against a real service built from its template, with a small library
 * of silent clips made in memory. Scenes, entities and frames are driven by hand, and the results
 * are read from the list of sounds the audio system has started and from the state of the loop
 * sources. That list grows until it is cleared, so tests either clear it before the part they
 * measure or count on from what is already there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/platform/input.h"
#include "engine/platform/preferences.h"
#include "engine/render/picture.h"
#include "engine/scene/codecs.h"
#include "engine/scene/runtime.h"
#include "engine/scene/testing/engine_test.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/world/camera.h"
#include "engine/world/sprite.h"
#include "game/audio/anim_sfx.h"
#include "game/audio/audio_bootstrapper.h"
#include "game/audio/audio_service.h"
#include "game/audio/level_audio_controller.h"
#include "game/audio/sound_on_enable.h"
#include "game/audio/sound_toggle_button_ui.h"
#include "game/audio/ui_button_sfx.h"

namespace {

using engine::Audio;

// Each clip holds 5000 zero samples at 1000 per second, so it is silent and lasts five seconds.
// That is far longer than the few frames a test steps through, so a loop or one-shot does not run
// out in the middle of a check.
SoundLibrary::SoundDef Entry(std::string id, std::vector<std::string> clips) {
  SoundLibrary::SoundDef def;
  def.id = std::move(id);
  for (auto& c : clips)
    def.clips.push_back(
        std::make_shared<engine::Sound>(c, 1000, 1, std::vector<std::int16_t>(5000)));
  return def;
}

// Gives each test its own service and swaps the template's config for one with known ids. Tests
// that need scenes replace the global scene builder through Scenes, and TearDown puts the earlier
// one back.
class AudioComponentsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Input::SetScreenSize(800, 600);
    // The service sets the listener volume while it is being created, so the sound system is
    // started before the bootstrapper runs.
    Audio::Start(true);
    AudioBootstrapper::EnsureAudioSystem();
    service = AudioService::Instance();
    // A fatal check, because the lines below write through the pointer.
    ASSERT_NE(service, nullptr);
    auto library = std::make_shared<SoundLibrary>();
    library->sounds = {Entry("music.a", {"Sounds/a"}),    Entry("music.b", {"Sounds/b"}),
                       Entry("wind", {"Sounds/wind"}),    Entry("water", {"Sounds/water"}),
                       Entry("pop", {"Sounds/pop"}),      Entry("ui.click", {"Sounds/click"}),
                       Entry("blink", {"Sounds/blink"})};
    auto config = std::make_shared<AudioConfig>();
    config->library = library;
    service->config = config;
  }
  void TearDown() override {
    if (_builderSet) engine::Runtime::SetSceneBuilder(_previous);
    EngineTest::TearDown();
    engine::Input::Reset();
    Audio::Shutdown();
  }
  // Scenes built by `build` from now on, whatever their name.
  void Scenes(std::function<void()> build) {
    auto previous = engine::Runtime::SetSceneBuilder(
        [build](std::string_view, std::string*) -> std::function<void()> { return build; });
    // Only the builder found by the first call is kept. A second call gets the test's own builder
    // back as the previous one, and saving that would leave it in place after the test.
    if (!_builderSet) _previous = previous;
    _builderSet = true;
  }
  std::vector<std::string> Heard() const {
    std::vector<std::string> out;
    for (auto& p : Audio::Played()) out.push_back(p.clip);
    return out;
  }
  // Gives the clip name of a playing loop, or an empty string when the source is silent. Every bus
  // but Music reads the ambient source, so the answer only makes sense for the two loop buses.
  std::string Loop(AudioBus bus) const {
    auto& source = bus == AudioBus::Music ? service->musicSource : service->ambientSource;
    return source->IsPlaying() ? source->clip->Name() : "";
  }
  AudioService* service = nullptr;

 private:
  engine::Runtime::SceneBuilder _previous;
  bool _builderSet = false;
};

// ---- level profiles ----

TEST_F(AudioComponentsTest, ProfileStartsReplacesKeepsOrStopsTheLoops) {
  // Every case begins with music.a playing. The number of starts tells a loop that went on (0)
  // from one that was started again with the same clip (1), which the clip name alone could not
  // show.
  struct Case {
    const char* name;
    std::string musicId;
    bool stopIfEmpty;
    std::string music;  // playing afterwards
    std::size_t starts;
  };
  const Case cases[] = {
      {"other music", "music.b", false, "Sounds/b", 1},
      {"same music goes on", "music.a", false, "Sounds/a", 0},
      {"empty keeps the old", "  ", false, "Sounds/a", 0},
      {"empty with stop", "", true, "", 0},
      {"unknown id keeps the old", "nope", false, "Sounds/a", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stopping first means that music.a is started anew here, whatever the previous case left on
    // the source.
    service->StopLoop(AudioBus::Music);
    service->PlayLoopById(AudioBus::Music, "music.a");
    // Cleared after the set-up loop has started, so that only what the controller does is counted.
    Audio::ClearPlayed();
    auto profile = std::make_shared<LevelAudioProfile>();
    profile->musicId = c.musicId;
    profile->stopMusicIfEmpty = c.stopIfEmpty;
    auto* controller = Make("Level")->AddComponent<LevelAudioController>();
    controller->profile = profile;
    Step();  // applied before its first frame
    EXPECT_EQ(Loop(AudioBus::Music), c.music);
    EXPECT_EQ(Audio::Played().size(), c.starts);
    // Removed so that the next case steps with its own controller alone.
    engine::Runtime::Get().DestroyImmediate(&controller->GetEntity());
  }
}

// The ambient id is left unset at first, so the stop flag silences the wind while the music id
// starts its own loop. Once an id is given, the same flag no longer matters and the water starts.
TEST_F(AudioComponentsTest, AmbienceFollowsItsOwnProfileFields) {
  service->PlayLoopById(AudioBus::Ambient, "wind");
  auto profile = std::make_shared<LevelAudioProfile>();
  profile->musicId = "music.a";
  profile->stopAmbientIfEmpty = true;
  auto* controller = Make("Level")->AddComponent<LevelAudioController>();
  controller->profile = profile;
  controller->Apply();
  EXPECT_EQ(Loop(AudioBus::Music), "Sounds/a");
  EXPECT_EQ(Loop(AudioBus::Ambient), "");
  profile->ambientId = "water";
  controller->Apply();
  EXPECT_EQ(Loop(AudioBus::Ambient), "Sounds/water");
}

// Both scenes build a new controller with the same profile, while the service lives through the
// loads. The second request finds its clip already playing, so the list holds a single start for
// the two scenes.
TEST_F(AudioComponentsTest, SameMusicContinuesAcrossASceneLoad) {
  auto profile = std::make_shared<LevelAudioProfile>();
  profile->musicId = "music.a";
  // The lambda holds its own shared pointer, so the profile stays alive for each scene that is
  // built from it.
  Scenes([profile] {
    engine::CreateEntity("Level")->AddComponent<LevelAudioController>()->profile = profile;
  });
  ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("Level1"));
  Step(3);
  ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("Level2"));
  Step(3);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Sounds/a"}));
  EXPECT_EQ(Loop(AudioBus::Music), "Sounds/a");
}

// ---- sound on enable ----

TEST_F(AudioComponentsTest, LoopOnEnableOnlyOnLoopBusesAndStopsWithItsObject) {
  // The two buses without a loop source must stay silent, while Ambient and Music must start at
  // once and stop when the object is switched off.
  struct Case {
    AudioBus bus;
    bool plays;
  };
  for (const Case& c : {Case{AudioBus::SFX, false}, Case{AudioBus::UI, false},
                        Case{AudioBus::Ambient, true}, Case{AudioBus::Music, true}}) {
    SCOPED_TRACE(static_cast<int>(c.bus));
    Audio::ClearPlayed();
    engine::Entity* e = Make("Water");
    // The component acts as soon as it is enabled, so the object stays inactive until the id, bus
    // and loop flag are set.
    e->SetActive(false);
    auto* s = e->AddComponent<SoundOnEnable>();
    s->soundId = "water";
    s->bus = c.bus;
    s->loop = true;
    e->SetActive(true);
    EXPECT_EQ(Heard().size(), c.plays ? 1u : 0u);  // at once, not a frame later
    if (c.plays) {
      EXPECT_EQ(Loop(c.bus), "Sounds/water");
      e->SetActive(false);
      EXPECT_EQ(Loop(c.bus), "");
    }
    // Each case makes its own object; without this the earlier ones would still be in the scene.
    engine::Runtime::Get().DestroyImmediate(e);
  }
}

TEST_F(AudioComponentsTest, DisablingLeavesALoopThatAnotherComponentStarted) {
  engine::Entity* e = Make("Water");
  e->SetActive(false);
  auto* s = e->AddComponent<SoundOnEnable>();
  s->soundId = "water";
  s->bus = AudioBus::Music;
  s->loop = true;
  e->SetActive(true);
  // The bus now holds a clip that is not in water's entry, which is the case StopLoopIfPlaying
  // leaves alone.
  service->PlayLoopById(AudioBus::Music, "music.b");  // the level's music takes the bus
  e->SetActive(false);
  EXPECT_EQ(Loop(AudioBus::Music), "Sounds/b");
}

TEST_F(AudioComponentsTest, OneShotOnEnableWaitsAFrame) {
  engine::Entity* e = Make("Lamp");
  e->SetActive(false);
  auto* s = e->AddComponent<SoundOnEnable>();
  s->soundId = "pop";
  // A second component on the same object with the same id: if playOnEnable were ignored, two pops
  // would be heard instead of one.
  auto* silent = e->AddComponent<SoundOnEnable>();
  silent->soundId = "pop";
  silent->playOnEnable = false;
  e->SetActive(true);
  EXPECT_TRUE(Heard().empty());
  Step();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Sounds/pop"}));
  e->SetActive(false);  // not a loop: nothing to stop, nothing breaks
  Step(2);
  EXPECT_EQ(Heard().size(), 1u);
}

TEST_F(AudioComponentsTest, ObjectsEnabledAsASceneLoadsAreMutedUnlessTheyIgnoreIt) {
  // Both objects ask for a one-shot in the muted time around a scene load. They use different
  // clips, so the list shows which of the two got through.
  Scenes([] {
    auto* restored = engine::CreateEntity("Restored")->AddComponent<SoundOnEnable>();
    restored->soundId = "pop";
    auto* water = engine::CreateEntity("Fountain")->AddComponent<SoundOnEnable>();
    water->soundId = "blink";
    water->ignoreSuppress = true;
  });
  ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("Level"));
  Step(3);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Sounds/blink"}));
}

// A scene that restores its saved state in a first-frame callback (as a drop target does)
// switches objects on then; their one-shot comes a frame later, in the last muted frame.
TEST_F(AudioComponentsTest, ObjectsSwitchedOnByAFirstFrameRestoreAreMutedToo) {
  // Stands in for any component that switches an object on during its first frame. The target is
  // inactive when the scene is built, so its sound component is first enabled from this callback
  // and not by the load itself.
  struct Restorer : engine::Component {
    engine::Entity* target = nullptr;
    void OnFirstFrame() override { target->SetActive(true); }
  };
  Scenes([] {
    engine::Entity* opened = engine::CreateEntity("OpenedChest");
    opened->SetActive(false);
    opened->AddComponent<SoundOnEnable>()->soundId = "pop";
    engine::CreateEntity("Restorer")->AddComponent<Restorer>()->target = opened;
  });
  ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("Level"));
  Step(3);
  EXPECT_TRUE(Heard().empty()) << ::testing::PrintToString(Heard());
  // Once the window is over, switching it on again is heard.
  engine::Entity* opened = engine::FindFirst<Restorer>()->target;
  // Switched off first, so that the next line is a real change and enables the component again.
  opened->SetActive(false);
  opened->SetActive(true);
  // One step is enough now: the one-shot waits a frame, and the muted time has passed.
  Step(1);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Sounds/pop"}));
}

// ---- animation sounds ----

TEST_F(AudioComponentsTest, AnimationSoundsHeardOnlyNearTheCamera) {
  engine::Entity* cam = Make("Camera");
  cam->SetTag("MainCamera");
  // Placed away from the origin on purpose: a distance measured from (0, 0) would be about 13.04
  // for the first case and wrongly drop it.
  cam->GetTransform().SetPosition({1, 1, -10});
  cam->AddComponent<engine::Camera>();
  struct Case {
    engine::Vec3 at;
    bool heard;
    float maxDistance = 12;
  };
  // The limit itself is still heard, as only a greater distance is dropped. In the last case the
  // distance is 0.5, and 0.5 > -1 drops the sound; with squares, 0.25 > 1 would be false and let
  // it through.
  const Case cases[] = {
      {{13, 1, 0}, true},        // exactly 12 units in x
      {{1, -11, 50}, true},      // exactly 12 in y; z does not count
      {{13.01f, 1, 0}, false},   // any farther
      {{9.5f, 9.5f, 0}, false},  // 12.02 on the diagonal
      {{1, 1, 0}, true, 0},      // on the camera, with no range at all
      {{1.5f, 1, 0}, false, -1},  // a negative range is nearer than anything
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << " within " << c.maxDistance);
    Audio::ClearPlayed();
    engine::Entity* e = Make("Bird");  // nothing drawn: only the distance counts
    e->GetTransform().SetPosition(c.at);
    auto* sfx = e->AddComponent<AnimSfx>();
    sfx->maxDistance = c.maxDistance;
    sfx->PlaySfx("blink");
    EXPECT_EQ(Heard().size(), c.heard ? 1u : 0u);
    engine::Runtime::Get().DestroyImmediate(e);
  }
}

TEST_F(AudioComponentsTest, AnimationSoundsNeedToBeSeen) {
  engine::Entity* cam = Make("Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>();
  engine::Entity* bird = Make("Bird");
  // The child and its sprite come before AnimSfx, because the drawable is looked up once, when
  // that component is created.
  engine::Entity* body = Make("Body", bird);
  auto* sprite = body->AddComponent<engine::Sprite>();
  sprite->picture = engine::Picture::White();
  auto* sfx = bird->AddComponent<AnimSfx>();  // finds the child's renderer

  sfx->PlaySfx("blink");
  EXPECT_EQ(Heard().size(), 1u);
  // With its sprite disabled the object no longer counts as visible, so the count stays at 1 until
  // the filter is switched off below.
  sprite->SetEnabled(false);
  sfx->PlaySfx("blink");
  EXPECT_EQ(Heard().size(), 1u);
  sfx->onlyIfVisible = false;
  sfx->PlaySfx("blink");
  EXPECT_EQ(Heard().size(), 2u);
  sfx->PlaySfx("  ");
  EXPECT_EQ(Heard().size(), 2u);

  // Suppression is respected unless switched off; the call also works as a bound method.
  auto scope = service->SuppressOneShotsScope();
  // The visibility filter is still off here, so the open scope is the only thing that can hold
  // this sound back.
  sfx->PlaySfx("blink");
  EXPECT_EQ(Heard().size(), 2u);
  sfx->respectSceneSuppress = false;
  engine::CallList calls;
  // The method is found by the name given in DescribeMethods, so changing that string would make
  // this Add fail.
  ASSERT_TRUE(calls.Add(*sfx, "PlaySfx", std::string("blink")));
  calls.Invoke();
  EXPECT_EQ(Heard().size(), 3u);
}

// ---- buttons ----

TEST_F(AudioComponentsTest, ButtonClickPlaysItsSoundWhileEnabled) {
  engine::Entity* e = Make("Play");
  auto* button = e->AddComponent<engine::Button>();
  // The sound id is left at its default, and the recorded clip and source show that the default
  // leads to the click sound on the UI bus.
  auto* sfx = e->AddComponent<UIButtonSfx>();
  button->Press();
  ASSERT_EQ(Audio::Played().size(), 1u);
  EXPECT_EQ(Audio::Played()[0].clip, "Sounds/click");
  EXPECT_EQ(Audio::Played()[0].source, "UiSource");
  // Neither of the next two presses may add to the list: the first comes while the component is
  // disabled, the second with a blank id.
  sfx->SetEnabled(false);
  button->Press();
  sfx->SetEnabled(true);
  sfx->soundId = " ";
  button->Press();
  EXPECT_EQ(Audio::Played().size(), 1u);

  // Without a button there is nothing to listen to.
  Make("Bare")->AddComponent<UIButtonSfx>()->SetEnabled(false);
}

TEST_F(AudioComponentsTest, SoundToggleShowsAndSwitchesTheStoredState) {
  // Two separate picture objects, since the checks below compare pointers to tell the on state
  // from the off state.
  auto on = engine::Picture::White();
  std::uint8_t px[4] = {0, 0, 0, 255};
  std::shared_ptr<const engine::Picture> off = engine::Picture::FromRgba(1, 1, px);
  // Stored before the button is enabled, so the first thing it shows must come from the preference
  // and not from a default of on.
  engine::Preferences::SetInt("SoundEnabled", 0);

  engine::Entity* e = Make("SoundButton");
  e->SetActive(false);
  auto* button = e->AddComponent<engine::Button>();
  auto* image = e->AddComponent<engine::Image>();
  auto* toggle = e->AddComponent<SoundToggleButtonUI>();
  toggle->targetImage = image;
  toggle->soundOnSprite = on;
  toggle->soundOffSprite = off;
  e->SetActive(true);  // shows the stored state
  EXPECT_EQ(image->GetPicture(), off);
  EXPECT_FLOAT_EQ(image->GetColor().r, 0.5f);

  button->Press();
  EXPECT_TRUE(service->IsSoundEnabled());
  EXPECT_EQ(Audio::ListenerVolume(), 1.0f);
  EXPECT_EQ(image->GetPicture(), on);
  EXPECT_FLOAT_EQ(image->GetColor().r, 1.0f);

  button->Press();  // off again: off picture and grey at once
  // The fallback of -1 tells a stored 0 from a preference that was never written.
  EXPECT_EQ(engine::Preferences::GetInt("SoundEnabled", -1), 0);
  EXPECT_EQ(image->GetPicture(), off);
  EXPECT_FLOAT_EQ(image->GetColor().g, 0.5f);

  // Switched elsewhere while the button was hidden: shown right when it is back.
  e->SetActive(false);
  // Changed through the service while the button is inactive, so the picture can only be right if
  // it is refreshed on enabling.
  service->SetSoundEnabled(true);
  e->SetActive(true);
  EXPECT_EQ(image->GetPicture(), on);
  // The click is heard for the component's whole life, not only while it is enabled.
  toggle->SetEnabled(false);
  button->Press();
  EXPECT_FALSE(service->IsSoundEnabled());
  EXPECT_EQ(image->GetPicture(), off);
  toggle->SetEnabled(true);

  // An unset picture is set as well, leaving the image without one.
  toggle->soundOffSprite = nullptr;
  toggle->RefreshVisual();
  EXPECT_EQ(image->GetPicture(), nullptr);

  // Without the service a click changes nothing.
  engine::Runtime::Get().DestroyImmediate(&service->GetEntity());
  // The last click that worked stored 0. A click that still switched the sound would store 1, so
  // finding 0 shows that nothing was written.
  button->Press();
  EXPECT_EQ(engine::Preferences::GetInt("SoundEnabled", -1), 0);
}

}  // namespace
