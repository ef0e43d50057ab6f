#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/fields.hpp"
#include "platform/core/operations.hpp"
#include "platform/render/null_render_backend.hpp"
#include "platform/render/register_render.hpp"
#include "platform/render/render_stage.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/register_ui.hpp"
#include "support/test_world.hpp"

using namespace wh;
using namespace wh::test;

namespace {

// What the ui fixture's buttons call.
class Switchboard : public Component {
  public:
    static void operations(Operations& o) {
        o.add("hit", &Switchboard::hit);
        o.add("toggle", &Switchboard::toggle);
        o.add("ping", &Switchboard::ping);
    }
    void hit(int) {}
    void toggle(bool) {}
    void ping() {}
};

// A world over one of the fixture scenes with sprites, world text, canvases and controls, drawn through
// the null backend.
struct StillScene {
    TestWorld world;
    explicit StillScene(const char* fixture, const char* scene) : world(fixture) {
        world->registry().add<Switchboard>("Switchboard");
        registerRenderTypes(*world, true);
        registerUiTypes(*world, true);
        world->screen().set(1280, 720, 96);
        world->loadSceneNow(scene);
    }
    RenderStage& stage() { return *world->stage<RenderStage>(); }
    NullRenderBackend& backend() { return static_cast<NullRenderBackend&>(stage().backend()); }
    // Until the watch knows the picture: the frame after a change is drawn, the one after that is still.
    void settle() { world.frames(3); }
    // What a frame drawn from scratch would show now.
    std::uint64_t truth() {
        backend().invalidate();
        world.frames(1);
        return backend().lastFrame().signature();
    }
    FieldContext context() {
        FieldContext c;
        c.world = world.world.get();
        c.resolve = [w = world.world.get()](std::string_view path) { return w->find(std::string(path)); };
        return c;
    }
};

// Values to try in place of a field's: each kind of JSON value changed a little, a lot, or into another of
// the same field's values seen elsewhere in the scene (other art, other enumeration names).
std::vector<Json> otherValues(const Json& v, const std::vector<Json>& seen) {
    std::vector<Json> out;
    if (v.is_boolean()) out.push_back(!v.get<bool>());
    if (v.is_number_integer()) out = {v.get<std::int64_t>() + 1, v.get<std::int64_t>() - 1, 0, 1, 2};
    if (v.is_number_float()) {
        const double d = v.get<double>();
        out = {d + 0.25, d - 0.25, d * 0.5 + 0.125, 0.0};
    }
    if (v.is_string()) {
        out.push_back(v.get<std::string>() + "x");
        for (int i = 0; i < 4; ++i) out.push_back(i);  // an enumeration by number
    }
    if (v.is_array() || v.is_object()) {
        // One member changed at a time.
        for (auto it = v.begin(); it != v.end(); ++it)
            for (const Json& changed : otherValues(*it, {})) {
                Json copy = v;
                if (v.is_array())
                    copy[static_cast<std::size_t>(it - v.begin())] = changed;
                else
                    copy[it.key()] = changed;
                out.push_back(copy);
            }
    }
    for (const Json& s : seen)
        if (s != v) out.push_back(s);
    return out;
}

// Every field of every component in the scene is changed in turn through the field table (as a script's
// `set` or a component writing its public field would), and the frame after it compared with one drawn
// from scratch: whenever the picture changed, the frame must not have been skipped as still. A field the
// watch's digests miss fails here by name.
void expectEveryVisibleFieldChangeDrawn(const char* fixture, const char* scene, int& visibleChanges) {
    StillScene s(fixture, scene);
    const FieldContext context = s.context();
    std::vector<Component*> components;
    s.world->forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) components.push_back(c.get());
    });
    // Values by field name across the scene, for fields whose other values cannot be made up (art paths).
    std::map<std::string, std::vector<Json>> seen;
    for (Component* c : components) {
        Json fields = Json::object();
        Fields writer = Fields::writer(fields, context);
        c->describe(writer);
        for (auto& [key, value] : fields.items()) seen[key].push_back(value);
    }
    for (Component* c : components) {
        Json original = Json::object();
        Fields writer = Fields::writer(original, context);
        c->describe(writer);
        for (auto& [key, value] : original.items()) {
            const std::string what =
                c->gameObject().path() + " " + std::string(c->typeName()) + "." + key + " from " + value.dump();
            for (const Json& candidate : otherValues(value, seen[key])) {
                s.settle();
                ASSERT_TRUE(s.stage().frameStill()) << "the scene does not come to rest before " << what;
                const std::uint64_t before = s.backend().lastFrame().signature();
                try {
                    const Json in = {{key, candidate}};
                    Fields reader = Fields::reader(in, context);
                    c->describe(reader);
                    c->fieldsChanged();
                } catch (const std::exception&) {
                    continue;  // not a value this field takes
                }
                s.world.frames(1);
                const bool skipped = s.stage().frameStill();
                if (s.truth() != before) {
                    ++visibleChanges;
                    EXPECT_FALSE(skipped) << what << " to " << candidate.dump() << " changed the picture unseen";
                }
                const Json back = {{key, value}};
                Fields restore = Fields::reader(back, context);
                c->describe(restore);
                c->fieldsChanged();
                break;
            }
        }
    }
}

