/*
 * Runs a table of addresses through LoggingUrlOpener, each against a fresh Log, and checks that
 * opened() holds just the accepted ones while accepting and refusing alike leave exactly one log
 * line.
 */
#include "platform/services/url_opener.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/log.hpp"

namespace wh {
namespace {

// A good scheme is not enough: "https:relative", and a space or line break later in the address,
// are refused too.
TEST(UrlOpenerTest, OpensOnlyHttpHttpsAndMarketLinks) {
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"market://details?id=com.example.wordhold", true},
        {"https://example.com/wordhold", true},
        {"HTTP://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"steam://run/1", false},
        {"/usr/bin/xterm", false},
        {"about.html", false},  // a desktop has no site of its own: the opener would take it for a file
        {"https:relative", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"", false},
    };
    for (const auto& row : cases) {
        // A new log and opener for each row keep the counts at zero or one and make entry 0 this
        // row's own line.
        Log log;
        log.setEcho(false);
        LoggingUrlOpener opener(log);
        opener.open(row.url);
        EXPECT_EQ(opener.opened().size(), row.opened ? 1u : 0u) << row.url;
        ASSERT_EQ(log.written(), 1u) << "opening and refusing are both logged: " << row.url;
        const std::string line = log.since(0)[0];
        if (row.opened) {
            EXPECT_EQ(line, std::string("open url: ") + row.url);
        } else {
            EXPECT_NE(line.find("refused"), std::string::npos) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << "control characters are shown escaped";
        }
    }
}

}  // namespace
}  // namespace wh
