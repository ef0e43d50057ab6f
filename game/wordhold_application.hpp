#pragma once

#include "platform/app/application.hpp"

namespace wh {

// The game as the engine sees it: its component types, its script commands and its achievements.
Application wordholdApplication();

}  // namespace wh
