#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace wh {

// How one letter went in a game: how often it was checked, how often it was missed, and how long the
// right ones took from the keystroke before (or from the word's showing).
struct LetterRecord {
    int checked = 0;
    int missed = 0;
    double seconds = 0;
    int timed = 0;

    double missRate() const { return checked > 0 ? static_cast<double>(missed) / checked : 0; }
    double meanSeconds() const { return timed > 0 ? seconds / timed : 0; }
};

// The typing of one game as the duel saw it. Play time counts only while a word stood to be typed and
// the game ran (not paused, not waiting for the next enemy), so a typist is measured on their typing.
class TypingTally {
  public:
    static constexpr double MINUTE = 60;

    void wordShown(double playTime) { lastKey_ = playTime; }
    void letterRight(char16_t letter, double playTime);
    void letterWrong(char16_t expected, double playTime);
    // The rest of the word, from `from`, came in the keystroke that completed it.
    void wordCompleted(const std::u16string& word, std::size_t from, double playTime);
    // Play time while a word stood to be typed, `gameTime` being the game's own clock (for the chart).
    void addTypingTime(double seconds, double gameTime);

    int right() const { return right_; }
    int wrong() const { return wrong_; }
    int correctCharacters() const { return right_; }
    double typingSeconds() const { return typingSeconds_; }
    // Correct characters / 5 per minute of typing time.
    double wordsPerMinute() const { return wpm(right_, typingSeconds_); }
    // Right letters / letters checked, 0..1 (1 before anything was checked).
    double accuracy() const { return right_ + wrong_ > 0 ? static_cast<double>(right_) / (right_ + wrong_) : 1; }
    const std::map<char16_t, LetterRecord>& letters() const { return letters_; }
    // Words per minute in each minute of the game's clock that had typing time.
    std::vector<double> minuteChart() const;

    static double wpm(int characters, double seconds) {
        return seconds > 0 ? characters / 5.0 / (seconds / MINUTE) : 0;
    }

  private:
    struct Minute {
        int characters = 0;
        double seconds = 0;
    };
    Minute& minuteAt(double gameTime);

    int right_ = 0;
    int wrong_ = 0;
    double typingSeconds_ = 0;
    double lastKey_ = 0;
    double gameTime_ = 0;
    std::map<char16_t, LetterRecord> letters_;
    std::vector<Minute> minutes_;
};

// Per-letter records as JSON ({"A": {"checked":..}}) and back; letters are UTF-8 keys.
nlohmann::json lettersToJson(const std::map<char16_t, LetterRecord>& letters);
std::map<char16_t, LetterRecord> lettersFromJson(const nlohmann::json& j);

// The letters to show first: most missed (by rate, at least `minimum` checks), slowest (by mean time).
std::vector<char16_t> mostMissed(const std::map<char16_t, LetterRecord>& letters, std::size_t count, int minimum = 2);
std::vector<char16_t> slowest(const std::map<char16_t, LetterRecord>& letters, std::size_t count, int minimum = 2);

}  // namespace wh
