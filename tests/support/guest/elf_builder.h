// Makes small boot executables.
#pragma once

#include <vector>

#include "base/types.h"

namespace test {

struct ElfSegment {
  u32 address = 0;
  std::vector<u8> bytes;
  u32 memory_size = 0;
  u32 type = 1;  // loadable
};

// A 52-byte header, a 32-byte program header for each segment, then the segments' bytes.
std::vector<u8> BuildElf(u32 entry, const std::vector<ElfSegment>& segments);

}  // namespace test
