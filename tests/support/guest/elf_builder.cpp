/*
 * Lays out an ELF image in one buffer: room for all the headers comes first, then each segment's
 * bytes are appended as its header is filled in.
 */
#include "support/guest/elf_builder.h"

#include <cstring>

namespace test {

std::vector<u8> BuildElf(u32 entry, const std::vector<ElfSegment>& segments) {
  constexpr u32 kHeaderSize = 52;
  constexpr u32 kProgramHeaderSize = 32;
  std::vector<u8> file(kHeaderSize + kProgramHeaderSize * segments.size());
  const auto put = [&file](size_t offset, auto value) {
    std::memcpy(&file[offset], &value, sizeof value);
  };
  std::memcpy(file.data(), "\177ELF\1\1\1", 7);
  put(24, entry);
  put(28, kHeaderSize);
  put(42, u16{kProgramHeaderSize});
  put(44, static_cast<u16>(segments.size()));

  size_t header = kHeaderSize;
  for (const ElfSegment& segment : segments) {
    put(header, segment.type);
    // Read before the bytes are appended, the file's size is this segment's offset: 52 + 32 = 84
    // when it is the only one.
    put(header + 4, static_cast<u32>(file.size()));
    put(header + 8, segment.address);
    put(header + 16, static_cast<u32>(segment.bytes.size()));
    put(header + 20, segment.memory_size);
    file.insert(file.end(), segment.bytes.begin(), segment.bytes.end());
    header += kProgramHeaderSize;
  }
  return file;
}

}  // namespace test
