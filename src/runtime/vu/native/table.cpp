// The native microprograms, with the code that each was made from. A row is used only while micro
// memory holds its signature, so a program that the game uploads differently runs on the JIT.
#include <mutex>

#include "runtime/vu/native/natives.h"

namespace ps2host {
namespace {

constexpr u32 kNop = 0x8000033C;
constexpr u32 kUpperNop = 0x000002FF;
constexpr u32 kUpperNopEnd = 0x400002FF;

// NOP ; NOP[E] ; NOP
constexpr u32 kIdleSignature[] = {1, 0x0, 6, kNop, kUpperNop, kNop, kUpperNopEnd, kNop, kUpperNop};
constexpr u32 kIdleEntries[] = {0x0};
constexpr NativeBlock kIdleBlocks[] = {VuProgNop};

constexpr u32 kKicksSignature[] = {1,          0x2E00,    22,           0x800506BC, kUpperNop,
                                   0x10062900, kUpperNop, kNop,         kUpperNop,  0x800036FC,
                                   kUpperNop,  kNop,      kUpperNop,    0x10073005, kUpperNop,
                                   kNop,       kUpperNop, 0x80003EFC,   kUpperNop,  kNop,
                                   kUpperNop,  kNop,      kUpperNopEnd, kNop,       kUpperNop};
constexpr u32 kKicksEntries[] = {0x2E00};
constexpr NativeBlock kKicksBlocks[] = {Native14At2E00};

constexpr NativeMicroprogram kTable[] = {
    // VU0's idle program; VU0 never runs in fast mode.
    {.unit = 0,
     .start = 0x0,
     .signature = kIdleSignature,
     .entries = kIdleEntries,
     .exact_blocks = kIdleBlocks,
     .entry_count = 1},
    {.unit = 1,
     .start = 0x0,
     .signature = kIdleSignature,
     .entries = kIdleEntries,
     .exact_blocks = kIdleBlocks,
     .entry_count = 1,
     .fast_blocks = kIdleBlocks},
    {.unit = 1,
     .start = 0x2E00,
     .signature = kKicksSignature,
     .entries = kKicksEntries,
     .exact_blocks = kKicksBlocks,
     .entry_count = 1,
     .fast_blocks = kKicksBlocks},
};

}  // namespace

std::span<const NativeMicroprogram> NativeMicroprogramTable() { return kTable; }

void RegisterNativeMicroprograms() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    for (const NativeMicroprogram& row : kTable) RegisterNativeMicroprogram(&row);
  });
}

}  // namespace ps2host
