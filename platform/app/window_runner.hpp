#pragma once

#include <filesystem>

#include "platform/app/application.hpp"

namespace wh {

// Opens the game's window and plays until the player quits. Returns the process exit code.
int runWindowed(const Application& app, const CommandLine& options, const std::filesystem::path& executable);

}  // namespace wh
