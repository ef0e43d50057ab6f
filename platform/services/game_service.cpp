/*
 * Keeps the highest progress per achievement in memory and in a JSON file, and queues the answer
 * to each report until pump() delivers it. The constructor fills the map from the file; a report
 * checks sign-in, then the id and the number, and saves only when the map changes. The failing
 * variant answers some reports itself and passes the others on, using the same queue and counter.
 */
#include "platform/services/game_service.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/services/log.hpp"

namespace wh {

namespace {

// Returns an empty string for good content; any other text becomes the reason load() logs for
// treating the file as damaged.
std::string validateAchievements(const nlohmann::json& stored) {
    if (!stored.is_object()) return "not a JSON object";
    for (const auto& [id, value] : stored.items()) {
        if (!value.is_number() || !std::isfinite(value.get<double>())) {
            return "progress of \"" + id + "\" is not a number";
        }
    }
    return {};
}

}  // namespace

LocalGameService::LocalGameService(std::filesystem::path file, std::vector<std::string> knownIds, bool signedIn,
                                   Log& log)
    : storage_(std::move(file), log, "achievements"), log_(log), knownIds_(std::move(knownIds)), signedIn_(signedIn) {
    const nlohmann::json stored = storage_.load(validateAchievements);
    // load() returns either validated content or an empty object, so the conversion meets only
    // numbers.
    for (const auto& [id, value] : stored.items()) progress_[id] = value.get<double>();
}

void LocalGameService::reportProgress(const std::string& id, double progress, std::function<void(bool)> callback) {
    countReport();
    if (!signedIn_) {
        answerLater(std::move(callback), false);
        return;
    }
    if (std::find(knownIds_.begin(), knownIds_.end(), id) == knownIds_.end() || !std::isfinite(progress)) {
        log_.write("game service: unknown achievement or bad progress: " + id);
        answerLater(std::move(callback), false);
        return;
    }
    // Progress never goes back, so only a higher report is worth a save.
    const auto [slot, inserted] = progress_.try_emplace(id, progress);
    // With 40 stored, a report of 30 changes nothing and 60 is saved. A first report is saved even
    // at 0, through inserted.
    if (inserted || progress > slot->second) {
        slot->second = progress;
        storage_.save(nlohmann::json(progress_));
    }
    answerLater(std::move(callback), true);
}

std::vector<AchievementState> LocalGameService::achievements() const {
    std::vector<AchievementState> states;
    states.reserve(knownIds_.size());
    for (const std::string& id : knownIds_) {
        const auto found = progress_.find(id);
        states.push_back({id, found == progress_.end() ? 0.0 : found->second});
    }
    return states;
}

void LocalGameService::pump() {
    // Answers queued by a callback wait for the next pump.
    auto answers = std::move(pending_);
    pending_.clear();
    // The loop runs over a local list, so a callback may report again without disturbing it.
    for (auto& [callback, success] : answers) {
        if (callback) callback(success);
    }
}

void LocalGameService::answerLater(std::function<void(bool)> callback, bool success) {
    pending_.emplace_back(std::move(callback), success);
}

void FailingGameService::reportProgress(const std::string& id, double progress, std::function<void(bool)> callback) {
    if (failNext_ > 0) {
        --failNext_;
        // Counted here because the base method, which counts the other reports, is not called.
        countReport();
        answerLater(std::move(callback), false);
        return;
    }
    LocalGameService::reportProgress(id, progress, std::move(callback));
}

}  // namespace wh
