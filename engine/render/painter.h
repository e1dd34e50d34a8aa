#pragma once
// Drawing primitives of one display, in screen pixels: origin at the top left, y downwards.
// A Rect here is { x, y } = its top-left corner, then width and height. Everything drawn is
// cut by the clip stack. World drawing (order 0) and the UI (order 100) both use it.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Display;
class Font;
class Picture;

struct DrawOptions {
  Color tint = Color::White();  // multiplies the picture's colour and alpha
  bool flipX = false;
  bool flipY = false;
  float angleDegrees = 0;          // clockwise on screen
  Vec2 rotationCenter{0.5f, 0.5f};  // normalised in the destination rect, from its top-left
  std::optional<Rect> source;       // pixels of the picture (top-left origin); whole by default
};

struct Vertex2D {
  Vec2 position;  // screen pixels
  Color color = Color::White();
  Vec2 uv;        // 0..1 across the picture, from its top-left
};

class Painter {
 public:
  explicit Painter(Display& display) : _display(display) {}

  int Width() const;
  int Height() const;

  void FillRect(const Rect& rect, Color color);
  void OutlineRect(const Rect& rect, Color color, float width = 1);
  void DrawPicture(const Picture& picture, const Rect& dest, const DrawOptions& options = {});
  // The picture stretched over `dest` keeping its borders (nine-slice); `borderScale` sizes
  // the borders on screen (a scaled canvas passes its scale factor).
  void DrawSliced(const Picture& picture, const Rect& dest, Color tint, float borderScale = 1);
  // Triangles (three indices each) textured with `picture`, or plain when it is nullptr.
  void DrawTriangles(const Picture* picture, const std::vector<Vertex2D>& vertices,
                     const std::vector<int>& indices);
  void DrawLine(Vec2 from, Vec2 to, float width, Color color);
  // Joined segments; `widths` per point (empty: `width` for all), `closed` joins last to first.
  void DrawPolyline(const std::vector<Vec2>& points, float width, Color color,
                    const std::vector<float>& widths = {}, bool closed = false);
  // One line of text with the top of its line box at topLeft.y; returns its width in pixels.
  int DrawText(const Font& font, std::string_view utf8, Vec2 topLeft, Color color);

  // The frame's passes tell which of them draws: the world (before the UI) or the UI.
  void StartPass(bool world);

  // Clipping: each pushed rect is intersected with the one below it.
  void PushClip(const Rect& rect);
  void PopClip();
  std::optional<Rect> CurrentClip() const;
  void ResetClip();  // start of a frame

 private:
  void ApplyClip();
  bool ClipIsEmpty() const;  // nothing is drawn while an empty clip is on top
  bool Dry() const;          // the UI's dry run (occlusion.h): nothing is drawn
  // Whether a draw touching at most the pixels from (x0, y0) to (x1, y1) lies wholly under the
  // opaque panels the UI copies after it (occlusion.h): then it is left out.
  bool LeftOut(float x0, float y0, float x1, float y1);
  Display& _display;
  std::vector<Rect> _clips;
};

}  // namespace engine
