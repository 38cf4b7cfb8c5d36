/*
 * Parses an ELF file's headers into a checked list of segments, and answers what byte an address
 * would hold after loading. ReadElfFile reads the file header, then walks the program headers and
 * passes each loadable one through SegmentProblem; the first problem ends the parse. Reads go
 * through the ElfSource, which the result takes over at the end so that LoadedByte can fetch
 * segment bytes later.
 */
#include "runtime/core/elf_file.h"

#include <algorithm>
#include <array>
#include <ranges>

#include "base/byte_reader.h"
#include "runtime/core/memory_map.h"

namespace ps2host {
namespace {

// The u8 arrays keep the fields at their offsets in the file without padding, such as `entry` at
// 24 and `program_header_size` at 42.
struct ElfHeader {
  u32 magic;
  u8 unused_identification[20];
  u32 entry;
  u32 program_headers;
  u8 unused_sections[10];
  u16 program_header_size;
  u16 program_header_count;
  u8 unused_section_counts[6];
};
static_assert(sizeof(ElfHeader) == 52);

// What follows the type in a program header.
struct ProgramHeader {
  u32 file_offset;
  u32 address;
  u32 unused_physical_address;
  u32 file_size;
  u32 memory_size;
};

constexpr u32 kElfMagic = 0x464C457F;
constexpr u32 kLoadable = 1;
constexpr u16 kProgramHeaderSize = 32;

// The bytes of a `T` at `offset` in the file; false when they do not lie in it, or, with `unread`
// set, cannot be read.
template <typename T>
bool ReadAt(const ElfSource& source, u64 offset, T& value, bool& unread) {
  // The offset is tested first so that the subtraction cannot wrap. In a file of 60 bytes, a u32
  // at 56 fits exactly, and one at 58 fails because only 2 bytes are left.
  if (offset > source.size || sizeof(T) > source.size - offset) return false;
  std::array<u8, sizeof(T)> bytes;
  unread = !source.read(offset, bytes);
  if (unread) return false;
  value = ByteReader(bytes).Read<T>();
  return true;
}

// Empty when the segment can be loaded.
std::string SegmentProblem(const std::string& name, const ProgramHeader& header, u64 file_size,
                           ElfSegment& segment) {
  segment = {header.address, header.memory_size, header.file_offset, header.file_size};
  // The sum is taken in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 and pass.
  if (u64{header.file_offset} + header.file_size > file_size) {
    return "a segment of " + name + " lies outside the file";
  }
  if (!GuestMemoryHolds(header.address, header.memory_size)) {
    return "a segment of " + name + " lies outside guest memory";
  }
  if (header.file_size > header.memory_size) {
    return "a segment of " + name + " is larger in the file than in memory";
  }
  return {};
}

}  // namespace

ElfSource ElfSourceOf(std::span<const u8> file) {
  return {file.size(), [file](u64 offset, std::span<u8> out) {
            std::ranges::copy(file.subspan(offset, out.size()), out.begin());
            return true;
          }};
}

std::optional<ElfFile> ReadElfFile(const std::string& name, ElfSource source,
                                   std::string& problem) {
  bool unread = false;
  // A failed read takes precedence over the message passed in, since the bytes were never seen and
  // the file may be sound.
  const auto fails = [&](std::string what) {
    problem = unread ? name + " cannot be read" : std::move(what);
    return std::nullopt;
  };
  ElfHeader header{};
  if (!ReadAt(source, 0, header, unread) || header.magic != kElfMagic) {
    return fails(name + " is not an ELF file");
  }
  // Larger headers are accepted, as the loop steps by the size that the file gives. Without
  // program headers the size does not matter.
  if (header.program_header_count != 0 && header.program_header_size < kProgramHeaderSize) {
    return fails("the program headers of " + name + " are smaller than 32 bytes");
  }

  ElfFile elf = {.entry = header.entry};
  for (u64 i = 0; i < header.program_header_count; ++i) {
    // `i` is 64 bits wide, so the product and the sum cannot wrap back into the file.
    const u64 at = header.program_headers + i * header.program_header_size;
    // Only a loadable segment is read past its type.
    u32 type = 0;
    ProgramHeader program{};
    if (!ReadAt(source, at, type, unread) ||
        (type == kLoadable && !ReadAt(source, at + 4, program, unread))) {
      return fails("the program headers of " + name + " lie outside the file");
    }
    // For other types `program` is still all zero, so this skips them together with loadable
    // segments that take no memory.
    if (program.memory_size == 0) continue;
    ElfSegment segment;
    problem = SegmentProblem(name, program, source.size, segment);
    if (!problem.empty()) return std::nullopt;
    elf.segments.push_back(segment);
  }
  elf.source = std::move(source);
  return elf;
}

std::optional<ElfFile> ReadElfFile(const std::string& name, std::span<const u8> file,
                                   std::string& problem) {
  return ReadElfFile(name, ElfSourceOf(file), problem);
}

std::optional<u8> LoadedByte(const ElfFile& elf, u32 address) {
  const u32 physical = UnmirrorRdram(FoldGuestAddress(address));
  // Segments are loaded in order and a later one overwrites an earlier one, so the search starts
  // from the last.
  for (const ElfSegment& segment : std::views::reverse(elf.segments)) {
    // An address below the segment wraps to a huge offset and fails the next test. With a start of
    // 0x100000, 0x80 bytes in the file and 0x200 in memory, 0x100010 is read from the file,
    // 0x100100 gives 0, and 0x0FFFFF is passed over.
    const u32 offset = physical - UnmirrorRdram(FoldGuestAddress(segment.address));
    if (offset >= segment.memory_size) continue;
    if (offset >= segment.file_size) return 0;
    u8 byte = 0;
    if (!elf.source.read(u64{segment.file_offset} + offset, std::span(&byte, 1))) {
      return std::nullopt;
    }
    return byte;
  }
  return 0;
}

}  // namespace ps2host
