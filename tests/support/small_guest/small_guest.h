// A guest whose every function ends a run, or keeps it going, in one particular way. A boot
// executable chooses among them by its entry point.
#pragma once

#include <span>

#include "runtime/core/function_entry.h"

namespace test {

enum SmallGuestEntry : u32 {
  kExitsWithFive = 0x100000,
  kReturns = 0x100100,
  kStoresOutsideMemory = 0x100200,
  kTraps = 0x100300,
  kUsesUnknownCop2 = 0x100400,
  kCallsMissingCode = 0x100500,
  kLoops = 0x100600,
  kWaitsForBlanks = 0x100700,
  kTrapsThreeCallsDeep = 0x100800,
  kSavesSettingsForEver = 0x100900,  // "long" is 100,000 times one letter, and another each time
};

std::span<const ps2host::FunctionEntry> SmallGuest();

}  // namespace test
