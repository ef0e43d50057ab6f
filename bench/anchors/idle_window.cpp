// An SDL window that drew once and then only polls its events at 60 Hz: the floor for a still menu.
// Usage: idle_window [SECONDS]
#include "anchor_window.hpp"

int main(int argc, char** argv) {
    anchor::Window w(1280, 720);
    SDL_SetRenderDrawColor(w.renderer, 90, 140, 200, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderPresent(w.renderer);
    anchor::Pace pace(anchor::argSeconds(argc, argv, 1, 10));
    while (pace.frame()) {
    }
    return 0;
}
