/*
 * Finds a sound's playing time without decoding it. readAudioLength picks the format from the
 * first 12 bytes, not from the file name, and passes the open stream to one function per format.
 * Each divides an amount by a rate: granules for Ogg, data bytes for WAV, samples for FLAC. They
 * share one ifstream and read through readBytes, which seeks to an absolute offset, so no read
 * depends on where the last one stopped.
 */
#include "platform/audio/audio_length.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/errors.hpp"

namespace wh {

namespace {

// An Ogg page header is 27 bytes plus up to 255 lacing values; a whole page is at most 65307 bytes, so
// the last 64 KiB of a file always hold the start of its last page.
constexpr std::size_t OGG_HEADER_SIZE = 27;
constexpr std::size_t OGG_MAX_PAGE = 65536;
// A page on which no packet ends carries this instead of a position.
constexpr std::uint64_t OGG_NO_GRANULE = ~std::uint64_t{0};
// Opus counts granules at 48 kHz whatever rate the sound was recorded at.
constexpr double OPUS_GRANULE_RATE = 48000;

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& why) {
    throw ResourceError(file.string(), 0, why);
}

// The caller makes sure p holds that many bytes, 8 at most. Bytes 44 AC 00 00 give 0xAC44, which
// is 44100.
std::uint64_t littleEndian(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

std::uint64_t bigEndian(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// Up to `count` bytes from `offset`; fewer at the end of the file.
std::vector<unsigned char> readBytes(std::ifstream& in, std::uint64_t offset, std::size_t count) {
    std::vector<unsigned char> bytes(count);
    // A read cut short by the end of the file leaves failbit set, and seekg would then fail.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// Too few bytes for the magic count as no match, so callers may probe past the end.
bool startsWith(const std::vector<unsigned char>& bytes, std::size_t at, std::string_view magic) {
    return bytes.size() >= at + magic.size() && std::memcmp(bytes.data() + at, magic.data(), magic.size()) == 0;
}

double oggLength(const std::filesystem::path& file, std::ifstream& in, std::uint64_t size) {
    const auto head = readBytes(in, 0, OGG_MAX_PAGE);
    if (head.size() < OGG_HEADER_SIZE) fail(file, "truncated Ogg file");
    const std::size_t segments = head[26];
    // The lacing values, one byte per segment, sit between the header and the first packet.
    const std::size_t packet = OGG_HEADER_SIZE + segments;
    const std::uint64_t serial = littleEndian(&head[14], 4);
    double rate = 0;
    std::uint64_t preSkip = 0;
    if (startsWith(head, packet, "\x01vorbis") && head.size() >= packet + 16) {
        rate = static_cast<double>(littleEndian(&head[packet + 12], 4));
    } else if (startsWith(head, packet, "OpusHead") && head.size() >= packet + 12) {
        rate = OPUS_GRANULE_RATE;
        // Players drop these leading samples, yet the granule position counts them.
        preSkip = littleEndian(&head[packet + 10], 2);
    } else {
        fail(file, "not an Ogg Vorbis or Opus stream");
    }
    if (rate <= 0) fail(file, "Ogg stream with no sample rate");

    // The granule position of the stream's last page counts every sample it holds.
    const std::uint64_t tailStart = size > OGG_MAX_PAGE ? size - OGG_MAX_PAGE : 0;
    const auto tail = readBytes(in, tailStart, OGG_MAX_PAGE);
    // Walks back from the last spot where a whole header fits: in a 100-byte tail i starts at 73.
    for (std::size_t i = tail.size() >= OGG_HEADER_SIZE ? tail.size() - OGG_HEADER_SIZE + 1 : 0; i-- > 0;) {
        // Packet data can contain these letters by chance, so the version byte and serial must
        // match too; the serial also skips pages of other streams.
        if (!startsWith(tail, i, "OggS") || tail[i + 4] != 0 || littleEndian(&tail[i + 14], 4) != serial) continue;
        const std::uint64_t granule = littleEndian(&tail[i + 6], 8);
        if (granule == OGG_NO_GRANULE) continue;
        // Opus with granule 480312 and a pre-skip of 312 gives 480000 / 48000 = 10 seconds.
        return static_cast<double>(granule > preSkip ? granule - preSkip : 0) / rate;
    }
    fail(file, "truncated Ogg file: no final page");
}

double wavLength(const std::filesystem::path& file, std::ifstream& in, std::uint64_t size) {
    std::uint64_t byteRate = 0;
    for (std::uint64_t at = 12; at + 8 <= size;) {
        const auto chunk = readBytes(in, at, 24);
        if (chunk.size() < 8) break;
        const std::uint64_t chunkSize = littleEndian(&chunk[4], 4);
        if (startsWith(chunk, 0, "fmt ")) {
            if (chunk.size() < 20) fail(file, "truncated WAV format chunk");
            // Bytes per second. At 176400 (44.1 kHz, 16-bit stereo), 352800 data bytes last 2
            // seconds.
            byteRate = littleEndian(&chunk[16], 4);
        } else if (startsWith(chunk, 0, "data")) {
            if (byteRate == 0) fail(file, "WAV data before its format");
            // Writers that stream leave the size unset: the data then runs to the end of the file.
            const std::uint64_t bytes = std::min(chunkSize, size - (at + 8));
            return static_cast<double>(bytes) / static_cast<double>(byteRate);
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + chunkSize + (chunkSize & 1);
    }
    fail(file, "truncated WAV file: no data chunk");
}

double flacLength(const std::filesystem::path& file, std::ifstream& in) {
    // STREAMINFO is always the first metadata block: 18 bytes in, 20 bits of rate, 3 of channels, 5 of
    // sample size and 36 of total samples.
    const auto head = readBytes(in, 0, 26);
    // The top bit only marks the last metadata block; the other seven are the type, 0 for
    // STREAMINFO.
    if (head.size() < 26 || (head[4] & 0x7F) != 0) fail(file, "truncated FLAC file");
    const std::uint64_t packed = bigEndian(&head[18], 8);
    const std::uint64_t rate = packed >> 44;
    const std::uint64_t samples = packed & ((std::uint64_t{1} << 36) - 1);
    // A total of 0 is FLAC's way of saying the length is unknown.
    if (rate == 0 || samples == 0) fail(file, "FLAC file that does not state its length");
    return static_cast<double>(samples) / static_cast<double>(rate);
}

}  // namespace

double readAudioLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file, "cannot open file");
    std::error_code error;
    // The error_code overload lets this failure end as a ResourceError, the type the clip loader
    // catches.
    const std::uint64_t size = std::filesystem::file_size(file, error);
    if (error) fail(file, "cannot read file size");
    const auto magic = readBytes(in, 0, 12);
    if (startsWith(magic, 0, "OggS")) return oggLength(file, in, size);
    if (startsWith(magic, 0, "RIFF") && startsWith(magic, 8, "WAVE")) return wavLength(file, in, size);
    if (startsWith(magic, 0, "fLaC")) return flacLength(file, in);
    fail(file, "not an Ogg, WAV or FLAC sound");
}

}  // namespace wh
