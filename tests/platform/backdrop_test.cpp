#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/render/sdl_render_backend.hpp"
#include "platform/render/sprite.hpp"
#include "support/test_world.hpp"

using namespace wh;
using namespace wh::test;

namespace {

// An SDL backend on a software renderer over a surface of its own: no display needed.
struct Screen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderBackend> backend;

    explicit Screen(bool keepBackdrop) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        const FontFiles fonts = findFontFiles(nullptr);
        if (!renderer || fonts.regular.empty()) return;
        SdlRenderOptions options{fonts.regular, fonts.bold, {}, {}, {}};
        options.keepBackdrop = keepBackdrop;
        backend = std::make_unique<SdlRenderBackend>(renderer, options);
    }
    ~Screen() {
        backend.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    std::vector<unsigned char> pixels() const {
        const auto* p = static_cast<const unsigned char*>(surface->pixels);
        return {p, p + static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h)};
    }
};

// A frame of a backdrop (a clear, wide blended bands, a post, a label, a clipped panel) whose first band
// the caller may vary, a sprite that drifts through it (a sun: drawn over the backdrop until it reaches
// the post drawn after it), and things over everything that move with the frame number.
void drawFrame(RenderBackend& b, int frame, Color band) {
    static const Sprite SUN{"art/tall", fixturePath("render") / "resources/art/tall.svg", 40, 80, true};
    b.beginFrame({0.2f, 0.4f, 0.8f, 1});
    b.fillRect({0, 0, 320, 120}, band);
    SpriteDraw d;
    d.centre = {10.5f + static_cast<float>(frame), 30.25f};
    d.size = {20, 40};
    d.tint = {1, 1, 1, 0.9f};
    b.drawSprite(SUN, d);
    b.fillRect({0, 60, 320, 140}, {0.1f, 0.7f, 0.2f, 0.6f});
    b.fillRect({-10, 100, 340, 100}, {0.5f, 0.3f, 0.1f, 0.8f});
    b.fillRect({200, 0, 40, 80}, {0.3f, 0.3f, 0.3f, 0.7f});
    b.pushClip({20, 20, 100, 40});
    b.fillRect({0, 0, 320, 200}, {1, 1, 1, 0.3f});
    b.popClip();
    TextDraw label;
    label.text = "Wave-1";
    label.box = {100, 5, 120, 30};
    label.pixelSize = 20;
    b.drawText(label);
    // What moves.
    b.fillRect({static_cast<float>(frame % 280), 130, 30, 30}, {0.9f, 0.1f, 0.1f, 0.7f});
    TextDraw score;
    const std::string text = std::to_string(frame * 7);
    score.text = text;
    score.box = {200, 160, 100, 30};
    score.pixelSize = 16;
    b.drawText(score);
    b.endFrame();
}

TEST(Backdrop, FramesStartFromTheKeptBackdropAndShowTheSamePixels) {
    Screen kept(true), plain(false);
    ASSERT_TRUE(kept.backend && plain.backend) << "no software renderer or no fonts-dejavu-core";
    Color band{0.9f, 0.8f, 0.3f, 0.5f};
    int frame = 0;
    const auto both = [&](int count) {
        for (int i = 0; i < count; ++i, ++frame) {
            drawFrame(*kept.backend, frame, band);
            drawFrame(*plain.backend, frame, band);
            ASSERT_EQ(kept.pixels(), plain.pixels()) << "frame " << frame;
        }
    };
    both(45);
    EXPECT_EQ(kept.backend->stats().layerBuilds, 1u);
    EXPECT_GT(kept.backend->stats().layerReuses, 10u);
    EXPECT_EQ(plain.backend->stats().layerBuilds, 0u);

    // A change in the backdrop shows at once, and after a while it is kept anew.
    const auto reusedBefore = kept.backend->stats().layerReuses;
    band = {0.3f, 0.9f, 0.9f, 0.5f};
    both(1);
    EXPECT_EQ(kept.backend->stats().layerReuses, reusedBefore);
    both(40);
    EXPECT_EQ(kept.backend->stats().layerBuilds, 2u);

    // The window lost its contents: nothing kept is trusted.
    kept.backend->invalidate();
    plain.backend->invalidate();
    const auto reusedAgain = kept.backend->stats().layerReuses;
    both(1);
    EXPECT_EQ(kept.backend->stats().layerReuses, reusedAgain);
    both(40);
    EXPECT_EQ(kept.backend->stats().layerBuilds, 3u);

    // The sun reaches the post: it can no longer be drawn over the backdrop, which stops short of it.
    both(80);
    EXPECT_GT(kept.backend->stats().layerBuilds, 3u);
}

TEST(Backdrop, NoneIsKeptWhenTooLittleStaysStillOrItWouldNotPay) {
    Screen kept(true);
    ASSERT_TRUE(kept.backend) << "no software renderer or no fonts-dejavu-core";
    // Everything moves: the clear is all that stays.
    for (int frame = 0; frame < 60; ++frame) {
        kept.backend->beginFrame({0, 0, 0, 1});
        kept.backend->fillRect({static_cast<float>(frame), 0, 320, 200}, {1, 0, 0, 0.5f});
        kept.backend->endFrame();
    }
    // A still part of less than a screen and a half is not worth a copy of the screen.
    for (int frame = 0; frame < 60; ++frame) {
        kept.backend->beginFrame({0, 0, 0, 1});
        kept.backend->fillRect({0, 0, 100, 100}, {0, 1, 0, 0.5f});
        kept.backend->fillRect({static_cast<float>(frame), 0, 10, 10}, {1, 0, 0, 0.5f});
        kept.backend->endFrame();
    }
    EXPECT_EQ(kept.backend->stats().layerBuilds, 0u);
    EXPECT_EQ(kept.backend->stats().frames, 120u);
}

}  // namespace
