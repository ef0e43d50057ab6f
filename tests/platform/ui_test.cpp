/*
 * Tests the UI layer on two fixture scenes: one for the layout of rectangles at different screen
 * sizes, the other for presses, typing and drawing. Input is queued as pointer events, text or
 * keys, or comes from a script click, and takes effect when a frame runs. Buttons then call a
 * recording component whose list shows which control reacted and in what order. Drawing is checked
 * through the commands of the last frame, kept by a backend without a screen.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/app/script.hpp"
#include "platform/core/operations.hpp"
#include "platform/render/null_render_backend.hpp"
#include "platform/render/register_render.hpp"
#include "platform/render/render_stage.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/panel_group.hpp"
#include "platform/ui/register_ui.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/ui_stage.hpp"
#include "support/test_world.hpp"

using namespace wh;
using namespace wh::test;

namespace {

// What the fixture's buttons call, in order.
class Switchboard : public Component {
  public:
    // Filled in the order of the calls and emptied by the tests between steps.
    std::vector<std::string> calls;
    // Makes the methods callable by name, one each with an int, a bool and no argument.
    static void operations(Operations& o) {
        o.add("hit", &Switchboard::hit);
        o.add("toggle", &Switchboard::toggle);
        o.add("ping", &Switchboard::ping);
    }
    void hit(int id) { calls.push_back("hit " + std::to_string(id)); }
    void toggle(bool on) { calls.push_back(on ? "toggle on" : "toggle off"); }
    void ping() { calls.push_back("ping"); }
};

struct UiWorld : ::testing::Test {
    TestWorld w{"ui"};
    // Tests call this themselves because they need different scenes. The types are registered
    // first, since the scene is built from them.
    void load(const char* scene) {
        w->registry().add<Switchboard>("Switchboard");
        registerRenderTypes(*w, true);
        registerUiTypes(*w, true);
        w->loadSceneNow(scene);
    }
    // The result is dereferenced unchecked, so the path must exist in the loaded scene.
    GameObject& at(const char* path) { return *w->findExact(path); }
    std::vector<std::string>& calls() { return w->find("Board")->getComponent<Switchboard>()->calls; }
    // Press and release are queued together, so a single frame sees a complete click.
    void tap(Vec2 point) {
        w->pendingInput().addPointer({PointerEvent::Phase::Press, point, 0});
        w->pendingInput().addPointer({PointerEvent::Phase::Release, point, 0});
        w.frames(1);
    }
};

void expectRect(const RectF& actual, const RectF& expected, const std::string& what) {
    // Layout is computed in floating point, so edges may differ by a thousandth of a pixel.
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-3) << what;
    EXPECT_NEAR(actual.h, expected.h, 1e-3) << what;
}

TEST(CanvasScalerRule, BlendsWidthAndHeightRatiosLogarithmically) {
    struct Case {
        Vec2 screen;
        float match;
        float factor;
    };
    // The ratios to 1920x1080 are blended as powers. For 3840x1080 they are 2 and 1, and an even
    // match gives the square root of 2, about 1.414, where a plain average would give 1.5. For
    // 1280x1440 they are 2/3 and 4/3, which gives 0.943 instead of 1.
    const Case cases[] = {{{1920, 1080}, 0, 1},
                          {{3840, 1080}, 0, 2},
                          {{3840, 1080}, 1, 1},
                          {{3840, 1080}, 0.5f, 1.41421f},
                          {{1280, 1440}, 0.5f, 0.942809f},
                          {{960, 720}, 1, 0.666667f}};
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaler::scaleFactorFor(c.screen, {1920, 1080}, c.match), c.factor, 1e-4)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST_F(UiWorld, ScalerFollowsTheScreenWhenItChanges) {
    load("Layout");
    const auto* scaler = at("Canvas").getComponent<CanvasScaler>();
    EXPECT_FLOAT_EQ(scaler->scaleFactor(), 1);
    w->screen().set(960, 540, 160);
    // No frame has run since the screen changed, so the factor must be worked out when asked for:
    // 960 / 1920 = 0.5.
    EXPECT_FLOAT_EQ(scaler->scaleFactor(), 0.5f);
}

TEST_F(UiWorld, AnchorsPivotOffsetPositionAndScaleLayOutRects) {
    load("Layout");
    struct Case {
        int width, height;
        float match;
        RectF topLeft, bottomBar, centre;
    };
    // Anchored edges follow the screen while sizes follow the factor. At 2400 wide with factor 1
    // the bar keeps 20 on either side and grows to 2360, and the centred box starts at (2400 -
    // 600) / 2 + 50 = 950. At 960x720 the factor is 0.5, so the top left box shrinks to 100x50 at
    // 5,10.
    const Case cases[] = {
        {1920, 1080, 0, {10, 20, 200, 100}, {20, 900, 1880, 150}, {710, 440, 600, 200}},
        {2400, 1080, 1, {10, 20, 200, 100}, {20, 900, 2360, 150}, {950, 440, 600, 200}},
        {960, 720, 0, {5, 10, 100, 50}, {10, 630, 940, 75}, {355, 310, 300, 100}},
    };
    for (const Case& c : cases) {
        w->screen().set(c.width, c.height, 160);
        at("Canvas").getComponent<CanvasScaler>()->match = c.match;
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        expectRect(screenRectOf(at("Canvas/TopLeft")), c.topLeft, "TopLeft " + size);
        expectRect(screenRectOf(at("Canvas/BottomBar")), c.bottomBar, "BottomBar " + size);
        expectRect(screenRectOf(at("Canvas/Centre")), c.centre, "Centre " + size);
        // A child that fills its parent is scaled with it.
        expectRect(screenRectOf(at("Canvas/Centre/Inner")), c.centre, "Inner " + size);
    }
}

TEST_F(UiWorld, RectKeyIsKeptOnTheObjectAndDumpsWithIt) {
    load("Layout");
    ScriptDriver driver;
    std::ostringstream out, err;
    ASSERT_EQ(driver.run(*w, driver.parse("dump Canvas/TopLeft\n"), out, err), 0) << err.str();
    const Json dumped = Json::parse(out.str());
    // Anchors and offsets count upwards, so the top edge is anchor 1 and an offset of -20 lies
    // below it; the screen rectangle of the same object has y = 20.
    EXPECT_EQ(dumped["objects"][0]["components"]["RectTransform"],
              Json::parse(R"({"anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],"size":[200,100],"offset":[10,-20]})"));
}

TEST_F(UiWorld, PressesReachTheFrontmostControlThatTakesThem) {
    load("Hits");
    struct Case {
        const char* what;
        Vec2 point;
        std::vector<std::string> calls;
    };
    // At 1160,540 the back canvas has a control as well, as "hit 6" further down shows. The deaf
    // one in front keeps the press from it, so nothing is called.
    const Case cases[] = {
        {"front canvas over back, whatever the file order", {360, 540}, {"hit 1"}},
        {"a group that lets presses through", {760, 540}, {"hit 4"}},
        {"a control in a group that is not interactable blocks and stays deaf", {1160, 540}, {}},
        {"a bool argument", {1560, 540}, {"toggle on"}},
        {"the later sibling lies on top; an int argument", {1560, 240}, {"hit 7"}},
        {"empty screen", {40, 40}, {}},
    };
    for (const Case& c : cases) {
        // Each case compares the full list, so calls from the case before must be gone.
        calls().clear();
        tap(c.point);
        EXPECT_EQ(calls(), c.calls) << c.what;
    }
    // The same two points now reach the controls that lay behind the front canvas.
    at("Front").getComponent<Canvas>()->setEnabled(false);
    calls().clear();
    tap({360, 540});
    tap({1160, 540});
    EXPECT_EQ(calls(), (std::vector<std::string>{"hit 2", "hit 6"})) << "a disabled canvas takes no presses";
}

TEST_F(UiWorld, ReleaseAwayFromThePressedButtonDoesNotClick) {
    load("Hits");
    // Press and release go into separate frames here, so that the pressed state can be seen in
    // between.
    w->pendingInput().addPointer({PointerEvent::Phase::Press, {1560, 540}, 0});
    w.frames(1);
    EXPECT_TRUE(at("Front/YesButton").getComponent<Button>()->pressed());
    w->pendingInput().addPointer({PointerEvent::Phase::Release, {40, 40}, 0});
    w.frames(1);
    // The release ends the pressed state wherever it lands, but a click needs it over the same
    // button.
    EXPECT_FALSE(at("Front/YesButton").getComponent<Button>()->pressed());
    EXPECT_TRUE(calls().empty());
}

TEST_F(UiWorld, ScriptClickGoesThroughTheHitTest) {
    load("Hits");
    ScriptDriver driver;
    std::ostringstream out, err;
    const int code =
        driver.run(*w, driver.parse("click Front/YesButton\nframes 1\nclick Back/Covered\nframes 1\n"), out, err);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(calls(), (std::vector<std::string>{"toggle on"}));
    // Board exists, so it is the missing UI element that makes the command impossible.
    EXPECT_EQ(driver.run(*w, driver.parse("click Board\n"), out, err), 3) << "not a UI element";
}

TEST_F(UiWorld, FillAmountIsClampedWhenAScriptSetsIt) {
    load("Hits");
    ScriptDriver driver;
    std::ostringstream out, err;
    const Image* image = at("Front/PickButton").getComponent<Image>();
    // The first value of each pair is what the script writes, the second what the image must hold:
    // 1.5 is cut to 1 and -0.25 raised to 0.
    for (const auto& [written, kept] : {std::pair{"1.5", 1.0f}, {"-0.25", 0.0f}, {"0.4", 0.4f}}) {
        ASSERT_EQ(
            driver.run(*w, driver.parse(std::string("set Front/PickButton Image.fillAmount ") + written), out, err), 0)
            << err.str();
        EXPECT_FLOAT_EQ(image->fillAmount, kept) << written;
    }
}

TEST_F(UiWorld, FieldTakesTypingWhileFocusedUpToItsLimit) {
    load("Hits");
    auto* field = at("Back/Field").getComponent<InputField>();
    // A field takes text only while focused, and a press on it gives it the focus.
    tap({960, 190});
    ASSERT_TRUE(field->focused());
    // The backspace arrives inside the typed text and removes the u. The ş before it takes two
    // bytes in UTF-8 and must stay whole.
    w->pendingInput().addText("şu\b");
    w.frames(1);
    EXPECT_EQ(field->text, "ş") << "a backspace takes a whole letter";
    w->pendingInput().addText("abcdef");
    w.frames(1);
    // The limit counts letters, not bytes: ş, a, b and c make four, and the rest is dropped.
    EXPECT_EQ(field->text, "şabc");
    // The label shows what the field holds, without the characters that were dropped.
    EXPECT_EQ(at("Back/Field/Label").getComponent<Text>()->text, "şabc");
    // Backspace as a key press has to work like the one inside typed text.
    w->pendingInput().addKey(KeyCode::Backspace);
    w.frames(1);
    EXPECT_EQ(field->text, "şab");
    tap({40, 40});
    EXPECT_FALSE(field->focused()) << "a press elsewhere ends the edit";
    // Without focus typed text must not reach the field.
    w->pendingInput().addText("z");
    w.frames(1);
    EXPECT_EQ(field->text, "şab");
}

TEST_F(UiWorld, CanvasesDrawOverTheWorldInSortOrderWithGroupAlpha) {
    load("Hits");
    // The button is 200 wide, so half a fill leaves the 100x200 rectangle expected below.
    at("Front/PickButton").getComponent<Image>()->setFillAmount(0.5f);
    at("Front/Passive").getComponent<PanelGroup>()->alpha = 0;
    w.frames(1);
    // The cast is valid only because the world made by load draws to the null backend.
    auto& backend = static_cast<NullRenderBackend&>(w->stage<RenderStage>()->backend());
    std::vector<std::string> drawn;
    // Commands are read in drawing order, so a later entry lies over an earlier one.
    for (const DrawCommand& c : backend.lastFrame().commands()) {
        // Positions and sizes lose their fractions and alpha becomes a whole percentage, so the
        // expected list can be plain text.
        if (c.kind == DrawKind::Rect)
            drawn.push_back("rect " + std::to_string(int(c.rect.x)) + "," + std::to_string(int(c.rect.y)) + " " +
                            std::to_string(int(c.rect.w)) + "x" + std::to_string(int(c.rect.h)) + " a" +
                            std::to_string(std::lround(c.color.a * 100)));
        if (c.kind == DrawKind::Text) drawn.push_back("text " + std::string(backend.lastFrame().textOf(c)));
    }
    // Back canvas first (its two imaged controls), then the front one: the hidden group draws nothing, the
    // deaf button is tinted, the half-filled button is cut from the right, its label follows it.
    const std::vector<std::string> expected = {"rect 260,440 200x200 a100",
                                               "rect 760,140 400x100 a100",
                                               "rect 260,440 200x200 a100",
                                               "rect 1060,440 200x200 a55",
                                               "rect 1460,440 200x200 a100",
                                               "rect 1460,140 100x200 a100",
                                               "text Pick",
                                               "rect 760,790 400x200 a50"};
    // The whole list is compared, so a wrong order fails just as an extra or missing command does.
    EXPECT_EQ(drawn, expected);
}

}  // namespace
