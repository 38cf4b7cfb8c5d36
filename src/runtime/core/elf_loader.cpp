#include "runtime/core/elf_loader.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "runtime/core/bus.h"
#include "runtime/core/copied_code.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/sdk_routines.h"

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
struct Segment {
  u32 file_offset;
  u32 address;
  u32 unused_physical_address;
  u32 file_size;
  u32 memory_size;
};

constexpr u32 kElfMagic = 0x464C457F;
constexpr u32 kLoadable = 1;
constexpr u16 kProgramHeaderSize = 32;

void LoadSegment(const std::string& name, const Segment& segment, ByteReader file) {
  u8* memory = GetBus().Translate(segment.address, segment.memory_size);
  const std::span<const u8> bytes = file.Seek(segment.file_offset).Bytes(segment.file_size);
  if (!memory || !file.ok()) {
    throw Unimplemented{"a segment of " + name + " lies outside guest memory"};
  }
  if (segment.file_size > segment.memory_size) {
    throw Unimplemented{"a segment of " + name + " is larger in the file than in memory"};
  }
  std::fill(std::ranges::copy(bytes, memory).out, memory + segment.memory_size, 0);

  // The first segment that has bytes in the file is the program's code.
  if (segment.file_size != 0 && ProgramCodeRange.lo == 0) {
    ProgramCodeRange = {segment.address, segment.address + segment.file_size};
  }
}

}  // namespace

u32 LoadElfIntoGuest(const std::string& name, std::span<const u8> file) {
  ByteReader reader(file);
  const auto header = reader.Read<ElfHeader>();
  if (header.magic != kElfMagic) throw Unimplemented{name + " is not an ELF file"};
  if (header.program_header_count != 0 && header.program_header_size < kProgramHeaderSize) {
    throw Unimplemented{"the program headers of " + name + " are smaller than 32 bytes"};
  }

  for (u64 i = 0; i < header.program_header_count; ++i) {
    reader.Seek(header.program_headers + i * header.program_header_size);
    const Segment segment = reader.U32() == kLoadable ? reader.Read<Segment>() : Segment{};
    if (!reader.ok()) {
      throw Unimplemented{"the program headers of " + name + " lie outside the file"};
    }
    if (segment.memory_size != 0) LoadSegment(name, segment, reader);
  }
  FindSdkRoutines(ProgramCodeRange.lo, ProgramCodeRange.hi);
  return header.entry;
}

}  // namespace ps2host
