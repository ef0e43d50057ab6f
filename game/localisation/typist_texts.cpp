/*
 * Holds one language's typist texts as a map from "Section/Name" to text. load() flattens the
 * two-level XML into that map and refuses a file that repeats a key or lacks one from keys().
 * get() looks a text up, and fill() and decimal() build on it to insert values and the language's
 * decimal separator. A table without texts still answers, with the keys themselves.
 */
#include "game/localisation/typist_texts.hpp"

#include <cstdio>

#include "platform/services/errors.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/xml.hpp"

namespace wh {

const std::initializer_list<const char*>& TypistTexts::keys() {
    // Static, because an initializer_list only refers to its array; a local one would leave the
    // caller with a dangling reference. load() checks files against this list, so a key added here
    // must also be added to each language's typist file.
    static const std::initializer_list<const char*> all = {
        "Number/Decimal",
        "Number/Percent",
        "Menu/Daily",
        "Menu/Practice",
        "Menu/Report",
        "Report/Title",
        "Report/Summary",
        "Report/BoardPlace",
        "Report/Missed",
        "Report/Slowest",
        "Report/Result",
        "Report/Comparison",
        "Report/MinuteChart",
        "Report/TrendChart",
        "Report/NoGame",
        "Report/Close",
        "Board/Title",
        "Board/Score",
        "Board/Wave",
        "Board/Wpm",
        "Board/Accuracy",
        "Board/Date",
        "Ghost/Line",
        "Ghost/LineOf",
        "OwnWords/InUse",
        "OwnWords/Refused",
        "OwnWords/Unreadable",
        "OwnWords/NotUtf8",
        "OwnWords/EmptyLine",
        "OwnWords/WrongLength",
        "OwnWords/ForeignLetter",
        "OwnWords/EmptyList",
    };
    return all;
}

const std::string& TypistTexts::get(std::string_view key) const {
    if (const auto it = texts_.find(key); it != texts_.end()) return it->second;
    // All misses share this one string, so a returned key holds only until the next miss on the
    // same table. Copy it to keep it longer.
    missing_ = std::string(key);
    return missing_;
}

std::string TypistTexts::fill(std::string_view key,
                              std::initializer_list<std::pair<std::string_view, std::string>> values) const {
    std::string text = get(key);
    for (const auto& [name, value] : values) {
        const std::string blank = "{" + std::string(name) + "}";
        // Resumes the search behind the inserted value, so a value that contains its own blank
        // cannot loop forever. "Wave {wave}" with "3" is replaced at 5 and searched again from 6.
        // The pairs are applied in turn, so a value holding a later pair's blank gets that one
        // filled too.
        for (std::size_t at = text.find(blank); at != std::string::npos; at = text.find(blank, at + value.size()))
            text.replace(at, blank.size(), value);
    }
    return text;
}

// Formats with a point first, then swaps it: 12.5 with one decimal and the separator "," becomes
// "12,5". With 0 decimals there is no point to swap. If the separator is missing, get() returns
// the key itself, which must not end up inside the number, so the point stays.
std::string TypistTexts::decimal(double value, int decimals) const {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
    std::string text = digits;
    const std::string& separator = get("Number/Decimal");
    if (const auto dot = text.find('.'); dot != std::string::npos && separator != "Number/Decimal")
        text.replace(dot, 1, separator);
    return text;
}

TypistTexts TypistTexts::load(const Resources& resources, const std::string& languageDir) {
    TypistTexts table;
    const std::string resource = languageDir + "/" + languageDir + "_typist";
    if (!resources.locate(resource, {".xml"})) return table;
    const std::string fileName = resources.displayName(resource, {".xml"});
    const XmlDocument document = XmlDocument::parse(resources.text(resource), fileName);
    const XmlElement root = document.documentElement();
    if (root.name() != "Typist") throw ResourceError(fileName, root.line(), "the document element must be <Typist>");
    for (const XmlElement& section : root.children())
        for (const XmlElement& entry : section.children()) {
            const std::string key = section.name() + "/" + entry.name();
            // emplace() keeps the first entry and reports false for a second. A section may be
            // split over several elements as long as no key recurs.
            if (!table.texts_.emplace(key, entry.innerText()).second)
                throw ResourceError(fileName, entry.line(), key + " appears twice");
        }
    // Only missing keys are refused; extra entries in the file are kept and do no harm to the
    // check.
    for (const char* key : keys())
        if (!table.texts_.contains(std::string_view(key)))
            throw ResourceError(fileName, 0, std::string(key) + " is missing");
    return table;
}

}  // namespace wh
