/*
 * Registers the UI component types with a world under their string names, adds the "rect" key and
 * installs the UI stage.
 */
#include "platform/ui/register_ui.hpp"

#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/panel_group.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_stage.hpp"

namespace wh {

// The headless flag has no effect here: types and stage are registered either way.
void registerUiTypes(World& world, bool /*headless*/) {
    ComponentRegistry& r = world.registry();
    r.add<Canvas>("Canvas");
    r.add<CanvasScaler>("CanvasScaler");
    r.add<RectTransform>("RectTransform");
    r.add<Text>("Text");
    r.add<Image>("Image");
    r.add<Button>("Button");
    r.add<PanelGroup>("PanelGroup");
    r.add<InputField>("InputField");
    registerRectKey(r);
    // Ownership of the stage passes to the world.
    world.addStage(std::make_unique<UiStage>());
}

}  // namespace wh
