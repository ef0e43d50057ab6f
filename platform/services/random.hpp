#pragma once

#include <cstdint>

namespace wh {

// The one seedable generator the game shares. The mapping from raw bits to ranges is our own: the
// standard distributions differ between standard libraries, which would break seeded runs and their
// recorded expectations. PCG32 (XSH RR), seeded through splitmix64 so that nearby seeds give unrelated
// sequences.
class Random {
  public:
    explicit Random(std::uint64_t seed = 0);

    void seed(std::uint64_t seed);
    std::uint32_t nextU32();
    // Uniform in [a, b); a when b <= a. Unbiased (Lemire's multiply-and-reject).
    int range(int a, int b);
    // Uniform in [a, b] with both ends reachable: 24 random bits spread over the closed interval (in [b, a]
    // when b < a).
    float range(float a, float b);

  private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};

namespace detail {
// The float mapping on its own: the top 24 bits of `bits` over [a, b]; 0 gives a, all ones give b.
float mapBitsToClosedRange(std::uint32_t bits, float a, float b);
}  // namespace detail

}  // namespace wh
