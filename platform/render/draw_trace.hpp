#pragma once

#include <ostream>

#include "platform/render/draw_list.hpp"

namespace wh {

// A frame's draws as JSON, one command a line, with the art's file for each sprite: what a bare program
// needs to make the very same draws (bench/anchors/bare_draws replays it as the floor for a battle frame).
void writeDrawTrace(const DrawList& frame, std::ostream& out);

}  // namespace wh
