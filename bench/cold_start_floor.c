/* The floor a cold start is measured against (tools/cold_start.py): a bare SDL program that
   opens the dummy video driver and exits. */
#include <SDL.h>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Quit();
  return 0;
}
