// What the three reference programs share: a window as the game opens it, the renderer the game would pick
// for it, and a 60 Hz pace kept by sleeping. Each is what SDL itself costs, with nothing of the game.
#pragma once

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/render/sdl_renderer_setup.hpp"

namespace anchor {

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    Window(int width, int height) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) fail("SDL_Init");
        window = SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) fail("SDL_CreateWindow");
        renderer = wh::createSdlRenderer(window, true).renderer;
        if (!renderer) fail("renderer");
    }
    ~Window() {
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    static void fail(const char* what) {
        std::fprintf(stderr, "anchor: %s: %s\n", what, SDL_GetError());
        std::exit(3);
    }
};

// Polls events and sleeps out the rest of each 1/60 s; false once the window was asked to close or the
// time is up.
class Pace {
  public:
    explicit Pace(double seconds) : end_(now() + seconds), next_(now() + FRAME) {}
    bool frame() {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) return false;
        const double t = now();
        if (t >= end_) return false;
        if (next_ > t) SDL_Delay(static_cast<Uint32>((next_ - t) * 1000));
        next_ += FRAME;
        if (next_ < now()) next_ = now() + FRAME;
        return true;
    }

  private:
    static constexpr double FRAME = 1.0 / 60.0;
    static double now() {
        return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    double end_;
    double next_;
};

inline double argSeconds(int argc, char** argv, int at, double fallback) {
    return argc > at ? std::atof(argv[at]) : fallback;
}

}  // namespace anchor
