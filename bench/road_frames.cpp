// The whole road, frame by frame: app/road/playthrough.input replayed through the game's own
// loop (app::RunApplication) in this process, headless on the 1280 × 720 software target with
// every frame drawn, seed 1 and a fresh data folder as the playthrough test runs it. One pass
// (a second would find pictures and fonts already warm): counters for the median, 99th
// percentile and worst frame, and a list of every frame over 16.7 ms with what it did: scenes
// loaded, files loaded, textures made for pictures (on their first draw) and text runs, the
// time it waited for pictures still being decoded on workers, the lines it logged. Its processor time beside the wall time tells a frame that worked from one
// that waited (a save's flush to disk).
#include <benchmark/benchmark.h>
#include <cxxabi.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "app/run/application.h"
#include "app/run/command_line.h"
#include "app/run/input_script.h"
#include "bench/support.h"
#include "engine/assets/assets.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/display.h"
#include "engine/render/display_internal.h"
#include "engine/render/picture_decoding.h"
#include "engine/scene/runtime.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
// Frames after the last line of a script that does not quit: the last flights and a few quiet
// frames.
constexpr long long kTail = 120;

struct Frame {
  long long number = 0;
  double ms = 0, drawMs = 0, afterDrawMs = 0;
  double cpuMs = 0;  // the thread's processor time: far below `ms` when it waited (disk, lock)
  std::vector<std::string> scenes;           // scenes loaded at its end
  std::map<std::string, int> filesLoaded;    // by asset type
  std::size_t newPictures = 0, newTexts = 0;  // textures made on the display
  double decodeWaitMs = 0;  // waiting for pictures a worker was still decoding
  std::vector<std::string> lines;            // logged
};

// "engine::Picture" → "Picture".
std::string ShortTypeName(std::type_index type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  std::string full = status == 0 && name ? name.get() : type.name();
  const auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

double ThreadCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// At most `bytes` of a UTF-8 text, cut before a whole character.
std::string Cut(const std::string& text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes) + "…";
}

double Percentile(std::vector<double> sorted, double p) {
  if (sorted.empty()) return 0;
  const auto rank = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(rank, sorted.size() - 1)];
}

std::string Describe(const Frame& f) {
  std::string what;
  auto add = [&](const std::string& part) { what += (what.empty() ? "" : "; ") + part; };
  for (const auto& s : f.scenes) add("scene load " + s);
  if (!f.filesLoaded.empty()) {
    std::string files;
    for (const auto& [type, n] : f.filesLoaded)
      files += (files.empty() ? "" : ", ") + std::to_string(n) + " " + type;
    add("files loaded: " + files);
  }
  if (f.newPictures) add(std::to_string(f.newPictures) + " picture textures made");
  if (f.decodeWaitMs >= 0.05) {
    char waited[64];
    std::snprintf(waited, sizeof waited, "%.1f ms waiting for pictures being decoded", f.decodeWaitMs);
    add(waited);
  }
  if (f.newTexts) add(std::to_string(f.newTexts) + " new text runs");
  for (std::size_t i = 0; i < f.lines.size() && i < 3; ++i) add(Cut(f.lines[i], 90));
  if (f.lines.size() > 3) add("+" + std::to_string(f.lines.size() - 3) + " lines");
  return what;
}

