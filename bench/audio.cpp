// Cost of asking for sounds: a one-shot by id through the library (look-up, cooldown, clip and
// pitch draw, a new voice), and a frame that keeps many voices' gains up to date.
#include <benchmark/benchmark.h>

#include "engine/audio/audio.h"
#include "engine/audio/speaker.h"
#include "engine/platform/log.h"
#include "engine/scene/runtime.h"
#include "game/audio/audio_service.h"

namespace {

std::shared_ptr<const engine::Sound> Clip(const std::string& name) {
  return std::make_shared<engine::Sound>(name, 22050, 1, std::vector<std::int16_t>(22050));
}

AudioService* MakeService() {
  engine::Entity* root = engine::Runtime::Get().CreateEntity("AudioSystem");
  root->SetActive(false);
  auto* service = root->AddComponent<AudioService>();
  service->sfxSource =
      engine::Runtime::Get().CreateEntity("Sfx", root)->AddComponent<engine::Speaker>();
  auto library = std::make_shared<SoundLibrary>();
  for (int i = 0; i < 200; ++i) {
    SoundLibrary::SoundDef def;
    def.id = "sound." + std::to_string(i);
    def.clips = {Clip(def.id + ".a"), Clip(def.id + ".b")};
    def.randomPitch = true;
    def.cooldownSec = i % 2 ? 0.1f : 0.0f;
    library->sounds.push_back(def);
  }
  auto config = std::make_shared<AudioConfig>();
  config->library = library;
  service->config = config;
  root->SetActive(true);
  return service;
}

void BM_PlayById(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  engine::Runtime::Reset();
  engine::Audio::Start(true);
  AudioService* service = MakeService();
  int i = 0;
  for (auto _ : state) {
    service->PlayById(AudioBus::SFX, "sound." + std::to_string(i++ % 200));
    // Voices end on the next frame so that the count stays level.
    if (i % 64 == 0) {
      service->sfxSource->Stop();
      engine::Audio::ClearPlayed();
    }
  }
  engine::Runtime::Reset();
  engine::Audio::Shutdown();
}
BENCHMARK(BM_PlayById)->Unit(benchmark::kNanosecond);

void BM_FrameWithVoices(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  engine::Runtime::Reset();
  engine::Audio::Start(true);
  const int count = static_cast<int>(state.range(0));
  // One sample a second: a clip that outlasts the run without taking memory.
  auto clip = std::make_shared<engine::Sound>("long", 1, 1, std::vector<std::int16_t>(1000000));
  auto* source = engine::Runtime::Get().CreateEntity("Source")->AddComponent<engine::Speaker>();
  for (int i = 0; i < count; ++i) source->PlayOnce(clip, 0.5f);
  for (auto _ : state) {
    source->volume = source->volume > 0.5f ? 0.4f : 0.6f;  // every voice's gain changes
    engine::Runtime::Get().StepFrame(1.0f / 6000);
  }
  state.SetItemsProcessed(state.iterations() * count);
  engine::Runtime::Reset();
  engine::Audio::Shutdown();
}
BENCHMARK(BM_FrameWithVoices)->Arg(32)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
