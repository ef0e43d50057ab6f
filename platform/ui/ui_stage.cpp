/*
 * Turns pointer events into button clicks and input field focus, and hands the sorted canvases to
 * the renderer. Drawing and hit testing share one canvas order: the renderer takes it forwards and
 * the hit test backwards, so what is seen on top is pressed first. A press looks for a control
 * from the hit element upwards and remembers a live button under the pointer's id. The release
 * takes that entry out again and clicks only when the same button is still found under the
 * pointer.
 */
#include "platform/ui/ui_stage.hpp"

#include "platform/core/world.hpp"
#include "platform/render/render_stage.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/panel_group.hpp"
#include "platform/ui/ui_layout.hpp"

namespace wh {

namespace {

template <class T>
T* enabledComponent(const GameObject& object) {
    T* c = object.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// Whether a Button or InputField is interactable is not asked here: a disabled one still catches
// the press, which would otherwise reach whatever lies beneath it.
bool takesPresses(const GameObject& object) {
    if (enabledComponent<Button>(object) || enabledComponent<InputField>(object)) return true;
    const Image* image = enabledComponent<Image>(object);
    return image && image->raycastTarget;
}

// Topmost first: later children are drawn later, over earlier ones and over their parent.
GameObject* hitBelow(GameObject& object, const UiLayout& layout, Vec2 point) {
    if (!object.activeInHierarchy() || object.destroyRequested()) return nullptr;
    // A group that lets presses through does so for everything below it.
    if (const auto* group = enabledComponent<PanelGroup>(object); group && !group->blocksInput) return nullptr;
    const auto& children = object.transform().children();
    // Children are tried before the object's own rect is looked at, so a child that sticks out of
    // its parent can still be hit.
    for (std::size_t i = children.size(); i-- > 0;) {
        GameObject& child = children[i]->gameObject();
        if (child.getComponent<Canvas>()) continue;  // a canvas of its own is hit tested in its own turn
        if (GameObject* hit = hitBelow(child, childLayout(layout, child), point)) return hit;
    }
    // Null for an element that takes no presses lets the search go on to the siblings and parents
    // beneath it.
    return takesPresses(object) && layout.screenRect().contains(point) ? &object : nullptr;
}

// Climbs to the nearest canvas and stops there, matching the deaf flag that the renderer carries
// down. The group test comes before the canvas test, so a group on the canvas object itself
// counts.
bool groupsAllowInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parentObject()) {
        if (const auto* group = enabledComponent<PanelGroup>(*o); group && !group->interactable) return false;
        if (o->getComponent<Canvas>()) break;
    }
    return true;
}

}  // namespace

// The list is rebuilt on each call in a member, and the returned reference shows the new contents
// after the next call, which hitTest also makes.
const std::vector<Canvas*>& UiStage::canvases(World& world) {
    canvases_.clear();
    world.forEachObject([this](GameObject& o) {
        if (o.destroyRequested() || !o.activeInHierarchy()) return;
        if (auto* canvas = enabledComponent<Canvas>(o)) canvases_.push_back(canvas);
    });
    // Insertion sort: stable, in place, and there are only a few canvases.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j - 1]->sortOrder > canvases_[j]->sortOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    return canvases_;
}

GameObject* UiStage::hitTest(World& world, Vec2 point) {
    const auto& order = canvases(world);
    for (std::size_t i = order.size(); i-- > 0;) {
        Canvas* canvas = order[i];
        if (GameObject* hit = hitBelow(canvas->gameObject(), canvasLayout(*canvas), point)) return hit;
    }
    return nullptr;
}

// A press on a button's label or icon finds the button by climbing. The climb ends at the first
// control even if it is deaf, so a disabled button does not pass the press to a control above it.
// With no control found the result keeps its defaults: null pointers and deaf.
UiStage::Control UiStage::controlAt(World& world, Vec2 point) {
    Control control;
    for (GameObject* o = hitTest(world, point); o; o = o->parentObject()) {
        control.button = enabledComponent<Button>(*o);
        control.field = control.button ? nullptr : enabledComponent<InputField>(*o);
        if (control.button || control.field) {
            const bool own = control.button ? control.button->interactable : control.field->interactable;
            control.deaf = !own || !groupsAllowInteraction(*o);
            break;
        }
        if (o->getComponent<Canvas>()) break;
    }
    return control;
}

void UiStage::press(World& world, const PointerEvent& event) {
    const Control control = controlAt(world, event.position);
    // Null unless the press landed on a live field, so pressing elsewhere, or on a deaf field,
    // takes the focus away from whichever field had it.
    InputField* focus = control.deaf ? nullptr : control.field;
    for (InputField* field : world.findObjectsOfType<InputField>())
        if (field != focus && field->focused()) field->blur();
    if (focus) focus->onFocus();
    if (control.button && !control.deaf) {
        control.button->setPressed(true);
        // A pointer has at most one entry. A second press without a release between replaces the
        // button it holds and lets go of the earlier one, unless both are the same.
        for (Held& h : held_)
            if (h.pointerId == event.pointerId) {
                if (Button* before = h.button.get(); before && before != control.button) before->setPressed(false);
                h.button.reset(control.button);
                return;
            }
        held_.push_back({event.pointerId, Ref<Button>(control.button)});
    }
}

void UiStage::release(World& world, const PointerEvent& event) {
    for (std::size_t i = 0; i < held_.size(); ++i) {
        if (held_[i].pointerId != event.pointerId) continue;
        // Read before the erase, which destroys the entry's reference. It is null when the button
        // has gone since the press, and then there is nothing to let go or click.
        Button* button = held_[i].button.get();
        held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
        if (!button) return;
        button->setPressed(false);
        // Released over what it was pressed on, and still willing: the button may have been switched off
        // between the two.
        const Control control = controlAt(world, event.position);
        // A pointer that slides off and lifts elsewhere has already cleared the pressed look above
        // but does not click.
        if (control.button == button && !control.deaf) button->click();
        return;
    }
}

void UiStage::uiEvents(World& world) {
    const auto& events = world.input().pointerEvents();
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Every phase other than Press is handled as a release.
        if (events[i].phase == PointerEvent::Phase::Press)
            press(world, events[i]);
        else
            release(world, events[i]);
    }
}

std::optional<Vec2> UiStage::screenPointOf(World&, GameObject& object) {
    const Canvas* canvas = canvasOf(object);
    if (!canvas || !canvas->isActiveAndEnabled()) return std::nullopt;
    const RectF r = screenRectOf(object);
    // In the same pixels, y down, that hitTest compares with its point.
    return Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

void UiStage::render(World& world) {
    auto* stage = world.stage<RenderStage>();
    if (!stage || !stage->drawing() || stage->frameStill()) return;
    renderer_.draw(stage->backend(), canvases(world));
}

}  // namespace wh
