// PS2HOST_VIF_PROFILE: a census of both streams' UNPACKs by format, and of their microprogram
// starts by the code that was loaded. Any thread.
#pragma once

#include <array>
#include <map>
#include <mutex>
#include <span>

#include "runtime/kernel/vif1/vif_code.h"

namespace ps2host {

// The VIF's switches are on for exactly "1" or "on".
bool VifSwitchOn(const char* name);

// Identifies a start at `pc` with this micro memory, whose size is a multiple of 32.
u64 SegmentKey(std::span<const u8> micro_memory, u32 pc);

class VifProfile {
 public:
  void CountUnpackFormat(UnpackFormat format, u32 vectors, u32 words);
  // A segment is a start with the UNPACKs since the one before.
  void CountVifSegment(std::span<const u8> micro_memory, u32 pc, u32 unpacks, u32 words);
  void Print();

 private:
  struct FormatTotals {
    u64 unpacks = 0;
    u64 elements = 0;
    u64 words = 0;
  };
  struct SegmentTotals {
    u64 kicks = 0;
    u64 unpacks = 0;
    u64 words = 0;
    u32 pc = 0;
  };

  std::mutex mutex_;
  std::array<FormatTotals, 16> formats_{};
  std::map<u64, SegmentTotals> segments_;
};

// Null while the switch is off.
VifProfile* GetVifProfile();

void PrintVifProfile();

}  // namespace ps2host
