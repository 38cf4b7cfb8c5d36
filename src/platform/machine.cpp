/*
 * Reads the processor's brand string through CPUID, 16 bytes from each of three leaves.
 */
#include "platform/machine.h"

#include <cpuid.h>

#include <cstring>

namespace platform {

std::string ProcessorName() {
  constexpr unsigned kFirstBrandLeaf = 0x80000002;
  unsigned words[13] = {};  // Three leaves and a terminator.
  for (unsigned leaf = 0; leaf < 3; ++leaf) {
    unsigned* out = &words[4 * leaf];
    // One unsupported leaf makes the whole name empty.
    if (!__get_cpuid(kFirstBrandLeaf + leaf, &out[0], &out[1], &out[2], &out[3])) return "";
  }
  const char* brand = reinterpret_cast<const char*>(words);
  // The name may be padded with leading spaces.
  return brand + std::strspn(brand, " ");
}

}  // namespace platform