TEST(PictureWatch, EveryFieldThatChangesThePictureIsSeen) {
    int visible = 0;
    expectEveryVisibleFieldChangeDrawn("render", "Render", visible);
    const int world = visible;
    expectEveryVisibleFieldChangeDrawn("ui", "Layout", visible);
    expectEveryVisibleFieldChangeDrawn("ui", "Hits", visible);
    // The sweep did reach fields that show: sprites, world text and the camera; rects, images, labels,
    // groups and buttons.
    EXPECT_GE(world, 10);
    EXPECT_GE(visible - world, 10);
}

TEST(PictureWatch, AStillFrameIsNeitherBuiltNorPresented) {
    StillScene s("ui", "Hits");
    s.settle();
    const RenderStats before = s.backend().stats();
    const std::uint64_t signature = s.backend().lastFrame().signature();
    s.world.frames(5);
    const RenderStats& after = s.backend().stats();
    EXPECT_TRUE(s.stage().frameStill());
    EXPECT_EQ(after.frames, before.frames);
    EXPECT_EQ(after.skippedFrames, before.skippedFrames + 5);
    // Nothing was submitted: the draw counters stand, and the last frame is still the one drawn.
    EXPECT_EQ(after.spriteDraws + after.textDraws, before.spriteDraws + before.textDraws);
    EXPECT_EQ(s.backend().lastFrame().signature(), signature);
    EXPECT_GT(s.backend().lastFrame().commands().size(), 1u);
}

TEST(PictureWatch, ChangesMadeByMethodsAreSeenWithoutAFieldChanging) {
    StillScene s("ui", "Hits");
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    GameObject* canvasChild = nullptr;
    Button* button = nullptr;
    s.world->forEachObject([&](GameObject& o) {
        if (!button && o.activeInHierarchy())
            if (Button* b = o.getComponent<Button>(); b && o.getComponent<Image>()) button = b;
        if (!canvasChild && o.activeInHierarchy() && o.parentObject() && o.transform().childCount() == 0)
            canvasChild = &o;
    });
    ASSERT_NE(button, nullptr);
    ASSERT_NE(canvasChild, nullptr);
    const Change changes[] = {
        {"press a button", [&] { button->setPressed(true); }},
        {"let it go", [&] { button->setPressed(false); }},
        {"switch its image off", [&] { button->getComponent<Image>()->setEnabled(false); }},
        {"move an element",
         [&] {
             canvasChild->transform().translate({7, 0, 0});
         }},
        {"hide an element", [&] { canvasChild->setActive(false); }},
        {"show it again", [&] { canvasChild->setActive(true); }},
        {"add an element", [&] { s.world->createObject("Added", &canvasChild->transform()); }},
        {"destroy an element", [&] { s.world->destroy(canvasChild); }},
        {"resize the screen", [&] { s.world->screen().set(1000, 700, 96); }},
    };
    for (const Change& change : changes) {
        s.settle();
        ASSERT_TRUE(s.stage().frameStill()) << change.what;
        const auto built = s.backend().stats().frames + s.backend().stats().skippedFrames;
        const auto skipped = s.backend().stats().skippedFrames;
        const std::uint64_t before = s.backend().lastFrame().signature();
        change.apply();
        s.world.frames(1);
        // The frame was built (whether or not it differed), never skipped unseen.
        EXPECT_FALSE(s.stage().frameStill()) << change.what;
        EXPECT_EQ(s.backend().stats().frames + s.backend().stats().skippedFrames, built + 1) << change.what;
        if (s.backend().stats().skippedFrames == skipped) {
            EXPECT_NE(s.backend().lastFrame().signature(), before) << change.what;
        }
    }
}

}  // namespace
