/*
 * Reads a teacher's word lists from a folder and puts them in place of the game's own lists of the
 * same length. `applyOwnWords` is the entry the word bank uses: it calls `loadOwnWords`, which
 * checks each file's encoding, word lengths and letters against the keyboard table, and then moves
 * the accepted lists into the caller's array. The first fault ends the load with a refusal and no
 * lists, so the caller's array is either updated from a fully checked folder or left untouched.
 * List index i holds the words of i + 3 letters throughout.
 */
#include "game/duel/own_words.hpp"

#include "platform/services/atomic_file.hpp"
#include "platform/services/log.hpp"
#include "platform/services/text.hpp"

namespace wh {

namespace {

struct KeyboardLetters {
    std::string_view code;
    std::u16string_view letters;
};
// The keys of tools/scenes/keyboards.py; the Turkish İ key sends I, as the game upper-cases.
constexpr KeyboardLetters KEYBOARDS[] = {
    {"ENG", u"QWERTYUIOPASDFGHJKLZXCVBNM"},        {"GER", u"QWERTZUIOPÜASDFGHJKLÖÄYXCVBNM"},
    {"ESP", u"QWERTYUIOPÁÉASDFGHJKLÑÍÓZXCVBNMÚÜ"}, {"POR", u"QWERTYUIOPÁÂÃASDFGHJKLÇÀÉÊZXCVBNMÍÓÔÕÚ"},
    {"RUS", u"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЁЯЧСМИТЬБЮ"}, {"TR", u"ERTYUIOPĞÜASDFGHJKLŞIZCVBNMÖÇ"},
};

// Fills only the parts that describe the word or the system's reason; `refuse` in `loadOwnWords`
// adds the cause, file, line and length.
OwnWordsRefusal details(std::string word, std::string letter, std::size_t count, std::string detail) {
    OwnWordsRefusal r;
    r.word = std::move(word);
    r.letter = std::move(letter);
    r.count = count;
    r.detail = std::move(detail);
    return r;
}

std::string where(const std::filesystem::path& file, int line) { return file.string() + ":" + std::to_string(line); }

}  // namespace

std::u16string_view keyboardLetters(std::string_view languageCode) {
    for (const auto& k : KEYBOARDS)
        if (k.code == languageCode) return k.letters;
    return {};
}

bool OwnWords::any() const {
    for (const auto& l : lists)
        if (l) return true;
    return false;
}

OwnWords loadOwnWords(const std::filesystem::path& folder, const std::string& languageCode) {
    OwnWords own;
    const std::u16string_view letters = keyboardLetters(languageCode);
    std::error_code error;
    // A folder that is absent or can't be examined counts as having no lists, not as a fault: the
    // error code overload keeps the test from throwing.
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) return own;
    for (int n = 3; n <= 9; ++n) {
        const auto file = folder / (languageCode + "_" + std::to_string(n) + ".txt");
        const FileReadResult read = readWholeFile(file);
        if (read.status == FileReadStatus::Missing) continue;
        using Why = OwnWordsRefusal::Why;
        auto refuse = [&](int line, Why why, const std::string& text, OwnWordsRefusal parts = {}) {
            own.error = (line > 0 ? where(file, line) : file.string()) + ": " + text;
            parts.why = why;
            parts.file = file;
            parts.line = line;
            parts.length = n;
            own.refusal = std::move(parts);
            own.lists = {};
            return own;
        };
        if (read.status == FileReadStatus::Unreadable)
            return refuse(0, Why::Unreadable, "cannot read it (" + read.error + ")", details("", "", 0, read.error));
        std::string_view text = read.content;
        // Some editors put a byte order mark first; left in, it would count as a letter and make a
        // three-letter first word four long.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        if (!isValidUtf8(text)) return refuse(0, Why::NotUtf8, "not UTF-8 text");
        std::vector<std::u16string> words;
        int line = 0;
        while (!text.empty()) {
            ++line;
            const auto end = text.find('\n');
            std::string_view raw = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
            if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
            const std::u16string word = toUpperEnUs(utf8ToUtf16(raw));
            if (word.empty()) {
                // A last line end is as the shipped lists have none, but a teacher's editor adds one.
                if (text.empty()) break;
                return refuse(line, Why::EmptyLine, "empty line");
            }
            // The size is in UTF-16 units, so an accented letter written as a base letter plus a
            // combining mark counts as two.
            if (word.size() != static_cast<std::size_t>(n))
                return refuse(line, Why::WrongLength,
                              "'" + std::string(raw) + "' has " + std::to_string(word.size()) +
                                  " letters; this list takes words of " + std::to_string(n),
                              details(std::string(raw), "", word.size(), ""));
            // For a language code without a keyboard `letters` is empty, so the first word of the
            // right length is refused here.
            for (char16_t c : word)
                if (letters.find(c) == std::u16string_view::npos) {
                    const std::string letter = utf16ToUtf8(std::u16string(1, c));
                    return refuse(
                        line, Why::ForeignLetter,
                        "'" + letter + "' in '" + std::string(raw) + "' is not on the " + languageCode + " keyboard",
                        details(std::string(raw), letter, 0, ""));
                }
            words.push_back(word);
        }
        // Reached with no words by an empty file or one holding a single line end.
        if (words.empty()) return refuse(0, Why::EmptyList, "the list is empty");
        own.lists[static_cast<std::size_t>(n - 3)] = std::move(words);
    }
    return own;
}

OwnWordsOutcome applyOwnWords(const std::filesystem::path& folder, const std::string& languageCode,
                              std::vector<std::u16string> (&loaded)[7], Log& log) {
    OwnWords own = loadOwnWords(folder, languageCode);
    OwnWordsOutcome outcome;
    if (!own.error.empty()) {
        log.write("own words refused: " + own.error + "; the game keeps its own " + languageCode + " lists");
        outcome.refusal = std::move(own.refusal);
        return outcome;
    }
    if (!own.any()) return outcome;
    std::string lengths;
    // With files for 3 and 5 letters, slots 0 and 2 are replaced and the log line reads "3, 5";
    // the other slots keep the language's words.
    for (std::size_t i = 0; i < own.lists.size(); ++i)
        if (own.lists[i]) {
            loaded[i] = std::move(*own.lists[i]);
            lengths += (lengths.empty() ? "" : ", ") + std::to_string(i + 3);
            outcome.lengths.push_back(static_cast<int>(i) + 3);
        }
    log.write("own words: " + languageCode + " lists of " + lengths + " letters from " + folder.string());
    return outcome;
}

}  // namespace wh
