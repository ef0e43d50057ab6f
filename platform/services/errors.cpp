#include "platform/services/errors.hpp"

#include <utility>

namespace wh {

namespace {

std::string describe(const std::string& file, int line, const std::string& message) {
    // A message that already names its file (passed on from a nested load) comes with an empty file.
    if (file.empty()) return message;
    std::string text = file;
    if (line > 0) {
        text += ':';
        text += std::to_string(line);
    }
    text += ": ";
    text += message;
    return text;
}

}  // namespace

ResourceError::ResourceError(std::string file, int line, std::string message)
    : std::runtime_error(describe(file, line, message)),
      file_(std::move(file)),
      line_(line),
      message_(std::move(message)) {}

}  // namespace wh
