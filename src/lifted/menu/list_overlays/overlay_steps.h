// What the overlays of the list screens do alike: their slots, their fades and their frame
// counters.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/menu.h"

namespace lifted::overlay {

inline constexpr u32 kTestRegister = 0x47;
inline constexpr u64 kDepthAlways = 0x30000;
inline constexpr u32 kCallTag = 5;
inline constexpr u64 kAtSubChain = 1;

inline constexpr u8 kSubtractSource = 0x42;  // ALPHA: destination - source * source alpha
inline constexpr u8 kAddSource = 0x48;       // ALPHA: source * source alpha + destination

inline constexpr u32 kMostFrames = 999999;
inline constexpr i8 kStepThatChanges = 100;

// The held buttons of the active pad.
inline u16 HeldButtons() { return static_cast<u16>(MenuInputBlock[0]->all.Load() >> 32); }

inline u64 WithSelectors(u64 blend, u8 selectors) { return (blend & ~u64{0xFF}) | selectors; }

// Falls by `step`, to no less than 0.
inline void FadeDown(Ptr<F32> alpha, F32 step) {
  const F32 lowered = *alpha - step;
  *alpha = lowered > 0.0f ? lowered : 0.0f;
}

// Rises by `step`, to no more than 128.
inline void FadeUp(Ptr<F32> alpha, F32 step) {
  const F32 raised = *alpha + step;
  *alpha = raised < 128.0f ? raised : 128.0f;
}

// Stops at a million; held while a dialog is open.
template <class Counter>
void CountFrame(Ptr<Counter> frames) {
  const u32 count = static_cast<u32>(*frames);
  if (count <= kMostFrames && static_cast<i8>(MenuDialogOpen.Load()) == 0) {
    *frames = static_cast<Counter>(count + 1);
  }
}

inline void RegisterSlot(i32 slot, MenuSlotRoutine update, MenuSlotRoutine draw,
                         MenuSlotRoutine final) {
  MenuSlotTables->updates[slot] = update;
  MenuSlotTables->draws[slot] = draw;
  MenuSlotTables->finals[slot] = final;
}

inline void ReleaseSlot(i32 slot) {
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

}  // namespace lifted::overlay
