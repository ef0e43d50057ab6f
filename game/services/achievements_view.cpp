#include "game/services/achievements_view.hpp"

#include "platform/core/world.hpp"

namespace wh {

std::string AchievementsView::displayName(const std::string& id) {
    const std::string above = "WORDHOLD_ABOVE_";
    if (id.rfind(above, 0) == 0) return "Above " + id.substr(above.size()) + " points";
    if (id == "WORDHOLD_LAST_DEFENSE") return "Last defense";
    return id;
}

void AchievementsView::update() {
    GameService& service = *world().services().gameService;
    if (!service.viewRequested() || canvas->enabled()) return;
    const auto states = service.achievements();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        lines[i]->text = i < states.size()
                             ? (states[i].reached() ? "\u2713  " : "\u2013  ") + displayName(states[i].id)
                             : std::string();
    }
    canvas->setEnabled(true);
}

void AchievementsView::close() {
    world().services().gameService->closeView();
    canvas->setEnabled(false);
}

}  // namespace wh
