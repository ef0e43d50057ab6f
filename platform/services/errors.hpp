#pragma once

#include <stdexcept>
#include <string>

namespace wh {

// A resource or data file that is missing or malformed. what() reads "FILE:LINE: MESSAGE", or
// "FILE: MESSAGE" when the line is unknown (0), so the log points straight at the fault.
class ResourceError : public std::runtime_error {
  public:
    ResourceError(std::string file, int line, std::string message);

    const std::string& file() const { return file_; }
    int line() const { return line_; }
    const std::string& message() const { return message_; }

  private:
    std::string file_;
    int line_;
    std::string message_;
};

}  // namespace wh
