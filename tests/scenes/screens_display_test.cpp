// Every screen of the game, at the three screen shapes and in the six languages, drawn by the SDL renderer
// on a display (the suite runs these under Xvfb): what the player would see, measured. Text extents against
// their boxes, the controls of the panels shown against each other, contrast of the HUD labels from the
// screenshot's pixels by day and by night, earth (not sky) under the ground line where the keyboard is
// hidden. The screenshots stay in the build tree (build/screens/) for a person to look at.
#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/castle/castle.hpp"
#include "game/duel/game_manager.hpp"
#include "game/localisation/parser.hpp"
#include "game/screens/main_menu.hpp"
#include "game/screens/show_info.hpp"
#include "game/screens/user_interface.hpp"
#include "game/services/canvas_rate.hpp"
#include "game/typist/local_board_view.hpp"
#include "game/typist/play_mode.hpp"
#include "game/typist/typing_history.hpp"
#include "game/typist/typing_report.hpp"
#include "game/waves/enemy_spawner.hpp"
#include "platform/animation/animator.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_stage.hpp"
#include "platform/render/sdl_render_backend.hpp"
#include "platform/render/sdl_renderer_setup.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_world.hpp"
#include "platform/services/text.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/panel_group.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_layout.hpp"
#include "support/game_world.hpp"

using namespace wh;
using namespace wh::test;

namespace {

// One window size for a run of the suite. All three shapes are 720 high, so only the width varies,
// from 960 to 1600. The name ends up both in the screenshot's file name and in the test's name, so
// two shapes must not share one.
struct Shape {
    const char* name;
    int width;
    int height;
};
constexpr Shape SHAPES[] = {{"16x9", 1280, 720}, {"20x9", 1600, 720}, {"4x3", 960, 720}};
// Indexed by the loop counters of the tests, and used just to name the screenshots. The language
// on the screen is changed by clickChangeLanguage, so this order has to follow the order the game
// steps through, or the files carry the wrong language's name.
constexpr const char* LANGUAGES[] = {"english", "german", "spanish", "portuguese", "russian", "turkish"};

// The folder lies beside the directory entry of the test binary, so shots land in the build tree
// whatever the working directory is. Creating a directory that exists already is no error, which
// lets each shot call this.
std::filesystem::path shotDirectory() {
    std::filesystem::path dir = std::filesystem::path(WORDHOLD_BINARY).parent_path() / "screens";
    std::filesystem::create_directories(dir);
    return dir;
}

// --- pixels ------------------------------------------------------------------------------------------------

struct Pixels {
    // A picture of size 0 by 0 stands for a screenshot that could not be read.
    int w = 0, h = 0;
    // Row by row from the top left: in a picture 1280 wide, pixel (5, 2) is entry 2 * 1280 + 5 =
    // 2565. There is no range check, so callers keep x and y inside w and h.
    std::vector<std::array<int, 3>> rgb;
    std::array<int, 3> at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * w + x]; }
};

// Loads a screenshot into plain RGB triples. On failure the result is empty, and the measures then
// fail by themselves: labelContrast gives -1 and earthBelowGround sees no pixel.
Pixels readPng(const std::filesystem::path& file) {
    Pixels p;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return p;
    // Converting first means that each pixel is three bytes in the order red, green, blue,
    // whatever format the PNG was loaded in. The copy loop relies on that.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!s) return p;
    p.w = s->w;
    p.h = s->h;
    p.rgb.resize(static_cast<std::size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            // Rows are stepped by pitch and not by w * 3, because SDL may pad the end of a row.
            const auto* q = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch +
                            static_cast<std::ptrdiff_t>(x) * 3;
            p.rgb[static_cast<std::size_t>(y) * p.w + x] = {q[0], q[1], q[2]};
        }
    SDL_FreeSurface(s);
    return p;
}

// Relative luminance of an sRGB colour, 0 for black to 1 for white. The channels are made linear
// before they are weighted, since the stored bytes are gamma encoded.
double luminance(std::array<int, 3> c) {
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c[0]) + 0.7152 * lin(c[1]) + 0.0722 * lin(c[2]);
}

