/*
 * Runs the local game service and its failing variant against a real file in a temporary
 * directory. A report's callback stays silent until pump(), then appends its outcome to the
 * fixture's result list, which the tests compare in order. Persistence is checked by building a
 * second service over the same file, so the constructor's loading is tested too. The log has its
 * echo off and serves as evidence through its line count.
 */
#include "platform/services/game_service.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/services/log.hpp"

namespace wh {
namespace {

namespace fs = std::filesystem;

// The order matters: the tests read achievements() by position, 0 for the first id and 1 for the
// second.
const std::vector<std::string> IDS{"WORDHOLD_ABOVE_1000", "WORDHOLD_LAST_DEFENSE"};

class GameServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name together keep tests apart when they run in parallel
        // processes or one after another.
        dir_ = fs::temp_directory_path() / ("wordhold-games-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a directory left by an aborted run could otherwise be
        // loaded as earlier progress.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "achievements.json";
        log_.setEcho(false);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::function<void(bool)> record() {
        // The callback holds a pointer to the fixture. Services are locals of the test bodies, so
        // they are gone before the fixture is.
        return [this](bool success) { results_.push_back(success); };
    }

    fs::path dir_;
    fs::path file_;
    Log log_;
    std::vector<bool> results_;
};

TEST_F(GameServiceTest, AnswersAtTheNextPumpNeverInsideTheReport) {
    LocalGameService service(file_, IDS, true, log_);
    service.reportProgress("WORDHOLD_ABOVE_1000", 101.0, record());
    EXPECT_TRUE(results_.empty());
    service.pump();
    EXPECT_EQ(results_, std::vector<bool>{true});
    // An answer is delivered once: a second pump leaves the count at 1.
    service.pump();
    EXPECT_EQ(results_.size(), 1u);
    EXPECT_EQ(service.reports(), 1u);
}

TEST_F(GameServiceTest, ReportFromACallbackIsAnsweredAtTheFollowingPump) {
    LocalGameService service(file_, IDS, true, log_);
    // Runs inside pump() and reports again while answers are being delivered. The new answer must
    // wait, so the count goes 1, then 2, instead of reaching 2 in the first pump.
    service.reportProgress("WORDHOLD_ABOVE_1000", 101.0, [&](bool success) {
        results_.push_back(success);
        service.reportProgress("WORDHOLD_LAST_DEFENSE", 101.0, record());
    });
    service.pump();
    EXPECT_EQ(results_.size(), 1u);
    service.pump();
    EXPECT_EQ(results_.size(), 2u);
}

TEST_F(GameServiceTest, SignedOutOrUnknownReportsFailAndStoreNothing) {
    LocalGameService signedOut(file_, IDS, false, log_);
    EXPECT_FALSE(signedOut.isSignedIn());
    signedOut.reportProgress("WORDHOLD_ABOVE_1000", 101.0, record());
    LocalGameService signedIn(file_, IDS, true, log_);
    signedIn.reportProgress("WORDHOLD_UNHEARD_OF", 101.0, record());
    signedOut.pump();
    signedIn.pump();
    EXPECT_EQ(results_, (std::vector<bool>{false, false}));
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(signedIn.achievements()[0].progress, 0.0);
}

TEST_F(GameServiceTest, ScriptedFailuresAnswerFalseThenReportsSucceed) {
    FailingGameService service(file_, IDS, true, log_);
    // Each report uses up one scripted failure, so three reports give false, false, true. Failed
    // ones still count in reports().
    service.setFailNext(2);
    for (int i = 0; i < 3; ++i) service.reportProgress("WORDHOLD_LAST_DEFENSE", 101.0, record());
    EXPECT_TRUE(results_.empty());
    service.pump();
    EXPECT_EQ(results_, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(service.reports(), 3u);
    EXPECT_TRUE(service.achievements()[1].reached());
}

TEST_F(GameServiceTest, HighestProgressIsPersistedAndReloaded) {
    {
        // The scope destroys this service first, so only the file can carry progress over. The
        // last report, 60, is below the stored 101 and must not replace it.
        LocalGameService service(file_, IDS, true, log_);
        service.reportProgress("WORDHOLD_ABOVE_1000", 40.0, record());
        service.reportProgress("WORDHOLD_ABOVE_1000", 101.0, record());
        service.reportProgress("WORDHOLD_ABOVE_1000", 60.0, record());
        service.pump();
    }
    const LocalGameService reloaded(file_, IDS, true, log_);
    const std::vector<AchievementState> states = reloaded.achievements();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].id, "WORDHOLD_ABOVE_1000");
    EXPECT_EQ(states[0].progress, 101.0);
    EXPECT_TRUE(states[0].reached());
    EXPECT_EQ(states[1].id, "WORDHOLD_LAST_DEFENSE");
    EXPECT_FALSE(states[1].reached());
    EXPECT_EQ(log_.written(), 0u);
}

TEST_F(GameServiceTest, DamagedFileIsMovedAsideAndProgressStartsAgain) {
    // Valid JSON with a string where a number belongs, so the type is at fault and not the syntax.
    // The temporary stream closes at the end of the statement, before the service reads the file.
    std::ofstream(file_) << "{\"WORDHOLD_ABOVE_1000\": \"lots\"}";
    LocalGameService service(file_, IDS, true, log_);
    EXPECT_EQ(service.achievements()[0].progress, 0.0);
    EXPECT_EQ(log_.written(), 1u);
    EXPECT_FALSE(fs::exists(file_));
    service.reportProgress("WORDHOLD_ABOVE_1000", 101.0, record());
    // There is no pump in between: the progress is on disk as soon as reportProgress() returns.
    EXPECT_TRUE(LocalGameService(file_, IDS, true, log_).achievements()[0].reached());
}

TEST_F(GameServiceTest, ViewRequestIsHeldUntilClosed) {
    LocalGameService service(file_, IDS, true, log_);
    EXPECT_FALSE(service.viewRequested());
    service.showAchievements();
    EXPECT_TRUE(service.viewRequested());
    service.closeView();
    EXPECT_FALSE(service.viewRequested());
}

}  // namespace
}  // namespace wh
