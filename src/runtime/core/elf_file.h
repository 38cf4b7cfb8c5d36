// The boot executable's ELF file as the loader reads it, apart from guest memory, so that a disc's
// boot file can be judged before a run and loaded by the same rules in it. Any thread may call
// these.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/types.h"

namespace ps2host {

// Where the bytes of an executable's file come from, so that a file on a disc is read only as far
// as loading needs (its headers and segments), never whole. `read` fills `out` with the bytes from
// `offset` on, which the caller has checked lie inside `size`, and is false when they cannot be
// read.
struct ElfSource {
  u64 size = 0;
  std::function<bool(u64 offset, std::span<u8> out)> read;
};

// The bytes of a file in memory, which must outlive the source.
ElfSource ElfSourceOf(std::span<const u8> file);
ElfSource ElfSourceOf(std::vector<u8>&& file) = delete;

// A loadable segment that fills guest memory.
struct ElfSegment {
  u32 address;      // of its first byte in guest memory
  u32 memory_size;  // never 0; the bytes after the file's are zero
  u32 file_offset;
  u32 file_size;  // lies in the file; no more than `memory_size`
};

struct ElfFile {
  u32 entry = 0;
  std::vector<ElfSegment> segments;  // in the order of the program headers
  ElfSource source;                  // where the segments' bytes are read
};

// The file from `source` as a 32-bit little-endian ELF file whose loadable segments lie whole in
// the file and in guest memory; only its headers are read. A damaged file, or one whose headers
// cannot be read, gives nothing, and `problem` says what is wrong, with `name` in it.
std::optional<ElfFile> ReadElfFile(const std::string& name, ElfSource source, std::string& problem);
// The same for a file in memory, which must outlive the result.
std::optional<ElfFile> ReadElfFile(const std::string& name, std::span<const u8> file,
                                   std::string& problem);
std::optional<ElfFile> ReadElfFile(const std::string& name, std::vector<u8>&& file,
                                   std::string& problem) = delete;

// The byte at `address` once the segments are loaded: that of the last segment that covers it
// (the same memory by any of its addresses), and 0, as guest memory starts, where none does.
// Nothing when the byte cannot be read from the source.
std::optional<u8> LoadedByte(const ElfFile& elf, u32 address);

}  // namespace ps2host
