#pragma once
// Where frames are drawn: a desktop window with an accelerated renderer, or an offscreen
// software target of a fixed size (--headless, --screenshot). The display opened last is the
// current one; world and UI draw on it through its painter, in the frame's draw passes.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/math/math.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace engine {

class Painter;

struct DisplayOptions {
  std::string title = "NMT";
  int width = 1280;
  int height = 720;
  bool offscreen = false;  // software renderer on a memory surface; needs no video driver
  bool vsync = true;       // window only
  bool resizable = true;   // window only
};

class Display {
 public:
  Display();
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Opens the window or the offscreen target; false with a reason. Becomes the current display.
  bool Open(const DisplayOptions& options, std::string* error = nullptr);
  void Close();
  bool IsOpen() const;
  bool IsOffscreen() const;
  // The drawable size in pixels (follows window resizes).
  int Width() const;
  int Height() const;
  // Reads the drawable size again; the application calls it on a window resize. It also
  // updates the screen size that engine::Input reports.
  void HandleResize();

  void SetClearColor(Color color);
  // Starts a frame: clears the target and empties the clip stack.
  void BeginFrame();
  void Present();
  // A window's back buffer is undefined after presenting, so when a screenshot is wanted the
  // display keeps a copy of every presented frame. Offscreen targets always have it.
  void SetKeepLastFrame(bool keep);
  // Writes the last presented frame (or, before any present, the current target) as a PNG.
  bool SavePng(const std::filesystem::path& path, std::string* error = nullptr) const;

  // One whole frame: BeginFrame, the draw passes in order, Present. Nothing when closed. The
  // runtime's draw phase calls it every frame through a FrameDrawing (engine/world).
  void DrawFrame();

  Painter& GetPainter();
  SDL_Renderer* Renderer() const;
  SDL_Window* Window() const;  // nullptr when offscreen
  // Distinguishes displays over time (a closed display's number is never reused).
  unsigned long long Serial() const;

  static Display* Current();

  // The render module's own state of the display (display_internal.h).
  struct Impl;
  Impl& Internals() const { return *_impl; }

 private:
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
