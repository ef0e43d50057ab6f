#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

class Log;

// The letters of a language's on-screen keyboard ("ENG", "TR", ...), upper case as the game compares
// them; empty for an unknown code. The scene's keyboards carry the same letters (a test holds them to it).
std::u16string_view keyboardLetters(std::string_view languageCode);

// Why a teacher's list was refused, in parts, so the menu can say it in the player's language and the log
// in its own.
struct OwnWordsRefusal {
    enum class Why { Unreadable, NotUtf8, EmptyLine, WrongLength, ForeignLetter, EmptyList };
    Why why = Why::EmptyList;
    std::filesystem::path file;
    int line = 0;           // 1-based; 0 when the fault is the whole file
    std::string word;       // the line as written (WrongLength, ForeignLetter)
    std::string letter;     // the letter off the keyboard (ForeignLetter)
    std::size_t count = 0;  // letters of the word (WrongLength)
    int length = 0;         // letters the list takes
    std::string detail;     // the system's reason (Unreadable)
};

// A teacher's word lists for one language: files named as the language's own ("ENG_3.txt" ... "ENG_9.txt")
// in one folder, one word a line. Each file found replaces the list of its length; lengths without a
// file keep the language's own. One bad file refuses them all, so a game never mixes half a list.
struct OwnWords {
    std::array<std::optional<std::vector<std::u16string>>, 7> lists;  // 3..9 letters
    std::string error;                                                // "FILE:LINE: why" when refused
    std::optional<OwnWordsRefusal> refusal;
    bool any() const;
};

OwnWords loadOwnWords(const std::filesystem::path& folder, const std::string& languageCode);

// What became of the folder's lists for one language: none there, in use (their lengths), or refused.
struct OwnWordsOutcome {
    std::vector<int> lengths;
    std::optional<OwnWordsRefusal> refusal;
};

// Replaces lists in `loaded` (3..9 letters) with the folder's, or logs why they were refused.
OwnWordsOutcome applyOwnWords(const std::filesystem::path& folder, const std::string& languageCode,
                              std::vector<std::u16string> (&loaded)[7], Log& log);

}  // namespace wh
