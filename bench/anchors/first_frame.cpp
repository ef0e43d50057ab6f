// A bare SDL program's first frame: a window, a clear, a present, the frame read back and saved as a PNG,
// then exit. The game's start-up is timed the same way (its first frame saved with --screenshot).
#include <SDL_image.h>

#include "anchor_window.hpp"

int main(int argc, char** argv) {
    anchor::Window w(1280, 720);
    SDL_SetRenderDrawColor(w.renderer, 90, 140, 200, 255);
    SDL_RenderClear(w.renderer);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(w.renderer, &width, &height);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_RenderReadPixels(w.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
    SDL_RenderPresent(w.renderer);
    const int saved = argc > 1 ? IMG_SavePNG(shot, argv[1]) : 0;
    SDL_FreeSurface(shot);
    return saved == 0 ? 0 : 3;
}
