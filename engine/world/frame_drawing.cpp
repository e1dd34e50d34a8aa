/*
 * Hooks a display's DrawFrame into the draw phase on construction and unhooks it by token on
 * destruction.
 */
#include "engine/world/frame_drawing.h"

#include "engine/scene/runtime.h"

namespace engine {

FrameDrawing::FrameDrawing(Display& display)
    : _token(Runtime::Get().AddPhaseHook(FramePhase::Draw, [&display] { display.DrawFrame(); })) {}

FrameDrawing::~FrameDrawing() { Runtime::Get().RemovePhaseHook(_token); }

}  // namespace engine
