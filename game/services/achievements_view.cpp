#include "game/services/achievements_view.hpp"

#include "game/localisation/parser.hpp"
#include "platform/core/world.hpp"

namespace wh {

void AchievementsView::update() {
    GameService& service = *world().services().gameService;
    if (!service.viewRequested() || canvas->enabled()) return;
    const auto states = service.achievements();
    // Written at each opening, so the view speaks the language chosen since it last showed.
    const Parser* parser = world().findObjectOfType<Parser>(true);
    auto name = [parser](const std::string& id) { return parser ? parser->achievementName(id) : id; };
    if (title && parser) title->text = "\u2605 " + parser->achievementsTitle + " \u2605";
    if (closeLabel && parser) closeLabel->text = parser->achievementsClose;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        lines[i]->text =
            i < states.size() ? (states[i].reached() ? "\u2713  " : "\u2013  ") + name(states[i].id) : std::string();
    }
    canvas->setEnabled(true);
}

void AchievementsView::close() {
    world().services().gameService->closeView();
    canvas->setEnabled(false);
}

}  // namespace wh
