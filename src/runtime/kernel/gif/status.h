// GIF_STAT, of which only the PATH3 mask (M3P) and the FIFO's fill level (FQC) ever change.
#pragma once

#include <algorithm>

#include "runtime/kernel/stored_register.h"

namespace ps2host {

struct GifStat {
  static constexpr u32 kAddress = 0x10003020;
  static constexpr u32 kM3p = 1u << 1;
  static constexpr u32 kFqcShift = 24;
  static constexpr u32 kFqc = 0x1Fu << kFqcShift;
  static constexpr u64 kFifoQuadwords = 16;

  u32 bits = 0;

  // The register belongs to the VIF1 worker while that has jobs.
  static GifStat Load() { return {StoredRegister(kAddress)}; }
  void Store() const { StoredRegister(kAddress) = bits; }

  // Lifting the mask lets the FIFO run empty.
  constexpr GifStat WithMask(bool masked) const {
    return {masked ? bits | kM3p : bits & ~(kM3p | kFqc)};
  }

  // After a transfer on the GIF channel, which fills the FIFO if it runs into the mask.
  constexpr GifStat AfterTransfer(u64 quadwords) const {
    if ((bits & kM3p) == 0) return *this;
    return {(bits & ~kFqc) | static_cast<u32>(std::min(quadwords, kFifoQuadwords)) << kFqcShift};
  }
};

}  // namespace ps2host
