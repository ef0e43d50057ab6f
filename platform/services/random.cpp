/*
 * Derives a start state and an increment from one 64-bit seed, then maps the resulting 32-bit
 * draws onto integer and float ranges. Each draw advances the shared state, so a result depends on
 * how many draws came before it. The integer range may draw several times in one call, the float
 * range draws once.
 */
#include "platform/services/random.hpp"

#include <algorithm>

namespace wh {

namespace {

constexpr std::uint64_t PCG_MULTIPLIER = 6364136223846793005ULL;
constexpr std::uint32_t FLOAT_BITS_MAX = (1u << 24) - 1;

std::uint64_t splitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

Random::Random(std::uint64_t seed) { this->seed(seed); }

void Random::seed(std::uint64_t seed) {
    std::uint64_t mix = seed;
    const std::uint64_t initialState = splitMix64(mix);
    const std::uint64_t sequence = splitMix64(mix);
    // The reference PCG seeding (pcg32_srandom_r).
    state_ = 0;
    // The increment must be odd for the generator to pass through all 2^64 states before
    // repeating.
    increment_ = (sequence << 1u) | 1u;
    nextU32();
    state_ += initialState;
    nextU32();
}

std::uint32_t Random::nextU32() {
    const std::uint64_t old = state_;
    state_ = old * PCG_MULTIPLIER + increment_;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // The mask covers rotation 0, where a shift by 32 would be undefined: (32 - 0) & 31 = 0 leaves
    // the value as it is.
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widened first, since b - a can overflow int; the largest span, 4294967295, still fits 32
    // bits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    std::uint64_t product = static_cast<std::uint64_t>(nextU32()) * span;
    auto low = static_cast<std::uint32_t>(product);
    // The threshold is below span, so the modulo is needed only here. For span 6 it is 2^32 mod 6
    // = 4: low values 0 to 3 draw again.
    if (low < span) {
        // Reject the few low products that would make some results more likely than others.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(nextU32()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(a + static_cast<std::int64_t>(product >> 32u));
}

float Random::range(float a, float b) { return detail::mapBitsToClosedRange(nextU32(), a, b); }

namespace detail {

float mapBitsToClosedRange(std::uint32_t bits, float a, float b) {
    const std::uint32_t top = bits >> 8u;
    if (top == FLOAT_BITS_MAX) return b;
    const double unit = static_cast<double>(top) / FLOAT_BITS_MAX;
    const auto value = static_cast<float>(a + (static_cast<double>(b) - a) * unit);
    // Rounding to float must not step outside the interval.
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

}  // namespace detail

}  // namespace wh