// Contrast ratio from 1 (same luminance) to 21: white on black is 1.05 / 0.05. The lighter colour
// is always put on top, so the order of the arguments does not matter, and the 0.05 keeps the
// divisor above zero.
double contrast(std::array<int, 3> a, std::array<int, 3> b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::array<int, 3> bytes(Color c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

// Blue must lead red by more than 25 and be no less than green. (120, 180, 230) counts as sky; a
// brown such as (110, 80, 50) or any grey does not.
bool skyLike(std::array<int, 3> c) { return c[2] > c[0] + 25 && c[2] >= c[1]; }

// The contrast a reader gets: the glyphs' own colour against what lies 2 pixels outside them (the rim, the
// plate or the backdrop), as the 10th percentile over the whole label. Returns -1 when no glyph is found.
double labelContrast(const Pixels& px, RectF box, Color color) {
    const auto ink = bytes(color);
    // The box is clipped to the picture, so the unchecked at() is never asked for a pixel outside
    // it.
    const int x0 = std::max(0, static_cast<int>(box.x)), y0 = std::max(0, static_cast<int>(box.y));
    const int x1 = std::min(px.w, static_cast<int>(box.x + box.w)),
              y1 = std::min(px.h, static_cast<int>(box.y + box.h));
    // Nothing is left to measure when the box lies off the screen or the screenshot is empty.
    if (x1 <= x0 || y1 <= y0) return -1;
    const int bw = x1 - x0, bh = y1 - y0;
    // A mask over the clipped box, with its own origin at (x0, y0); the ring below is looked up in
    // these box coordinates.
    std::vector<char> glyph(static_cast<std::size_t>(bw) * bh, 0);
    int glyphs = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto c = px.at(x, y);
            // The three channel differences are summed, so a small rendering error passes but a
            // blended edge pixel does not. For white ink, (250, 248, 246) is off by 21 and counts
            // as glyph; (240, 240, 240) is off by 45 and does not.
            if (std::abs(c[0] - ink[0]) + std::abs(c[1] - ink[1]) + std::abs(c[2] - ink[2]) < 30) {
                glyph[static_cast<std::size_t>(y - y0) * bw + (x - x0)] = 1;
                ++glyphs;
            }
        }
    // A handful of matching pixels may be chance hits in the backdrop, so fewer than 20 count as
    // no label at all.
    if (glyphs < 20) return -1;
    // Tells whether a glyph pixel lies in the square of side 2r + 1 around a point. Neighbours
    // outside the box count as empty.
    auto near = [&](int x, int y, int r) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int u = x + dx, v = y + dy;
                if (u >= 0 && v >= 0 && u < bw && v < bh && glyph[static_cast<std::size_t>(v) * bw + u]) return true;
            }
        return false;
    };
    // Collects pixels with a glyph within 2 steps but none within 1. The step right beside the
    // letter is left out because antialiasing mixes ink and backdrop there, which would lower the
    // measured contrast.
    std::vector<double> ring;
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            if (!near(x, y, 1) && near(x, y, 2)) ring.push_back(contrast(ink, px.at(x + x0, y + y0)));
    if (ring.empty()) return -1;
    std::sort(ring.begin(), ring.end());
    // With 250 samples sorted upwards this is entry 25, so a tenth of the surroundings may be
    // worse before the label's figure drops. With fewer than 10 samples it is the very lowest.
    return ring[ring.size() / 10];
}

// --- the world on a display ------------------------------------------------------------------------------

bool intersects(RectF a, RectF b) {
    // Rectangles must overlap by more than half a pixel on both axes to count. One ending at x =
    // 100 and one starting at 99.6 are still apart.
    constexpr float TOUCH = 0.5f;  // sharing an edge is fine
    return a.x + TOUCH < b.x + b.w && b.x + TOUCH < a.x + a.w && a.y + TOUCH < b.y + b.h && b.y + TOUCH < a.y + a.h;
}

// For failure messages only; coordinates are cut to whole pixels, so two boxes that print alike
// may differ by a fraction.
std::string describe(RectF r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.w)) + "x" + std::to_string(static_cast<int>(r.h)) + ")";
}

// Shown: active, and no panel group above it hidden; the canvas enabled.
bool shownOnScreen(const GameObject& o) {
    // Being active is not enough: a panel group faded to alpha 0 or a disabled canvas leaves its
    // objects active. The walk therefore starts at the object itself and goes up through each
    // parent.
    if (!o.activeInHierarchy()) return false;
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        if (const auto* g = t->gameObject().getComponent<PanelGroup>(); g && g->alpha <= 0) return false;
        if (const auto* c = t->gameObject().getComponent<Canvas>(); c && !c->enabled()) return false;
    }
    return true;
}

// Runs a whole game world against a real SDL window, one fixture for each test and shape. The
// checks read the backend's last frame and name_, both of which shoot() refreshes, so a test has
// to bring the game to a state, call shoot(), and only then measure.
class Screens : public ::testing::TestWithParam<Shape> {
  protected:
    void SetUp() override {
        // A driver chosen in the environment wins; x11 is just the default.
        if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "x11", 1);
        // Without a display the test is skipped, not failed. TearDown still runs then, which is
        // why it checks the renderer and window for null.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
        // SDL reads this hint when a renderer is created, so it has to come before
        // createSdlRenderer. Software drawing keeps the measured pixels independent of the
        // machine's graphics card.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        const Shape s = GetParam();
        window_ = SDL_CreateWindow("screens", 0, 0, s.width, s.height, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        const SdlRendererSetup setup = createSdlRenderer(window_, false);
        ASSERT_NE(setup.renderer, nullptr) << setup.error;
        renderer_ = setup.renderer;
        w_ = std::make_unique<GameWorld>();
        const FontFiles fonts = findFontFiles(nullptr);
        auto sdl =
            std::make_unique<SdlRenderBackend>(renderer_, SdlRenderOptions{fonts.regular, fonts.bold, {}, {}, {}});
        // The render stage takes ownership in the next statement; this plain pointer stays for the
        // checks and is good only as long as w_ lives.
        backend_ = sdl.get();
        (*w_)->stage<RenderStage>()->setBackend(std::move(sdl));
        // The size is asked of the renderer instead of taken from the Shape, so the layout matches
        // what is really drawn to.
        const Vec2 size = backend_->outputSize();
        (*w_)->screen().set(static_cast<int>(size.x), static_cast<int>(size.y), 420);
        // Boot comes last: the backend and the screen size must be in place before the first scene
        // is set up.
        w_->boot();
    }
    void TearDown() override {
        // The order matters. The world owns the backend, which holds the renderer, so it goes
        // first; then the renderer, then the window it was created for.
        w_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Hints are global to the process, so a later test in the same binary would otherwise
        // inherit the software renderer.
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }

