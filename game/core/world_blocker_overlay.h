#pragma once
// Shows an object that covers the world while the game is paused, and hides it otherwise.
#include "engine/scene/codecs.h"
#include "engine/scene/component.h"
#include "engine/scene/entity.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"

class WorldBlockerOverlay : public engine::Component {
 public:
  engine::Handle<engine::Entity> worldBlocker;  // optional

  void HandlePauseChanged(bool paused);

  static void DescribeFields(engine::FieldList<WorldBlockerOverlay>& f) {
    f.Field("worldBlocker", &WorldBlockerOverlay::worldBlocker);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool BlockerHoldsOverlay() const;  // the blocker is this object or one above it
};
