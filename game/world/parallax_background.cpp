#include "game/world/parallax_background.h"

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/world/sprite.h"

NMT_REGISTER_COMPONENT(ParallaxBackground);

void ParallaxBackground::DescribeFields(engine::FieldList<ParallaxBackground>& f) {
  f.Field("player", &ParallaxBackground::player)
      .Field("parallaxEffect", &ParallaxBackground::parallaxEffect);
}

void ParallaxBackground::OnFirstFrame() {
  _startPos = GetTransform().Position().x;
  const engine::Sprite* sprite = GetComponent<engine::Sprite>();
  _length = sprite ? sprite->WorldBounds().Size().x : 0;
}

void ParallaxBackground::OnFrame() {
  if (!player) return;
  const float px = player->GetTransform().Position().x;
  // How far the view has moved past the layer: beyond one width, the copies beside the
  // layer (at plus and minus one width) would run out, so the origin moves on by one.
  const float d = px * (1 - parallaxEffect);
  if (_length > 0) {
    if (d > _startPos + _length)
      _startPos += _length;
    else if (d < _startPos - _length)
      _startPos -= _length;
  }
  engine::Transform& t = GetTransform();
  const engine::Vec3 p = t.Position();
  t.SetPosition({_startPos + px * parallaxEffect, p.y, p.z});
}
