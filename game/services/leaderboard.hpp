#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/core/operations.hpp"

namespace wh {

// Sends achievement progress to the platform's game service and opens its achievements view. It keeps no
// leaderboard. Every report is sent, but the log hears of an answer only when it differs from the last one
// for the same achievement in this reporter's life: a long game repeats its score thresholds after every
// word, and hundreds of identical "achievement successful" lines drown everything else.
class Leaderboard : public Component {
  public:
    static void operations(Operations& o) {
        o.add("ReportAchievementProgress", &Leaderboard::ReportAchievementProgress);
        o.add("showAchievements", &Leaderboard::showAchievements);
        o.add("ReportScore", &Leaderboard::ReportScore);
        o.add("ShowLeaderboard", &Leaderboard::ShowLeaderboard);
        o.add("InitializeAchievements", &Leaderboard::InitializeAchievements);
    }

    void ReportAchievementProgress(const std::string& achievementName, std::int32_t current, std::int32_t total);
    void showAchievements();
    void ReportScore(std::int64_t /*score*/) {}
    void ShowLeaderboard() {}
    void InitializeAchievements() {}
    void handleProgressReported(bool success);
    void ProcessAuthenticationForAchievements(bool success);

  private:
    void answered(const std::string& achievementName, bool success);

    std::map<std::string, bool> lastAnswers_;
};

}  // namespace wh
