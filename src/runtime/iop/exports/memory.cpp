// sysmem, and sysclib's operations on blocks of memory.

#include <algorithm>

#include "runtime/iop/exports/library.h"

namespace ps2host::iop {
namespace {

u32 AllocSysMemory(Vm& vm, u32 /*mode*/, u32 size) { return vm.AllocMemory(size); }

void FreeSysMemory(Vm& vm, u32 address) { vm.FreeMemory(address); }

u32 QueryMaxFreeMemSize(Vm& vm) { return vm.LargestFreeBlock(); }

i32 Memcmp(Vm& vm, u32 first, u32 second, u32 size) {
  const auto left = vm.BlockToRead(first, size);
  const auto [a, b] = std::ranges::mismatch(left, vm.BlockToRead(second, size));
  // Both blocks have the same size, so reaching the end of the left one means that they are equal,
  // as do two empty blocks. Otherwise the first differing pair decides: 0x10 against 0x12 gives
  // -2.
  return a == left.end() ? 0 : *a - *b;
}

u32 Memmove(Vm& vm, u32 destination, u32 source, u32 size) {
  vm.WriteBytes(destination, vm.BlockToRead(source, size));
  return destination;
}

// Taking the value as u8 keeps the low byte of the caller's word: 0x1FF fills with 0xFF.
u32 Memset(Vm& vm, u32 destination, u8 value, u32 size) {
  std::ranges::fill(vm.BlockToWrite(destination, size), value);
  return destination;
}

void Bcopy(Vm& vm, u32 source, u32 destination, u32 size) {
  // The source comes first in this export, so the two addresses change places.
  Memmove(vm, destination, source, size);
}

// Drops Memset's result; as a void export it answers 0 and not the destination.
void Bzero(Vm& vm, u32 destination, u32 size) { Memset(vm, destination, 0, size); }

}  // namespace

void AddMemoryExports(IopExportTable& table) {
  AddLibrary(table, "sysmem",
             {
                 {4, AllocSysMemory},
                 {5, FreeSysMemory},
                 {6, Answer<kRamSize>},  // QueryMemSize
                 {7, QueryMaxFreeMemSize},
                 {8, QueryMaxFreeMemSize},  // QueryTotalFreeMemSize
             });
  // Memcmp can serve bcmp as well, since bcmp promises only zero for equal blocks and nonzero for
  // different ones.
  AddLibrary(table, "sysclib",
             {
                 {11, Memcmp},
                 {12, Memmove},  // memcpy
                 {13, Memmove},
                 {14, Memset},
                 {15, Memcmp},  // bcmp
                 {16, Bcopy},
                 {17, Bzero},
             });
}

}  // namespace ps2host::iop
