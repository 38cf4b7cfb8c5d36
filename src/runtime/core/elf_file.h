// The boot executable's ELF file as the loader reads it, apart from guest memory, so that a disc's
// boot file can be judged before a run and loaded by the same rules in it. Any thread may call
// these.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/types.h"

namespace ps2host {

// A loadable segment that fills guest memory.
struct ElfSegment {
  u32 address;                // of its first byte in guest memory
  u32 memory_size;            // never 0; the bytes after `bytes` are zero
  std::span<const u8> bytes;  // in the file, no more than `memory_size`
};

struct ElfFile {
  u32 entry = 0;
  std::vector<ElfSegment> segments;  // in the order of the program headers
};

// `file` as a 32-bit little-endian ELF file whose loadable segments lie whole in the file and in
// guest memory. A damaged file gives nothing, and `problem` says what is wrong, with `name` in it.
std::optional<ElfFile> ReadElfFile(const std::string& name, std::span<const u8> file,
                                   std::string& problem);
// The segments are views of the file, so a file that ends with the call is refused.
std::optional<ElfFile> ReadElfFile(const std::string& name, std::vector<u8>&& file,
                                   std::string& problem) = delete;

// The byte at `address` once the segments are loaded: that of the last segment that covers it
// (the same memory by any of its addresses), and 0, as guest memory starts, where none does.
u8 LoadedByte(const ElfFile& elf, u32 address);

}  // namespace ps2host
