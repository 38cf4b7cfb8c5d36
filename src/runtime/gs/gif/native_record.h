// The part of a native call record that the GS model understands. The rest is the front end's.
#pragma once

#include <optional>
#include <span>

#include "base/types.h"

namespace ps2host::gs {

struct NativeRecord {
  // The record brings its own PRIM, and no PATH1 data follows it.
  bool standalone = false;
  std::optional<u64> prim;

  // Nothing for a record too short to mean anything.
  static constexpr std::optional<NativeRecord> Parse(std::span<const u32> words) {
    constexpr size_t kFlagsWord = 0;
    constexpr size_t kPrimWord = 3;
    constexpr u32 kStandaloneFlag = 1 << 2;
    constexpr u64 kNoPrim = ~u64{0};

    if (words.size() <= kPrimWord + 1) return std::nullopt;
    NativeRecord record;
    record.standalone = (words[kFlagsWord] & kStandaloneFlag) != 0;
    const u64 prim = words[kPrimWord] | u64{words[kPrimWord + 1]} << 32;
    if (prim != kNoPrim) record.prim = prim;
    return record;
  }
};

}  // namespace ps2host::gs
