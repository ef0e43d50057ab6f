#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/typist/typing_tally.hpp"
#include "platform/core/operations.hpp"

namespace wh {

class Random;

// The seed of the day's game: the same for every player on one UTC date, another on the next.
std::uint64_t dailySeed(const std::string& date);

// How weak each letter is, from the recent games' records: its miss rate plus how much slower than the
// typist's average it comes. 0 for a letter that is neither.
std::map<char16_t, double> letterWeakness(const std::map<char16_t, LetterRecord>& letters);

// A draw from a word list that leans toward words with weak letters: each word weighs 1 plus a multiple
// of its distinct letters' weakness. One draw of the shared generator per word, as the plain draw.
class PracticeDraw {
  public:
    static constexpr double LEAN = 8;

    void setWeakness(std::map<char16_t, double> weakness);
    const std::map<char16_t, double>& weakness() const { return weakness_; }
    std::size_t draw(const std::vector<std::u16string>& list, Random& random);
    static double weight(const std::u16string& word, const std::map<char16_t, double>& weakness);

  private:
    struct Cumulative {
        std::size_t size = 0;
        std::vector<std::int64_t> sums;
    };
    std::map<const void*, Cumulative> cache_;
    std::map<char16_t, double> weakness_;
};

// Which game the menu asked for, kept on the persistent object across scene loads: the ordinary game,
// the day's game or practice on weak letters. The menu sets it back to the ordinary game.
class PlayMode : public Component {
  public:
    std::string mode = "normal";

    void describe(Fields& f) override { f.value("mode", mode); }
    static void operations(Operations& o);

    bool daily() const { return mode == "daily"; }
    bool practice() const { return mode == "practice"; }
    void setMode(std::string value);
    PracticeDraw& practiceDraw() { return draw_; }

  private:
    PracticeDraw draw_;
};

}  // namespace wh
