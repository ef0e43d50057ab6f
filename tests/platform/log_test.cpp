/*
 * Checks a bounded log whose lines are addressed by a running count. write() splits and cleans its
 * text, since(n) gives the lines still held after the first n written, and echo copies lines to
 * standard error.
 */
#include "platform/services/log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wh {
namespace {

using Lines = std::vector<std::string>;

TEST(LogTest, KeepsTheMostRecentLinesAndCountsAll) {
    Log log(3);
    log.setEcho(false);
    for (const char* line : {"a", "b", "c", "d", "e"}) log.write(line);
    EXPECT_EQ(log.written(), 5u);
    // With room for 3 of 5 lines, "a" and "b" are gone. since(3) skips "a" to "c".
    EXPECT_EQ(log.since(0), (Lines{"c", "d", "e"}));
    EXPECT_EQ(log.since(3), (Lines{"d", "e"}));
    EXPECT_EQ(log.since(5), Lines{});
    EXPECT_EQ(log.since(99), Lines{});
}

TEST(LogTest, EveryEntryIsOneLine) {
    Log log;
    log.setEcho(false);
    log.write("first\n");
    log.write("two\r\nparts");
    log.write("");
    // A final newline adds no empty line, but empty text is an entry: 1 + 2 + 1 = 4.
    EXPECT_EQ(log.since(0), (Lines{"first", "two", "parts", ""}));
    EXPECT_EQ(log.written(), 4u);
}

TEST(LogTest, InvalidUtf8IsReplacedSoLinesCanGoIntoJson) {
    Log log;
    log.setEcho(false);
    log.write("bad \xC3( byte");
    EXPECT_EQ(log.since(0), Lines{"bad \xEF\xBF\xBD( byte"});
}

TEST(LogTest, EchoGoesToStandardError) {
    Log log;
    ::testing::internal::CaptureStderr();
    log.write("shown");
    log.setEcho(false);
    log.write("hidden");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "shown\n");
}

}  // namespace
}  // namespace wh
