// A menu screen's frames in a test: each frame hands the screen the pads' words as the menus'
// input reader would, then runs the passes of the menus' frame that the screen takes part in, in
// the frame's own order.
//
//   class ScreenN : public GameTest, public MenuFrames<ScreenN> {
//    public:
//     ScreenN() : MenuFrames({.passes = kMenuScreenFrame, .gated = true}) {}
//   };
//   Frame(kMenuCross << 16);  // then Frames(10) with no buttons
#pragma once

#include "base/types.h"
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/records/menu.h"
#include "lifted/render/chains/routines.h"
#include "lifted/sdk/gs/routines.h"

namespace lifted {

// The passes of a menu frame over the menus' tables; a frame runs those asked for in this order.
enum MenuFramePass : u32 {
  kScreenTasksPass = 1 << 0,
  kScreenPostTasksPass = 1 << 1,
  kDeferredCallsPass = 1 << 2,
  kLateDeferredCallsPass = 1 << 3,
  kSlotUpdatesPass = 1 << 4,
  kSlotDrawsPass = 1 << 5,
  kSlotFinalsPass = 1 << 6,
};
// The screen tasks and their post tasks.
inline constexpr u32 kMenuScreenPasses = kScreenTasksPass | kScreenPostTasksPass;
// The screen passes and both queues of deferred calls.
inline constexpr u32 kMenuScreenFrame =
    kMenuScreenPasses | kDeferredCallsPass | kLateDeferredCallsPass;
// The slots' updates and finals.
inline constexpr u32 kMenuSlotPasses = kSlotUpdatesPass | kSlotFinalsPass;

struct MenuFrameSetup {
  u32 passes = kMenuScreenFrame;
  // The pads whose words a frame writes: 1 leaves the second pad's words as they stand.
  i32 pads = 1;
  // The words reach the screen only in frames that begin with the input phase set.
  bool gated = false;
  // The words that a frame that begins in input phase 1 hands over; the others are cleared.
  u64 phase_1_words = ~u64{0};
};

// The passes of `passes`, in the frame's order.
inline void RunMenuFramePasses(u32 passes) {
  if ((passes & kScreenTasksPass) != 0) RunMenuScreenTasks();
  if ((passes & kScreenPostTasksPass) != 0) RunMenuScreenPostTasks();
  if ((passes & kDeferredCallsPass) != 0) RunDeferredCalls();
  if ((passes & kLateDeferredCallsPass) != 0) RunLateDeferredCalls();
  if ((passes & kSlotUpdatesPass) != 0) RunMenuSlotUpdates();
  if ((passes & kSlotDrawsPass) != 0) RunMenuSlotDraws();
  if ((passes & kSlotFinalsPass) != 0) RunMenuSlotFinals();
}

// Ends the second menu chain, which begins at `chain`, where its packets stop, sends it to the GS
// and waits until the GS has drawn it.
inline void SendMenuChain2(Ptr<void> chain) {
  PacketWriter end(MenuChain2Ptr);
  end.Dma({.id = DmaTagId::kEnd, .quadwords = 0});
  KickVif1Chain(chain);
  hw::Vif1Channel->WaitUntilIdle();
  sceGsSyncPath(0, 0);
}

// One frame of slot `slot` alone: its update, its draw and its final, those that it has.
inline void RunMenuSlot(i32 slot) {
  if (MenuSlotTables->updates[slot]) MenuSlotTables->updates[slot](slot);
  if (MenuSlotTables->draws[slot]) MenuSlotTables->draws[slot](slot);
  if (MenuSlotTables->finals[slot]) MenuSlotTables->finals[slot](slot);
}

// `Test` is the test's fixture: Frames() runs its own Frame() where it has one, which adds its
// steps to the frame's.
template <typename Test>
class MenuFrames {
 public:
  explicit MenuFrames(const MenuFrameSetup& setup) : setup_(setup) {}

  // One frame with `first` and `second` as the two pads' words.
  void Frame(u64 first = 0, u64 second = 0) {
    ++frame;
    MenuInputBlock[0]->all = Gate(first);
    if (setup_.pads > 1) MenuInputBlock[1]->all = Gate(second);
    RunMenuFramePasses(setup_.passes);
  }
  void Frames(i32 count) {
    for (i32 k = 0; k < count; ++k) static_cast<Test*>(this)->Frame();
  }

  // A pad's word of its repeat, new and held buttons.
  static u64 PadWord(u16 repeat, u16 pressed, u16 held) {
    return u64{repeat} | u64{pressed} << 16 | u64{held} << 32;
  }
  // The first pad's word with `held` as its held buttons.
  static u64 WithHeld(u64 word, u16 held) {
    return (word & ~(u64{0xFFFF} << 32)) | (u64{held} << 32);
  }

  // The frames run so far.
  i32 frame = 0;

 private:
  u64 Gate(u64 word) const {
    if (!setup_.gated) return word;
    const i32 phase = MenuInputPhase;
    return phase == 0 ? 0 : phase == 1 ? word & setup_.phase_1_words : word;
  }

  MenuFrameSetup setup_;
};

}  // namespace lifted