    // One star opens the unique_ptr, the other is GameWorld's own access to its World.
    World& world() { return **w_; }
    // Gives null both when the path names no object and when the object lacks the component.
    template <class T>
    T* at(const char* path) {
        GameObject* o = world().find(path);
        return o ? o->getComponent<T>() : nullptr;
    }

    // Draws a fresh frame and saves it; the name says screen, language and shape.
    Pixels shoot(const std::string& screen, int language) {
        // The saved picture and backend_->lastFrame() describe the same frame after this, so
        // checks on draw commands and checks on pixels can be combined. The frames also move the
        // game's clock on a little.
        backend_->invalidate();
        w_->frames(2);
        // Set before anything can fail, because each later check puts it in its message.
        name_ = screen + "-" + LANGUAGES[language] + "-" + GetParam().name;
        const auto file = shotDirectory() / (name_ + ".png");
        // EXPECT and not ASSERT, as an ASSERT cannot be used in a function that returns a value. A
        // failed save is reported here and the test goes on.
        EXPECT_TRUE(backend_->saveScreenshot(file)) << name_;
        return readPng(file);
    }

    // Every label drawn fits its box at the size it was drawn at, and lies inside the screen.
    void textsFit() {
        const DrawList& frame = backend_->lastFrame();
        const Vec2 screen = backend_->outputSize();
        for (const DrawCommand& c : frame.commands()) {
            if (c.kind != DrawKind::Text) continue;
            const std::string text(frame.textOf(c));
            const TextDraw& d = c.text;
            // Measured again with the size and weight of the draw command, so a label that was
            // shrunk to fit is judged as drawn. A wrapped label is given its box's width and so
            // mostly shows an overflow in height; 0 means no wrapping.
            const Vec2 m = backend_->measureText(text, d.pixelSize, d.bold, d.wrap ? d.box.w : 0);
            // One pixel of slack here and below absorbs rounding in the text measure.
            EXPECT_LE(m.x, d.box.w + 1) << name_ << ": \"" << text << "\" is wider than its box " << describe(d.box);
            EXPECT_LE(m.y, d.box.h + 1) << name_ << ": \"" << text << "\" is taller than its box " << describe(d.box);
            const float left = d.box.x + (d.box.w - m.x) * 0.5f, top = d.box.y + (d.box.h - m.y) * 0.5f;
            EXPECT_TRUE(left >= -1 && top >= -1 && left + m.x <= screen.x + 1 && top + m.y <= screen.y + 1)
                << name_ << ": \"" << text << "\" leaves the screen at " << describe(d.box);
        }
    }

