#pragma once

#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace wh {

struct SdlRendererSetup {
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;     // presents wait for the display
    bool software = false;  // SDL's own rasteriser
    std::string name;       // SDL's renderer name, and the GL renderer's when there is one
    std::string error;      // why there is no renderer
};

// The renderer for a window: the accelerated one with vsync on a real GPU; SDL's software renderer, shown
// without OpenGL, when there is no GPU (on Linux: no DRM render node) or the only GL there is rasterises
// in software (Mesa's llvmpipe spends several cores to do what the software renderer does on one).
// SDL_RENDER_DRIVER, when set, is obeyed as it is.
// Sets linear scaling, which rotated and scaled art needs.
SdlRendererSetup createSdlRenderer(SDL_Window* window, bool vsync);

}  // namespace wh
