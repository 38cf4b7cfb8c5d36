// Loads the game's boot executable. Its code runs as host functions, but the game reads its own
// data from guest memory and copies parts of its code there. EE thread only.
#pragma once

#include <span>
#include <string>

#include "base/types.h"
#include "runtime/core/elf_file.h"

namespace ps2host {

// Copies the loadable segments of a 32-bit little-endian ELF file into guest memory, sets
// ProgramCodeRange, looks for the SDK's routines there and returns the entry PC. A damaged file
// throws Unimplemented, with `name` in its text.
u32 LoadElfIntoGuest(const std::string& name, std::span<const u8> file);
// The same for a file that is read only as far as loading needs: its headers, then each segment
// straight into guest memory. A segment that cannot be read throws Unimplemented as well.
u32 LoadElfIntoGuest(const std::string& name, ElfSource file);

}  // namespace ps2host
