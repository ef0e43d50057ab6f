#pragma once

namespace wh {

// The game's own frame order: the spawner, then units, the word duel, the castle, bolts and arrows, then
// fades, floating texts and the message line. Everything else updates at rank 0, before them.
struct ExecutionRank {
    static constexpr int SPAWNER = 10;
    static constexpr int UNITS = 20;
    static constexpr int DUEL = 30;
    static constexpr int CASTLE = 40;
    static constexpr int PROJECTILES = 50;
    static constexpr int FADES = 60;
    static constexpr int FLOATING_TEXTS = 70;
    static constexpr int MESSAGE_LINE = 80;
};

}  // namespace wh