    // The controls of everything shown: no two buttons overlap, no two panel frames overlap, and no frame
    // covers another panel's controls.
    void controlsApart() {
        // Both lists pair an object's path with its screen rectangle; the path serves the messages
        // and also decides below which panel a button belongs to.
        std::vector<std::pair<std::string, RectF>> buttons, frames;
        for (Button* b : world().findObjectsOfType<Button>())
            if (shownOnScreen(b->gameObject()))
                buttons.emplace_back(b->gameObject().path(), screenRectOf(b->gameObject()));
        for (PanelGroup* g : world().findObjectsOfType<PanelGroup>()) {
            if (!shownOnScreen(g->gameObject())) continue;
            // A panel without a child named Frame adds nothing to the list, so only its buttons
            // are checked.
            if (Transform* f = g->transform().find("Frame"))
                frames.emplace_back(f->gameObject().path(), screenRectOf(f->gameObject()));
        }
        // The rating prompt is fetched by its path. It takes part in the check against the
        // screen's edge but is exempt from the frame checks further down.
        if (GameObject* rate = world().find("RateCanvas/Frame"); rate && shownOnScreen(*rate))
            frames.emplace_back(rate->path(), screenRectOf(*rate));
        const Vec2 screen = backend_->outputSize();
        for (const auto* list : {&buttons, &frames})
            for (const auto& [path, r] : *list)
                EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.w <= screen.x + 1 && r.y + r.h <= screen.y + 1)
                    << name_ << ": " << path << " is cut by the screen's edge at " << describe(r);
        // Starting j after i compares each pair once and never a button with itself. Buttons of
        // the rating prompt are included here.
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(intersects(buttons[i].second, buttons[j].second))
                    << name_ << ": " << buttons[i].first << " " << describe(buttons[i].second) << " overlaps "
                    << buttons[j].first << " " << describe(buttons[j].second);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            for (std::size_t j = i + 1; j < frames.size(); ++j) {
                // The rating prompt lies over the lose box on purpose: it must hide all of it.
                if (frames[i].first.starts_with("RateCanvas") || frames[j].first.starts_with("RateCanvas")) continue;
                EXPECT_FALSE(intersects(frames[i].second, frames[j].second))
                    << name_ << ": " << frames[i].first << " overlaps " << frames[j].first;
            }
            for (const auto& [path, r] : buttons) {
                // The frame's parent is the panel: for Canvas/EndPanel/Frame this gives
                // Canvas/EndPanel. Buttons below that path are the panel's own and may lie on its
                // frame. The slash added in the test keeps a panel whose name merely starts the
                // same from matching.
                const std::string panel = frames[i].first.substr(0, frames[i].first.rfind('/'));
                // The rating prompt lies over the lose screen on purpose (its own buttons clear of the lose
                // screen's, which the pairs of buttons above check).
                if (path.starts_with(panel + "/") || frames[i].first.starts_with("RateCanvas") ||
                    path.starts_with("RateCanvas"))
                    continue;
                EXPECT_FALSE(intersects(frames[i].second, r)) << name_ << ": " << frames[i].first << " covers " << path;
            }
        }
    }

    // Checks a label's contrast in the last shot. 4.5 is the usual accessibility minimum for
    // normal text. The ASSERTs leave only this helper, so the calling test carries on with its
    // next label.
    void readable(const Pixels& px, const char* path, double least = 4.5) {
        GameObject* o = world().find(path);
        ASSERT_NE(o, nullptr) << path;
        const Text* t = o->getComponent<Text>();
        ASSERT_NE(t, nullptr) << path;
        // Only where its letters are: the extent of its drawn text, aligned in its box as it was drawn.
        const RectF box = screenRectOf(*o);
        // Falls back to the whole box when no draw command matches, in which case labelContrast
        // searches all of it.
        RectF ink = box;
        // Several commands can carry the same words, so a match needs the text, the position and
        // the colour together. If more than one passes, the last drawn, which lies on top,
        // decides.
        for (const DrawCommand& d : backend_->lastFrame().commands()) {
            if (d.kind != DrawKind::Text || backend_->lastFrame().textOf(d) != t->text) continue;
            if (std::abs(d.text.box.x - box.x) > 0.5f || std::abs(d.text.box.y - box.y) > 0.5f) continue;  // a rim copy
            if (std::abs(d.text.color.r - t->color.r) > 0.01f || std::abs(d.text.color.g - t->color.g) > 0.01f)
                continue;
            const RectF drawn = drawnExtent(d, t->text);
            // Three pixels of margin on each side leave room for the ring that labelContrast
            // samples 2 pixels outside the letters; a tight box would cut it off at the outermost
            // ones.
            ink = {drawn.x - 3, drawn.y - 3, drawn.w + 6, drawn.h + 6};
        }
        // A result of -1 is below any sensible minimum, so a label that was not drawn fails as
        // well.
        const double c = labelContrast(px, ink, t->color);
        EXPECT_GE(c, least) << name_ << ": " << path << " \"" << t->text << "\" (-1: no glyph of its colour drawn)";
    }

    // Below the ground line, outside the panels shown, the screen shows earth: no pixel of sky.
    void earthBelowGround(const Pixels& px) {
        const Camera* camera = Camera::main(world());
        ASSERT_NE(camera, nullptr);
        // The orthographic size is half the height of the view in world units. With a size of 5
        // and a picture 720 high, a unit is 720 / 10 = 72 pixels.
        const float ppu = static_cast<float>(px.h) / (2 * camera->orthographicSize);
        const float cy = camera->transform().position().y;
        // World y grows upwards and pixel rows downwards, hence the camera's height minus the
        // ground's, which is -0.3. At 72 pixels a unit and a camera at y = 1, the line is 360 +
        // 1.3 * 72 = 453.6, cut to row 453.
        const int ground = static_cast<int>(static_cast<float>(px.h) * 0.5f + (cy - (-0.3f)) * ppu);
        // Panel frames may be any colour, blue included, so their area is left out of the count.
        std::vector<RectF> covered;
        for (PanelGroup* g : world().findObjectsOfType<PanelGroup>())
            if (shownOnScreen(g->gameObject()))
                if (Transform* f = g->transform().find("Frame")) covered.push_back(screenRectOf(f->gameObject()));
        int sky = 0, seen = 0;
        for (int y = std::max(0, ground); y < px.h; ++y)
            for (int x = 0; x < px.w; ++x) {
                // The pixel's centre is tested, so a frame's edge on a whole coordinate takes in
                // exactly the pixels it covers.
                const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                if (std::any_of(covered.begin(), covered.end(), [&](const RectF& r) { return r.contains(p); }))
                    continue;
                ++seen;
                sky += skyLike(px.at(x, y)) ? 1 : 0;
            }
        // Keeps the check from passing on nothing, as it would with an unreadable screenshot or
        // with panels over the whole ground.
        EXPECT_GT(seen, 0) << name_;
        // Allows 0.2 percent: of 256000 pixels seen, 512 may look like sky.
        EXPECT_LE(sky, seen / 500) << name_ << ": " << sky << " of " << seen << " pixels under the ground line are sky";
    }

    // The extent of a drawn text command's letters, aligned in its box as it was drawn.
    RectF drawnExtent(const DrawCommand& d, const std::string& text) const {
        const Vec2 m = backend_->measureText(text, d.text.pixelSize, d.text.bold, d.text.wrap ? d.text.box.w : 0);
        // The share of the spare room that goes before the text. With a box 200 wide and text 120
        // wide, the letters start 0, 40 or 80 pixels in for left, centre and right.
        const float h = d.text.horizontal == HorizontalAlign::Left     ? 0.0f
                        : d.text.horizontal == HorizontalAlign::Center ? 0.5f
                                                                       : 1.0f;
        const float v = d.text.vertical == VerticalAlign::Top      ? 0.0f
                        : d.text.vertical == VerticalAlign::Middle ? 0.5f
                                                                   : 1.0f;
        return {d.text.box.x + (d.text.box.w - m.x) * h, d.text.box.y + (d.text.box.h - m.y) * v, m.x, m.y};
    }

    // Where a label's letters are drawn: the extent of its text, aligned in its box as it was drawn. The
    // box itself when it was not drawn this frame.
    RectF inkOf(const GameObject& o) {
        const Text* t = o.getComponent<Text>();
        const RectF box = screenRectOf(o);
        if (!t) return box;
        // Takes the first command with the label's text at the label's own position; copies drawn
        // at an offset for the rim are passed over, as they would shift the extent.
        for (const DrawCommand& d : backend_->lastFrame().commands()) {
            if (d.kind != DrawKind::Text || backend_->lastFrame().textOf(d) != t->text) continue;
            if (std::abs(d.text.box.x - box.x) > 0.5f || std::abs(d.text.box.y - box.y) > 0.5f) continue;
            return drawnExtent(d, t->text);
        }
        return box;
    }

    // An overlay's labels, those shown with text: each inside the overlay's panel and clear of the others.
    void labelsApartInside(const char* panelPath) {
        GameObject* panel = world().find(panelPath);
        ASSERT_NE(panel, nullptr) << panelPath;
        const RectF frame = screenRectOf(*panel);
        std::vector<std::pair<std::string, RectF>> inks;
        // A std::function, because the lambda has to call itself by name. An inactive object ends
        // its branch, so nothing below it is collected, and labels with empty text are left out.
        std::function<void(GameObject&)> walk = [&](GameObject& g) {
            if (!g.activeInHierarchy()) return;
            if (const Text* t = g.getComponent<Text>(); t && !t->text.empty()) inks.emplace_back(g.path(), inkOf(g));
            for (Transform* c : g.transform().children()) walk(c->gameObject());
        };
        walk(*panel);
        // An overlay that failed to open would otherwise pass, having no labels to compare.
        EXPECT_FALSE(inks.empty()) << name_ << ": " << panelPath << " shows no text";
        for (std::size_t i = 0; i < inks.size(); ++i) {
            const RectF& r = inks[i].second;
            EXPECT_TRUE(r.x >= frame.x && r.y >= frame.y && r.x + r.w <= frame.x + frame.w &&
                        r.y + r.h <= frame.y + frame.h)
                << name_ << ": " << inks[i].first << " " << describe(r) << " leaves " << panelPath << " "
                << describe(frame);
            for (std::size_t j = i + 1; j < inks.size(); ++j)
                EXPECT_FALSE(intersects(r, inks[j].second))
                    << name_ << ": " << inks[i].first << " " << describe(r) << " overlaps " << inks[j].first << " "
                    << describe(inks[j].second);
        }
    }

    // A label's letters clear of every button shown that is not its own.
    void clearOfButtons(const char* path) {
        GameObject* o = world().find(path);
        ASSERT_NE(o, nullptr) << path;
        // The letters' extent is used and not the box, since a box may reach under a button while
        // its text stays clear.
        const RectF ink = inkOf(*o);
        for (Button* b : world().findObjectsOfType<Button>())
            if (shownOnScreen(b->gameObject()) && !o->path().starts_with(b->gameObject().path() + "/")) {
                EXPECT_FALSE(intersects(ink, screenRectOf(b->gameObject())))
                    << name_ << ": " << path << " " << describe(ink) << " lies on " << b->gameObject().path();
            }
    }

    // Moves an animator to a point in its state by feeding it a small JSON object through
    // describe(), the same function that lists its fields. Call it before shoot(), which draws the
    // result.
    void setAnimatorTime(const char* path, float seconds) {
        Animator* a = at<Animator>(path);
        ASSERT_NE(a, nullptr) << path;
        const Json in = {{"stateTime", seconds}};
        FieldContext context;
        context.world = &world();
        Fields reader = Fields::reader(in, context);
        a->describe(reader);
    }

    // Owns the world, and through the render stage also the backend that backend_ points to.
    std::unique_ptr<GameWorld> w_;
    SdlRenderBackend* backend_ = nullptr;
    // The window and the renderer are plain SDL handles, freed by TearDown.
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string name_;
};

