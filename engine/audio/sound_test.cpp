#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "engine/audio/audio.h"
#include "engine/audio/sound.h"
#include "engine/audio/speaker.h"
#include "engine/platform/log.h"
#include "engine/scene/runtime.h"

// libsndfile does not free the Vorbis decoder state of an Ogg file whose headers it fails to
// read; the tests of damaged files would otherwise fail the leak check on the library's behalf.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Writes a sine tone with libsndfile and returns the file's bytes.
std::string WriteTone(const fs::path& path, int format, int channels, int rate, int frames) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
  if (!f) return {};
  std::vector<short> samples(static_cast<std::size_t>(frames * channels));
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples[static_cast<std::size_t>(i * channels + c)] =
          static_cast<short>(8000 * std::sin(i * 0.05 * (c + 1)));
  sf_writef_short(f, samples.data(), frames);
  sf_close(f);
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("nmt-clip-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(SoundTest, DecodesWavOggAndFlac) {
  struct Case {
    const char* file;
    int format;
    int channels;
    int rate;
  };
  const Case cases[] = {
      {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050},
      {"b.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100},
      {"c.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100},
      {"d.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 48000},
      {"e.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 8000},  // mixed down to mono
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const int frames = c.rate / 4;
    std::string bytes = WriteTone(dir / c.file, c.format, c.channels, c.rate, frames);
    std::string error;
    auto clip = Sound::Decode(c.file, bytes, &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Name(), c.file);
    EXPECT_EQ(clip->SampleRate(), c.rate);
    EXPECT_EQ(clip->Channels(), c.channels > 2 ? 1 : c.channels);
    EXPECT_EQ(clip->Frames(), frames);
    EXPECT_NEAR(clip->LengthSeconds(), 0.25, 1e-3);
    // The tone survives decoding: its loudest sample is near the written amplitude.
    short peak = 0;
    for (short s : clip->Samples()) peak = std::max<short>(peak, static_cast<short>(std::abs(s)));
    EXPECT_GT(peak, c.channels > 2 ? 3000 : 7000);
    EXPECT_LT(peak, 9000);
  }
}

TEST_F(SoundTest, RefusesWhatIsNotASound) {
  std::string wav = WriteTone(dir / "cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 800);
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"text", "{ \"sounds\": [] }"},
      {"header only", wav.substr(0, 20)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_EQ(Sound::Decode(name, bytes, &error), nullptr);
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_EQ(Sound::OpenStreamed(name, bytes, &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(SoundTest, LoadsByPathWithoutExtension) {
  WriteTone(dir / "beep.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050, 2205);
  Assets::SetRoot(dir);
  Assets::ClearCache();
  auto clip = Assets::Load<Sound>("beep");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "beep");
  EXPECT_EQ(Assets::Load<Sound>("beep"), clip);
  LogCapture log;
  Log::SetStderrEnabled(false);
  EXPECT_EQ(Assets::Load<Sound>("missing"), nullptr);
  Log::SetStderrEnabled(true);
  EXPECT_EQ(log.Count(LogLevel::Error, "missing"), 1);
  Assets::ClearCache();
}

// OpenAL picks its drivers once per process, so the missing device is tried in a fresh one.
TEST(AudioDevice, MissingDeviceFallsBackToRecordingWithOneWarning) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        LogCapture log;
        Log::SetStderrEnabled(false);
        Audio::Start(false);
        Entity* e = Runtime::Get().CreateEntity("Speaker");
        auto* s = e->AddComponent<Speaker>();
        s->PlayOnce(std::make_shared<Sound>("Sounds/x", 1000, 1, std::vector<std::int16_t>(100)));
        Runtime::Get().StepFrame(1.0f / 60);
        bool ok = !Audio::UsesDevice() && Audio::Played().size() == 1 &&
                  log.Count(LogLevel::Warning) == 1 && log.Count("[Audio]") == 1;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Long clips keep their file and decode as they play; what a stream reads, block by block, is
// exactly what decoding the whole file gives, and a looping stream starts over seamlessly.
TEST_F(SoundTest, LongClipsStreamTheSamplesAWholeDecodeGives) {
  struct Case {
    const char* file;
    int format;
    int channels;
  };
  const Case cases[] = {
      {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2},
      {"lossless.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1},
      {"wide.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4},  // mixed down to mono block by block
  };
  const int rate = 8000;
  const int frames = static_cast<int>(rate * (Sound::kStreamLongerThan + 1));
  Assets::SetRoot(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Assets::ClearCache();
    std::string bytes = WriteTone(dir / c.file, c.format, c.channels, rate, frames);
    auto whole = Sound::Decode(c.file, bytes, nullptr);
    ASSERT_NE(whole, nullptr);
    std::string path = fs::path(c.file).stem().string();
    auto clip = Assets::Load<Sound>(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->Streams());
    EXPECT_TRUE(clip->Samples().empty());
    EXPECT_EQ(clip->Frames(), frames);
    EXPECT_EQ(clip->Channels(), whole->Channels());
    EXPECT_EQ(clip->SampleRate(), rate);

    const auto ch = static_cast<std::size_t>(clip->Channels());
    const std::vector<std::int16_t>& expected = whole->Samples();
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(frames) * ch);
    auto readAll = [&](SoundStream& stream, std::size_t block, std::size_t most) {
      std::vector<std::int16_t> out;
      std::vector<std::int16_t> buffer(block * ch);
      while (out.size() < most * ch) {
        std::size_t got = stream.Read(buffer.data(), block);
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<long>(got * ch));
        if (got < block) break;
      }
      return out;
    };
    // Plays through once and stops: the last block is short, then nothing more.
    SoundStream once(clip, false);
    EXPECT_EQ(readAll(once, 1000, 10 * frames), expected);
    std::int16_t spare[8];
    EXPECT_EQ(once.Read(spare, 1), 0u);
    // Loops: two and a half lengths are the clip twice and its first half.
    SoundStream looped(clip, true);
    auto loops = readAll(looped, 777, frames * 5 / 2);
    std::vector<std::int16_t> twice = expected;
    twice.insert(twice.end(), expected.begin(), expected.end());
    twice.insert(twice.end(), expected.begin(), expected.begin() + (frames / 2) * ch);
    loops.resize(std::min(loops.size(), twice.size()));
    EXPECT_EQ(loops, twice);
  }
  // A short clip is decoded whole when it loads.
  WriteTone(dir / "short.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, rate, rate);
  auto shortClip = Assets::Load<Sound>("short");
  ASSERT_NE(shortClip, nullptr);
  EXPECT_FALSE(shortClip->Streams());
  EXPECT_EQ(shortClip->Samples().size(), static_cast<std::size_t>(rate));
  Assets::ClearCache();
}

// A long Ogg Vorbis clip loads from its headers alone, without setting up the decoder: the
// rate, channels and length it reports are the decoder's own.
TEST_F(SoundTest, AStreamedOggClipKnowsWhatTheDecoderWouldTell) {
  struct Case {
    int channels;
    int rate;
    int frames;
  };
  const Case cases[] = {{1, 8000, 8000 * 6}, {2, 22050, 22050 * 7 + 123}, {2, 44100, 100},
                        {3, 16000, 16000 * 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.channels << " channels, " << c.rate << " Hz, "
                                      << c.frames << " frames");
    std::string bytes = WriteTone(dir / "t.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, c.channels,
                                  c.rate, c.frames);
    auto whole = Sound::Decode("t", bytes, nullptr);
    auto streamed = Sound::OpenStreamed("t", bytes, nullptr);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(streamed, nullptr);
    EXPECT_TRUE(streamed->Streams());
    EXPECT_EQ(streamed->SampleRate(), whole->SampleRate());
    EXPECT_EQ(streamed->Channels(), whole->Channels());
    EXPECT_EQ(streamed->Frames(), whole->Frames());
    SoundStream stream(streamed, false);
    std::vector<std::int16_t> out(static_cast<std::size_t>(c.frames + 10) * 2);
    EXPECT_EQ(stream.Read(out.data(), static_cast<std::size_t>(c.frames + 10)),
              static_cast<std::size_t>(c.frames));
  }
}

// What the load did not look at is damaged: the clip loads, and the stream that plays it says
// so once and gives nothing. Every cut of the file loads or is refused without reading past
// its end (the sanitizer preset checks that).
TEST_F(SoundTest, AStreamedOggClipDamagedPastItsHeaderOrCutAnywhereIsHandled) {
  std::string bytes =
      WriteTone(dir / "t.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000, 8000 * 6);
  // The second page holds the comment and setup headers: wreck its packets, not its page.
  const std::size_t second = bytes.find("OggS", 4);
  ASSERT_NE(second, std::string::npos);
  const std::size_t segments = static_cast<unsigned char>(bytes[second + 26]);
  std::string damaged = bytes;
  for (std::size_t i = second + 27 + segments; i < second + 27 + segments + 64; ++i)
    damaged[i] = '\x5a';
  LogCapture log;
  auto clip = Sound::OpenStreamed("wrecked", damaged, nullptr);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Frames(), 8000 * 6);
  SoundStream stream(clip, true);
  std::int16_t out[64];
  EXPECT_EQ(stream.Read(out, 64), 0u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Cannot play 'wrecked'"), 1);

  for (std::size_t cut = 0; cut < bytes.size(); cut += 97) {
    std::string error;
    auto part = Sound::OpenStreamed("cut", bytes.substr(0, cut), &error);
    if (part) {
      EXPECT_GT(part->SampleRate(), 0) << cut;
      EXPECT_LE(part->Frames(), 8000 * 6) << cut;
    } else {
      EXPECT_FALSE(error.empty()) << cut;
    }
  }
}

// A named sound device that does not exist fails as a machine without a sound card does, down
// in the ALSA library, whose lines and OpenAL's own must not reach standard error.
TEST_F(SoundTest, MissingCardLeavesOnlyTheWarningOnStderr) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path conf = dir / "alsoft.conf";
  std::ofstream(conf) << "drivers = alsa\n[alsa]\ndevice = nmt-no-such-device\n";
  EXPECT_EXIT(
      {
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::unsetenv("ALSOFT_DRIVERS");
        ::unsetenv("ALSOFT_LOGLEVEL");
        Audio::Start(false);
        std::_Exit(Audio::UsesDevice() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0),
      ::testing::MatchesRegex("WARN  \\[Audio\\] No sound: [^\n]*; sounds are not heard\n"));
}

// For the device tests, inside their child process: OpenAL's silent driver started, and a
// clip long enough to be streamed (an 8 kHz tone a second past the streaming length). A child
// without the driver exits with status 2.
std::shared_ptr<const Sound> StartWithLongClip() {
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  Log::SetStderrEnabled(false);
  const int rate = 8000;
  const int frames = static_cast<int>(rate * (Sound::kStreamLongerThan + 1));
  const fs::path file =
      fs::temp_directory_path() / ("nmt-stream-" + std::to_string(::getpid()) + ".ogg");
  std::string bytes = WriteTone(file, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, rate, frames);
  fs::remove(file);
  std::shared_ptr<const Sound> clip = Sound::OpenStreamed("Sounds/long", bytes, nullptr);
  Audio::Start(false);
  if (!clip || !Audio::UsesDevice()) std::_Exit(2);
  return clip;
}

// A streamed clip on OpenAL's silent driver, at the highest pitch so that seconds pass
// quickly: played once it ends; looping it outlasts its length until stopped.
TEST(AudioDevice, StreamedClipPlaysThroughLoopsAndStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::shared_ptr<const Sound> clip = StartWithLongClip();
        auto* once = Runtime::Get().CreateEntity("Once")->AddComponent<Speaker>();
        auto* looped = Runtime::Get().CreateEntity("Looped")->AddComponent<Speaker>();
        for (Speaker* s : {once, looped}) {
          s->clip = clip;
          s->pitch = 16;
          s->loop = s == looped;
          s->Play();
        }
        // 6 s of sound at 16 times its speed: well under a second of the device's time.
        const auto start = std::chrono::steady_clock::now();
        while (once->IsPlaying() && std::chrono::steady_clock::now() - start < 10s) {
          Runtime::Get().StepFrame(1.0f / 60);
          std::this_thread::sleep_for(5ms);
        }
        const auto played = std::chrono::steady_clock::now() - start;
        bool ok = !once->IsPlaying() && played > 200ms && looped->IsPlaying();
        for (int i = 0; ok && i < 20; ++i) {  // and on past the end, more than once
          Runtime::Get().StepFrame(1.0f / 60);
          std::this_thread::sleep_for(20ms);
          ok = looped->IsPlaying();
        }
        looped->Stop();
        Runtime::Get().StepFrame(1.0f / 60);
        ok = ok && !looped->IsPlaying();
        Audio::Shutdown();
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), ::testing::IsEmpty());
}

// A frame that comes late (a slow scene load) lets a stream play out the blocks it had queued;
// until the next frame refills it, it still counts as playing, so nothing takes it for ended.
TEST(AudioDevice, AStreamStarvedByALateFrameStillPlays) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::shared_ptr<const Sound> clip = StartWithLongClip();
        auto* music = Runtime::Get().CreateEntity("Music")->AddComponent<Speaker>();
        music->clip = clip;
        music->pitch = 16;  // its queue lasts well under a tenth of a second
        music->loop = true;
        music->Play();
        Runtime::Get().StepFrame(1.0f / 60);
        std::this_thread::sleep_for(500ms);  // no frame: the queue runs dry
        bool ok = music->IsPlaying();
        Runtime::Get().StepFrame(1.0f / 60);
        ok = ok && music->IsPlaying();
        music->Stop();
        Runtime::Get().StepFrame(1.0f / 60);
        ok = ok && !music->IsPlaying();
        Audio::Shutdown();
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), ::testing::IsEmpty());
}

// OpenAL's own silent driver stands in for a sound card, so the device path runs here too.
TEST(AudioDevice, DevicePlaysAndStopsVoices) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        LogCapture log;
        Log::SetStderrEnabled(false);
        Audio::Start(false);
        Entity* e = Runtime::Get().CreateEntity("Speaker");
        auto* s = e->AddComponent<Speaker>();
        s->clip =
            std::make_shared<Sound>("Sounds/x", 22050, 2, std::vector<std::int16_t>(44100 * 4));
        s->loop = true;
        s->Play();
        s->PlayOnce(s->clip, 0.5f);
        Runtime::Get().StepFrame(1.0f / 60);
        bool playing = s->IsPlaying();
        s->Stop();
        bool ok = Audio::UsesDevice() && playing && !s->IsPlaying() && Audio::Played().empty() &&
                  log.Count(LogLevel::Warning) == 0;
        Audio::Shutdown();
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), ::testing::IsEmpty());
}

}  // namespace
}  // namespace engine
