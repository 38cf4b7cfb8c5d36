#include "runtime/core/elf_loader.h"

#include <algorithm>

#include "runtime/core/bus.h"
#include "runtime/core/copied_code.h"
#include "runtime/core/elf_file.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/sdk_routines.h"

namespace ps2host {
namespace {

// ReadElfFile has found that the segment lies in the file and in guest memory. Its bytes are read
// straight into guest memory.
void LoadSegment(const std::string& name, const ElfSource& source, const ElfSegment& segment) {
  u8* memory = GetBus().Translate(segment.address, segment.memory_size);
  if (!memory) throw Unimplemented{"a segment of " + name + " lies outside guest memory"};
  if (!source.read(segment.file_offset, std::span(memory, segment.file_size))) {
    throw Unimplemented{"a segment of " + name + " cannot be read"};
  }
  std::fill(memory + segment.file_size, memory + segment.memory_size, 0);

  // The first segment that has bytes in the file is the program's code.
  if (segment.file_size != 0 && ProgramCodeRange.lo == 0) {
    ProgramCodeRange = {segment.address, segment.address + segment.file_size};
  }
}

}  // namespace

u32 LoadElfIntoGuest(const std::string& name, ElfSource file) {
  std::string problem;
  const std::optional<ElfFile> elf = ReadElfFile(name, std::move(file), problem);
  if (!elf) throw Unimplemented{problem};
  for (const ElfSegment& segment : elf->segments) LoadSegment(name, elf->source, segment);
  FindSdkRoutines(ProgramCodeRange.lo, ProgramCodeRange.hi);
  return elf->entry;
}

u32 LoadElfIntoGuest(const std::string& name, std::span<const u8> file) {
  return LoadElfIntoGuest(name, ElfSourceOf(file));
}

}  // namespace ps2host
