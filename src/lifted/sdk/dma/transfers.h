// Starting transfers and waiting for devices, as the DMA and graphics libraries do it.
#pragma once

#include "lifted/kit/hardware.h"

namespace lifted::sdk {

// An address of main memory or of the scratchpad, as the DMA controller wants it.
constexpr u32 DmaAddress(Ptr<void> pointer) {
  constexpr u32 kScratchpadSegment = 0x70000000;
  const bool in_scratchpad = (pointer.address & kScratchpadSegment) == kScratchpadSegment;
  return hw::Physical(pointer) | (in_scratchpad ? hw::kInScratchpad : 0);
}

inline constexpr u32 kToMemory = 0;

// In normal mode. `direction` is hw::kFromMemory or kToMemory.
inline void StartTransfer(Ptr<hw::DmaChannel> channel, u32 direction, Ptr<void> memory,
                          u32 quadwords) {
  channel->qwc = quadwords;
  channel->madr = DmaAddress(memory);
  channel->chcr = direction | hw::kStart;
}

// The polls that one library call may spend on all its waits together.
class Patience {
 public:
  explicit Patience(const char* routine) : routine_(routine) {}

  // False when the polls have run out, which has then been reported.
  bool Until(const char* awaited, const auto& done) {
    while (!done()) {
      LoopHead();
      if (++polls_ > kMostPolls) return GiveUp(awaited);
    }
    return true;
  }

  bool UntilIdle(Ptr<hw::DmaChannel> channel) {
    return Until("a DMA channel", [channel] { return !channel->Busy(); });
  }

 private:
  static constexpr u32 kMostPolls = 0x1000000;

  bool GiveUp(const char* awaited) const;

  const char* routine_;
  u32 polls_ = 0;
};

}  // namespace lifted::sdk
