/*
 * Finds drawing that can be skipped because opaque copies drawn later will cover it. A dry run
 * notes the copies through Copied, and EndDry keeps the largest as hidden rects. In the real run
 * LeavesOut and Shown drop or trim draws under them and note what was dropped, while Copied notes
 * what really got copied. LeftOutIsCovered then compares the two; StartAgain clears the rects so
 * that the frame can be drawn whole.
 */
#include "engine/render/occlusion.h"

#include <algorithm>

namespace engine::render_detail {

namespace {
// Copies smaller than this are not noted: they hide too little to be worth a look.
constexpr long long kMinCopiedPixels = 64 * 64;
// Hidden rects per frame, the largest.
constexpr std::size_t kMaxHidden = 4;

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}


long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }
}  // namespace

void Occlusion::StartFrame(bool enabled, int width, int height) {
  _enabled = enabled;
  _world = _ui = _dry = false;
  _target = {0, 0, width, height};
  _draw = _lastHiding = 0;
  _hidden.clear();
  _left.clear();
  _copied.clear();
}

void Occlusion::StartDry() {
  _dry = _enabled;
  // Numbering restarts here and in EndDry, so a UI draw has the same number in both runs as long
  // as the UI draws the same things.
  _draw = 0;
  _copied.clear();
}

void Occlusion::EndDry() {
  if (!_dry) return;
  _dry = false;
  _draw = 0;
  _hidden.swap(_copied);
  _copied.clear();
  // The largest few: most draws lie under one of them, or under none.
  std::sort(_hidden.begin(), _hidden.end(),
            [](const Placed& a, const Placed& b) { return Area(a.rect) > Area(b.rect); });
  if (_hidden.size() > kMaxHidden) _hidden.resize(kMaxHidden);
  _lastHiding = 0;
  for (const Placed& h : _hidden) _lastHiding = std::max(_lastHiding, h.draw);
}

void Occlusion::StartAgain() {
  ++_again;
  _hidden.clear();
  _left.clear();
  _copied.clear();
  _world = _ui = _dry = false;
  _draw = _lastHiding = 0;
}

void Occlusion::StartPass(bool world) {
  _world = _enabled && world && !_dry;
  _ui = _enabled && !world;
}

bool Occlusion::LeavesOut(const SDL_Rect& bounds) {
  if (!Hiding()) return false;
  SDL_Rect within;
  if (!SDL_IntersectRect(&bounds, &_target, &within)) return false;
  for (const Placed& h : _hidden)
    if (Hides(h) && Contains(h.rect, within)) {
      // World draws get -1, ahead of the UI draws, which count from 0, so a copy with any number
      // can cover them.
      _left.push_back({within, _world ? -1 : _draw});
      return true;
    }
  return false;
}

// Each hole cuts the pieces left by the ones before; an empty result means all of the area is
// hidden. A 100x100 area with a 50x40 hole at (20, 30) becomes bands of 100x30 above and below and
// sides of 20x40 and 30x40. The pieces do not overlap, so blended drawing is not doubled.
void Occlusion::Shown(const SDL_Rect& area, std::vector<SDL_Rect>& shown) {
  shown.clear();
  shown.push_back(area);
  if (!Hiding()) return;
  for (const Placed& hole : _hidden) {
    if (!Hides(hole)) continue;
    _scratch.clear();
    for (const SDL_Rect& p : shown) {
      SDL_Rect in;
      if (!SDL_IntersectRect(&p, &hole.rect, &in)) {
        _scratch.push_back(p);
        continue;
      }
      _left.push_back({in, _world ? -1 : _draw});
      // What is left of p around the hole: the bands above and below, the sides between.
      if (in.y > p.y) _scratch.push_back({p.x, p.y, p.w, in.y - p.y});
      if (in.y + in.h < p.y + p.h) _scratch.push_back({p.x, in.y + in.h, p.w, p.y + p.h - in.y - in.h});
      if (in.x > p.x) _scratch.push_back({p.x, in.y, in.x - p.x, in.h});
      if (in.x + in.w < p.x + p.w) _scratch.push_back({in.x + in.w, in.y, p.x + p.w - in.x - in.w, in.h});
    }
    shown.swap(_scratch);
  }
}

void Occlusion::Copied(const SDL_Rect& area) {
  if (!_ui && !_dry) return;
  SDL_Rect within;
  // Measured after clipping to the target: 64x64 is noted, 64x63 is not.
  if (SDL_IntersectRect(&area, &_target, &within) && Area(within) >= kMinCopiedPixels)
    _copied.push_back({within, _draw});
}

// A single later copy must contain each dropped rect; several that cover it together do not count.
// True when nothing was dropped.
bool Occlusion::LeftOutIsCovered() const {
  return std::all_of(_left.begin(), _left.end(), [&](const Placed& l) {
    return std::any_of(_copied.begin(), _copied.end(),
                       [&](const Placed& c) { return c.draw > l.draw && Contains(c.rect, l.rect); });
  });
}

void Occlusion::FinishFrame() {
  _lastLeft = _left.size();
  _hidden.clear();
  _copied.clear();
  _left.clear();
  _world = _ui = _dry = false;
  _draw = _lastHiding = 0;
}

}  // namespace engine::render_detail
