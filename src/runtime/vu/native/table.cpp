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

// Two pairs each; the second pair at 0x1DF8 is the first at 0x1E00.
constexpr u32 kPairs1DE8[] = {1, 0x1DE8, 4, 0x4A0003BF, 0x4B000160, 0x4A6503BC, 0x4BE001AC};
constexpr u32 kPairs1DF8[] = {1, 0x1DF8, 4, 0x4A0003BF, 0x4BC0219C, 0x03E00008, 0xF8860000};
constexpr u32 kPairs1E00[] = {1, 0x1E00, 4, 0x03E00008, 0xF8860000, 0x00000000, 0x78A80000};
constexpr u32 kEntry1DE8[] = {0x1DE8}, kEntry1DF8[] = {0x1DF8}, kEntry1E00[] = {0x1E00};
constexpr NativeBlock kExact1DE8[] = {Native11At1DE8}, kFast1DE8[] = {Native11At1DE8Fast};
constexpr NativeBlock kExact1DF8[] = {Native12At1DF8}, kFast1DF8[] = {Native12At1DF8Fast};
constexpr NativeBlock kExact1E00[] = {Native13At1E00}, kFast1E00[] = {Native13At1E00Fast};

constexpr u32 kKicksSignature[] = {1,          0x2E00,    22,           0x800506BC, kUpperNop,
                                   0x10062900, kUpperNop, kNop,         kUpperNop,  0x800036FC,
                                   kUpperNop,  kNop,      kUpperNop,    0x10073005, kUpperNop,
                                   kNop,       kUpperNop, 0x80003EFC,   kUpperNop,  kNop,
                                   kUpperNop,  kNop,      kUpperNopEnd, kNop,       kUpperNop};
constexpr u32 kKicksEntries[] = {0x2E00};
constexpr NativeBlock kKicksBlocks[] = {Native14At2E00};

// A program with one entry, at its start.
constexpr NativeMicroprogram OneEntry(u32 unit, const u32 (&entry)[1], const u32* signature,
                                      const NativeBlock (&exact)[1],
                                      const NativeBlock* fast = nullptr) {
  return {.unit = unit,
          .start = entry[0],
          .signature = signature,
          .entries = entry,
          .exact_blocks = exact,
          .entry_count = 1,
          .fast_blocks = fast};
}

constexpr NativeMicroprogram kTable[] = {
    // VU0 never runs in fast mode.
    OneEntry(0, kIdleEntries, kIdleSignature, kIdleBlocks),
    OneEntry(1, kIdleEntries, kIdleSignature, kIdleBlocks, kIdleBlocks),
    OneEntry(1, kEntry1DE8, kPairs1DE8, kExact1DE8, kFast1DE8),
    OneEntry(1, kEntry1DF8, kPairs1DF8, kExact1DF8, kFast1DF8),
    OneEntry(1, kEntry1E00, kPairs1E00, kExact1E00, kFast1E00),
    OneEntry(1, kKicksEntries, kKicksSignature, kKicksBlocks, kKicksBlocks),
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