TEST_P(Screens, DisplayMenuInEveryLanguage) {
    // The menu is found without loading a scene, so the test relies on boot() ending there.
    MainMenu* menu = world().findObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    for (int language = 0; language < 6; ++language) {
        shoot("menu", language);
        textsFit();
        controlsApart();
        // The castle, the sun and the logo stand whole inside the screen.
        const Vec2 screen = backend_->outputSize();
        // Counts the two sprites looked for, so that one missing, or one drawn twice, fails the
        // test instead of skipping the edge check.
        int whole = 0;
        for (const DrawCommand& c : backend_->lastFrame().commands()) {
            if (c.kind != DrawKind::Sprite || !c.sprite) continue;
            if (c.sprite->path != "art/castle_level_3" && c.sprite->path != "art/sun") continue;
            const SpriteDraw& d = c.spriteDraw;
            // The pivot is a fraction of the size: a sprite 200 wide with pivot 0.5 and centre 300
            // starts at 200.
            const float left = d.centre.x - d.size.x * d.pivot.x, top = d.centre.y - d.size.y * d.pivot.y;
            EXPECT_TRUE(left >= 0 && top >= 0 && left + d.size.x <= screen.x && top + d.size.y <= screen.y)
                << name_ << ": " << c.sprite->path << " is cut at " << describe({left, top, d.size.x, d.size.y});
            ++whole;
        }
        EXPECT_EQ(whole, 2) << name_ << ": castle and sun drawn";
        const RectF logo = screenRectOf(*world().find("Canvas/Menu/Logo"));
        EXPECT_TRUE(logo.x >= 0 && logo.y >= 0 && logo.x + logo.w <= screen.x && logo.y + logo.h <= screen.y) << name_;
        // Compared by name, because controlsApart looks at buttons and panel frames and never at
        // the logo.
        for (const char* other : {"Canvas/Menu/HighscorePlate", "Canvas/Menu/MusicButton"})
            EXPECT_FALSE(intersects(logo, screenRectOf(*world().find(other)))) << name_ << ": the logo and " << other;
        // Moves on to the next language at the end of the round, keeping the game in step with the
        // counter.
        menu->clickChangeLanguage(false);
    }
}

