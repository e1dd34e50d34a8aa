#pragma once
// The world hidden under the UI's opaque panels, on the offscreen software target. A screen
// that opens over a level (a quiz, a test) copies an opaque panel over most of the frame, and
// every pixel of the world (and of the screen's dim) beneath it is drawn only to be
// overwritten. So each frame first runs the UI's passes dry: nothing is drawn, and the rects it
// would copy over are noted with the place of their draw among the UI's draws. Then the world
// leaves out what lies wholly beneath them and draws its large pictures and fills only where
// they show, and so does each UI draw made before the copy that hides it. What was left out is
// checked against what the UI then really copied after it; were some of it not copied over, the
// frame is drawn again whole. The pixels are the very same.
#include <SDL.h>

#include <vector>

namespace engine::render_detail {

class Occlusion {
 public:
  // A frame's passes begin: with `enabled`, the world leaves out what the UI covered steadily.
  void StartFrame(bool enabled, int width, int height);
  // The UI's passes run dry: drawing only notes what it would copy over. EndDry takes the
  // largest of those as hidden.
  void StartDry();
  void EndDry();
  bool Dry() const { return _dry; }
  // The frame is drawn again, whole: nothing is left out.
  void StartAgain();
  // Passes before the UI's (the world) leave out; the UI's note what they copy.
  void StartPass(bool world);
  // After the passes: whether every part left out was copied over by the UI.
  bool LeftOutIsCovered() const;
  void FinishFrame();

  // A draw of the painter begins (the UI's draws are counted, dry and not).
  void NextDraw() {
    if (_ui || _dry) ++_draw;
  }
  // Whether something is hidden from the draw being made.
  bool Hiding() const { return (_world && !_hidden.empty()) || (_ui && _lastHiding > _draw); }
  // A draw whose pixels all lie within `bounds`: true when they lie wholly under a hidden rect
  // (it is left out, and noted).
  bool LeavesOut(const SDL_Rect& bounds);
  // The parts of `area` (target pixels) that are not hidden, into `shown`; the rest is noted
  // as left out.
  void Shown(const SDL_Rect& area, std::vector<SDL_Rect>& shown);
  // The UI replaced (or, dry, would replace) every pixel of `area` with pixels of its own (a
  // copy, or a fill the same whatever lay beneath).
  void Copied(const SDL_Rect& area);

  // Tests: the parts the last frame left out, and the frames drawn again whole so far.
  std::size_t LastLeftOut() const { return _lastLeft; }
  std::size_t FramesDrawnAgain() const { return _again; }

 private:
  bool _enabled = false;
  bool _world = false;
  bool _ui = false;
  bool _dry = false;
  SDL_Rect _target{0, 0, 0, 0};
  // A rect, and the UI's draw that copies it over (or, left out, the draw that left it; the
  // world's are before all of the UI's).
  struct Placed {
    SDL_Rect rect;
    long long draw;
  };
  bool Hides(const Placed& h) const { return _world || h.draw > _draw; }
  long long _draw = 0;        // the UI's draws so far
  long long _lastHiding = 0;  // the last of the draws that copy a hidden rect
  std::vector<Placed> _hidden;  // this frame's, from the dry run
  std::vector<Placed> _left;    // left out this frame
  std::vector<Placed> _copied;  // copied over by this frame's UI
  std::vector<SDL_Rect> _scratch;
  std::size_t _lastLeft = 0;
  std::size_t _again = 0;
};

}  // namespace engine::render_detail
