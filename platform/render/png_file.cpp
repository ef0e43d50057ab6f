/*
 * Compresses RGB rows into one zlib stream in memory, then writes it out as a PNG with a single
 * IDAT chunk. The file is opened only once compression has succeeded, so a failure before that
 * leaves an existing file untouched. The result is an empty string on success and a message
 * otherwise.
 */
#include "platform/render/png_file.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

namespace wh {

namespace {

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    // PNG integers are big-endian, so the top byte goes first: 640 becomes 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
void chunk(std::ofstream& out, const char (&type)[5], const std::vector<unsigned char>& data) {
    std::vector<unsigned char> head;
    put32(head, static_cast<std::uint32_t>(data.size()));
    // Four characters, leaving out the literal's closing zero; the length before them counts the
    // data alone.
    head.insert(head.end(), type, type + 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
    std::vector<unsigned char> tail;
    put32(tail, static_cast<std::uint32_t>(crc));
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    out.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
}

}  // namespace

std::string writeRgbPng(const std::filesystem::path& file, int width, int height, const unsigned char* pixels,
                        int pitch) {
    if (width <= 0 || height <= 0 || !pixels) return "no pixels to save";
    std::vector<unsigned char> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, not interlaced

    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return "cannot start zlib";
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<unsigned char> row(rowBytes + 1, 0);  // each row opens with its filter type, 0: none
    // Room for the worst case, filter bytes included, lets each deflate call take its whole row
    // without the output being refilled. A 2 by 2 image has rows of 7 bytes, so the bound is taken
    // for 14.
    std::vector<unsigned char> compressed(deflateBound(&z, static_cast<uLong>((rowBytes + 1) * height)));
    z.next_out = compressed.data();
    z.avail_out = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    for (int y = 0; y < height && status == Z_OK; ++y) {
        // pitch is the distance in bytes between row starts and may exceed rowBytes; the padding
        // is not copied. The signed product also lets a negative pitch walk upwards from the last
        // row in memory.
        const unsigned char* from = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        std::copy(from, from + rowBytes, row.begin() + 1);
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        // Only the last row finishes the stream, so success is Z_STREAM_END after the loop, not
        // Z_OK.
        status = deflate(&z, y + 1 == height ? Z_FINISH : Z_NO_FLUSH);
    }
    compressed.resize(z.total_out);
    deflateEnd(&z);
    if (status != Z_STREAM_END) return "cannot compress the pixels";

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    static constexpr std::array<unsigned char, 8> SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.write(reinterpret_cast<const char*>(SIGNATURE.data()), SIGNATURE.size());
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", compressed);
    chunk(out, "IEND", {});
    // Closing flushes the buffer, so a write that fails only at this point still shows in the
    // check below.
    out.close();
    if (!out) return "cannot write " + file.string();
    return {};
}

}  // namespace wh
