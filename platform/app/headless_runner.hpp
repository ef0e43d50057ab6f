#pragma once

#include <filesystem>

#include "platform/app/application.hpp"

namespace wh {

// Runs a script without a window: null backends, a fixed frame time. Returns the script's exit code.
int runHeadless(const Application& app, const CommandLine& options, const std::filesystem::path& executable);

}  // namespace wh
