#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/persistent_json_file.hpp"

namespace wh {

class Log;

struct AchievementState {
    std::string id;
    double progress = 0;
    bool reached() const { return progress >= 100.0; }
};

class GameService {
  public:
    virtual ~GameService() = default;
    virtual bool isSignedIn() const = 0;
    // callback(success) runs from a later pump(), never from inside the call.
    virtual void reportProgress(const std::string& id, double progress, std::function<void(bool)> callback) = 0;
    // Asks for the achievements view; the overlay that draws it reads viewRequested().
    virtual void showAchievements() = 0;
    virtual bool viewRequested() const = 0;
    virtual void closeView() = 0;
    // The known achievements with their stored progress, in the order they were given.
    virtual std::vector<AchievementState> achievements() const = 0;
    // Called once per frame by the engine.
    virtual void pump() = 0;
};

// Keeps the highest progress reported per achievement in its own JSON file beside the settings
// ("achievements.json"), saved and protected like the settings. A report succeeds when the player is
// signed in and the id is known; ids found in the file that are no longer known are kept in it.
class LocalGameService : public GameService {
  public:
    LocalGameService(std::filesystem::path file, std::vector<std::string> knownIds, bool signedIn, Log& log);

    bool isSignedIn() const override { return signedIn_; }
    void reportProgress(const std::string& id, double progress, std::function<void(bool)> callback) override;
    void showAchievements() override { viewRequested_ = true; }
    bool viewRequested() const override { return viewRequested_; }
    void closeView() override { viewRequested_ = false; }
    std::vector<AchievementState> achievements() const override;
    void pump() override;

    // How many reports were received, answered or not.
    std::size_t reports() const { return reports_; }

  protected:
    void answerLater(std::function<void(bool)> callback, bool success);
    void countReport() { ++reports_; }

  private:
    PersistentJsonFile storage_;
    Log& log_;
    std::vector<std::string> knownIds_;
    bool signedIn_;
    bool viewRequested_ = false;
    std::size_t reports_ = 0;
    std::map<std::string, double> progress_;
    std::vector<std::pair<std::function<void(bool)>, bool>> pending_;
};

// Test double: setFailNext(n) makes the next n reports answer false without storing anything.
class FailingGameService : public LocalGameService {
  public:
    using LocalGameService::LocalGameService;

    void setFailNext(int count) { failNext_ = count; }
    void reportProgress(const std::string& id, double progress, std::function<void(bool)> callback) override;

  private:
    int failNext_ = 0;
};

}  // namespace wh
