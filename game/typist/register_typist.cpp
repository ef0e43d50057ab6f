#include "game/typist/local_board_view.hpp"
#include "game/typist/play_mode.hpp"
#include "game/typist/typing_report.hpp"
#include "platform/core/registry.hpp"

namespace wh {

void registerTypistTypes(ComponentRegistry& registry) {
    registry.add<PlayMode>("PlayMode");
    registry.add<TypingReport>("TypingReport");
    registry.add<LocalBoardView>("LocalBoardView");
    registry.add<TypistMenu>("TypistMenu");
}

}  // namespace wh
