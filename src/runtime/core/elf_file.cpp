#include "runtime/core/elf_file.h"

#include <ranges>

#include "base/byte_reader.h"
#include "runtime/core/memory_map.h"

namespace ps2host {
namespace {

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

// Empty when the segment can be loaded.
std::string SegmentProblem(const std::string& name, const ProgramHeader& header, ByteReader file,
                           ElfSegment& segment) {
  segment = {header.address, header.memory_size,
             file.Seek(header.file_offset).Bytes(header.file_size)};
  if (!file.ok()) return "a segment of " + name + " lies outside the file";
  if (!GuestMemoryHolds(header.address, header.memory_size)) {
    return "a segment of " + name + " lies outside guest memory";
  }
  if (header.file_size > header.memory_size) {
    return "a segment of " + name + " is larger in the file than in memory";
  }
  return {};
}

}  // namespace

std::optional<ElfFile> ReadElfFile(const std::string& name, std::span<const u8> file,
                                   std::string& problem) {
  ByteReader reader(file);
  const auto header = reader.Read<ElfHeader>();  // all zero when the file is shorter
  if (header.magic != kElfMagic) {
    problem = name + " is not an ELF file";
    return std::nullopt;
  }
  if (header.program_header_count != 0 && header.program_header_size < kProgramHeaderSize) {
    problem = "the program headers of " + name + " are smaller than 32 bytes";
    return std::nullopt;
  }

  ElfFile elf = {.entry = header.entry};
  for (u64 i = 0; i < header.program_header_count; ++i) {
    reader.Seek(header.program_headers + i * header.program_header_size);
    // Only a loadable segment is read past its type.
    const ProgramHeader program =
        reader.U32() == kLoadable ? reader.Read<ProgramHeader>() : ProgramHeader{};
    if (!reader.ok()) {
      problem = "the program headers of " + name + " lie outside the file";
      return std::nullopt;
    }
    if (program.memory_size == 0) continue;
    ElfSegment segment;
    problem = SegmentProblem(name, program, reader, segment);
    if (!problem.empty()) return std::nullopt;
    elf.segments.push_back(segment);
  }
  return elf;
}

u8 LoadedByte(const ElfFile& elf, u32 address) {
  const u32 physical = UnmirrorRdram(FoldGuestAddress(address));
  for (const ElfSegment& segment : std::views::reverse(elf.segments)) {
    const u32 offset = physical - UnmirrorRdram(FoldGuestAddress(segment.address));
    if (offset < segment.memory_size) {
      return offset < segment.bytes.size() ? segment.bytes[offset] : 0;
    }
  }
  return 0;
}

}  // namespace ps2host
