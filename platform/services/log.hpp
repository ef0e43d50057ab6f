#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

// The engine's log: plain lines to stderr, the most recent ones also kept in memory so a script can read
// back what happened (the script command `log`). Lines are numbered from 0 in the order written.
class Log {
  public:
    explicit Log(std::size_t keep = 4000);

    // Writes one line. A trailing line break is dropped and embedded ones split the text into several
    // lines, so every kept entry is one line of the output. Invalid UTF-8 is replaced, because the lines
    // end up in JSON dumps.
    void write(std::string_view line);
    void setEcho(bool toStderr);
    // Total lines ever written.
    std::uint64_t written() const;
    // The lines numbered `from` or later that are still kept, oldest first.
    std::vector<std::string> since(std::uint64_t from) const;

  private:
    void append(std::string line);

    mutable std::mutex mutex_;
    std::size_t keep_;
    bool echo_ = true;
    std::uint64_t written_ = 0;
    std::deque<std::string> kept_;
};

}  // namespace wh
