/*
 * Checks the drawing path from the camera's mapping and the parsing of rich text, through a stage
 * that hands frames to a backend, down to pixels made by SDL. Scene tests run over a null backend
 * and read its recorded draws and counters. Cache tests count rasterisations, since the picture
 * alone cannot tell a kept raster from a new one. The last test saves a window's picture and looks
 * for ink where the backend recorded its draws. Wherever SDL is used, the holders of textures go
 * before the renderer, and the renderer before its surface or window.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/render/camera.hpp"
#include "platform/render/null_render_backend.hpp"
#include "platform/render/png_file.hpp"
#include "platform/render/register_render.hpp"
#include "platform/render/render_stage.hpp"
#include "platform/render/rich_text.hpp"
#include "platform/render/sdl_render_backend.hpp"
#include "platform/render/sdl_renderer_setup.hpp"
#include "platform/render/sdl_sprite_cache.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_world.hpp"
#include "support/test_world.hpp"

using namespace wh;
using namespace wh::test;
using ::testing::ElementsAre;

// SDL's X11 driver starts D-Bus for input methods and never shuts it down (a library must not), which the
// leak checker of the sanitizer run would otherwise report at exit. Weak, so another file may bring its own.
// The name is the sanitizer runtime's.
extern "C" __attribute__((weak)) const char*
__lsan_default_suppressions() {  // NOLINT(readability-identifier-naming,bugprone-reserved-identifier)
    return "leak:libdbus-1.so\n";
}

namespace {

// One tolerance serves pixel positions and colour channels alike, so it is a thousandth of either.
constexpr float EPS = 1e-3f;

// --- camera ------------------------------------------------------------------------------------------------

TEST(RenderCamera, MapsItsHalfHeightToHalfTheScreenAndRoundTrips) {
    TestWorld world{"render"};
    registerRenderTypes(*world, true);
    world->screen().set(1280, 720, 96);
    GameObject* object = world->createObject("Camera");
    // Away from the origin, so a mapping that forgot the camera's position would fail.
    object->transform().setPosition({1, 2, -10});
    auto* camera = object->addComponent<Camera>();
    camera->orthographicSize = 5;

    // Screen y grows downwards. The point (0, 2.5) is one unit left of the camera and half a unit
    // above it, which gives 640 - 72 = 568 and 360 - 36 = 324.
    struct Case {
        Vec3 world;
        Vec2 pixel;
    };
    // 72 pixels a unit: the half-height of 5 units spans 360 pixels; 16:9 shows 17.78 units across.
    for (const Case& c : {Case{{1, 2, 0}, {640, 360}}, Case{{1, 7, 0}, {640, 0}},
                          Case{{1 + 5 * 16.0f / 9, -3, 0}, {1280, 720}}, Case{{0, 2.5f, 0}, {568, 324}}}) {
        const Vec2 p = camera->worldToScreen(c.world);
        EXPECT_NEAR(p.x, c.pixel.x, EPS) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(p.y, c.pixel.y, EPS) << c.world.x << "," << c.world.y;
        // Only x and y come back to be compared; a pixel says nothing about the depth of the
        // point.
        const Vec3 back = camera->screenToWorld(p);
        EXPECT_NEAR(back.x, c.world.x, EPS);
        EXPECT_NEAR(back.y, c.world.y, EPS);
    }
    // A taller screen keeps the half-height: more pixels per unit.
    world->screen().set(1080, 1920, 420);
    // The half-height of 5 units now spans 960 pixels, so a unit is 192, and y = 7 is still the
    // top row.
    EXPECT_NEAR(camera->worldToScreen({1, 7, 0}).y, 0, EPS);
    EXPECT_NEAR(camera->view().pixelsPerUnit, 192, EPS);
}

// --- rich text ---------------------------------------------------------------------------------------------

struct Run {
    // A copy of the text, so the results do not lean on the parser's input staying alive.
    std::string text;
    bool bold;
    int line;
    // Red and alpha are enough to tell the colours used below apart.
    float r, a;
};
// Parses with bold off at the start and flattens each run into plain values that the matcher can
// compare.
std::vector<Run> runsOf(std::string_view text, Color base = {1, 1, 1, 1}) {
    std::vector<RichTextRun> runs;
    parseRichText(text, base, false, runs);
    std::vector<Run> out;
    for (const auto& r : runs) out.push_back({std::string(r.text), r.bold, r.line, r.color.r, r.color.a});
    return out;
}
// Text, weight and line must match exactly; the colour parts may differ by less than EPS, because
// they come from bytes divided by 255.
MATCHER_P5(IsRun, text, bold, line, r, a, "") {
    return arg.text == text && arg.bold == bold && arg.line == line && std::abs(arg.r - r) < EPS &&
           std::abs(arg.a - a) < EPS;
}

TEST(RenderRichText, SplitsIntoRunsByTagAndLine) {
    EXPECT_THAT(runsOf("+<b>25</b> gold"),
                ElementsAre(IsRun("+", false, 0, 1, 1), IsRun("25", true, 0, 1, 1), IsRun(" gold", false, 0, 1, 1)));
    // A tag's alpha multiplies the base alpha: 0x80 is 128 / 255, about 0.502, and half of that is
    // 0.251, just within EPS of 0.25. Six digits carry no alpha of their own, so a and c keep 0.5.
    // Closing the inner tag brings the outer colour back.
    EXPECT_THAT(
        runsOf("<color=#000000>a<color=#FF000080>b</color>c</color>", {1, 1, 1, 0.5f}),
        ElementsAre(IsRun("a", false, 0, 0, 0.5f), IsRun("b", false, 0, 1, 0.25f), IsRun("c", false, 0, 0, 0.5f)));
    // A line break ends a run without appearing in it, and the open bold tag carries over to the
    // next line.
    EXPECT_THAT(runsOf("a\n<b>b\nc</b>"),
                ElementsAre(IsRun("a", false, 0, 1, 1), IsRun("b", true, 1, 1, 1), IsRun("c", true, 2, 1, 1)));
    // What is not understood is shown as written.
    EXPECT_THAT(runsOf("<i>x</b> <color=red>y"), ElementsAre(IsRun("<i>x</b> <color=red>y", false, 0, 1, 1)));
}

TEST(RenderRichText, UnderlinesRunsInsideUTags) {
    std::vector<RichTextRun> runs;
    // Bold is on from the start here, so it holds without a tag. The underline has to reach
    // through the nested colour tag and stop at its own closing tag.
    parseRichText("<u><color=#1A8026>TY</color></u>PED", {1, 1, 1, 1}, true, runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "TY");
    EXPECT_TRUE(runs[0].underline);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[1].text, "PED");
    EXPECT_FALSE(runs[1].underline);
    // An unmatched closing tag stays as written, as the other tags do.
    parseRichText("a</u>", {1, 1, 1, 1}, false, runs);
    // One run and not three: parsing replaces what the vector held from the call before.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "a</u>");
}

// --- the stage over a fixture scene, null backend --------------------------------------------------------------

struct RenderScene : ::testing::Test {
    TestWorld world{"render"};
    void SetUp() override {
        // Passing true is what gives the stage its null backend. The types are registered before
        // the scene made of them is loaded, and the screen size is set first as well, so the first
        // frame already has it.
        registerRenderTypes(*world, true);
        world->screen().set(1280, 720, 96);
        world->loadSceneNow("Render");
    }
    // The cast is unchecked and holds only because SetUp asked for the null backend.
    NullRenderBackend& backend() { return static_cast<NullRenderBackend&>(world->stage<RenderStage>()->backend()); }
    const RenderStats& stats() { return backend().stats(); }
    template <class T>
    T* component(const char* path) {
        // The path has to name an object of the scene, because the result of the lookup is used at
        // once.
        return world->findExact(path)->getComponent<T>();
    }
};

TEST_F(RenderScene, SpritesDrawBySortingOrderThenSceneOrderWithTheirTransforms) {
    world.frames(1);
    const auto sprites = backend().sprites();
    // Back has the higher order and comes last; hidden, switched-off and far-away sprites are not drawn.
    ASSERT_EQ(sprites.size(), 3u);
    // The camera is centred on the origin and a unit is 72 pixels, so x = 0 falls on column 640
    // and four units to either side are 288 pixels away.
    EXPECT_NEAR(sprites[0].draw.centre.x, 640, EPS);           // Middle
    EXPECT_NEAR(sprites[1].draw.centre.x, 640 + 4 * 72, EPS);  // Group/Front
    EXPECT_NEAR(sprites[2].draw.centre.x, 640 - 4 * 72, EPS);  // Back
    // Two units up is 144 pixels less, as screen y grows downwards.
    EXPECT_NEAR(sprites[2].draw.centre.y, 360 - 2 * 72, EPS);
    // One unit wide, its height from the art's 1:2 aspect.
    EXPECT_NEAR(sprites[0].draw.size.x, 72, EPS);
    // 72 pixels wide at 1:2 makes 144 high.
    EXPECT_NEAR(sprites[0].draw.size.y, 144, EPS);
    // The parent's negative scale mirrors the child; its colour's alpha goes with it.
    EXPECT_TRUE(sprites[1].draw.flipX);
    EXPECT_FALSE(sprites[2].draw.flipX);
    EXPECT_NEAR(sprites[1].draw.tint.a, 0.5f, EPS);
}

TEST_F(RenderScene, WorldTextDrawsAfterSpritesRunByRun) {
    world.frames(1);
    const auto texts = backend().texts();
    // Four draws from three texts: Gold is split into a plain and a bold run, the other two are
    // one run each.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "+");  // Gold has the lower sorting order
    EXPECT_NEAR(texts[0].color.g, 215 / 255.0f, EPS);
    EXPECT_EQ(texts[1].text, "25");
    EXPECT_TRUE(texts[1].bold);
    EXPECT_EQ(texts[2].text, "Türkçe");
    EXPECT_EQ(texts[3].text, "русский");
    EXPECT_TRUE(texts[3].bold);
    // Centred on the object: (-3.5, -2.5) in world units, 1.2 units tall.
    const RectF box = texts[2].box;
    // The box's centre is expected at 640 - 252 = 388 and 360 + 180 = 540; the text lies below the
    // middle, hence the plus.
    EXPECT_NEAR(box.x + box.w / 2, 640 - 3.5f * 72, EPS);
    EXPECT_NEAR(box.y + box.h / 2, 360 + 2.5f * 72, EPS);
    EXPECT_NEAR(texts[2].pixelSize, 1.2f * 72, EPS);
    // Runs of one line sit side by side.
    EXPECT_NEAR(texts[0].box.x + texts[0].box.w, texts[1].box.x, EPS);
}

TEST_F(RenderScene, AFrameIsDrawnOnlyWhenSomethingVisibleChanged) {
    // The first frame is drawn, and the two after it find the same picture and are skipped.
    world.frames(3);
    EXPECT_EQ(stats().frames, 1u);
    EXPECT_EQ(stats().skippedFrames, 2u);

    struct Change {
        const char* what;
        std::function<void()> apply;
        bool visible;
    };
    // The changes pile up on one scene in this order, so each is measured from counters read just
    // before it and not from fixed totals.
    const Change changes[] = {
        {"move a sprite",
         [&] {
             world->findExact("Middle")->transform().translate({0.01f, 0, 0});
         },
         true},
        {"fade a sprite", [&] { component<SpriteRenderer>("Group/Front")->color.a = 0.4f; }, true},
        {"change a text", [&] { component<TextWorld>("Gold")->text = "+30"; }, true},
        {"reorder sprites", [&] { component<SpriteRenderer>("Middle")->sortingOrder = 5; }, true},
        {"hide an object", [&] { world->findExact("Back")->setActive(false); }, true},
        {"zoom the camera", [&] { component<Camera>("Main Camera")->orthographicSize = 4; }, true},
        {"resize the screen", [&] { world->screen().set(1280, 800, 96); }, true},
        {"lose the window's contents", [&] { backend().invalidate(); }, true},
        {"move what is off screen",
         [&] {
             // It starts out of view and moves further off, so its transform changes while the
             // picture does not.
             world->findExact("Far Away")->transform().translate({5, 0, 0});
         },
         false},
        {"recolour a hidden object", [&] { component<SpriteRenderer>("Hidden")->color.g = 0; }, false},
        {"reorder a disabled sprite", [&] { component<SpriteRenderer>("Switched Off")->sortingOrder = 9; }, false},
    };
    for (const Change& change : changes) {
        const auto drawn = stats().frames;
        const auto skipped = stats().skippedFrames;
        change.apply();
        // Two frames tell the cases apart: a visible change is drawn once and then at rest, adding
        // one to both counters, while an invisible one adds two skipped frames.
        world.frames(2);
        EXPECT_EQ(stats().frames, drawn + (change.visible ? 1 : 0)) << change.what;
        EXPECT_EQ(stats().skippedFrames, skipped + (change.visible ? 1 : 2)) << change.what;
    }
}

TEST(RenderSprite, NaturalSizeComesFromTheSvgOrFailsLoudly) {
    struct Case {
        const char* svg;
        std::optional<Vec2> size;
    };
    // Width and height win over the viewBox. Without them its last two numbers are the size, and a
    // lone width takes the height from its proportions: 100 at 40:80 gives 200. Percentages,
    // another root element and text that does not parse give no size.
    for (const Case& c : {Case{R"(<svg width="448" height="608" viewBox="0 0 280 380"/>)", Vec2{448, 608}},
                          Case{R"(<svg width="96px" height="48px"/>)", Vec2{96, 48}},
                          Case{R"(<svg viewBox="0 34 900 210"/>)", Vec2{900, 210}},
                          Case{R"(<svg width="100" viewBox="0,0,40,80"/>)", Vec2{100, 200}},
                          Case{R"(<svg width="50%" height="50%"/>)", std::nullopt},
                          Case{R"(<html width="1" height="1"/>)", std::nullopt}, Case{"<svg", std::nullopt}}) {
        const auto size = svgNaturalSize(c.svg);
        // Stops here on a mismatch, because the comparison below reads the expected size whenever
        // one was found.
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.svg;
        if (size) {
            EXPECT_EQ(*size, *c.size) << c.svg;
        }
    }
    TestWorld world{"render"};
    // The aspect is width over height, so art twice as tall as wide has 0.5.
    EXPECT_EQ(world->asset<Sprite>("art/tall")->aspect(), 0.5f);
    EXPECT_THROW(world->asset<Sprite>("art/missing"), std::exception);
}

// --- the SDL backend on a software renderer: no display needed --------------------------------------------

struct RenderTextCache : ::testing::Test {
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderBackend> backend;

    // Tests call this themselves, before the first frame, because the cache limits are fixed when
    // the backend is made.
    void open(TextCacheLimits limits = {}) {
        target = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target, nullptr);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr);
        const FontFiles fonts = findFontFiles(nullptr);
        ASSERT_FALSE(fonts.regular.empty()) << "fonts-dejavu-core is not installed";
        backend =
            std::make_unique<SdlRenderBackend>(renderer, SdlRenderOptions{fonts.regular, fonts.bold, limits, {}, {}});
    }
    // The reverse of the order in open: the backend holds textures of the renderer, and the
    // renderer draws into the surface. The checks cover an open that stopped halfway.
    void TearDown() override {
        backend.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }
    // Draws one whole frame holding one text. The box is 200 wide at every call, so with wrap on
    // the layout width stays the same and x changes only the place.
    void frameWith(std::string_view text, float x, float size = 24, Color color = {}, bool wrap = false) {
        backend->beginFrame({0, 0, 0, 1});
        TextDraw d;
        d.text = text;
        d.box = {x, 10, 200, 40};
        d.pixelSize = size;
        d.color = color;
        d.wrap = wrap;
        backend->drawText(d);
        backend->endFrame();
    }
    // Counts from the creation of the backend, so the expected numbers below are running totals.
    std::uint64_t rasterised() const { return backend->stats().textRasterisations; }
};

TEST_F(RenderTextCache, ATextIsRasterisedOncePerSizeAndWrapWhateverItsPlaceOrColour) {
    open();
    for (int i = 0; i < 5; ++i) {
        const auto f = static_cast<float>(i);
        // Place, green and alpha all move: the fifth frame has x = 40, green 0.8 and alpha 0.6.
        // One rasterisation for the five means that colour is applied while drawing and is no part
        // of the raster.
        frameWith("Türkçe", 10.0f * f, 24, Color{1, 0.2f * f, 0, 1 - 0.1f * f});
    }
    EXPECT_EQ(backend->stats().frames, 5u);
    EXPECT_EQ(rasterised(), 1u);
    frameWith("Türkçe", 0, 32);
    EXPECT_EQ(rasterised(), 2u);
    frameWith("Türkçe", 0, 32, {}, true);  // wrapped at the box's width is another layout
    EXPECT_EQ(rasterised(), 3u);
    // The last argument is the width to wrap at, and 0 means no wrapping.
    backend->measureText("русский", 24, true, 0);
    EXPECT_EQ(rasterised(), 3u);  // measuring lays out, it does not rasterise
}

TEST_F(RenderTextCache, TheLeastRecentlyUsedTextLeavesABoundedCache) {
    // Room for two texts; the second limit is set high so that the count decides.
    open(TextCacheLimits{2, std::size_t{16} << 20});
    frameWith("one", 0);
    frameWith("two", 0);
    frameWith("one", 1);  // "two" is now the oldest
    frameWith("three", 0);
    EXPECT_EQ(rasterised(), 3u);
    // Still cached, as its second use had saved it when "three" came in. This use also leaves
    // "three" as the next to go.
    frameWith("one", 2);
    EXPECT_EQ(rasterised(), 3u);
    // "two" was dropped for "three", so it is made again as the fourth, and the cache is back at
    // its two entries.
    frameWith("two", 1);
    EXPECT_EQ(rasterised(), 4u);
    EXPECT_EQ(backend->textCache().size(), 2u);
}

TEST_F(RenderTextCache, WrappingKeepsLinesInsideTheWidth) {
    open();
    const Vec2 line = backend->measureText("one two three four five", 24, false, 0);
    const Vec2 lineHeight = backend->measureText("one", 24, false, 0);
    EXPECT_NEAR(lineHeight.y, 24, 2);
    struct Case {
        const char* text;
        float width;
    };
    // Half the width of the whole line forces a break between words. The second text is one long
    // word with no space, so it has to be broken inside to fit 60 pixels.
    for (const Case& c : {Case{"one two three four five", line.x / 2}, Case{"Uzunkelimeninbirparçası", 60}}) {
        const Vec2 wrapped = backend->measureText(c.text, 24, false, c.width);
        EXPECT_LE(wrapped.x, c.width) << c.text;
        EXPECT_GE(wrapped.y, 2 * lineHeight.y) << c.text;
    }
    // A line break counts even without wrapping, and the height is an exact multiple of one
    // line's.
    EXPECT_EQ(backend->measureText("a\nb", 24, false, 0).y, 2 * lineHeight.y);
}

// The art cache on a software renderer (exact sizes) and as a GPU renderer would use it (buckets).
struct RenderSpriteCache : ::testing::Test {
    // Members are built in the order they are declared, and the renderer needs this surface, so it
    // has to stay first.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    RenderStats stats;
    Sprite art{"art/tall", fixturePath("render") / "resources/art/tall.svg", 40, 80, true};
    ~RenderSpriteCache() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    // Draws the art once a frame at each of the heights, in white unless told.
    std::uint64_t rasterisations(SdlSpriteCache::Mode mode, const std::vector<float>& heights, Color tint = {}) {
        // A new cache for every call, so nothing is left over from the one before. It is gone
        // again when the call returns, ahead of the renderer its textures belong to.
        SdlSpriteCache cache(renderer, mode, stats, {});
        // The counters belong to the fixture and keep growing over several calls, so the result is
        // a difference.
        const std::uint64_t before = stats.spriteRasterisations;
        for (float h : heights) {
            cache.beginFrame();
            // Half as wide as high is the art's own 40 x 80 shape, so no stretching comes into the
            // count.
            EXPECT_NE(cache.get(art, {h / 2, h}, tint).texture, nullptr);
        }
        return stats.spriteRasterisations - before;
    }
};

TEST_F(RenderSpriteCache, ArtIsRasterisedOncePerSettledSizeAndNotPerFrameOfATween) {
    using Mode = SdlSpriteCache::Mode;
    // Ten frames at a single size.
    const std::vector<float> steady(10, 96);
    const std::vector<float> tween{60, 64, 68, 72, 76, 80, 84, 88, 92, 96};
    std::vector<float> tweenThenHold = tween;
    tweenThenHold.insert(tweenThenHold.end(), 4, 96);
    EXPECT_EQ(rasterisations(Mode::ExactSizes, steady), 1u);
    EXPECT_EQ(rasterisations(Mode::ExactSizes, tween), 1u);  // the first size, scaled until one holds
    // The 60 pixel raster is scaled through the tween; 96 then holds for five frames, the tween's
    // last and four more, and earns a raster of its own.
    EXPECT_EQ(rasterisations(Mode::ExactSizes, tweenThenHold), 2u);
    EXPECT_EQ(rasterisations(Mode::ExactSizes, steady, {1, 0.5f, 0.5f, 1}), 2u);  // the tint baked in once settled
    EXPECT_EQ(rasterisations(Mode::Buckets, tween), 2u);  // 64 px covers 60..64, 96 px covers 68..96
    // In this mode the tint stays out of the raster, so a settled tint costs nothing more.
    EXPECT_EQ(rasterisations(Mode::Buckets, steady, {1, 0.5f, 0.5f, 1}), 1u);
}

TEST_F(RenderSpriteCache, ASlowFadeHoldsOnlyItsLatestTintWhileTintsDrawnSideBySideStay) {
    SdlSpriteCache cache(renderer, SdlSpriteCache::Mode::ExactSizes, stats, {});
    // A veil fading in: each step of its alpha holds for five frames, long enough to be baked in.
    for (int step = 1; step <= 6; ++step)
        for (int frame = 0; frame < 5; ++frame) {
            // Alpha goes from 0.1 to 0.6. If each baked step were kept, the cache would hold seven
            // rasters at the end; a new step has to replace the one before.
            cache.beginFrame();
            ASSERT_NE(cache.get(art, {48, 96}, {1, 1, 1, 0.1f * static_cast<float>(step)}).texture, nullptr);
        }
    EXPECT_EQ(cache.rastersHeld(), 2u) << "the untinted raster and the fade's latest tint";
    // Three tints of the same art drawn every frame (a heat map's keys) are made once and kept.
    SdlSpriteCache keys(renderer, SdlSpriteCache::Mode::ExactSizes, stats, {});
    // The first cache counted into the same stats, so only the growth from here belongs to this
    // one.
    const std::uint64_t before = stats.spriteRasterisations;
    for (int frame = 0; frame < 12; ++frame) {
        keys.beginFrame();
        // These tints are in use in the same frame, so none of them may push another out as a step
        // of a fade does.
        for (const Color tint : {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}})
            ASSERT_NE(keys.get(art, {48, 96}, tint).texture, nullptr);
    }
    EXPECT_EQ(stats.spriteRasterisations - before, 4u) << "white, then each tint once";
    EXPECT_EQ(keys.rastersHeld(), 4u);
}

TEST_F(RenderSpriteCache, StretchableArtIsRasterisedAtTheSizeItIsDrawnAndFillsIt) {
    // 20 x 10 art drawn 60 x 60. At its own aspect it would have to be 120 x 60 to cover that, then squeezed.
    struct Case {
        bool stretches;
        std::uint64_t pixels;
    };
    for (const Case c : {Case{true, std::uint64_t{60} * 60}, Case{false, std::uint64_t{120} * 60}}) {
        SCOPED_TRACE(c.stretches ? "stretches" : "keeps its aspect");
        Sprite band{"art/band", fixturePath("render") / "resources/art/band.svg", 20, 10, true, c.stretches};
        RenderStats counted;
        SdlSpriteCache cache(renderer, SdlSpriteCache::Mode::ExactSizes, counted, {});
        cache.beginFrame();
        const SdlSpriteCache::Found found = cache.get(band, {60, 60}, {});
        ASSERT_NE(found.texture, nullptr);
        // The cache reports the size asked for in both cases, so covering and squeezing are its
        // own affair and not the caller's.
        EXPECT_EQ(found.width, 60);
        EXPECT_EQ(found.height, 60);
        EXPECT_EQ(counted.spritePixelsRasterised, c.pixels);
        // Either way the picture is the whole art stretched: red above, blue below, edge to edge.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // The target was cleared to black, so a part of the square that the art failed to fill
        // would read as neither red nor blue.
        const SDL_Rect to{0, 0, 60, 60};
        SDL_RenderCopy(renderer, found.texture, nullptr, &to);
        // Goes through the target's pixel format and pitch, so the checks do not depend on byte
        // order or row padding.
        const auto pixel = [&](int x, int y) {
            const auto* row =
                static_cast<const Uint8*>(target->pixels) + static_cast<std::ptrdiff_t>(y) * target->pitch;
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], target->format, &r, &g, &b);
            return std::array<int, 3>{r, g, b};
        };
        // Columns near both sides and in the middle, with rows near the top and the bottom: bars
        // left by a kept aspect would be caught in either direction.
        for (const int x : {1, 30, 58}) {
            EXPECT_EQ(pixel(x, 2), (std::array<int, 3>{255, 0, 0})) << x;
            EXPECT_EQ(pixel(x, 57), (std::array<int, 3>{0, 0, 255})) << x;
        }
    }
}

TEST_F(RenderSpriteCache, ArtTheSameInEveryColumnOrRowIsRasterisedAsAStripWithTheSamePixels) {
    const auto file = fixturePath("render") / "resources/art/gradient.svg";
    std::ifstream in(file, std::ios::binary);
    const std::string svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // AlongX means that the columns are all alike, as in a gradient running from top to bottom;
    // one column then describes the whole picture.
    ASSERT_EQ(svgUniformity(svg), SvgUniformity::AlongX);
    // The same gradient turned, so that it runs left to right and every row is the same.
    std::string turned = svg;
    // The text to replace is 15 characters long. If the fixture no longer holds it, the search
    // gives npos and replace throws, so the test cannot go on with an unturned gradient.
    turned.replace(turned.find(R"(x2="0" y2="140")"), 15, R"(x2="180" y2="0")");
    ASSERT_EQ(svgUniformity(turned), SvgUniformity::AlongY);
    ScratchDirectory scratch;
    const auto turnedFile = scratch.path() / "turned.svg";
    std::ofstream(turnedFile, std::ios::binary) << turned;

    struct Case {
        std::filesystem::path file;
        // Refers to the strings above, which outlive the cases.
        const std::string& text;
        SvgUniformity uniform;
        int width, height;
        std::uint64_t pixels;  // rasterised by nanosvg
    };
    // A picture alike along x needs one column, 47 pixels for 61 x 47; one alike along y needs one
    // row, 53 pixels for 53 x 40.
    for (const Case& c : {Case{file, svg, SvgUniformity::AlongX, 61, 47, 47},
                          Case{turnedFile, turned, SvgUniformity::AlongY, 53, 40, 53}}) {
        SCOPED_TRACE(c.file.filename().string());
        Sprite sky{"art/sky", c.file, 180, 140, true, true, c.uniform};
        RenderStats counted;
        SdlSpriteCache cache(renderer, SdlSpriteCache::Mode::ExactSizes, counted, {});
        cache.beginFrame();
        const SdlSpriteCache::Found found =
            cache.get(sky, {static_cast<float>(c.width), static_cast<float>(c.height)}, {});
        ASSERT_NE(found.texture, nullptr);
        EXPECT_EQ(counted.spritePixelsRasterised, c.pixels);
        ASSERT_EQ(found.width, c.width);
        ASSERT_EQ(found.height, c.height);
        // Each picture copied to the target as it is, and read back.
        const auto drawnPixels = [&](SDL_Texture* texture) {
            // Without blending the texture's own values land in the target, alpha included, and
            // nothing of the picture drawn there before shows through.
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            const SDL_Rect to{0, 0, c.width, c.height};
            SDL_RenderCopy(renderer, texture, nullptr, &to);
            std::vector<Uint32> pixels;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    pixels.push_back(reinterpret_cast<const Uint32*>(
                        static_cast<const Uint8*>(target->pixels) + static_cast<std::ptrdiff_t>(y) * target->pitch)[x]);
            return pixels;
        };
        // Taken as a copy before the whole picture is drawn, because both pass through the same
        // target.
        const std::vector<Uint32> strip = drawnPixels(found.texture);
        // The whole picture rasterised at once, as it was before strips.
        const std::string resized = svgResized(c.text, c.width, c.height);
        // SDL reads the string's memory in place, so it has to stay alive and unchanged until the
        // reader is closed.
        SDL_RWops* rw = SDL_RWFromConstMem(resized.data(), static_cast<int>(resized.size()));
        SDL_Surface* full = IMG_LoadSizedSVG_RW(rw, c.width, c.height);
        SDL_RWclose(rw);
        ASSERT_NE(full, nullptr);
        SDL_Texture* whole = SDL_CreateTextureFromSurface(renderer, full);
        // The texture has its own copy of the pixels by now.
        SDL_FreeSurface(full);
        const std::vector<Uint32> expected = drawnPixels(whole);
        SDL_DestroyTexture(whole);
        int differing = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) differing += expected[i] != strip[i];
        // Keeps the comparison from passing on two empty pictures.
        EXPECT_GT(expected.front(), 0u);
        EXPECT_EQ(differing, 0);
    }
}

TEST(RenderSprite, OnlyPlainRectanglesOfFlatOrOneWayGradientsAreUniform) {
    // The raw strings use a ~ in their delimiter because the bodies contain a bracket followed by
    // a quote, as in url(#g)", which would end a plain raw string early.
    const std::string head =
        R"~(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10" preserveAspectRatio="none">)~";
    // Runs from top to bottom, so all columns are alike.
    const std::string down =
        R"~(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="10"><stop offset="0"/></linearGradient></defs>)~";
    // Runs from left to right, so all rows are alike.
    const std::string across = R"~(<defs><linearGradient id="h" x1="0" y1="0" x2="20" y2="0"/></defs>)~";
    struct Case {
        std::string body;
        SvgUniformity uniform;
    };
    // A flat fill is alike both ways and is reported as AlongX. The 30 x 30 rectangle from -1
    // covers the 20 x 10 view with some to spare; one that starts at x = 1 leaves the first column
    // bare, and one 9.5 high leaves half a row.
    const Case cases[] = {
        {down + R"~(<rect width="20" height="10" fill="url(#g)"/>)~", SvgUniformity::AlongX},
        {across + R"~(<rect width="20" height="10" fill="url(#h)"/>)~", SvgUniformity::AlongY},
        {R"~(<rect x="-1" y="-1" width="30" height="30" fill="#123456"/>)~", SvgUniformity::AlongX},
        // Gradients of both ways, one that is not there, a default (left to right) and a slanted one.
        {down + across +
             R"~(<rect width="20" height="10" fill="url(#g)"/><rect width="20" height="10" fill="url(#h)"/>)~",
         SvgUniformity::No},
        {R"~(<rect width="20" height="10" fill="url(#nowhere)"/>)~", SvgUniformity::No},
        {R"~(<defs><linearGradient id="d"/></defs><rect width="20" height="10" fill="url(#d)"/>)~",
         SvgUniformity::AlongY},
        {R"~(<defs><linearGradient id="s" x1="0" y1="0" x2="20" y2="10"/></defs><rect width="20" height="10" fill="url(#s)"/>)~",
         SvgUniformity::No},
        {R"~(<defs><linearGradient id="t" x2="0" y2="1" gradientTransform="rotate(30)"/></defs><rect width="20" height="10" fill="url(#t)"/>)~",
         SvgUniformity::No},
        {R"~(<defs><radialGradient id="r"/></defs><rect width="20" height="10" fill="url(#r)"/>)~", SvgUniformity::No},
        // A rectangle short of an edge, turned, stroked, or any other shape.
        {R"~(<rect x="1" width="19" height="10" fill="#fff"/>)~", SvgUniformity::No},
        {R"~(<rect width="20" height="9.5" fill="#fff"/>)~", SvgUniformity::No},
        {R"~(<rect width="20" height="10" fill="#fff" transform="rotate(3)"/>)~", SvgUniformity::No},
        {R"~(<rect width="20" height="10" fill="#fff" stroke="#000"/>)~", SvgUniformity::No},
        {R"~(<rect width="20" height="10" fill="#fff"/><circle r="2" fill="#000"/>)~", SvgUniformity::No},
        {R"~(<rect width="20%" height="10" fill="#fff"/>)~", SvgUniformity::No},
        {"", SvgUniformity::No},
    };
    for (const Case& c : cases) EXPECT_EQ(svgUniformity(head + c.body + "</svg>"), c.uniform) << c.body;
    // The same full rectangle is refused when the root element is not svg.
    EXPECT_EQ(svgUniformity(R"~(<g><rect width="20" height="10" fill="#fff"/></g>)~"), SvgUniformity::No);
    // Text that does not parse is answered with No and not with an exception.
    EXPECT_EQ(svgUniformity("<svg"), SvgUniformity::No);
}

TEST(RenderSprite, StretchableArtIsToldByItsRootAndResizedToAnyShape) {
    // The tag is left open so that each case can add its attribute and close it.
    const std::string head = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10")";
    struct Case {
        std::string svg;
        bool stretches;
    };
    // Only the value none on an svg root counts; the attribute missing, another value or another
    // root element means that the aspect is kept.
    const Case cases[] = {
        {head + R"( preserveAspectRatio="none"/>)", true},
        {head + R"( preserveAspectRatio="xMidYMid meet"/>)", false},
        {head + "/>", false},
        {R"(<g preserveAspectRatio="none"/>)", false},
        {"<svg", false},
    };
    for (const Case& c : cases) EXPECT_EQ(svgStretches(c.svg), c.stretches) << c.svg;
    // Only the outer size becomes 300 x 40. The viewBox has to stay as it was, since it is what
    // maps the drawing onto the new shape.
    const std::string resized = svgResized(head + R"( preserveAspectRatio="none"/>)", 300, 40);
    EXPECT_EQ(svgNaturalSize(resized), (Vec2{300, 40}));
    EXPECT_TRUE(svgStretches(resized));
    EXPECT_NE(resized.find(R"(viewBox="0 0 20 10")"), std::string::npos);
    // An empty string reports text that could not be resized.
    EXPECT_EQ(svgResized("<svg", 10, 10), "");
}

TEST(RenderPng, PixelsWrittenReadBackTheSameAndAnUnwritablePlaceIsSaid) {
    ScratchDirectory scratch;
    struct Case {
        // The pitch is in bytes, three to a pixel: 33 pixels take 99 of the 112 bytes, and 13 are
        // padding.
        int width, height, pitch;
    };
    // A single pixel, odd sizes, and rows padded past their pixels (as SDL pads surfaces).
    for (const Case c : {Case{1, 1, 3}, Case{7, 5, 21}, Case{33, 17, 112}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The padding keeps this filler, so a writer that took the rows as packed would put it
        // into the picture and shift what follows.
        std::vector<unsigned char> pixels(static_cast<std::size_t>(c.pitch * c.height), 0xEE);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width * 3; ++x)
                pixels[static_cast<std::size_t>(y) * c.pitch + x] = static_cast<unsigned char>(x * 37 + y * 11);
        const auto file = scratch.path() / "shot.png";
        // Success is the empty string; otherwise the result says what went wrong.
        ASSERT_EQ(writeRgbPng(file, c.width, c.height, pixels.data(), c.pitch), "");
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // The loader picks its own pixel format, so the picture is brought to three bytes a pixel
        // before comparing.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(loaded);
        ASSERT_EQ(rgb->w, c.width);
        ASSERT_EQ(rgb->h, c.height);
        int differing = 0;
        // Counts rows that differ, not pixels, and leaves out the padding, which need not match.
        for (int y = 0; y < c.height; ++y)
            differing +=
                std::memcmp(static_cast<const Uint8*>(rgb->pixels) + static_cast<std::ptrdiff_t>(y) * rgb->pitch,
                            &pixels[static_cast<std::size_t>(y) * c.pitch], static_cast<std::size_t>(c.width) * 3) != 0;
        SDL_FreeSurface(rgb);
        EXPECT_EQ(differing, 0);
    }
    const unsigned char pixel[3] = {1, 2, 3};
    // The folder is not created on the way: a place that cannot be opened is reported, and so is a
    // picture with no width.
    EXPECT_NE(writeRgbPng(scratch.path() / "no such folder" / "shot.png", 1, 1, pixel, 3), "");
    EXPECT_NE(writeRgbPng(scratch.path() / "empty.png", 0, 1, pixel, 3), "");
}

// --- on a display ------------------------------------------------------------------------------------------

TEST(DisplayRender, ScreenshotShowsSpritesAndBothLabels) {
    // A driver chosen in the environment is respected; x11 is only the default.
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "x11", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
    // SDL's own rasteriser, as createSdlRenderer picks without a GPU, on every machine: the pixels are the
    // same everywhere, and no GL driver is loaded whose leftovers the sanitizer run would report as ours.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_Window* window = SDL_CreateWindow("render test", 0, 0, 640, 360, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const SdlRendererSetup setup = createSdlRenderer(window, false);
    ASSERT_NE(setup.renderer, nullptr) << setup.error;

    ScratchDirectory scratch;
    const auto shot = scratch.path() / "render.png";
    // Filled from the last frame while the backend exists, because the pixels are examined after
    // it is gone.
    std::vector<std::pair<std::string, RectF>> labels;
    RectF back;
    {
        TestWorld world{"render"};
        // No null backend this time; the SDL one is handed to the stage below, before the scene is
        // loaded.
        registerRenderTypes(*world, false);
        const FontFiles fonts = findFontFiles(nullptr);
        auto sdl =
            std::make_unique<SdlRenderBackend>(setup.renderer, SdlRenderOptions{fonts.regular, fonts.bold, {}, {}, {}});
        // Kept because ownership moves to the stage in the next step. It stays valid for as long
        // as the world does.
        SdlRenderBackend* backend = sdl.get();
        world->stage<RenderStage>()->setBackend(std::move(sdl));
        // The screen takes the renderer's real output size, so recorded positions and saved pixels
        // share one scale.
        const Vec2 size = backend->outputSize();
        world->screen().set(static_cast<int>(size.x), static_cast<int>(size.y), 96);
        world->loadSceneNow("Render");
        world.frames(3);
        ASSERT_TRUE(backend->saveScreenshot(shot));
        for (const DrawCommand& c : backend->lastFrame().commands()) {
            if (c.kind == DrawKind::Text) labels.emplace_back(backend->lastFrame().textOf(c), c.text.box);
            // At 640 x 360 a unit is 36 pixels, so Back, four units left, is centred at 176, below
            // the bound of 256; the sprites at 320 and 464 are not.
            if (c.kind == DrawKind::Sprite && c.spriteDraw.centre.x < size.x * 0.4f)  // Back, left of centre
                back = {c.spriteDraw.centre.x - c.spriteDraw.size.x / 2,
                        c.spriteDraw.centre.y - c.spriteDraw.size.y / 2, c.spriteDraw.size.x, c.spriteDraw.size.y};
        }
    }
    // The block above had to end first: the world takes the backend and its textures with it, and
    // those need a living renderer.
    SDL_DestroyRenderer(setup.renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Leaves the choice of renderer open again for tests that run later in this process.
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);

    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    auto pixel = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(image->pixels) + static_cast<std::ptrdiff_t>(y) * image->pitch +
                        static_cast<std::ptrdiff_t>(x) * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const std::array<int, 3> background{51, 77, 102};
    // Adds up the distance over the three channels, so ten steps in each, 30 together, still count
    // as background and faint smoothed edges are not taken for ink.
    auto differs = [&](std::array<int, 3> c) {
        return std::abs(c[0] - background[0]) + std::abs(c[1] - background[1]) + std::abs(c[2] - background[2]) > 60;
    };
    // The share of a box's pixels that stand out from the background. The box is clipped to the
    // picture, so only its visible part counts, and one that lies wholly outside gives 0 instead
    // of a division by zero.
    auto inkShare = [&](const RectF& r) {
        int ink = 0, all = 0;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(image->h, static_cast<int>(r.y + r.h)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(image->w, static_cast<int>(r.x + r.w));
                 ++x, ++all)
                ink += differs(pixel(x, y)) ? 1 : 0;
        return all ? static_cast<float>(ink) / static_cast<float>(all) : 0.0f;
    };

    EXPECT_FALSE(differs(pixel(2, 2)));  // the camera's background
    const auto centre = pixel(static_cast<int>(back.x + back.w / 2), static_cast<int>(back.y + back.h / 2));
    // Eight steps either way leave room for rounding while still telling the fill from the
    // background, whose red is 51 against 232 here.
    EXPECT_NEAR(centre[0], 0xe8, 8);  // the square's fill
    EXPECT_NEAR(centre[1], 0xc0, 8);
    for (const char* label : {"Türkçe", "русский"}) {
        // Matches the whole text of a run, so a label that was split or never drawn stops the test
        // here.
        auto found = std::find_if(labels.begin(), labels.end(), [&](const auto& l) { return l.first == label; });
        ASSERT_NE(found, labels.end()) << label;
        // A recorded draw alone is not enough: at least 8 percent of the label's box must really
        // be marked in the saved picture.
        EXPECT_GT(inkShare(found->second), 0.08f) << label;
    }
    SDL_FreeSurface(image);
}

}  // namespace
