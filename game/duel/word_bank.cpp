#include "game/duel/word_bank.hpp"

#include "game/duel/own_words.hpp"
#include "game/localisation/parser.hpp"
#include "game/typist/play_mode.hpp"
#include "platform/core/world.hpp"
#include "platform/services/errors.hpp"
#include "platform/services/text.hpp"

namespace wh {

std::filesystem::path ownWordsFolder(World& world) {
    const WorldOptions& o = world.options();
    return o.wordsDirectory.empty() ? o.dataDirectory / "words" : o.wordsDirectory;
}

void WordBank::describe(Fields& f) {
    f.value("words_3", words_3);
    f.value("words_4", words_4);
    f.value("words_5", words_5);
    f.value("words_6", words_6);
    f.value("words_7", words_7);
    f.value("words_8", words_8);
    f.value("words_9", words_9);
    f.value("culture", culture);
}

void WordBank::operations(Operations& o) { o.add("setWordBank", &WordBank::setWordBank); }

void WordBank::setWordBank() {
    culture = "en-US";
    const Parser* parser = world().findObjectOfType<Parser>(true);
    if (!parser) throw std::logic_error("the word bank needs the language catalogue");
    const std::string& dir = parser->currentLanguageDir;
    const Resources& resources = *world().services().resources;
    std::vector<std::u16string>* lists[] = {&words_3, &words_4, &words_5, &words_6, &words_7, &words_8, &words_9};

    // Read all seven before replacing any, so a broken file leaves the current lists in place.
    std::vector<std::u16string> loaded[7];
    for (int n = 3; n <= 9; ++n) {
        const std::string resource = dir + "/" + dir + "_" + std::to_string(n);
        const std::string fileName = resources.displayName(resource, {".txt"});
        std::string text = resources.text(resource);
        if (!isValidUtf8(text)) throw ResourceError(fileName, 0, "not UTF-8 text");
        // Most editors end a file with a line end; one after the last word is taken as the end of that
        // word's line, not as an empty word. Any other empty line is still a fault.
        if (text.ends_with("\r\n"))
            text.resize(text.size() - 2);
        else if (text.ends_with('\n'))
            text.pop_back();
        std::vector<std::u16string>& words = loaded[n - 3];
        std::size_t start = 0;
        int line = 1;
        for (;;) {
            const std::size_t end = text.find('\n', start);
            words.push_back(utf8ToUtf16(std::string_view(text).substr(start, end - start)));
            const std::u16string& word = words.back();
            // A piece that is empty, or only the carriage return of a Windows line end, is an empty line
            // (or a line end after the last word): it would hand an enemy a word nobody can type.
            if (word.empty() || word == u"\r") throw ResourceError(fileName, line, "empty line");
            if (end == std::string::npos) break;
            start = end + 1;
            ++line;
        }
        cleanChar(words);
    }
    ownWords = applyOwnWords(ownWordsFolder(world()), dir, loaded, world().log());
    for (int i = 0; i < 7; ++i) *lists[i] = std::move(loaded[i]);
}

void WordBank::cleanChar(std::vector<std::u16string>& array) {
    for (std::u16string& entry : array) {
        if (!entry.empty() && entry.back() == u'\r') entry.pop_back();
        entry = toUpperEnUs(entry);
    }
}

std::vector<std::u16string>& WordBank::listFor(EnemyType enemyType) {
    switch (enemyType) {
        case EnemyType::SWORDSMAN:
            return words_3;
        case EnemyType::ARCHER:
            return words_4;
        case EnemyType::SPEARMAN:
            return words_5;
        case EnemyType::CAMEL:
            return words_6;
        case EnemyType::CATAPULT:
            return words_8;
        case EnemyType::BERSERKER:
            return words_7;
        case EnemyType::ELEPHANT:
            return words_9;
    }
    return words_3;
}

std::u16string WordBank::getWord(EnemyType enemyType) {
    const auto& list = listFor(enemyType);
    if (list.empty()) return {};
    if (PlayMode* mode = world().findObjectOfType<PlayMode>(true); mode && mode->practice())
        return list[mode->practiceDraw().draw(list, world().random())];
    return list[static_cast<std::size_t>(world().random().range(0, static_cast<int>(list.size())))];
}

}  // namespace wh
