// The prefix's GoogleTest under node: a passing and a mocked case, and a death-free failure path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Clock {
    virtual ~Clock() = default;
    virtual int now() = 0;
};

struct MockClock : Clock {
    MOCK_METHOD(int, now, (), (override));
};

TEST(WebGTest, ParameterlessCheck) {
    std::vector<std::string> words{"kale", "ok"};
    EXPECT_THAT(words, testing::ElementsAre("kale", "ok"));
}

TEST(WebGTest, MockIsCalled) {
    MockClock clock;
    EXPECT_CALL(clock, now()).WillOnce(testing::Return(7));
    EXPECT_EQ(clock.now(), 7);
}

TEST(WebGTest, ExceptionsWork) { EXPECT_THROW(std::vector<int>().at(1), std::out_of_range); }

}  // namespace
