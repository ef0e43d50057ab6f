// The libFuzzer entry of one target, chosen when it is built (WORDHOLD_FUZZ_TARGET).
#include "fuzz/targets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {  // NOLINT(readability-identifier-naming)
    return wh::fuzz::WORDHOLD_FUZZ_TARGET(data, size);
}
