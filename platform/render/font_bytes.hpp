#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace wh {

// A font file's bytes for FreeType. Mapped from the file where the system can: only the pages of the
// glyphs and tables in use are then read into memory (a few hundred of a face's thousands of glyphs),
// rather than the whole face copied. Elsewhere (the browser) the file is read whole.
class FontBytes {
  public:
    FontBytes() = default;
    // Empty when the file cannot be read.
    static FontBytes read(const std::filesystem::path& file);
    ~FontBytes();
    FontBytes(FontBytes&& other) noexcept;
    FontBytes& operator=(FontBytes&& other) noexcept;
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;

    const unsigned char* data() const { return mapped_ ? mapped_ : copy_.data(); }
    std::size_t size() const { return mapped_ ? mappedSize_ : copy_.size(); }
    bool empty() const { return size() == 0; }

  private:
    void release();
    const unsigned char* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
    std::vector<unsigned char> copy_;
};

}  // namespace wh
