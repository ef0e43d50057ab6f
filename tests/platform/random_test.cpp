/*
 * Pins down a seeded generator from three sides: its raw 32-bit stream, its integer range and its
 * float range. One seed must replay one stream; integer ranges leave out their upper end, while
 * float ranges can reach theirs. The tests that draw build their generators from fixed seeds, so
 * the statistical bounds below give the same verdict on every run.
 */
#include "platform/services/random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace wh {
namespace {

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random first(7);
    Random second(7);
    Random other(8);
    std::vector<std::uint32_t> sequence;
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        sequence.push_back(first.nextU32());
        EXPECT_EQ(second.nextU32(), sequence.back());
        // Two seeds may agree on a word by chance, so the bound is 90 of 100 and not all of them.
        differences += other.nextU32() != sequence.back();
    }
    EXPECT_GT(differences, 90);
    first.seed(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(first.nextU32(), sequence[i]) << "reseeding restarts the sequence";
}

// Recorded once: a change to the generator, its seeding or the mapping to ranges breaks every seeded run
// and recorded game expectation, so it has to be a deliberate one.
TEST(RandomTest, FixedSeedGivesTheRecordedSequence) {
    // The four groups below draw from this one generator, so their order is part of the record:
    // the integers go on where the six raw words stopped.
    Random random(2024);
    const std::array<std::uint32_t, 6> raw{0x682db4aau, 0xe2d59462u, 0x67c22012u,
                                           0x04bddf13u, 0xe9cafd59u, 0xf07c4165u};
    for (const std::uint32_t expected : raw) EXPECT_EQ(random.nextU32(), expected);
    const std::array<int, 12> ints{0, 1, 9, 8, 3, 5, 9, 1, 0, 3, 3, 4};
    for (const int expected : ints) EXPECT_EQ(random.range(0, 10), expected);
    // Hexadecimal literals name the exact float, so the equality has no decimal rounding in it.
    const std::array<float, 4> units{0x1.84355cp-1f, 0x1.123442p-1f, 0x1.f14a4ap-1f, 0x1.eb1a42p-4f};
    for (const float expected : units) EXPECT_EQ(random.range(0.0f, 1.0f), expected);
    const std::array<float, 4> spans{0x1.773fc8p+1f, 0x1.ebe4bep+1f, 0x1.a86b6p-1f, -0x1.f6e416p-2f};
    for (const float expected : spans) EXPECT_EQ(random.range(-5.0f, 5.0f), expected);
}

TEST(RandomTest, IntRangeIsHalfOpenAndHitsEveryValue) {
    const struct {
        int a;
        // The upper end is left out: 5..6 can only give 5, and the last row stops at INT_MAX - 1.
        int b;
    } cases[] = {{0, 2}, {-3, 3}, {5, 6}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 4, INT_MAX}};
    Random random(1);
    for (const auto& row : cases) {
        std::map<int, int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = random.range(row.a, row.b);
            ASSERT_GE(value, row.a);
            ASSERT_LT(value, row.b);
            ++seen[value];
        }
        // At most six values share 2000 draws, so a value missing here is practically never bad
        // luck.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(row.b - row.a)) << row.a << ".." << row.b;
    }
}

TEST(RandomTest, EmptyIntRangeGivesItsStart) {
    Random random(3);
    EXPECT_EQ(random.range(5, 5), 5);
    // An end below the start counts as empty too, and does not become a negative width.
    EXPECT_EQ(random.range(5, -2), 5);
}

TEST(RandomTest, WideIntRangeIsNotBiasedTowardsItsStart) {
    // 3 x 2^30 values: reducing the raw bits with a modulo would give the first third half of the draws.
    Random random(11);
    // The width, 3221225472, does not fit in an int.
    const int b = 1 << 30;  // INT_MIN + 3 x 2^30
    int firstThird = 0;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) {
        const int value = random.range(INT_MIN, b);
        ASSERT_LT(value, b);
        firstThird += value < INT_MIN + (1 << 30);
    }
    // The spread of the share over 30000 draws is about 0.003, so 0.02 leaves ample room and still
    // rejects the half that a modulo would give.
    EXPECT_NEAR(static_cast<double>(firstThird) / draws, 1.0 / 3.0, 0.02);
}

TEST(RandomTest, FloatMappingReachesBothEnds) {
    const struct {
        float a;
        float b;
    } cases[] = {{0.0f, 1.0f}, {0.1f, 0.7f}, {-3.5f, 2.25f}, {1e-3f, 1e6f}, {2.0f, 2.0f}};
    for (const auto& row : cases) {
        EXPECT_EQ(detail::mapBitsToClosedRange(0, row.a, row.b), row.a);
        EXPECT_EQ(detail::mapBitsToClosedRange(0xFF, row.a, row.b), row.a) << "only the top 24 bits count";
        EXPECT_EQ(detail::mapBitsToClosedRange(0xFFFFFFFFu, row.a, row.b), row.b);
        const float middle = detail::mapBitsToClosedRange(0x80000000u, row.a, row.b);
        // The tolerance follows the width: about 1 for the range up to 1e6, and 0 for 2..2, where
        // the middle must be exactly 2.
        EXPECT_NEAR(middle, (row.a + row.b) / 2, std::abs(row.b - row.a) * 1e-6f);
    }
}

TEST(RandomTest, SmallFloatRangeHitsBothEndsAndNothingElse) {
    const float a = 1.0f;
    // Two steps above 1 leaves just three floats in the range: 1, the one between, and b.
    const float b = std::nextafter(std::nextafter(a, 2.0f), 2.0f);
    Random random(5);
    std::map<float, int> seen;
    for (int i = 0; i < 300; ++i) {
        const float value = random.range(a, b);
        ASSERT_GE(value, a);
        ASSERT_LE(value, b);
        ++seen[value];
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen.contains(a));
    EXPECT_TRUE(seen.contains(b));
}

}  // namespace
}  // namespace wh
