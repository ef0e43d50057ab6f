#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/build_settings.hpp"
#include "game/helper.hpp"
#include "game/localisation/typist_texts.hpp"
#include "platform/core/operations.hpp"

namespace wh {

// The language catalogue: the six languages, the current one, and its UI strings in six tables that every
// label reads by index. A language change reloads the tables and the word lists at once.
class Parser : public Component {
  public:
    std::array<std::string, 6> languageNames{"English", "Deutsch", "Español", "Português", "русский", "Türkçe"};
    std::array<std::string, 6> languageDirs{"ENG", "GER", "ESP", "POR", "RUS", "TR"};
    std::string currentLanguageName;
    std::string currentLanguageDir;
    // Blank until the first language is loaded, so a label bound early reads "" rather than past the end.
    std::vector<std::string> mainMenuElements = std::vector<std::string>(5);
    std::vector<std::string> gamePanelElements = std::vector<std::string>(10);
    std::vector<std::string> pausePanelElements = std::vector<std::string>(1);
    std::vector<std::string> adsPanelElements = std::vector<std::string>(3);
    std::vector<std::string> endPanelElements = std::vector<std::string>(5);
    std::vector<std::string> errors = std::vector<std::string>(6);
    Language currentLanguage = Language::ENGLISH;

    // The texts of the platform services' overlays, from the language's own services file beside its UI
    // strings (ENG/ENG_services): the rating prompt's question and the achievements view. The UI-strings
    // file keeps its six fixed tables. English until a language with the file is loaded.
    std::string ratingQuestion = "Enjoying Wordhold? Rate it in the store!";
    // Where the prompt's Yes leads decides its question: the store (Question) or, in a build without one
    // (the browser), the game's own page (PageQuestion). Set from the build; tests may flip it.
    bool ratingOpensPage = *build::RATING_PAGE != '\0';
    std::string achievementsTitle = "Achievements";
    std::string achievementsClose = "OK";
    // By achievement identifier, in the order of the services file.
    std::vector<std::pair<std::string, std::string>> achievementNames;
    // The shown name of an achievement; the identifier itself when the file does not name it.
    std::string achievementName(const std::string& id) const;
    // The typist's screens' texts (ENG/ENG_typist).
    TypistTexts typist;

    void describe(Fields& f) override;
    static void operations(Operations& o);

    // Loads the language's strings and word lists. Throws ResourceError when one of its files does not
    // load, leaving the language that was loaded before in place, strings and words alike.
    void setLanguage(Language language);
    // The language the game can show: `wanted` when its files load, else the next one that loads, stepping
    // by `direction` (+1 or -1). A skipped language is logged once per run. Throws the first failure
    // when no language loads at all, for then the game has nothing to show.
    Language selectLoadable(Language wanted, int direction);
    // The game's language for the device's system language (an ISO 639 code such as "de").
    static Language learnLanguage(const std::string& systemLanguage);
    // Callable from scripts with a language index.
    void setLanguageIndex(int language);

  private:
    void parseXML();
    void parseServicesXML();

    std::array<bool, 6> reportedBroken_{};
};

}  // namespace wh
