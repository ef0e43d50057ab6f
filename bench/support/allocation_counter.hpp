#pragma once

#include <cstdint>

namespace wh::bench {

// Every heap allocation the process has made through operator new so far. A benchmark reads it before
// and after the work it measures: a steady frame should leave it where it was.
std::uint64_t allocationCount();

}  // namespace wh::bench
