#pragma once

#include <vector>

#include "game/typist/typing_report.hpp"
#include "platform/core/operations.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text.hpp"

namespace wh {

// The local board: the ten best games of the current language (score, wave, words per minute, accuracy,
// date), opened by the Leaderboard buttons of the menu, pause and lose screens.
class LocalBoardView : public Component {
  public:
    static constexpr std::size_t COLUMNS = 6;  // place, score, wave, words per minute, accuracy, date

    Ref<Canvas> canvas;
    Ref<Text> title;
    std::vector<Ref<Text>> header;  // the headings of the columns after the place
    std::vector<Ref<Text>> cells;   // row by row, COLUMNS a row
    Ref<Text> empty;                // says so when the language has no game yet
    Ref<Text> closeLabel;

    void describe(Fields& f) override {
        f.ref("canvas", canvas);
        f.ref("title", title);
        f.ref("header", header);
        f.ref("cells", cells);
        f.ref("empty", empty);
        f.ref("closeLabel", closeLabel);
    }
    static void operations(Operations& o) {
        o.add("show", &LocalBoardView::show);
        o.add("close", &LocalBoardView::close);
    }
    void show();
    void close() {
        if (canvas) canvas->setEnabled(false);
    }
};

// What the Leaderboard buttons do: open the local board of the loaded scene, if it has one.
void openLocalBoard(World& world);

// The menu's choices for the typist: the day's game, practice, and the report of the last game.
class TypistMenu : public Component {
  public:
    Ref<Text> dailyLabel;
    Ref<Text> practiceLabel;
    Ref<Text> reportLabel;
    // What became of the teacher's word lists: in use, or refused and why.
    Ref<Text> ownWordsLine;
    Ref<TypingReport> report;

    void describe(Fields& f) override {
        f.ref("dailyLabel", dailyLabel);
        f.ref("practiceLabel", practiceLabel);
        f.ref("reportLabel", reportLabel);
        f.ref("ownWordsLine", ownWordsLine);
        f.requiredRef("report", report);
    }
    static void operations(Operations& o) {
        o.add("clickDailyButton", &TypistMenu::clickDailyButton);
        o.add("clickPracticeButton", &TypistMenu::clickPracticeButton);
        o.add("clickReportButton", &TypistMenu::clickReportButton);
    }
    void start() override;
    // The labels in the current language, with what became of the teacher's lists; the menu calls it
    // whenever the language changes.
    void relabel();
    void clickDailyButton();
    void clickPracticeButton();
    void clickReportButton();

  private:
    void play(const char* mode);
};

}  // namespace wh
