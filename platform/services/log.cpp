/*
 * Splits text into single lines, echoes them to stderr if asked and keeps the latest in a bounded
 * queue. One mutex guards the counter, the queue and the echo flag; a line's number follows from
 * the counter and the queue length, so both are updated under one lock.
 */
#include "platform/services/log.hpp"

#include <cstdio>

#include "platform/services/text.hpp"

namespace wh {

Log::Log(std::size_t keep) : keep_(keep) {}

void Log::write(std::string_view line) {
    // Without this, a text ending in a line break would add an empty line at the end.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string clean = sanitiseUtf8(line);
    const std::lock_guard lock(mutex_);
    std::string_view rest = clean;
    for (;;) {
        const std::size_t end = rest.find('\n');
        std::string_view piece = rest.substr(0, end);
        if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        append(std::string(piece));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
}

// The caller must hold mutex_; locking it again here would deadlock.
void Log::append(std::string line) {
    if (echo_) {
        // One fwrite per line keeps lines whole when other threads print too.
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), stderr);
        line.pop_back();
    }
    ++written_;
    if (keep_ == 0) return;
    if (kept_.size() == keep_) kept_.pop_front();
    kept_.push_back(std::move(line));
}

void Log::setEcho(bool toStderr) {
    const std::lock_guard lock(mutex_);
    echo_ = toStderr;
}

std::uint64_t Log::written() const {
    const std::lock_guard lock(mutex_);
    return written_;
}

std::vector<std::string> Log::since(std::uint64_t from) const {
    const std::lock_guard lock(mutex_);
    // With 5 lines written and 3 kept, the oldest is number 2; a from of 4 then skips 2 and
    // returns one line.
    const std::uint64_t oldest = written_ - kept_.size();
    std::vector<std::string> lines;
    if (from >= written_) return lines;
    const std::size_t skip = from > oldest ? static_cast<std::size_t>(from - oldest) : 0;
    lines.assign(kept_.begin() + static_cast<std::ptrdiff_t>(skip), kept_.end());
    return lines;
}

}  // namespace wh