void BM_RoadFrames(benchmark::State& state) {
  const fs::path script = fs::path(NMT_SOURCE_DIR) / "app/road/playthrough.input";
  std::string error;
  auto text = files::ReadAll(script, &error);
  if (!text) {
    state.SkipWithError(("no playthrough script: " + error).c_str());
    return;
  }
  // The script's quit ends the road; without one it ends a little after the last line.
  const auto parsed = app::InputScript::Parse(*text, nullptr);
  const long long frames = parsed.FirstQuit() ? *parsed.FirstQuit() + 1 : parsed.LastFrame() + 1 + kTail;

  std::vector<Frame> road;
  Frame startup;
  double startupMs = 0;
  int code = 0;
  for (auto _ : state) {
    // A fresh data folder, and the run's working folder for any pictures the script writes.
    const fs::path folder = bench::TempFolder("road");
    auto options = app::ParseCommandLine(
        {"--headless", "--draw-every-frame", "--size", "1280x720", "--seed", "1", "--frames",
         std::to_string(frames), "--data-dir", (folder / "data").string(), "--assets",
         bench::AssetsRoot().string(), "--input", script.string()},
        &error);
    if (!options) {
      state.SkipWithError(error.c_str());
      return;
    }
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    const fs::path home = fs::current_path();
    fs::current_path(folder);

    road.clear();
    Frame current;
    Log::SetStderrEnabled(false);
    Assets::ClearCache();
    const int sink = Log::AddSink([&](const LogRecord& r) { current.lines.push_back(r.message); });
    const int loaded = Assets::Loaded().Subscribe(
        [&](const std::string&, std::type_index type) { ++current.filesLoaded[ShortTypeName(type)]; });
    const int scenes = Runtime::Get().SceneLoaded.Subscribe(
        [&](const std::string& name) { current.scenes.push_back(name); });
    // Textures the display made since the last look: pictures (on their first draw) and text
    // runs.
    std::size_t pictures = 0, texts = 0;
    auto countTextures = [&](Frame& f) {
      if (Display* display = Display::Current()) {
        auto& d = display->Internals();
        f.newPictures = d.pictureTextures.size() > pictures ? d.pictureTextures.size() - pictures : 0;
        f.newTexts = d.textTextures.size() > texts ? d.textTextures.size() - texts : 0;
        pictures = d.pictureTextures.size();
        texts = d.textTextures.size();
      }
    };
    // What happens before the first frame (start-up, the first scene) is the start's.
    bool first = true;
    const int frameStart = Runtime::Get().AddPhaseHook(FramePhase::Input, [&] {
      if (!first) return;
      first = false;
      countTextures(current);
      startup = std::move(current);
      current = {};
    });
    const auto begin = std::chrono::steady_clock::now();
    double cpu = ThreadCpuMs();
    double waited = render_detail::DecodeWaitSeconds() * 1e3;

    code = app::RunApplication(*options, [&](const app::FrameReport& r) {
      const auto now = std::chrono::steady_clock::now();
      if (r.frame == 0)
        startupMs = std::chrono::duration<double, std::milli>(now - begin).count() - r.stepSeconds * 1e3;
      const double cpuNow = ThreadCpuMs();
      current.cpuMs = r.frame == 0 ? r.stepSeconds * 1e3 : cpuNow - cpu;
      cpu = cpuNow;
      current.number = r.frame;
      current.ms = r.stepSeconds * 1e3;
      current.drawMs = r.drawSeconds * 1e3;
      current.afterDrawMs = r.afterDrawSeconds * 1e3;
      countTextures(current);
      const double waitedNow = render_detail::DecodeWaitSeconds() * 1e3;
      current.decodeWaitMs = waitedNow - waited;
      waited = waitedNow;
      road.push_back(std::move(current));
      current = {};
    });

    Runtime::Get().RemovePhaseHook(frameStart);
    Runtime::Get().SceneLoaded.Unsubscribe(scenes);
    Assets::Loaded().Unsubscribe(loaded);
    Log::RemoveSink(sink);
    Log::SetStderrEnabled(true);
    fs::current_path(home);
    fs::remove_all(folder);
  }
  if (code != 0) {
    state.SkipWithError("the road did not run as asked (exit status 1)");
    return;
  }
  if (road.size() != static_cast<std::size_t>(frames)) {
    state.SkipWithError("the road ended before its last frame");
    return;
  }

  std::vector<double> ms;
  for (const auto& f : road) ms.push_back(f.ms);
  std::sort(ms.begin(), ms.end());
  std::vector<const Frame*> slow;
  for (const auto& f : road)
    if (f.ms > kFrameBudgetMs) slow.push_back(&f);

  state.counters["frames"] = static_cast<double>(road.size());
  state.counters["startup_ms"] = startupMs;
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["worst_ms"] = ms.back();
  state.counters["over_16_7ms"] = static_cast<double>(slow.size());

  std::printf("\nThe road: %zu frames, start-up %.1f ms, median %.2f ms, 99th percentile %.2f ms, "
              "worst %.2f ms; %zu frames over %.1f ms:\n",
              road.size(), startupMs, Percentile(ms, 0.5), Percentile(ms, 0.99), ms.back(),
              slow.size(), kFrameBudgetMs);
  // Each slow frame by its first cause: a scene load at its end, a wait (the thread's
  // processor time under half the frame: a flush to disk, the machine busy), its drawing
  // alone over the budget, else the rest of its work.
  int loads = 0, decodeWaits = 0, waits = 0, draws = 0, work = 0;
  for (const Frame* f : slow) {
    if (!f->scenes.empty()) ++loads;
    else if (f->cpuMs < f->ms / 2) ++(f->decodeWaitMs > (f->ms - f->cpuMs) / 2 ? decodeWaits : waits);
    else if (f->drawMs > kFrameBudgetMs) ++draws;
    else ++work;
  }
  std::printf("  by cause: %d scene loads, %d waits for pictures being decoded, %d other waits, %d drawing "
              "alone over the budget, %d the rest\n",
              loads, decodeWaits, waits, draws, work);
  std::printf("  start-up: %s\n", Describe(startup).c_str());
  std::printf("  %11s %7s %7s %7s %7s %7s  %s\n", "frame", "total", "cpu", "update", "draw", "after",
              "what it did");
  // Frames that only drew, one after another, share a line: their count and their worst.
  for (std::size_t i = 0; i < slow.size();) {
    const Frame* f = slow[i];
    std::string what = Describe(*f);
    if (what.empty()) {
      std::size_t j = i;
      const Frame* worst = f;
      while (j + 1 < slow.size() && slow[j + 1]->number == slow[j]->number + 1 &&
             Describe(*slow[j + 1]).empty()) {
        ++j;
        if (slow[j]->ms > worst->ms) worst = slow[j];
      }
      const std::string range = j == i ? std::to_string(f->number)
                                       : std::to_string(f->number) + "-" + std::to_string(slow[j]->number);
      std::printf("  %11s %7.2f %7.2f %7.2f %7.2f %7.2f  %s\n", range.c_str(), worst->ms, worst->cpuMs,
                  worst->ms - worst->drawMs - worst->afterDrawMs, worst->drawMs, worst->afterDrawMs,
                  j == i ? "drawing only" : ("drawing only, " + std::to_string(j - i + 1) + " frames (the worst shown)").c_str());
      i = j + 1;
      continue;
    }
    std::printf("  %11lld %7.2f %7.2f %7.2f %7.2f %7.2f  %s\n", f->number, f->ms, f->cpuMs,
                f->ms - f->drawMs - f->afterDrawMs, f->drawMs, f->afterDrawMs, what.c_str());
    ++i;
  }
  // A scene's first two frames (the frame after each load), over the budget or not: they make
  // the textures of its pictures and its first scaled copies.
  std::printf("  first frames of each scene (total / cpu / waited for decoding, ms):");
  for (std::size_t i = 0; i + 1 < road.size(); ++i)
    if (!road[i].scenes.empty())
      for (std::size_t k = i + 1; k <= i + 2 && k < road.size(); ++k)
        std::printf(" %lld: %.1f/%.1f/%.1f", road[k].number, road[k].ms, road[k].cpuMs, road[k].decodeWaitMs);
  std::printf("\n");
  std::fflush(stdout);
}
BENCHMARK(BM_RoadFrames)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
