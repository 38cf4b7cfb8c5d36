// libFuzzer's entry for a fuzzer that was linked with exactly one target.
#include <cstddef>
#include <cstdint>

#include "fuzz/target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const gv2::fuzz::Target& target = gv2::fuzz::Targets().at(0);
  target.run({data, size});
  return 0;
}
