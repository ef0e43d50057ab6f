/*
 * Loads a file either as a private read-only mapping or, when mapping is not built in or fails, as
 * a copy in a vector. A non-null mapped_ marks the first case and decides what release has to
 * undo. Moves hand the mapping over and null the source, so it is unmapped once.
 */
#include "platform/render/font_bytes.hpp"

#include <algorithm>
#include <fstream>
#include <utility>

#if !defined(__EMSCRIPTEN__) && defined(__unix__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define WORDHOLD_MAP_FONTS 1
#endif

namespace wh {

FontBytes FontBytes::read(const std::filesystem::path& file) {
    FontBytes bytes;
#ifdef WORDHOLD_MAP_FONTS
    if (const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        struct stat info {};
        // mmap refuses a length of zero, so an empty file goes on to the stream path and ends up
        // with no bytes.
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            void* at = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (at != MAP_FAILED) {
                bytes.mapped_ = static_cast<const unsigned char*>(at);
                bytes.mappedSize_ = static_cast<std::size_t>(info.st_size);
            }
        }
        // The mapping outlives its descriptor, so closing here is right whether or not mmap
        // succeeded.
        close(fd);
        if (bytes.mapped_) return bytes;
    }
#endif
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    bytes.copy_.resize(in ? static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())) : 0);
    in.seekg(0);
    // A short read also fails, so the caller gets the whole file or nothing.
    if (!in.read(reinterpret_cast<char*>(bytes.copy_.data()), static_cast<std::streamsize>(bytes.copy_.size())))
        bytes.copy_.clear();
    return bytes;
}

FontBytes::~FontBytes() { release(); }

FontBytes::FontBytes(FontBytes&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr)),
      mappedSize_(std::exchange(other.mappedSize_, 0)),
      copy_(std::move(other.copy_)) {}

FontBytes& FontBytes::operator=(FontBytes&& other) noexcept {
    if (this != &other) {
        // The old mapping must go before its pointer is overwritten, or it would leak; the self
        // check keeps this from freeing the bytes being moved.
        release();
        mapped_ = std::exchange(other.mapped_, nullptr);
        mappedSize_ = std::exchange(other.mappedSize_, 0);
        copy_ = std::move(other.copy_);
    }
    return *this;
}

void FontBytes::release() {
#ifdef WORDHOLD_MAP_FONTS
    if (mapped_) munmap(const_cast<unsigned char*>(mapped_), mappedSize_);
#endif
    mapped_ = nullptr;
    mappedSize_ = 0;
    copy_.clear();
}

}  // namespace wh
