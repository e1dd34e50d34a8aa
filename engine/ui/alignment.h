#pragma once
// Where content sits inside a box: three rows (upper, middle, lower) of three columns.
#include "engine/ui/ui_codecs.h"

namespace engine {

enum class Alignment {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// 0, 0.5 or 1 from the left and from the top.
inline float HorizontalShare(Alignment a) { return (static_cast<int>(a) % 3) * 0.5f; }
inline float VerticalShare(Alignment a) { return (static_cast<int>(a) / 3) * 0.5f; }

NMT_NAMED_ENUM(Alignment, {{Alignment::UpperLeft, "UpperLeft"},
                           {Alignment::UpperCenter, "UpperCenter"},
                           {Alignment::UpperRight, "UpperRight"},
                           {Alignment::MiddleLeft, "MiddleLeft"},
                           {Alignment::MiddleCenter, "MiddleCenter"},
                           {Alignment::MiddleRight, "MiddleRight"},
                           {Alignment::LowerLeft, "LowerLeft"},
                           {Alignment::LowerCenter, "LowerCenter"},
                           {Alignment::LowerRight, "LowerRight"}});

}  // namespace engine
