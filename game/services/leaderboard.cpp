#include "game/services/leaderboard.hpp"

#include "platform/core/world.hpp"

namespace wh {

void Leaderboard::ReportAchievementProgress(const std::string& achievementName, std::int32_t current,
                                            std::int32_t total) {
    // The service counts 100 as reached; the game has always sent a little more.
    const double progress = current >= total ? 101.0 : 100.0 * current / (total > 0 ? total : 1);
    GameService& service = *world().services().gameService;
    if (!service.isSignedIn()) return;
    Log* log = &world().log();
    Ref<Leaderboard> self(this);
    service.reportProgress(achievementName, progress, [self, log, achievementName](bool success) {
        // The reporter may be gone with its scene by the time the answer comes.
        if (self)
            self->answered(achievementName, success);
        else
            log->write(success ? "achievement successful" : "achievement failed");
    });
}

void Leaderboard::answered(const std::string& achievementName, bool success) {
    const auto [last, first] = lastAnswers_.try_emplace(achievementName, success);
    if (!first && last->second == success) return;
    last->second = success;
    handleProgressReported(success);
}

void Leaderboard::handleProgressReported(bool success) {
    world().log().write(success ? "achievement successful" : "achievement failed");
}

void Leaderboard::ProcessAuthenticationForAchievements(bool success) {
    if (!success) world().log().write("Failed to authenticate");
}

void Leaderboard::showAchievements() { world().services().gameService->showAchievements(); }

}  // namespace wh
