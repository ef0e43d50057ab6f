#include "game/services/canvas_rate.hpp"

#include "game/build_settings.hpp"
#include "game/localisation/parser.hpp"
#include "platform/core/world.hpp"

namespace wh {

std::string CanvasRate::storeLink() {
    if (*build::RATING_PAGE) return build::RATING_PAGE;
    return std::string("market://details?id=") + build::STORE_PACKAGE;
}

void CanvasRate::Show() {
    SettingsStore& settings = *world().services().settings;
    if (settings.hasKey("ratingasked")) return;
    if (question)
        if (const Parser* parser = world().findObjectOfType<Parser>(true)) question->text = parser->ratingQuestion;
    canvas->setEnabled(true);
    // Stored before the player answers, so the prompt never comes back, whatever happens next.
    settings.setInt("ratingasked", 1);
}

void CanvasRate::ClickYes() {
    world().services().urlOpener->open(storeLink());
    canvas->setEnabled(false);
}

void CanvasRate::ClickNo() { canvas->setEnabled(false); }

}  // namespace wh
