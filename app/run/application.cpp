#include "app/run/application.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/run/input_script.h"
#include "app/run/platform_events.h"
#include "engine/assets/assets.h"
#include "engine/platform/culture.h"
#include "engine/platform/durable_writer.h"
#include "engine/platform/files.h"
#include "engine/platform/input.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/platform/random.h"
#include "engine/render/display.h"
#include "engine/scene/runtime.h"

namespace app {
namespace {

std::atomic<bool> gSignalled{false};

void OnSignal(int) { gSignalled = true; }

std::filesystem::path FindAssets(const Options& o) {
  if (!o.assetsDir.empty()) return o.assetsDir;
  if (const char* env = std::getenv("NMT_ASSETS")) return env;
  // Next to the working folder, else the source tree the executable was built from.
  if (std::filesystem::is_directory("assets/Scenes")) return "assets";
  return std::filesystem::path(NMT_SOURCE_DIR) / "assets";
}

void Apply(const ScriptEvent& e, bool& paused) {
  using K = ScriptEvent::Kind;
  engine::ScreenPoint p{e.x, e.y};
  auto& rt = engine::Runtime::Get();
  switch (e.kind) {
    case K::Down: engine::Input::PointerDown(engine::Input::kMousePointer, p, false); break;
    case K::Move: engine::Input::PointerMove(engine::Input::kMousePointer, p); break;
    case K::Up: engine::Input::PointerUp(engine::Input::kMousePointer, p); break;
    case K::KeyDown: engine::Input::KeyDown(e.key); break;
    case K::KeyUp: engine::Input::KeyUp(e.key); break;
    case K::Stick: engine::Input::SetStick(e.x, e.y); break;
    case K::Pause:
    case K::Resume: {
      const bool want = e.kind == K::Pause;
      if (want != paused) {
        paused = want;
        rt.SendApplicationPause(want);
        // A paused app may be killed: nothing asked may still be on its way.
        if (want) engine::files::DurableWriter::Shared().Drain();
      }
      break;
    }
    case K::Quit: rt.RequestQuit(); break;
  }
}

std::string FirstScene(const Options& o) {
  if (!o.scene.empty()) return o.scene;
  auto list = engine::Runtime::Get().BuildSceneList();
  return list.empty() ? std::string() : list.front();
}

}  // namespace

int RunApplication(const Options& o, const FrameObserver& observer) {
  gSignalled = false;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  // A run asked to follow a script must not go on without it.
  InputScript script;
  if (!o.inputFile.empty()) {
    std::string error;
    auto text = engine::files::ReadAll(o.inputFile, &error);
    if (!text) {
      engine::Log::Error("[App] Input script not readable: " + error);
      return 1;
    }
    std::vector<std::string> problems;
    script = InputScript::Parse(*text, &problems);
    for (auto& p : problems) engine::Log::Warning("[App] Input script " + p);
  }

  if (!o.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    engine::files::SetPersistentDir(o.dataDir);
  }
  // A run in a process that ran one before (a benchmark, a test) starts as fresh as the first.
  engine::Preferences::Reload();
  engine::Input::Reset();
  engine::Assets::SetRoot(FindAssets(o));
  engine::Random::Seed(o.seed ? *o.seed
                              : static_cast<std::uint64_t>(
                                    std::chrono::steady_clock::now().time_since_epoch().count()));

  const bool windowed = !o.headless;
  // A window needs SDL's events and game controllers. A headless run reads no events, and
  // the software renderer it draws its pictures with needs no part of SDL started.
  if (windowed && SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    engine::Log::Error(std::string("[App] SDL start failed: ") + SDL_GetError());
    return 1;
  }
  engine::Culture::FollowLocale();
  engine::Input::SetScreenSize(o.width, o.height);

  // A window shows every frame. A headless run draws (on the software renderer) only the
  // frames whose picture it writes, unless asked to draw them all; with nothing to write it
  // opens no display at all. Drawing changes nothing but the picture.
  const bool wantsPictures = !o.screenshot.empty() || script.HasScreenshots();
  const bool drawsEveryFrame = windowed || o.drawEveryFrame;
  std::unique_ptr<engine::Display> display;
  if (drawsEveryFrame || wantsPictures) {
    display = std::make_unique<engine::Display>();
    engine::DisplayOptions d;
    d.title = "НМТ: пригода";
    d.width = o.width;
    d.height = o.height;
    d.offscreen = !windowed;
    std::string error;
    if (!display->Open(d, &error)) {
      engine::Log::Error("[App] No display: " + error);
      if (windowed) {
        SDL_Quit();
        return 1;
      }
      display.reset();
    } else {
      display->SetKeepLastFrame(wantsPictures);
      engine::Input::SetScreenSize(display->Width(), display->Height());
    }
  }
  StartAudio(o.headless);

  // The last frame, where the run's length says it: --frames, or the script's quit (a quit
  // asked for before a frame ends the loop after it).
  std::optional<long long> plannedLast;
  if (o.frames) plannedLast = *o.frames - 1;
  if (auto quit = script.FirstQuit(); quit && (!plannedLast || *quit < *plannedLast))
    plannedLast = *quit;

  auto& rt = engine::Runtime::Get();
  bool drawNow = false;
  long long lastDrawn = -1;
  double drawSeconds = 0;
  std::chrono::steady_clock::time_point drawEnd;
  long long frame = 0;
  const int drawHook = rt.AddPhaseHook(engine::FramePhase::Draw, [&] {
    if (drawNow && display) {
      const auto start = std::chrono::steady_clock::now();
      display->DrawFrame();
      drawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      lastDrawn = frame;
    }
    drawEnd = std::chrono::steady_clock::now();
  });

  int code = 0;
  auto savePicture = [&](const std::string& file) {
    std::string error;
    if (!display || !display->SavePng(file, &error)) {
      engine::Log::Error("[App] Screenshot not written: " + (display ? error : "no display"));
      code = 1;
    }
  };

  // Saves and settings reach the disk on a thread of their own, off the frames.
  engine::files::DurableWriter::Shared().Start();
  rt.RunStartupHooks();
  // Without its first scene the run has nothing to show: it stops through the quit path.
  const std::string first = FirstScene(o);
  const bool started = !first.empty() && rt.LoadSceneNow(first);
  if (!started) engine::Log::Error("[App] The first scene could not be loaded: '" + first + "'");

  PlatformEvents events(display.get());
  bool paused = false;
  auto last = std::chrono::steady_clock::now();
  while (started && !rt.QuitRequested() && !gSignalled) {
    if (o.frames && frame >= *o.frames) break;
    engine::Input::BeginFrame();
    if (windowed) events.Pump(paused);
    if (auto* list = script.At(frame))
      for (const auto& e : *list) Apply(e, paused);
    const auto* shots = script.ScreenshotsAt(frame);
    drawNow = drawsEveryFrame || shots ||
              (!o.screenshot.empty() && plannedLast && frame == *plannedLast);
    drawSeconds = 0;
    float delta = 1.0f / 60.0f;
    const auto start = std::chrono::steady_clock::now();
    if (windowed) {
      delta = std::chrono::duration<float>(start - last).count();
      last = start;
    }
    drawEnd = start;
    rt.StepFrame(delta);
    const auto end = std::chrono::steady_clock::now();
    if (shots)
      for (const auto& file : *shots) savePicture(file);
    if (observer)
      observer({frame, std::chrono::duration<double>(end - start).count(), drawSeconds,
                std::chrono::duration<double>(end - drawEnd).count(), lastDrawn == frame});
    ++frame;
  }
  drawNow = false;
  // A run that ended where its length did not say (the game's own quit, a signal) has not
  // drawn its last frame: it is drawn as the loop left it.
  if (started && !o.screenshot.empty() && display && frame > 0 && lastDrawn != frame - 1)
    display->DrawFrame();

  // The quit path: every live component hears it, then settings reach the disk, and the run
  // ends only once every write asked is there.
  rt.SendQuit();
  engine::Preferences::Flush();
  engine::files::DurableWriter::Shared().Stop();
  if (!started) code = 1;
  if (started && !o.screenshot.empty()) savePicture(o.screenshot);
  rt.RemovePhaseHook(drawHook);
  engine::Runtime::Reset();
  StopAudio();
  if (display) display->Close();
  SDL_Quit();
  return code;
}

}  // namespace app
