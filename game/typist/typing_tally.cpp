/*
 * Turns the key events of one game into totals, records per letter and counts per minute. Two
 * clocks are at work: playTime runs only while a word stands and measures the gaps between keys,
 * while the game's clock picks the minute. Letters go into the minute last set by addTypingTime,
 * so that has to be called as the game runs. The free functions store the letter records as JSON
 * and rank them for the report.
 */
#include "game/typist/typing_tally.hpp"

#include <algorithm>
#include <cmath>

#include "platform/services/text.hpp"

namespace wh {

void TypingTally::letterRight(char16_t letter, double playTime) {
    LetterRecord& r = letters_[letter];
    ++r.checked;
    r.seconds += std::max(0.0, playTime - lastKey_);
    ++r.timed;
    lastKey_ = playTime;
    ++right_;
    ++minuteAt(gameTime_).characters;
}

void TypingTally::letterWrong(char16_t expected, double playTime) {
    LetterRecord& r = letters_[expected];
    ++r.checked;
    ++r.missed;
    // A miss restarts the clock without being timed itself, so the next right letter is measured
    // from the miss.
    lastKey_ = playTime;
    ++wrong_;
}

// For "HOUSE" with `from` 3, S takes the elapsed time and E is only counted. With `from` at the
// word's end nothing happens.
void TypingTally::wordCompleted(const std::u16string& word, std::size_t from, double playTime) {
    for (std::size_t i = from; i < word.size(); ++i) {
        if (i == from) {
            letterRight(word[i], playTime);
            continue;
        }
        // Letters that came in the same keystroke took no time of their own.
        ++letters_[word[i]].checked;
        ++right_;
        ++minuteAt(gameTime_).characters;
    }
}

void TypingTally::addTypingTime(double seconds, double gameTime) {
    gameTime_ = gameTime;
    typingSeconds_ += seconds;
    minuteAt(gameTime).seconds += seconds;
}

TypingTally::Minute& TypingTally::minuteAt(double gameTime) {
    // Second 125 falls in index 2. Minutes skipped on the way are added empty and chart as 0.
    const auto index = static_cast<std::size_t>(std::max(0.0, std::floor(gameTime / MINUTE)));
    if (minutes_.size() <= index) minutes_.resize(index + 1);
    return minutes_[index];
}

std::vector<double> TypingTally::minuteChart() const {
    std::vector<double> chart;
    for (const Minute& m : minutes_) chart.push_back(wpm(m.characters, m.seconds));
    return chart;
}

nlohmann::json lettersToJson(const std::map<char16_t, LetterRecord>& letters) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [letter, r] : letters)
        j[utf16ToUtf8(std::u16string(1, letter))] = {
            {"checked", r.checked}, {"missed", r.missed}, {"seconds", r.seconds}, {"timed", r.timed}};
    return j;
}

// Skips keys that are not exactly one UTF-16 unit and values that are not objects; absent numbers
// become 0.
std::map<char16_t, LetterRecord> lettersFromJson(const nlohmann::json& j) {
    std::map<char16_t, LetterRecord> letters;
    if (!j.is_object()) return letters;
    for (const auto& [key, value] : j.items()) {
        const std::u16string letter = utf8ToUtf16(key);
        if (letter.size() != 1 || !value.is_object()) continue;
        LetterRecord& r = letters[letter[0]];
        r.checked = value.value("checked", 0);
        r.missed = value.value("missed", 0);
        r.seconds = value.value("seconds", 0.0);
        r.timed = value.value("timed", 0);
    }
    return letters;
}

namespace {
// A key of 0 is left out, so a letter never missed is not listed even when there is room.
template <class Key>
std::vector<char16_t> ranked(const std::map<char16_t, LetterRecord>& letters, std::size_t count, int minimum, Key key) {
    std::vector<std::pair<double, char16_t>> order;
    for (const auto& [letter, r] : letters)
        if (r.checked >= minimum && key(r) > 0) order.emplace_back(key(r), letter);
    // Highest first; of equal values the earlier letter, so the list is stable.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<char16_t> out;
    for (std::size_t i = 0; i < order.size() && i < count; ++i) out.push_back(order[i].second);
    return out;
}
}  // namespace

std::vector<char16_t> mostMissed(const std::map<char16_t, LetterRecord>& letters, std::size_t count, int minimum) {
    return ranked(letters, count, minimum, [](const LetterRecord& r) { return r.missRate(); });
}

std::vector<char16_t> slowest(const std::map<char16_t, LetterRecord>& letters, std::size_t count, int minimum) {
    return ranked(letters, count, minimum, [](const LetterRecord& r) { return r.meanSeconds(); });
}

}  // namespace wh
