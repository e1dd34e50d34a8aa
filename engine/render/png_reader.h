#pragma once
// PNG files read with libpng itself, straight into an RGBA32 surface: the pixels SDL_image's
// reading and a conversion to RGBA32 give, in about a third of the time. Pictures are stored
// at zlib's fastest level, and for such files zlib's own checksum of the inflated bytes costs
// more than inflating them: it is skipped. Each chunk's checksum is still checked, so a damaged
// file is still found damaged.
//
// libpng is opened on first use, like the SDL helper libraries (sdl_libraries.h).
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine::render_detail {

// The bytes begin with PNG's signature.
bool LooksLikePng(std::string_view bytes);

// libpng, loaded on the first call (make it on the main thread before workers read); false and
// the reason when it cannot be.
bool PngReaderReady(std::string* error = nullptr);

// A new RGBA32 surface of the PNG's pixels (any thread, once PngReaderReady). nullptr and the
// reason when the file is damaged, or claims a size its bytes cannot hold.
SDL_Surface* ReadPng(std::string_view bytes, std::string* error);

// The most pixels a picture may have (256 MiB of RGBA32).
inline constexpr long long kMaxPngPixels = 1LL << 26;

}  // namespace engine::render_detail
