#include "runtime/core/elf_loader.h"

#include <algorithm>

#include "runtime/core/bus.h"
#include "runtime/core/copied_code.h"
#include "runtime/core/elf_file.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/sdk_routines.h"

namespace ps2host {
namespace {

// The file has been read whole, so the segment lies in guest memory.
void LoadSegment(const std::string& name, const ElfSegment& segment) {
  u8* memory = GetBus().Translate(segment.address, segment.memory_size);
  if (!memory) throw Unimplemented{"a segment of " + name + " lies outside guest memory"};
  std::fill(std::ranges::copy(segment.bytes, memory).out, memory + segment.memory_size, 0);

  // The first segment that has bytes in the file is the program's code.
  if (!segment.bytes.empty() && ProgramCodeRange.lo == 0) {
    const u32 size = static_cast<u32>(segment.bytes.size());
    ProgramCodeRange = {segment.address, segment.address + size};
  }
}

}  // namespace

u32 LoadElfIntoGuest(const std::string& name, std::span<const u8> file) {
  std::string problem;
  const std::optional<ElfFile> elf = ReadElfFile(name, file, problem);
  if (!elf) throw Unimplemented{problem};
  for (const ElfSegment& segment : elf->segments) LoadSegment(name, segment);
  FindSdkRoutines(ProgramCodeRange.lo, ProgramCodeRange.hi);
  return elf->entry;
}

}  // namespace ps2host
