#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/duel/own_words.hpp"
#include "game/helper.hpp"
#include "platform/core/operations.hpp"

namespace wh {

// Where the player's own word lists are looked for: --words DIR, or words/ in the data directory.
std::filesystem::path ownWordsFolder(World& world);

// Seven word lists of the current language, one per length from 3 to 9 letters, upper case, handing out a
// random word of the length that belongs to an enemy's kind.
class WordBank : public Component {
  public:
    std::vector<std::u16string> words_3;
    std::vector<std::u16string> words_4;
    std::vector<std::u16string> words_5;
    std::vector<std::u16string> words_6;
    std::vector<std::u16string> words_7;
    std::vector<std::u16string> words_8;
    std::vector<std::u16string> words_9;
    // The words are upper-cased with these rules whatever the language.
    std::string culture = "en-US";
    // What became of the teacher's lists for the current language at the last load.
    OwnWordsOutcome ownWords;

    void describe(Fields& f) override;
    static void operations(Operations& o);

    // Reloads all seven lists for the catalogue's current language.
    void setWordBank();
    std::u16string getWord(EnemyType enemyType);
    // The list that serves a kind: the catapult takes the 8-letter list and the berserker the 7-letter one.
    std::vector<std::u16string>& listFor(EnemyType enemyType);

  private:
    void cleanChar(std::vector<std::u16string>& array);
};

}  // namespace wh
