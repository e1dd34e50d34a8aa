#pragma once
// Which part of the mix a sound belongs to; it also picks the source that plays it.
#include <cstdint>

enum class AudioBus : std::int32_t { Music = 0, Ambient = 1, SFX = 2, UI = 3 };
