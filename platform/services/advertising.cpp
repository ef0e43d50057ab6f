/*
 * Holds the answers to advertising initialization until pump is called, so a listener is not
 * called back from within initialize. Both services only queue an answer; pump delivers them in
 * the order they were queued.
 */
#include "platform/services/advertising.hpp"

#include <algorithm>
#include <utility>

#include "platform/services/log.hpp"

namespace wh {

// The queue keeps plain pointers, so a listener with an answer outstanding must be forgotten
// before it is destroyed.
void QueuedAdvertisingService::forget(AdvertisingListener* listener) {
    std::erase_if(pending_, [&](const Answer& answer) { return answer.listener == listener; });
    // An answer being delivered right now may be for a listener that another answer's handler destroyed.
    for (Answer& answer : delivering_) {
        // Cleared rather than erased, because pump is walking this vector by index.
        if (answer.listener == listener) answer.listener = nullptr;
    }
}

void QueuedAdvertisingService::pump() {
    // Taken out first, so a handler that calls initialize again queues its answer for the next
    // pump instead of extending this loop.
    delivering_ = std::move(pending_);
    pending_.clear();
    for (std::size_t i = 0; i < delivering_.size(); ++i) {
        // Copied out: a handler may forget listeners, which writes to delivering_.
        const Answer answer = delivering_[i];
        if (!answer.listener) continue;
        if (answer.success) {
            answer.listener->onInitializationComplete();
        } else {
            answer.listener->onInitializationFailed(answer.error, answer.message);
        }
    }
    delivering_.clear();
}

void QueuedAdvertisingService::answerLater(Answer answer) {
    if (answer.listener) pending_.push_back(std::move(answer));
}

LocalAdvertisingService::LocalAdvertisingService(Log& log) : log_(log) {}

void LocalAdvertisingService::initialize(const std::string& gameId, bool testMode, AdvertisingListener* listener) {
    log_.write("advertising: initialize game " + gameId + (testMode ? " (test mode)" : ""));
    answerLater({listener, true, AdInitError::Unknown, {}});
}

ScriptedAdvertisingService::ScriptedAdvertisingService(int failures, AdInitError error, std::string message)
    : failuresLeft_(failures), error_(error), message_(std::move(message)) {}

void ScriptedAdvertisingService::initialize(const std::string& gameId, bool testMode, AdvertisingListener* listener) {
    ++requests_;
    lastGameId_ = gameId;
    lastTestMode_ = testMode;
    // With 2 failures set, the first two requests fail and later ones succeed; a request with a
    // null listener uses one up too.
    if (failuresLeft_ > 0) {
        --failuresLeft_;
        answerLater({listener, false, error_, message_});
    } else {
        answerLater({listener, true, AdInitError::Unknown, {}});
    }
}

}  // namespace wh
