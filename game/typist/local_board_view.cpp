#include "game/typist/local_board_view.hpp"

#include <cmath>

#include "game/localisation/parser.hpp"
#include "game/typist/play_mode.hpp"
#include "game/typist/typing_history.hpp"
#include "game/typist/typing_report.hpp"
#include "platform/core/world.hpp"

namespace wh {

void LocalBoardView::show() {
    const Parser* parser = world().findObjectOfType<Parser>(true);
    const std::string code = parser ? parser->currentLanguageDir : "ENG";
    const TypingHistory history(world().options().dataDirectory, code, world().log());
    if (title) title->text = "Best games  \u2013  " + (parser ? parser->currentLanguageName : code);
    const auto& board = history.board();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        if (i >= board.size()) {
            lines[i]->text = i == 0 && board.empty() ? "No game played in this language yet." : "";
            continue;
        }
        const BoardEntry& e = board[i];
        lines[i]->text = std::to_string(i + 1) + ".   " + std::to_string(e.score) + " points    wave " +
                         std::to_string(e.wave) + "    " + std::to_string(std::lround(e.wpm)) + " wpm    " +
                         std::to_string(std::lround(e.accuracy * 100)) + " %    " + e.date;
    }
    if (canvas) canvas->setEnabled(true);
}

void openLocalBoard(World& world) {
    if (LocalBoardView* view = world.findObjectOfType<LocalBoardView>()) view->show();
}

void TypistMenu::start() {
    // Every visit to the menu starts from the ordinary game; Start plays it.
    if (PlayMode* mode = world().findObjectOfType<PlayMode>(true)) mode->setMode("normal");
    if (dailyLabel) dailyLabel->text = "Daily " + world().services().today;
}

void TypistMenu::play(const char* mode) {
    if (PlayMode* m = world().findObjectOfType<PlayMode>(true)) m->setMode(mode);
    world().loadScene("Game");
}

void TypistMenu::clickDailyButton() { play("daily"); }
void TypistMenu::clickPracticeButton() { play("practice"); }

void TypistMenu::clickReportButton() {
    if (TypingReport* report = world().findObjectOfType<TypingReport>()) report->show();
}

}  // namespace wh
