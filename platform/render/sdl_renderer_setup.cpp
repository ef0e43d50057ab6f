#include "platform/render/sdl_renderer_setup.hpp"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace wh {

namespace {

constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER

// The GL implementation behind an OpenGL renderer, if any (its context is current after creation).
std::string glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {};
    const unsigned char* name = getString(GL_RENDERER_NAME);
    return name ? reinterpret_cast<const char*>(name) : "";
}

// A Linux desktop with a GPU has a DRM render node. Without one, any GL there is rasterises in software,
// and asking is not free: a probe context starts Mesa's thread pool and leaves allocations behind.
bool noGpuHere() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD")) return false;
    return true;
#else
    return false;
#endif
}

bool rasterisesInSoftware(const std::string& glName) {
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (glName.find(soft) != std::string::npos) return true;
    return false;
}

void describe(SdlRendererSetup& setup, const std::string& glName) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(setup.renderer, &info);
    setup.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    setup.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    setup.name = info.name ? info.name : "?";
    if (!glName.empty()) setup.name += " (" + glName + ")";
}

SdlRendererSetup createSoftware(SDL_Window* window) {
    SdlRendererSetup setup;
    // Must be set before the window's framebuffer is first made, which the software renderer does now.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    setup.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!setup.renderer) {
        setup.error = SDL_GetError();
        return setup;
    }
    describe(setup, {});
    // Whatever the flags say (an earlier vsync request leaves its hint behind), a window framebuffer is
    // copied out at once: the caller paces frames itself.
    setup.vsync = false;
    return setup;
}

}  // namespace

SdlRendererSetup createSdlRenderer(SDL_Window* window, bool vsync) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const Uint32 accelerated = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);

    if (const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER); forced && *forced) {
        if (SDL_strcasecmp(forced, "software") == 0) return createSoftware(window);
        SdlRendererSetup setup;
        setup.renderer = SDL_CreateRenderer(window, -1, accelerated);
        if (!setup.renderer) setup.renderer = SDL_CreateRenderer(window, -1, 0);
        if (!setup.renderer) {
            setup.error = SDL_GetError();
            return setup;
        }
        describe(setup, glRendererName(setup.renderer));
        return setup;
    }

    if (noGpuHere()) return createSoftware(window);
    SdlRendererSetup setup;
    setup.renderer = SDL_CreateRenderer(window, -1, accelerated);
    if (!setup.renderer) return createSoftware(window);
    const std::string glName = glRendererName(setup.renderer);
    if (rasterisesInSoftware(glName)) {
        SDL_DestroyRenderer(setup.renderer);
        return createSoftware(window);
    }
    describe(setup, glName);
    return setup;
}

}  // namespace wh
