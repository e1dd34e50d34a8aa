#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/runtime.h"
#include "engine/scene/testing/engine_test.h"
#include "engine/scene/time.h"
#include "game/audio/audio_bootstrapper.h"
#include "game/audio/audio_service.h"
#include "game/audio/scene_audio_gate.h"

namespace {

using engine::Audio;

// Asks for a sound at each step of its life, tagging the request by the clip it names.
class Asker : public engine::Component {
 public:
  bool ignoreSuppress = false;

 protected:
  void OnEnable() override { Ask("enable"); }
  void OnFirstFrame() override { Ask("first"); }
  void OnFrame() override { Ask("frame" + std::to_string(++_frames)); }

 private:
  void Ask(const std::string& when) {
    if (auto* s = AudioService::Instance()) {
      s->PlayOneShot(AudioBus::SFX, std::make_shared<engine::Sound>(
                                        when, 1000, 1, std::vector<std::int16_t>(10)),
                     1, 1, ignoreSuppress);
    }
  }
  int _frames = 0;
};

class SceneAudioGateTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Audio::Start(true);
    AudioBootstrapper::EnsureAudioSystem();
    ASSERT_NE(AudioService::Instance(), nullptr);
    _previous = engine::Runtime::SetSceneBuilder(
        [this](std::string_view, std::string*) -> std::function<void()> {
          return [this] {
            engine::Entity* e = engine::CreateEntity("Restored");
            e->AddComponent<Asker>()->ignoreSuppress = ignoreSuppress;
          };
        });
  }
  void TearDown() override {
    engine::Runtime::SetSceneBuilder(_previous);
    EngineTest::TearDown();
    Audio::Shutdown();
  }
  std::vector<std::string> Heard() const {
    std::vector<std::string> out;
    for (auto& p : Audio::Played()) out.push_back(p.clip);
    return out;
  }
  bool ignoreSuppress = false;

 private:
  engine::Runtime::SceneBuilder _previous;
};

TEST_F(SceneAudioGateTest, OneShotsAreMutedUntilTwoFramesAfterTheLoad) {
  ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("Level"));
  Step(4);
  // What is enabled while the scene is built comes before the notification and is heard; the
  // first-frame callback and the next two frames fall in the window.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"enable", "frame3", "frame4"}));
  EXPECT_FALSE(AudioService::Instance()->SuppressOneShots);
}

TEST_F(SceneAudioGateTest, ALoadAskedForDuringPlayMutesTheSameWindow) {
  engine::Runtime::Get().LoadScene("HomeScene");  // a name the build's list has
  Step(5);  // the scene changes at the end of the first of these frames
  EXPECT_EQ(Heard(), (std::vector<std::string>{"enable", "frame3", "frame4"}));
}

TEST_F(SceneAudioGateTest, IgnoringSuppressionPlaysInsideTheWindow) {
  ignoreSuppress = true;
  ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("Level"));
  Step(1);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"enable", "first", "frame1"}));
}

TEST_F(SceneAudioGateTest, WindowLengthFollowsSuppressFrames) {
  struct Case {
    int frames;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {0, {"first", "frame1", "frame2", "frame3"}},  // opened and closed at once
      {-3, {"first", "frame1", "frame2", "frame3"}},
      {1, {"frame2", "frame3"}},
      {3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    engine::FindFirst<SceneAudioGate>()->suppressFrames = c.frames;
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("Level"));
    Audio::ClearPlayed();
    Step(3);
    EXPECT_EQ(Heard(), c.heard);
  }
}

TEST_F(SceneAudioGateTest, StoppingTheGateMidWindowClosesItsScope) {
  ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("Level"));
  EXPECT_TRUE(AudioService::Instance()->SuppressOneShots);
  engine::FindFirst<SceneAudioGate>()->GetEntity().SetActive(false);
  EXPECT_FALSE(AudioService::Instance()->SuppressOneShots);
  // A disabled gate no longer listens.
  ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("Level"));
  EXPECT_FALSE(AudioService::Instance()->SuppressOneShots);
}

}  // namespace
