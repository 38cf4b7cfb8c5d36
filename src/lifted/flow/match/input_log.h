// The input log of a match: one pad half-word of each machine in each frame, recorded while the
// match is played and read back when it is replayed.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

GLOBAL(0x4D9F00, MatchFrameShown, u32);      // 1 once a frame of the match has been completed.
GLOBAL(0x4D9F08, InputLogLength, i32);       // Written so far, or still to be read in a replay.
GLOBAL(0x4D9F0C, InputLogSavedLength, i32);  // What the last live match recorded.
GLOBAL(0x4D9F10, InputLogStep, i32);         // The change of InputLogLength in each frame.

// A live mission stops recording at this length.
inline constexpr i32 kInputLogCapacity = 819200;

// The mission loop's frame on the guest stack: its callees get pointers into it.
struct MissionLoopFrame : Record {
  SIZE(0xD0);
  FIELD(0x00, pads, u32[4]);       // Of each machine, in this frame.
  FIELD(0x10, up_before, u32[2]);  // The complements of the two players' words of the frame before.
  FIELD(0x20, log, Ptr<u16>[4]);   // Where each machine's next half-word of the log lies.
};

// The pad words that the link exchanges with the other console.
GLOBAL(0x4D9ED0, SentPadWord, u16);
GLOBAL(0x4D9ED8, ReceivedPadWords, u16[2]);

}  // namespace lifted
