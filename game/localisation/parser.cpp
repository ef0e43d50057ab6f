/*
 * Switches the game's language as one step. setLanguage() points the parser at the new directory
 * and parseXML() then reads the UI strings, typist texts, services texts and word lists. UI tables
 * are built aside and moved in last, so labels don't see a half-read file. When a load throws
 * ResourceError, setLanguage() restores the old name and directory, reloads the old files and
 * passes the error on. selectLoadable() relies on that rollback to try one language after another.
 */
#include "game/localisation/parser.hpp"

#include <optional>

#include "game/duel/word_bank.hpp"
#include "platform/core/world.hpp"
#include "platform/services/errors.hpp"
#include "platform/services/xml.hpp"

namespace wh {

namespace {

// One row per UI table: where its entries sit in the XML, which Parser member receives them, and
// the most and fewest entries a file may hold.
struct Section {
    const char* path;
    // A pointer to member, so that one loop can fill all the tables; parseXML() applies it to its
    // own object.
    std::vector<std::string> Parser::*table;
    std::size_t capacity;
    // Entries the game reads; an unread last entry may be left out of the file.
    std::size_t required;
};

// parseXML() builds its temporary tables in this same order and matches them by row number. A
// capacity must equal the size its member starts with in the header, or labels would find a
// different length after the first load.
const Section SECTIONS[] = {
    {"/Game/MainMenu/Element", &Parser::mainMenuElements, 5, 5},
    {"/Game/GamePanel/Element", &Parser::gamePanelElements, 10, 9},
    {"/Game/PausePanel/Element", &Parser::pausePanelElements, 1, 1},
    {"/Game/AdsPanel/Element", &Parser::adsPanelElements, 3, 2},
    {"/Game/EndPanel/Element", &Parser::endPanelElements, 5, 5},
    {"/Game/Errors/Element", &Parser::errors, 6, 6},
};

}  // namespace

void Parser::describe(Fields& f) {
    f.value("languageNames", languageNames);
    f.value("languageDirs", languageDirs);
    f.value("currentLanguageName", currentLanguageName);
    f.value("currentLanguageDir", currentLanguageDir);
    f.value("mainMenuElements", mainMenuElements);
    f.value("gamePanelElements", gamePanelElements);
    f.value("pausePanelElements", pausePanelElements);
    f.value("adsPanelElements", adsPanelElements);
    f.value("endPanelElements", endPanelElements);
    f.value("errors", errors);
    f.value("currentLanguage", currentLanguage);
    f.value("ratingQuestion", ratingQuestion);
    f.value("ratingOpensPage", ratingOpensPage);
    f.value("achievementsTitle", achievementsTitle);
    f.value("achievementsClose", achievementsClose);
}

void Parser::operations(Operations& o) { o.add("setLanguage", &Parser::setLanguageIndex); }

// An index outside 0 to 5 is ignored without an error, so 6 or -1 leaves the language as it is.
// The check must come before the cast, because setLanguage() indexes its arrays with the value.
void Parser::setLanguageIndex(int language) {
    if (language < 0 || language >= Helper::NUMBER_OF_LANGUAGES) return;
    setLanguage(static_cast<Language>(language));
}

void Parser::setLanguage(Language language) {
    // A language whose files fail half-way must not leave its strings with another's words.
    const Language oldLanguage = currentLanguage;
    std::string oldDir = currentLanguageDir;
    std::string oldName = currentLanguageName;
    // The language, directory and name must change before parseXML() runs, since it builds its
    // resource names from currentLanguageDir.
    currentLanguage = language;
    const auto index = static_cast<std::size_t>(language);
    currentLanguageDir = languageDirs.at(index);
    currentLanguageName = languageNames.at(index);
    try {
        parseXML();
    } catch (const ResourceError&) {
        currentLanguage = oldLanguage;
        currentLanguageDir = std::move(oldDir);
        currentLanguageName = std::move(oldName);
        // The texts of the language before, in case some were replaced before the failure; it loaded a
        // moment ago, and if it no longer does, what is in memory stays.
        if (!currentLanguageDir.empty()) {
            // Skipped on the very first load, when the old directory is still blank and there is
            // nothing to go back to. A second failure is swallowed here so that the caller hears
            // of the language it asked for, not of the old one.
            try {
                parseXML();
            } catch (const ResourceError&) {
            }
        }
        // Rethrows the first error: the inner handler has ended by now, so the outer exception is
        // the current one again.
        throw;
    }
}

// Each failed attempt has already been rolled back by setLanguage(), so the next one starts from
// the last language that loaded. With a direction of 1 or -1 the loop tries each of the six once;
// a step of 2 from index 0 would visit only 0, 2 and 4.
Language Parser::selectLoadable(Language wanted, int direction) {
    std::optional<ResourceError> first;
    for (int step = 0; step < Helper::NUMBER_OF_LANGUAGES; ++step) {
        // C++ gives a negative remainder for a negative number, hence the added six and second
        // modulo. From ENGLISH (0) going by -1, step 1 gives -1 % 6 = -1, then -1 + 6 = 5, which
        // is TURKISH.
        const int index = ((static_cast<int>(wanted) + step * direction) % Helper::NUMBER_OF_LANGUAGES +
                           Helper::NUMBER_OF_LANGUAGES) %
                          Helper::NUMBER_OF_LANGUAGES;
        const auto language = static_cast<Language>(index);
        try {
            setLanguage(language);
            return language;
        } catch (const ResourceError& e) {
            if (!first) first = e;
            // Silences only the log: a language marked here is still tried on later calls, and is
            // returned if its files load by then.
            if (!reportedBroken_[static_cast<std::size_t>(index)]) {
                reportedBroken_[static_cast<std::size_t>(index)] = true;
                world().log().write("language " + languageNames[static_cast<std::size_t>(index)] +
                                    " skipped: " + e.what());
            }
        }
    }
    // The loop ends without returning only when every attempt threw, so `first` holds a value
    // here.
    throw ResourceError("", 0, std::string("no language loads; the first one failed with ") + first->what());
}

// Compares the whole string, so "pt" gives PORTUGUES while "pt-BR" falls through to ENGLISH, as
// does a language the game lacks, such as "fr". Any region suffix has to be cut off beforehand.
Language Parser::learnLanguage(const std::string& systemLanguage) {
    if (systemLanguage == "de") return Language::GERMAN;
    if (systemLanguage == "ru") return Language::RUSSIAN;
    if (systemLanguage == "es") return Language::SPANISH;
    if (systemLanguage == "tr") return Language::TURKISH;
    if (systemLanguage == "pt") return Language::PORTUGUES;
    return Language::ENGLISH;
}

// Reads the files of currentLanguageDir, "GER/GER" for German. The order matters: whatever can
// fail on the UI strings and typist texts comes first, and the UI tables are replaced only once
// everything else has loaded.
void Parser::parseXML() {
    const std::string resource = currentLanguageDir + "/" + currentLanguageDir;
    const Resources& resources = *world().services().resources;
    const std::string fileName = resources.displayName(resource, {".xml"});
    const XmlDocument document = XmlDocument::parse(resources.text(resource), fileName);
    if (document.documentElement().name() != "Game")
        throw ResourceError(fileName, document.documentElement().line(), "the document element must be <Game>");

    // Build every table first, so a file that fails leaves the current language's texts in place.
    std::vector<std::string> tables[std::size(SECTIONS)];
    // The word lists load before any table is replaced, so a broken list leaves these texts as they were.
    for (std::size_t s = 0; s < std::size(SECTIONS); ++s) {
        const Section& section = SECTIONS[s];
        const auto nodes = document.select(section.path);
        // With more entries than the capacity, the node at index `capacity` is the first surplus
        // one, and its line goes into the error.
        if (nodes.size() > section.capacity)
            throw ResourceError(
                fileName, nodes[section.capacity].line(),
                std::string(section.path) + " holds more than " + std::to_string(section.capacity) + " entries");
        if (nodes.size() < section.required)
            throw ResourceError(fileName, 0,
                                std::string(section.path) + " needs " + std::to_string(section.required) +
                                    " entries, found " + std::to_string(nodes.size()));
        // Sized to the capacity, not to the entries found, so a label may read the optional last
        // one: a file with 9 game panel entries leaves index 9 as an empty string.
        tables[s].resize(section.capacity);
        for (std::size_t i = 0; i < nodes.size(); ++i) tables[s][i] = nodes[i].innerText();
    }
    TypistTexts typistTexts = TypistTexts::load(*world().services().resources, currentLanguageDir);
    // Replaces the services texts as soon as it succeeds, so if the word lists fail after it, only
    // the reload in setLanguage() brings the old ones back.
    parseServicesXML();
    // An empty result means the language has no typist file; the texts loaded before then stay.
    if (!typistTexts.empty()) typist = std::move(typistTexts);
    if (WordBank* bank = world().findObjectOfType<WordBank>(true)) bank->setWordBank();
    for (std::size_t s = 0; s < std::size(SECTIONS); ++s) this->*SECTIONS[s].table = std::move(tables[s]);
}

// Searches the pairs in file order, so if an identifier occurs twice the first name wins.
std::string Parser::achievementName(const std::string& id) const {
    for (const auto& [key, name] : achievementNames)
        if (key == id) return name;
    return id;
}

// Reads every text into locals and moves them into the members at the end, so a missing element
// throws with the old texts still whole.
void Parser::parseServicesXML() {
    const std::string resource = currentLanguageDir + "/" + currentLanguageDir + "_services";
    const Resources& resources = *world().services().resources;
    // Only the shipped languages carry one; a language without it keeps the texts it has.
    if (!resources.locate(resource, {".xml"})) return;
    const std::string fileName = resources.displayName(resource, {".xml"});
    const XmlDocument document = XmlDocument::parse(resources.text(resource), fileName);
    const XmlElement root = document.documentElement();
    if (root.name() != "Services")
        throw ResourceError(fileName, root.line(), "the document element must be <Services>");
    // Demands exactly one match, so both a missing and a repeated element are errors.
    auto one = [&](const char* path) {
        const auto nodes = document.select(path);
        if (nodes.size() != 1) throw ResourceError(fileName, 0, std::string(path) + " must appear exactly once");
        return nodes[0].innerText();
    };
    std::string question =
        one(ratingOpensPage ? "/Services/RatingPrompt/PageQuestion" : "/Services/RatingPrompt/Question");
    std::string title = one("/Services/Achievements/Title");
    std::string close = one("/Services/Achievements/Close");
    std::vector<std::pair<std::string, std::string>> names;
    // Here the element names are the identifiers and their inner texts the shown names. Unlike the
    // single texts above, this part may be absent, which leaves the list empty.
    for (const XmlElement& e : document.select("/Services/Achievements/Names")) {
        for (const XmlElement& name : e.children()) names.emplace_back(name.name(), name.innerText());
    }
    ratingQuestion = std::move(question);
    achievementsTitle = std::move(title);
    achievementsClose = std::move(close);
    achievementNames = std::move(names);
}

}  // namespace wh
