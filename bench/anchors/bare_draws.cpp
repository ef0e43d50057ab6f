// A bare SDL program drawing what a battle frame draws, 60 times a second: a full-window background and
// N scaled, blended sprites of the game's own art (rasterised once). The floor for a battle in a window.
// Usage: bare_draws SVG [SECONDS] [DRAWS]
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>

#include "anchor_window.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bare_draws SVG [SECONDS] [DRAWS]\n");
        return 2;
    }
    anchor::Window w(1280, 720);
    SDL_RWops* file = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* art = file ? IMG_LoadSizedSVG_RW(file, 64, 64) : nullptr;
    if (file) SDL_RWclose(file);
    if (!art) anchor::Window::fail("art");
    SDL_Texture* sprite = SDL_CreateTextureFromSurface(w.renderer, art);
    SDL_FreeSurface(art);
    const int draws = argc > 3 ? std::atoi(argv[3]) : 100;
    anchor::Pace pace(anchor::argSeconds(argc, argv, 2, 10));
    for (int frame = 0; pace.frame(); ++frame) {
        SDL_SetRenderDrawColor(w.renderer, 90, 140, 200, 255);
        SDL_RenderClear(w.renderer);
        for (int i = 0; i < draws; ++i) {
            const float x = static_cast<float>((i * 97 + frame * 2) % 1280);
            const float y = static_cast<float>(300 + (i * 53) % 360);
            const SDL_FRect to{x, y, 64.0f + static_cast<float>(i % 5) * 8.0f, 64.0f};
            SDL_SetTextureAlphaMod(sprite, static_cast<Uint8>(155 + i % 100));
            SDL_RenderCopyExF(w.renderer, sprite, nullptr, &to, std::fmod(static_cast<double>(i) * 7, 360.0), nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderPresent(w.renderer);
    }
    SDL_DestroyTexture(sprite);
    return 0;
}
