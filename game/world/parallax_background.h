#pragma once
// A background layer that follows a share of the player's x, for depth, and repeats
// endlessly: its origin moves on by one picture width whenever the player's share has
// carried it that far.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"

class ParallaxBackground : public engine::Component {
 public:
  engine::Handle<engine::Entity> player;
  float parallaxEffect = 0;  // 0 stays, 1 moves with the player

  float StartPos() const { return _startPos; }
  float Length() const { return _length; }

  static void DescribeFields(engine::FieldList<ParallaxBackground>& f);

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  float _length = 0;
  float _startPos = 0;
};
