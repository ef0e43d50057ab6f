#pragma once

#include <vector>

#include "platform/core/operations.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text.hpp"

namespace wh {

// The local board: the ten best games of the current language (score, wave, words per minute, accuracy,
// date), opened by the Leaderboard buttons of the menu, pause and lose screens.
class LocalBoardView : public Component {
  public:
    Ref<Canvas> canvas;
    Ref<Text> title;
    std::vector<Ref<Text>> lines;

    void describe(Fields& f) override {
        f.ref("canvas", canvas);
        f.ref("title", title);
        f.ref("lines", lines);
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

    void describe(Fields& f) override { f.ref("dailyLabel", dailyLabel); }
    static void operations(Operations& o) {
        o.add("clickDailyButton", &TypistMenu::clickDailyButton);
        o.add("clickPracticeButton", &TypistMenu::clickPracticeButton);
        o.add("clickReportButton", &TypistMenu::clickReportButton);
    }
    void start() override;
    void clickDailyButton();
    void clickPracticeButton();
    void clickReportButton();

  private:
    void play(const char* mode);
};

}  // namespace wh
