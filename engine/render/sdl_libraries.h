#pragma once
// Start-up of the SDL helper libraries the render module uses. Neither needs SDL's video
// subsystem, so pictures and text work in headless runs and tests.
#include <string>

namespace engine::render_detail {

bool EnsureImageLibrary(std::string* error = nullptr);
bool EnsureFontLibrary(std::string* error = nullptr);

}  // namespace engine::render_detail
