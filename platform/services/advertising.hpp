#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace wh {

class Log;

enum class AdInitError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };

class AdvertisingListener {
  public:
    virtual ~AdvertisingListener() = default;
    virtual void onInitializationComplete() = 0;
    virtual void onInitializationFailed(AdInitError error, const std::string& message) = 0;
};

class AdvertisingService {
  public:
    virtual ~AdvertisingService() = default;
    // Never answers from inside the call: the answer comes from a later pump(). A listener that retries
    // from its failure handler would otherwise recurse without end.
    virtual void initialize(const std::string& gameId, bool testMode, AdvertisingListener* listener) = 0;
    // The listener is going away: drop its pending answers.
    virtual void forget(AdvertisingListener* listener) = 0;
    // Called once per frame by the engine.
    virtual void pump() = 0;
};

// Holds answers until the next pump. Answers queued while a pump delivers (a retry from a failure
// handler) wait for the following pump, so one pump never loops.
class QueuedAdvertisingService : public AdvertisingService {
  public:
    void forget(AdvertisingListener* listener) override;
    void pump() override;

  protected:
    struct Answer {
        AdvertisingListener* listener = nullptr;
        bool success = true;
        AdInitError error = AdInitError::Unknown;
        std::string message;
    };
    void answerLater(Answer answer);

  private:
    std::vector<Answer> pending_;
    std::vector<Answer> delivering_;
};

// The desktop build has no advertising network: every request completes at the next pump.
class LocalAdvertisingService : public QueuedAdvertisingService {
  public:
    explicit LocalAdvertisingService(Log& log);
    void initialize(const std::string& gameId, bool testMode, AdvertisingListener* listener) override;

  private:
    Log& log_;
};

// Test double: fails the first `failures` requests with `error`, then completes; counts the requests.
class ScriptedAdvertisingService : public QueuedAdvertisingService {
  public:
    explicit ScriptedAdvertisingService(int failures, AdInitError error = AdInitError::InternalError,
                                        std::string message = "scripted failure");
    void initialize(const std::string& gameId, bool testMode, AdvertisingListener* listener) override;
    std::size_t requests() const { return requests_; }
    const std::string& lastGameId() const { return lastGameId_; }
    bool lastTestMode() const { return lastTestMode_; }

  private:
    int failuresLeft_;
    AdInitError error_;
    std::string message_;
    std::size_t requests_ = 0;
    std::string lastGameId_;
    bool lastTestMode_ = false;
};

}  // namespace wh
