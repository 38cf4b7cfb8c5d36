// Copy, fill and compare. The game's wide accesses need 16-byte aligned blocks, for which they give
// what an upward byte loop gives, overlapping or not.
#include "lifted/library/support/routines.h"

namespace lifted {
namespace {

// Lets other threads run during a long block, as the game's loops do.
template <class Step>
void InRuns(u32 bytes, Step step) {
  constexpr u32 kRunBytes = 1024;
  for (u32 done = 0; done < bytes;) {
    LoopHead();
    const u32 run = bytes - done < kRunBytes ? bytes - done : kRunBytes;
    step(done, run);
    done += run;
  }
}

void Fill(Ptr<void> block, u8 value, u32 bytes) {
  InRuns(bytes, [=](u32 offset, u32 run) { FillBlock(block.PlusBytes(offset), value, run); });
}

}  // namespace

Ptr<void> MemoryCopy::Body(Ptr<void> to, Ptr<void> from, u32 bytes) {
  InRuns(bytes, [=](u32 offset, u32 run) {
    MoveBlock(to.PlusBytes(offset), from.PlusBytes(offset), run);
  });
  return to;
}

Ptr<void> MemoryFill::Body(Ptr<void> block, i32 value, u32 bytes) {
  Fill(block, static_cast<u8>(value), bytes);
  return block;
}

void MemoryZero::Body(Ptr<void> block, u32 bytes) { Fill(block, 0, bytes); }

i32 MemoryCompare::Body(Ptr<void> first, Ptr<void> second, u32 bytes) {
  for (u32 i = 0; i < bytes; ++i) {
    LoopHead();
    if (const i32 difference = first.As<u8>()[i] - second.As<u8>()[i]) return difference;
  }
  return 0;
}

}  // namespace lifted
