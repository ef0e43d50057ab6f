/*
 * Checks that an initialization request is answered from a later pump() and not from inside
 * initialize(). The listeners record their answers, and some call back into the service from the
 * handler, by retrying or by forgetting another listener, so requests are added and dropped while
 * a pump is delivering. The tests then compare the recorded answers after each pump.
 */
#include "platform/services/advertising.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/log.hpp"

namespace wh {
namespace {

// Records answers; retries on failure as the boot step does, straight from the handler.
class RecordingListener : public AdvertisingListener {
  public:
    explicit RecordingListener(AdvertisingService* retryOn = nullptr) : retryOn_(retryOn) {}
    void onInitializationComplete() override { answers.push_back("complete"); }
    void onInitializationFailed(AdInitError error, const std::string& message) override {
        answers.push_back("failed " + std::to_string(static_cast<int>(error)) + " " + message);
        // The retry re-enters the service from its own callback. It has to wait for the next pump,
        // or a service that keeps failing would loop inside one.
        if (retryOn_) retryOn_->initialize("1234567", false, this);
    }
    std::vector<std::string> answers;

  private:
    AdvertisingService* retryOn_;
};

TEST(AdvertisingTest, LocalServiceAnswersAtTheNextPumpNotInsideTheRequest) {
    Log log;
    log.setEcho(false);
    LocalAdvertisingService service(log);
    RecordingListener listener;
    service.initialize("1234567", true, &listener);
    EXPECT_TRUE(listener.answers.empty());
    service.pump();
    EXPECT_EQ(listener.answers, std::vector<std::string>{"complete"});
    service.pump();
    EXPECT_EQ(listener.answers.size(), 1u) << "one answer per request";
    ASSERT_EQ(log.written(), 1u);
    EXPECT_NE(log.since(0)[0].find("1234567"), std::string::npos);
}

// Two failures are scripted, so pumps one and two each fail and trigger a retry, and pump three
// completes the third request. The fourth pump finds nothing to answer.
TEST(AdvertisingTest, ScriptedFailuresAreRetriedOnePumpAtATime) {
    ScriptedAdvertisingService service(2, AdInitError::AdBlockerDetected, "blocked");
    RecordingListener listener(&service);
    service.initialize("1234567", false, &listener);
    EXPECT_TRUE(listener.answers.empty());
    service.pump();
    EXPECT_EQ(listener.answers, std::vector<std::string>{"failed 3 blocked"});
    EXPECT_EQ(service.requests(), 2u) << "the retry was taken but not answered in the same pump";
    service.pump();
    service.pump();
    service.pump();
    EXPECT_EQ(listener.answers, (std::vector<std::string>{"failed 3 blocked", "failed 3 blocked", "complete"}));
    EXPECT_EQ(service.requests(), 3u);
    EXPECT_EQ(service.lastGameId(), "1234567");
}

TEST(AdvertisingTest, ForgottenListenerGetsNoAnswer) {
    ScriptedAdvertisingService service(0);
    RecordingListener kept;
    RecordingListener gone;
    service.initialize("1", false, &gone);
    service.initialize("1", false, &kept);
    // The forgotten request is the older of the two, so this also shows that dropping it leaves
    // the later one in place.
    service.forget(&gone);
    service.pump();
    EXPECT_TRUE(gone.answers.empty());
    EXPECT_EQ(kept.answers, std::vector<std::string>{"complete"});
}

// A handler that tears down another listener while answers are being delivered.
class ForgettingListener : public AdvertisingListener {
  public:
    ForgettingListener(AdvertisingService& service, AdvertisingListener& victim) : service_(service), victim_(victim) {}
    void onInitializationComplete() override { service_.forget(&victim_); }
    void onInitializationFailed(AdInitError, const std::string&) override {}

  private:
    AdvertisingService& service_;
    AdvertisingListener& victim_;
};

TEST(AdvertisingTest, ListenerForgottenDuringAPumpIsNotCalled) {
    ScriptedAdvertisingService service(0);
    RecordingListener victim;
    ForgettingListener forgetter(service, victim);
    // The order of requests matters: the forgetter is answered first, while the victim's answer is
    // still due in the same pump.
    service.initialize("1", false, &forgetter);
    service.initialize("1", false, &victim);
    service.pump();
    EXPECT_TRUE(victim.answers.empty());
}

}  // namespace
}  // namespace wh