TEST_P(Screens, DisplayBattlePauseAndLoseInEveryLanguage) {
    world().loadScene("Game");
    w_->frames(2);
    auto* ui = world().findObjectOfType<UserInterface>();
    auto* duel = world().findObjectOfType<GameManager>();
    auto* castle = world().findObjectOfType<Castle>();
    auto* spawner = world().findObjectOfType<EnemySpawner>();
    ASSERT_TRUE(ui && duel && castle && spawner);
    // A unit at once, and a few seconds for it to walk in.
    spawner->spawnTimer = 99;
    // 120 steps of 1/30 second are 4 seconds of play.
    w_->frames(120, 1.0f / 30);
    // Without a target there is no word on the typing line, and the checks of UserWord below would
    // have nothing to read.
    ASSERT_TRUE(duel->currentEnemy) << "a unit brought a word";

    // The letter is cut from the UTF-16 word and then converted, so a Cyrillic or Turkish letter
    // goes in whole and not as half of its UTF-8 bytes. It is typed only while the word is
    // untouched.
    for (int language = 0; language < 6; ++language) {
        // A first letter typed, a message on the line.
        if (duel->currentChar == 0 && !duel->chosenWord.empty())
            duel->compareWord(utf16ToUtf8(std::u16string_view(duel->chosenWord).substr(0, 1)));
        // Shown anew in each round, so that the Info label has text when its contrast is measured.
        ui->showInfo->showText(ui->parser->errors.at(0));
        setAnimatorTime("Sky", 20);  // midday
        Pixels day = shoot("battle", language);
        textsFit();
        controlsApart();
        for (const char* label :
             {"Canvas/GamePanel/Score", "Canvas/GamePanel/WaveNo", "Canvas/GamePanel/MoneyArea/MoneyCount",
              "Canvas/GamePanel/LifeBar/Title", "Canvas/GamePanel/LifeBar/Health", "Canvas/GamePanel/UserWord",
              "Canvas/GamePanel/Info"})
            readable(day, label);
        // The board's corners are board, not sky.
        EXPECT_FALSE(skyLike(day.at(1, day.h - 2)) || skyLike(day.at(day.w - 2, day.h - 2))) << name_;
        // The four command titles share one size.
        std::vector<float> sizes;
        // Titles are found in the draw list by the text they show, as a draw command does not name
        // its object.
        for (const char* title : {"Canvas/Keyboards/UpgradeButton/Title", "Canvas/Keyboards/RepairButton/Title",
                                  "Canvas/Keyboards/MortarButton/Title", "Canvas/Keyboards/SlowButton/Title"}) {
            const std::string& text = at<Text>(title)->text;
            for (const DrawCommand& c : backend_->lastFrame().commands())
                if (c.kind == DrawKind::Text && backend_->lastFrame().textOf(c) == text) {
                    sizes.push_back(c.text.pixelSize);
                    // One size per title, even if its text is drawn several times; otherwise the
                    // count of four below would be off.
                    break;
                }
        }
        ASSERT_EQ(sizes.size(), 4u) << name_;
        // The smallest equal to the largest means all four are equal.
        EXPECT_FLOAT_EQ(*std::min_element(sizes.begin(), sizes.end()), *std::max_element(sizes.begin(), sizes.end()))
            << name_;

        setAnimatorTime("Sky", 190);  // deep night
        Pixels night = shoot("night", language);
        for (const char* label :
             {"Canvas/GamePanel/Score", "Canvas/GamePanel/WaveNo", "Canvas/GamePanel/MoneyArea/MoneyCount",
              "Canvas/GamePanel/LifeBar/Title", "Canvas/GamePanel/UserWord", "Canvas/GamePanel/Info"})
            readable(night, label);

        // The pause is undone before the language changes, so the next round starts from a running
        // battle again.
        ui->clickPauseButton();
        Pixels paused = shoot("pause", language);
        textsFit();
        controlsApart();
        earthBelowGround(paused);
        ui->clickContinueButton();
        ui->clickChangeLanguage(false);
    }

    // A barrage over a bunch of units: their gold rises apart, inside the screen, clear of the HUD.
    for (int i = 0; i < 4; ++i)
        world().instantiate(spawner->enemies[0], {-3.0f + 0.15f * static_cast<float>(i), 0, 0}, 0);
    // The four units stand at x = -3, -2.85, -2.7 and -2.55, so close that gold texts rising
    // straight from them would cover each other.
    setAnimatorTime("Sky", 20);
    duel->totalMoney = 900;
    ui->clickMortarButton();
    // 75 steps of 1/30 second are 2.5 seconds: long enough for the barrage to kill, while the gold
    // texts still have to be in the world to be measured.
    w_->frames(75, 1.0f / 30);
    shoot("mortar", 0);
    textsFit();
    const Camera* camera = Camera::main(world());
    const Vec2 screen = backend_->outputSize();
    const float ppu = screen.y / (2 * camera->orthographicSize);
    const Vec3 eye = camera->transform().position();
    std::vector<RectF> golds;
    for (TextWorld* t : world().findObjectsOfType<TextWorld>()) {
        const Vec3 p = t->transform().position();
        // World texts have no box on the canvas, so their place on the screen is worked out here:
        // the character size is in world units and becomes pixels through ppu.
        const float size = t->characterSize * ppu;
        const Vec2 m = backend_->measureText(t->text, size, t->bold, 0);
        // The text is centred on its projected point. At 72 pixels a unit on a screen 1280 wide, a
        // text 3 units left of the camera is centred at 640 - 216 = 424.
        golds.push_back(
            {(p.x - eye.x) * ppu + screen.x / 2 - m.x / 2, screen.y / 2 - (p.y - eye.y) * ppu - m.y / 2, m.x, m.y});
    }
    // With fewer texts the comparison in pairs below would prove little.
    EXPECT_GE(golds.size(), 3u) << "the barrage's kills paid gold";
    const RectF bar = screenRectOf(*world().find("Canvas/GamePanel/LifeBar"));
    for (std::size_t i = 0; i < golds.size(); ++i) {
        EXPECT_FALSE(intersects(golds[i], bar)) << name_ << ": gold over the castle's bar";
        EXPECT_TRUE(golds[i].x >= 0 && golds[i].x + golds[i].w <= screen.x && golds[i].y >= 0)
            << name_ << describe(golds[i]);
        for (std::size_t j = i + 1; j < golds.size(); ++j)
            EXPECT_FALSE(intersects(golds[i], golds[j])) << name_ << ": gold texts pile up " << describe(golds[i]);
    }

    // The fall: the rating prompt hides the lose title whole (never half), and its buttons lie clear of the
    // lose screen's (the check of the controls); then the lose and short-of-gold screens.
    duel->totalMoney = 20;
    // The purse was cut to 20 first, so that the last defence asked for in the loop below is
    // refused for lack of gold. The damage is far more than is needed to bring the castle down.
    castle->damageCastle(100000);
    w_->frames(2);
    // The prompt need not come up; when it does not, this part is passed over.
    if (GameObject* rate = world().find("RateCanvas/Frame"); rate && shownOnScreen(*rate)) {
        shoot("rating", 0);
        const RectF r = screenRectOf(*rate), title = screenRectOf(*world().find("Canvas/EndPanel/Title"));
        const bool inside =
            r.x <= title.x && r.y <= title.y && r.x + r.w >= title.x + title.w && r.y + r.h >= title.y + title.h;
        // Both outcomes are good: the title wholly covered, or not touched. Only a partly covered
        // title fails.
        EXPECT_TRUE(inside || !intersects(r, title)) << name_ << ": the lose title shows half behind the prompt";
        textsFit();
        controlsApart();
        // Dismissed here, so that the lose screens below are shot without the prompt on top.
        world().findObjectOfType<CanvasRate>()->ClickNo();
    }
    for (int language = 0; language < 6; ++language) {
        Pixels lost = shoot("lose", language);
        textsFit();
        controlsApart();
        earthBelowGround(lost);
        ui->clickActivateLastDefenseButton();
        Pixels shortOfGold = shoot("short-of-gold", language);
        textsFit();
        controlsApart();
        earthBelowGround(shortOfGold);
        // Goes back from the short-of-gold screen to the lose screen for the next language. The
        // prompt may come up again with it and is then closed.
        ui->lose();
        if (auto* rate = world().findObjectOfType<CanvasRate>(); rate && rate->canvas && rate->canvas->enabled())
            rate->ClickNo();
        ui->clickChangeLanguage(false);
    }
}

