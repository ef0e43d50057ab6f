/*
 * Checks how the system's language is found: one function cuts a locale name down to a lower-case
 * language code, the other picks the environment variable that supplies the name. Both end at "en"
 * when there is nothing usable.
 */
#include "platform/services/system_language.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/scoped_environment.hpp"

namespace wh {
namespace {

TEST(SystemLanguageTest, NormalisesLocaleNamesToLanguageCodes) {
    // The code is what stands before the first underscore, hyphen, dot or at sign. Two or three
    // letters pass; "d" is too short, "deutsch" too long and "d3" contains a digit, so these
    // become "en".
    const struct {
        const char* raw;
        const char* code;
    } cases[] = {
        {"de_DE.UTF-8", "de"}, {"pt_BR.UTF-8", "pt"}, {"RU", "ru"},    {"tr_TR", "tr"},   {"es_ES@euro", "es"},
        {"en_US", "en"},       {"fr", "fr"},          {"pt-BR", "pt"}, {"fil_PH", "fil"}, {"sr@latin", "sr"},
        {"C", "en"},           {"C.UTF-8", "en"},     {"POSIX", "en"}, {"", "en"},        {"d", "en"},
        {"deutsch", "en"},     {"d3_DE", "en"},
    };
    for (const auto& row : cases) EXPECT_EQ(normaliseLanguageCode(row.raw), row.code) << '"' << row.raw << '"';
}

using wh::test::ScopedEnvironment;

TEST(SystemLanguageTest, TakesTheFirstNonEmptyOfLcAllLcMessagesAndLang) {
    // A null pointer stands for an unset variable and "" for one that is set but empty; both are
    // passed over. "C" is neither, so it wins over the German setting behind it and gives "en".
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
    } cases[] = {
        {"tr_TR.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8", "tr"},
        {"", "de_DE.UTF-8", "ru_RU.UTF-8", "de"},
        {nullptr, nullptr, "ru_RU.UTF-8", "ru"},
        {"", "", "es_MX", "es"},
        {nullptr, nullptr, nullptr, "en"},
        {"C", "de_DE.UTF-8", nullptr, "en"},
    };
    for (const auto& row : cases) {
        const ScopedEnvironment lcAll("LC_ALL", row.lcAll);
        const ScopedEnvironment lcMessages("LC_MESSAGES", row.lcMessages);
        const ScopedEnvironment lang("LANG", row.lang);
        EXPECT_EQ(systemLanguageFromEnvironment(), row.code)
            << (row.lcAll ? row.lcAll : "(unset)") << " / " << (row.lcMessages ? row.lcMessages : "(unset)");
    }
}

}  // namespace
}  // namespace wh
