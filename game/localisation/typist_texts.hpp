#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace wh {

class Resources;

// The texts of the typist's screens (report, local board, daily game, practice, own words), from the
// language's own file beside its UI strings (ENG/ENG_typist). Keyed "Section/Name" by the file's elements;
// values hold named blanks such as "{wave}" that the screens fill in.
class TypistTexts {
  public:
    // Every key the screens read; a shipped file must carry all of them.
    static const std::initializer_list<const char*>& keys();

    // The text for a key; the key itself when the file does not hold it, so a gap shows, not a blank.
    const std::string& get(std::string_view key) const;
    // The text for a key with its blanks filled in: {"wave", "3"} replaces every "{wave}".
    std::string fill(std::string_view key,
                     std::initializer_list<std::pair<std::string_view, std::string>> values) const;
    // A number with the language's decimal separator ("Number/Decimal").
    std::string decimal(double value, int decimals) const;
    bool empty() const { return texts_.empty(); }

    // Reads LANG/LANG_typist. Throws ResourceError with file and line when it is malformed or lacks a key;
    // returns an empty table when the language has no such file.
    static TypistTexts load(const Resources& resources, const std::string& languageDir);

  private:
    std::map<std::string, std::string, std::less<>> texts_;
    mutable std::string missing_;
};

}  // namespace wh
