#pragma once

#include <optional>
#include <vector>

#include "platform/core/frame_stage.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/ui_renderer.hpp"

namespace wh {

class Button;
class Canvas;
class InputField;
struct PointerEvent;

// The canvases' part of the frame: pointer presses become clicks and focus (uiEvents), and the canvases
// are drawn over the world (render).
class UiStage : public FrameStage {
  public:
    void uiEvents(World& world) override;
    void render(World& world) override;
    // The centre of the element's rect, for the script's `click`.
    std::optional<Vec2> screenPointOf(World& world, GameObject& object) override;

    // What a press at the point lands on: the topmost element of the frontmost enabled canvas that takes
    // presses there, or nullptr.
    GameObject* hitTest(World& world, Vec2 point);

    // Active, enabled canvases, back to front (sort order, then scene order).
    const std::vector<Canvas*>& canvases(World& world);

  private:
    // The control a press on the element works: the Button or InputField on it or the nearest above it.
    struct Control {
        Button* button = nullptr;
        InputField* field = nullptr;
        bool deaf = true;  // not interactable, or a panel group above it is not
    };
    Control controlAt(World& world, Vec2 point);
    void press(World& world, const PointerEvent& event);
    void release(World& world, const PointerEvent& event);

    struct Held {
        int pointerId = 0;
        Ref<Button> button;
    };
    std::vector<Held> held_;
    std::vector<Canvas*> canvases_;
    UiRenderer renderer_;
};

}  // namespace wh
