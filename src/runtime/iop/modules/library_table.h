// Import tables and export tables in IOP memory open with the same header.
#pragma once

#include <string>

#include "runtime/iop/vm.h"

namespace ps2host::iop {

inline constexpr u32 kLibraryHeaderSize = 20;

inline std::string LibraryNameAt(const Vm& vm, u32 table) {
  constexpr u32 kNameOffset = 12;
  return vm.ReadCheckedString(table + kNameOffset, kLibraryHeaderSize - kNameOffset);
}

}  // namespace ps2host::iop
