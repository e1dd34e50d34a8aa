#pragma once
// The SDL helper libraries the render module uses, opened on first need instead of at program
// start: a headless run that neither draws nor measures text never loads them, nor the dozen
// picture and font libraries each brings. Neither needs SDL's video subsystem, so pictures and
// text work in headless runs and tests.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

namespace engine::render_detail {

struct ImageLibrary {
  decltype(&IMG_Load_RW) Load_RW;
  decltype(&IMG_SavePNG) SavePNG;
};

struct FontLibrary {
  decltype(&TTF_OpenFont) OpenFont;
  decltype(&TTF_CloseFont) CloseFont;
  decltype(&TTF_SetFontStyle) SetFontStyle;
  decltype(&TTF_FontAscent) FontAscent;
  decltype(&TTF_FontDescent) FontDescent;
  decltype(&TTF_FontHeight) FontHeight;
  decltype(&TTF_FontLineSkip) FontLineSkip;
  decltype(&TTF_SizeUTF8) SizeUTF8;
  decltype(&TTF_MeasureUTF8) MeasureUTF8;
  decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended;
};

// The library, loaded and started; nullptr and the reason when it is missing or fails to start.
const ImageLibrary* Images(std::string* error = nullptr);
const FontLibrary* Fonts(std::string* error = nullptr);

}  // namespace engine::render_detail
