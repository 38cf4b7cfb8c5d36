// A vector unit's flags, and its results in flight. Every result is computed when its instruction
// issues; only the moment at which it can be seen is modelled. For the thread that runs the unit.
#pragma once

#include <algorithm>
#include <array>

#include "runtime/vu/isa/pair_info.h"

namespace ps2host {

struct VuFlags {
  static constexpr u32 kMacSignShift = 4;  // the zero flags are a lane mask; the signs lie above
  static constexpr u32 kStatusZero = 1, kStatusSign = 2;
  static constexpr u32 kStatusResult = kStatusZero | kStatusSign;
  static constexpr u32 kStickyShift = 6;
  static constexpr u32 kStatusSticky = kStatusResult << kStickyShift;
  static constexpr u32 kStatusSettable = 0xFC0;  // by FSSET
  static constexpr u32 kStatusMask = 0xFFF;
  static constexpr u32 kClipJudgementBits = 6;
  static constexpr u32 kClipMask = 0xFFFFFF;
  static constexpr u32 kClipLastTwo = 0xFFF;  // what FCGET reads

  // The status bits, sticky ones included, that a result with these MAC flags sets.
  static constexpr u32 StatusOf(u32 mac) {
    const u32 result =
        (mac & vu::kXyzw ? kStatusZero : 0) | (mac >> kMacSignShift ? kStatusSign : 0);
    return result | result << kStickyShift;
  }

  void MergeStatus(u32 newer) {
    status = (status & ~kStatusResult) | (newer & (kStatusResult | kStatusSticky));
  }

  bool operator==(const VuFlags&) const = default;

  u32 mac = 0;
  u32 status = 0;
  u32 clip = 0;
};

struct VuPipeline {
  static constexpr u64 kNever = ~u64{0};
  static constexpr u32 kFlagRingSize = 8;

  // A result on its way to Q or P.
  struct Pending {
    u32 value = 0;
    bool waiting = false;
    u64 due = 0;
  };

  struct FlagUpdate {
    u64 due = 0;
    VuFlags flags;
    bool sets_mac_status = false;
    bool sets_clip = false;
  };

  void WaitFor(vu::VfLanes read) {
    const std::array<u64, vu::kLaneCount>& ready = vf_ready[read.reg];
    for (u32 lane = 0; lane < vu::kLaneCount; ++lane) {
      if (read.lanes & vu::LaneBit(lane)) cycle = std::max(cycle, ready[lane]);
    }
  }
  void WaitFor(const Pending& result) {
    if (result.waiting) cycle = std::max(cycle, result.due);
  }

  void MarkWritten(vu::VfLanes write) {
    std::array<u64, vu::kLaneCount>& ready = vf_ready[write.reg];
    for (u32 lane = 0; lane < vu::kLaneCount; ++lane) {
      if (write.lanes & vu::LaneBit(lane)) ready[lane] = cycle + vu::kVfLatency;
    }
  }

  void Issue(Pending& result, u32 value, u32 latency) {
    result = {value, true, cycle + latency};
    next_due = std::min(next_due, result.due);
  }

  // Sends the current flags on their way: the clip flags, or else MAC and status. A full ring first
  // makes `visible` what is due; with one update at most per cycle, its oldest always is.
  [[gnu::always_inline]] void QueueFlags(bool clip, VuFlags& visible) {
    QueueFlags(current, clip, visible);
  }
  // The same with `flags` in place of the current ones, for a caller that holds them in hand: the
  // ring's copy is then written from its registers, where a copy of `current` would load what its
  // fields' stores have only just written.
  [[gnu::always_inline]] void QueueFlags(const VuFlags& flags, bool clip, VuFlags& visible) {
    if (flag_count == kFlagRingSize) DeliverFlags(visible);
    if (flag_count == kFlagRingSize) DeliverOldest(visible);
    flag_ring[(flag_head + flag_count++) % kFlagRingSize] = {cycle + vu::kFlagLatency, flags, !clip,
                                                             clip};
  }

  [[gnu::always_inline]] void DeliverFlags(VuFlags& visible) {
    while (flag_count != 0 && flag_ring[flag_head].due <= cycle) DeliverOldest(visible);
  }

  void DeliverResults(u32& q_register, u32& p_register) {
    if (cycle < next_due) return;
    next_due = std::min(Deliver(q, q_register), Deliver(p, p_register));
  }

  u64 cycle = 0;
  std::array<std::array<u64, vu::kLaneCount>, vu::kVfCount> vf_ready{};
  Pending q;
  Pending p;
  u64 next_due = kNever;  // of Q and P
  VuFlags current;        // as the upper instructions leave them, before the delay
  std::array<FlagUpdate, kFlagRingSize> flag_ring{};
  u32 flag_head = 0;
  u32 flag_count = 0;

 private:
  void DeliverOldest(VuFlags& visible) {
    const FlagUpdate& update = flag_ring[flag_head];
    if (update.sets_mac_status) {
      visible.mac = update.flags.mac;
      visible.MergeStatus(update.flags.status);
    }
    if (update.sets_clip) visible.clip = update.flags.clip;
    flag_head = (flag_head + 1) % kFlagRingSize;
    --flag_count;
  }

  // Returns when to look again.
  u64 Deliver(Pending& result, u32& target) const {
    if (!result.waiting) return kNever;
    if (cycle < result.due) return result.due;
    target = result.value;
    result.waiting = false;
    return kNever;
  }
};

}  // namespace ps2host
