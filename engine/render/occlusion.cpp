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
  _world = _ui = false;
  _target = {0, 0, width, height};
  _dry = false;
  _hidden.clear();
  _left.clear();
  _copied.clear();
}

void Occlusion::StartDry() {
  _dry = _enabled;
  _copied.clear();
}

void Occlusion::EndDry() {
  if (!_dry) return;
  _dry = false;
  _hidden.swap(_copied);
  _copied.clear();
  // The largest few: most draws lie under one of them, or under none.
  std::sort(_hidden.begin(), _hidden.end(), [](const SDL_Rect& a, const SDL_Rect& b) { return Area(a) > Area(b); });
  if (_hidden.size() > kMaxHidden) _hidden.resize(kMaxHidden);
}

void Occlusion::StartAgain() {
  ++_again;
  _hidden.clear();
  _left.clear();
  _copied.clear();
  _world = _ui = _dry = false;
}

void Occlusion::StartPass(bool world) {
  _world = _enabled && world && !_dry;
  _ui = _enabled && !world;
}

bool Occlusion::LeavesOut(const SDL_Rect& bounds) {
  if (!Hiding()) return false;
  SDL_Rect within;
  if (!SDL_IntersectRect(&bounds, &_target, &within)) return false;
  for (const SDL_Rect& h : _hidden)
    if (Contains(h, within)) {
      _left.push_back(within);
      return true;
    }
  return false;
}

void Occlusion::Shown(const SDL_Rect& area, std::vector<SDL_Rect>& shown) {
  shown.clear();
  shown.push_back(area);
  if (!Hiding()) return;
  for (const SDL_Rect& hole : _hidden) {
    _scratch.clear();
    for (const SDL_Rect& p : shown) {
      SDL_Rect in;
      if (!SDL_IntersectRect(&p, &hole, &in)) {
        _scratch.push_back(p);
        continue;
      }
      _left.push_back(in);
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
  if (SDL_IntersectRect(&area, &_target, &within) && Area(within) >= kMinCopiedPixels)
    _copied.push_back(within);
}

bool Occlusion::LeftOutIsCovered() const {
  return std::all_of(_left.begin(), _left.end(), [&](const SDL_Rect& l) {
    return std::any_of(_copied.begin(), _copied.end(), [&](const SDL_Rect& c) { return Contains(c, l); });
  });
}

void Occlusion::FinishFrame() {
  _lastLeft = _left.size();
  _hidden.clear();
  _copied.clear();
  _left.clear();
  _world = _ui = _dry = false;
}

}  // namespace engine::render_detail
