#pragma once
// Layout rebuilds: a changed rectangle marks the outermost layout around it; marked layouts
// are rebuilt before the frame is drawn, or at once on request.
#include "engine/ui/ui_rect.h"

namespace engine {

class LayoutRebuilder {
 public:
  static void MarkForRebuild(UiRect* rect);
  // The subtree's layout now: sizes asked bottom-up and set top-down, widths first.
  static void ForceRebuild(UiRect* root);
  static void RebuildMarked();
  static bool IsMarked(const UiRect* rect);
};

}  // namespace engine
