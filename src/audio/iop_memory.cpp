/*
 * Turns IOP addresses into spans of the virtual machine's RAM, which the copy and the rest of the
 * sound code then work on directly.
 */
#include "audio/iop_memory.h"

#include <cstring>

#include "runtime/iop/vm.h"

namespace ps2host::audio {

std::span<u8> IopBlock(u32 address, u32 size) {
  const u32 offset = iop::RamOffset(address);
  if (!iop::IsRamBlock(offset, size)) return {};
  return iop::GetVm().Ram().subspan(offset, size);
}

std::span<u8> IopMemoryFrom(u32 address) {
  return iop::GetVm().Ram().subspan(iop::RamOffset(address));
}

bool CopyIopBlock(u32 destination, u32 source, u32 size) {
  const std::span<u8> to = IopBlock(destination, size);
  const std::span<const u8> from = IopBlock(source, size);
  // A size of 0 gives empty spans too, and so also answers false.
  if (to.empty() || from.empty()) return false;
  std::memmove(to.data(), from.data(), size);
  return true;
}

}  // namespace ps2host::audio