// The typist's screens with the longest texts they show: the menu's choices and a refused word list, the
// report and the board of a typist with a history, the daily game's ghost line, the report after a loss.
TEST_P(Screens, DisplayTypistScreensInEveryLanguage) {
    const auto& data = world().options().dataDirectory;
    // The records and the ghost are dated with the game's own day and not the computer's clock, so
    // that they count as today's.
    const std::string today = world().services().today;
    std::filesystem::create_directories(data / "words");
    // In the same order as LANGUAGES; each code names that language's word list, history and ghost
    // file.
    const char* codes[] = {"ENG", "GER", "ESP", "POR", "RUS", "TR"};
    for (const char* code : codes) {
        // A word too long for its list, as a teacher's slip would be: the longest message the menu shows.
        std::ofstream(data / "words" / (std::string(code) + "_3.txt")) << "cat\nelephants\n";
        TypingHistory history(data, code, world().log());
        // Fills the history with long figures: scores run from 99000 to 181257 and waves from 30
        // to 51. Every third game is a daily one, 8 of the 22, so both modes appear.
        for (int i = 0; i < 22; ++i) {
            GameRecord g;
            // The language code and the counter make each record's id different, from ENG0 to
            // ENG21 and so on.
            g.id = std::string(code) + std::to_string(i);
            g.date = today;
            g.mode = i % 3 == 0 ? "daily" : "normal";
            g.score = 99000 + 3917 * i;
            g.wave = 30 + i;
            g.wpm = 100.5 + i;
            g.accuracy = 0.987;
            g.right = 12345;
            g.wrong = 1234;
            // Fifteen minutes of speeds climbing from 90 to 188.
            for (int m = 0; m < 15; ++m) g.minuteWpm.push_back(90 + 7 * m);
            // Sixteen letters, whose second figure varies from 0 to 6 with the character code so
            // that they are not all alike.
            for (char16_t c : std::u16string(u"QWERTYASDFGZXCVB")) g.letters[c] = {40, c % 7, 20.0, 40};
            history.record(g);
        }
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the game reads it. The score 123456 is what the daily screens are searched for
        // later.
        std::ofstream(data / ("daily-ghost-" + std::string(code) + ".json"))
            << nlohmann::json{{"date", today}, {"score", 123456}, {"wave", 88}, {"timeline", {{0, 88, 123456}}}}.dump();
    }
    MainMenu* menu = world().findObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    menu->clickChangeLanguage(false);  // reloads the word lists, now with the teacher's
    // The step back returns to the language the loop below starts with.
    menu->clickChangeLanguage(true);
    for (int language = 0; language < 6; ++language) {
        w_->frames(1);
        shoot("typist-menu", language);
        textsFit();
        controlsApart();
        // Proves that the refused list did produce its message; an empty line would pass the fit
        // checks without testing anything.
        EXPECT_FALSE(at<Text>("Canvas/Menu/OwnWordsLine")->text.empty()) << name_;
        for (const char* label : {"Canvas/Menu/OwnWordsLine", "Canvas/Menu/LanguageText"}) clearOfButtons(label);
        world().findObjectOfType<TypistMenu>()->clickReportButton();
        shoot("typist-report", language);
        textsFit();
        labelsApartInside("ReportCanvas/Panel");
        // Each overlay is closed before the next opens, so that only one is on the screen when its
        // shot is taken.
        world().findObjectOfType<TypingReport>()->close();
        openLocalBoard(world());
        shoot("typist-board", language);
        textsFit();
        labelsApartInside("BoardCanvas/Panel");
        world().findObjectOfType<LocalBoardView>()->close();
        menu->clickChangeLanguage(false);
    }

    // The mode is set before the scene is loaded, so that the battle starts as the daily game.
    world().findObjectOfType<PlayMode>(true)->setMode("daily");
    world().loadScene("Game");
    w_->frames(2);
    auto* ui = world().findObjectOfType<UserInterface>();
    auto* castle = world().findObjectOfType<Castle>();
    ASSERT_TRUE(ui && castle);
    for (int language = 0; language < 6; ++language) {
        // Set in each round, because the frames drawn in between move the sky on.
        setAnimatorTime("Sky", 20);
        Pixels day = shoot("typist-daily", language);
        textsFit();
        // The number comes from the ghost file written above, which shows that the file was read
        // and belongs to this language and day.
        EXPECT_THAT(at<Text>("GhostCanvas/GhostLine")->text, ::testing::HasSubstr("123456")) << name_;
        readable(day, "GhostCanvas/GhostLine");
        clearOfButtons("GhostCanvas/GhostLine");
        // The bar, the wave number and the word plate are compared by name, since clearOfButtons
        // looks at buttons alone.
        for (const char* hud : {"Canvas/GamePanel/LifeBar", "Canvas/GamePanel/WaveNo", "Canvas/GamePanel/WordPlate"})
            EXPECT_FALSE(intersects(inkOf(*world().find("GhostCanvas/GhostLine")), screenRectOf(*world().find(hud))))
                << name_ << ": the ghost line lies on " << hud;
        ui->clickChangeLanguage(false);
    }
    castle->damageCastle(100000);
    w_->frames(2);
    // An open rating prompt would lie over the lose screen and the report in the shots that
    // follow.
    if (auto* rate = world().findObjectOfType<CanvasRate>(); rate && rate->canvas && rate->canvas->enabled())
        rate->ClickNo();
    for (int language = 0; language < 6; ++language) {
        shoot("typist-lose", language);
        textsFit();
        controlsApart();
        // Opened afresh in each language after the lose screen has been checked, and closed again
        // before the language changes.
        world().findObjectOfType<TypingReport>()->show();
        shoot("typist-lost-report", language);
        // In the language chosen since the loss.
        EXPECT_THAT(at<Text>("ReportCanvas/Panel/Title")->text,
                    ::testing::StartsWith(ui->parser->typist.get("Report/Title")))
            << name_;
        textsFit();
        labelsApartInside("ReportCanvas/Panel");
        world().findObjectOfType<TypingReport>()->close();
        ui->clickChangeLanguage(false);
    }
}

// Each test above runs once per shape, nine runs in all.
INSTANTIATE_TEST_SUITE_P(EveryShape, Screens, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so a new shape's name must keep to them. The first shape
                             // gives Shape16x9.
                             return std::string("Shape") + info.param.name;
                         });

}  // namespace
