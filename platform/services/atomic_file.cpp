/*
 * Reads small files whole, replaces them through a temporary file, and clears or sets aside what
 * is left behind. Failures of the system calls come back as text naming the step and the system's
 * message. Writing and clean-up share one naming pattern, the target's name plus .tmp- and six
 * characters, so the two must change together. Descriptors belong to a small owner class, which
 * closes them on early returns.
 */
#include "platform/services/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace wh {

namespace {

std::string failure(std::string_view step, int error) { return std::string(step) + ": " + std::strerror(error); }

// Closes a descriptor on every path out of a function.
class FileDescriptor {
  public:
    // A negative fd from a failed open is accepted and never closed.
    explicit FileDescriptor(int fd) : fd_(fd) {}
    // A copy would close the same number twice, when it may already belong to another file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closing can report a write error of its own (NFS, quotas), so it is checked where it matters.
    int release() {
        const int result = ::close(fd_);
        // Even a failed close ends ownership, so the destructor does not close it again.
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

// write may take only part of the data: with 10 bytes left and 4 written, the last 6 go in the
// next round. Empty content succeeds without a call.
bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::filesystem::path directoryOf(const std::filesystem::path& file) {
    const std::filesystem::path parent = file.parent_path();
    // A bare name such as a.json has an empty parent, which stands for the current directory.
    return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace

FileReadResult readWholeFile(const std::filesystem::path& file, std::uintmax_t limit) {
    FileReadResult result;
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // PersistentJsonFile::load starts empty on Missing, stops saving on Denied and moves the
        // file aside on Unreadable, so this choice decides what happens to the file.
        result.status = errno == ENOENT                     ? FileReadStatus::Missing
                        : errno == EACCES || errno == EPERM ? FileReadStatus::Denied
                                                            : FileReadStatus::Unreadable;
        result.error = failure("open", errno);
        return result;
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so type and size belong to the very file read below.
    if (::fstat(fd.get(), &info) != 0) {
        result.status = FileReadStatus::Unreadable;
        result.error = failure("fstat", errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = FileReadStatus::Unreadable;
        result.error = "not a regular file";
        return result;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        result.status = FileReadStatus::Oversized;
        result.error = std::to_string(info.st_size) + " bytes, more than the " + std::to_string(limit) + " allowed";
        return result;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            result.status = FileReadStatus::Unreadable;
            result.error = failure("read", errno);
            result.content.clear();
            return result;
        }
        result.content.append(buffer, static_cast<std::size_t>(count));
    }
    result.status = FileReadStatus::Ok;
    return result;
}

std::optional<std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view content) {
    const std::string pattern = file.string() + ".tmp-XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    // mkstemp needs a writable, null-terminated buffer and puts the real name in place of the X
    // characters; unlink and rename use it later.
    temporary.push_back('\0');
    FileDescriptor fd(::mkstemp(temporary.data()));
    if (fd.get() < 0) return failure("create temporary file", errno);
    const auto giveUp = [&](std::string_view step) {
        // Saved first, because unlink may change errno.
        const int error = errno;
        ::unlink(temporary.data());
        return failure(step, error);
    };
    if (!writeAll(fd.get(), content)) return giveUp("write");
    // The content must reach the disk before the rename, or a power cut could leave the final name
    // on an incomplete file.
    if (::fsync(fd.get()) != 0) return giveUp("fsync");
    if (fd.release() != 0) return giveUp("close");
    FileDescriptor dir(::open(directoryOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return giveUp("open directory");
    // Before: the temporary file's own entry is on disk, so the rename cannot point at nothing after a
    // power cut. After: the rename itself survives one.
    if (::fsync(dir.get()) != 0) return giveUp("fsync directory");
    if (::rename(temporary.data(), file.c_str()) != 0) return giveUp("rename");
    if (::fsync(dir.get()) != 0) return failure("fsync directory", errno);
    return std::nullopt;
}

int removeStaleTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    constexpr std::size_t SUFFIX = 6;  // mkstemp's XXXXXX
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(directoryOf(file), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // For a.json only names like a.json.tmp-Ab12Cd match; comparing the length as well leaves
        // longer names alone.
        if (name.size() != prefix.size() + SUFFIX || !name.starts_with(prefix)) continue;
        std::error_code ignored;
        if (!it->is_regular_file(ignored)) continue;
        if (std::filesystem::remove(it->path(), ignored)) ++removed;
    }
    return removed;
}

MoveAsideResult moveAside(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".corrupt-" + stamp;
    MoveAsideResult result;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::filesystem::path target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        std::error_code exists;
        // symlink_status does not follow links, so a dangling link counts as taken too. The check
        // matters because rename replaces an existing target.
        if (std::filesystem::symlink_status(target, exists).type() != std::filesystem::file_type::not_found) continue;
        if (::rename(file.c_str(), target.c_str()) != 0) {
            result.error = failure("rename", errno);
            return result;
        }
        result.movedTo = std::move(target);
        return result;
    }
    result.error = "no free name for the damaged file";
    return result;
}

}  // namespace wh
