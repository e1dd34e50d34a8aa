#pragma once
// Something a UI object draws (a picture, text). It has a colour, is a raycast target unless
// told otherwise, and is drawn by the canvas in tree order. Buttons and other controls tint it
// by their state without touching its own colour.
#include "engine/math/math.h"
#include "engine/platform/input.h"
#include "engine/scene/component.h"
#include "engine/serial/fields.h"

namespace engine {

class Canvas;
class Painter;
class UiRect;

class UiGraphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
  // The tint of a control's state (colour multiplier included); white when none.
  Color StateTint() const { return _stateTint; }
  void SetStateTint(Color tint) { _stateTint = tint; }
  // The colour as drawn: own colour × state tint × alpha of the canvas groups above.
  Color DrawColor(float groupAlpha) const;

  UiRect* GetRect() const;
  Canvas* GetCanvas() const;
  // Whether a screen point hits this graphic (inside its rectangle by default).
  virtual bool HitTest(ScreenPoint screen) const;
  virtual void Draw(Painter& painter, float groupAlpha) = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Pixel-exact screen rectangle when the edges are straight on the screen, or false when the
  // rectangle is turned. A mirrored (or half-turned) one counts only when the caller takes the
  // flips.
  bool AxisAlignedScreenRect(Rect* out, bool* flipX = nullptr, bool* flipY = nullptr) const;

 private:
  Color _stateTint = Color::White();
};

}  // namespace engine
