#include "game/typist/local_board_view.hpp"

#include <cmath>

#include "game/duel/word_bank.hpp"
#include "game/localisation/parser.hpp"
#include "game/typist/play_mode.hpp"
#include "game/typist/typing_history.hpp"
#include "game/typist/typing_report.hpp"
#include "platform/core/world.hpp"

namespace wh {

namespace {

void setText(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// The refusal of a teacher's list as the player reads it: the file by its name, the fault in their language.
std::string ownWordsMessage(const TypistTexts& t, const OwnWordsOutcome& outcome) {
    if (const auto& r = outcome.refusal) {
        using Why = OwnWordsRefusal::Why;
        const std::string line = std::to_string(r->line);
        std::string why;
        switch (r->why) {
            case Why::Unreadable:
                why = t.get("OwnWords/Unreadable");
                break;
            case Why::NotUtf8:
                why = t.get("OwnWords/NotUtf8");
                break;
            case Why::EmptyLine:
                why = t.fill("OwnWords/EmptyLine", {{"line", line}});
                break;
            case Why::WrongLength:
                why = t.fill("OwnWords/WrongLength", {{"line", line},
                                                      {"word", r->word},
                                                      {"count", std::to_string(r->count)},
                                                      {"length", std::to_string(r->length)}});
                break;
            case Why::ForeignLetter:
                why = t.fill("OwnWords/ForeignLetter", {{"line", line}, {"word", r->word}, {"letter", r->letter}});
                break;
            case Why::EmptyList:
                why = t.get("OwnWords/EmptyList");
                break;
        }
        return t.fill("OwnWords/Refused", {{"file", r->file.filename().string()}, {"why", why}});
    }
    if (outcome.lengths.empty()) return "";
    std::string lengths;
    for (int n : outcome.lengths) lengths += (lengths.empty() ? "" : ", ") + std::to_string(n);
    return t.fill("OwnWords/InUse", {{"lengths", lengths}});
}

}  // namespace

void LocalBoardView::show() {
    const Parser* parser = world().findObjectOfType<Parser>(true);
    static const TypistTexts NONE;
    const TypistTexts& t = parser ? parser->typist : NONE;
    const std::string code = parser ? parser->currentLanguageDir : "ENG";
    const TypingHistory history(world().options().dataDirectory, code, world().log());
    setText(title, t.fill("Board/Title", {{"language", parser ? parser->currentLanguageName : code}}));
    const char* headings[] = {"Board/Score", "Board/Wave", "Board/Wpm", "Board/Accuracy", "Board/Date"};
    const auto& board = history.board();
    for (std::size_t i = 0; i < header.size() && i < std::size(headings); ++i)
        setText(header[i], board.empty() ? "" : t.get(headings[i]));
    setText(empty, board.empty() ? t.get("Report/NoGame") : "");
    for (std::size_t row = 0; row * COLUMNS < cells.size(); ++row) {
        std::string values[COLUMNS];
        if (row < board.size()) {
            const BoardEntry& e = board[row];
            values[0] = std::to_string(row + 1) + ".";
            values[1] = std::to_string(e.score);
            values[2] = std::to_string(e.wave);
            values[3] = std::to_string(std::lround(e.wpm));
            values[4] = t.fill("Number/Percent", {{"n", std::to_string(std::lround(e.accuracy * 100))}});
            values[5] = e.date;
        }
        for (std::size_t c = 0; c < COLUMNS && row * COLUMNS + c < cells.size(); ++c)
            setText(cells[row * COLUMNS + c], values[c]);
    }
    setText(closeLabel, t.get("Report/Close"));
    if (canvas) canvas->setEnabled(true);
}

void openLocalBoard(World& world) {
    if (LocalBoardView* view = world.findObjectOfType<LocalBoardView>()) view->show();
}

void TypistMenu::start() {
    // Every visit to the menu starts from the ordinary game; Start plays it.
    if (PlayMode* mode = world().findObjectOfType<PlayMode>(true)) mode->setMode("normal");
    relabel();
}

void TypistMenu::relabel() {
    const Parser* parser = world().findObjectOfType<Parser>(true);
    if (!parser) return;
    const TypistTexts& t = parser->typist;
    setText(dailyLabel, t.get("Menu/Daily") + "\n" + world().services().today);
    setText(practiceLabel, t.get("Menu/Practice"));
    setText(reportLabel, t.get("Menu/Report"));
    if (const WordBank* bank = world().findObjectOfType<WordBank>(true))
        setText(ownWordsLine, ownWordsMessage(t, bank->ownWords));
}

void TypistMenu::play(const char* mode) {
    if (PlayMode* m = world().findObjectOfType<PlayMode>(true)) m->setMode(mode);
    world().loadScene("Game");
}

void TypistMenu::clickDailyButton() { play("daily"); }
void TypistMenu::clickPracticeButton() { play("practice"); }

void TypistMenu::clickReportButton() { report->show(); }

}  // namespace wh
