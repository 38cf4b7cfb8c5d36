// The ends of the frames: the paced flip of the mode loops and the plain flip of the menus. Both
// put the half-line offset of the coming field on the draw environments and show what was drawn.
#include "lifted/flow/match/input_log.h"
#include "lifted/flow/match/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/screen.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4D9F14, FlipStartTick, i32);
GLOBAL(0x4D9F18, FlipEndTick, i32);
GLOBAL(0x4D9F04, BothBuffersFlipped, u32);

constexpr u64 kCsrField = u64{1} << 13;

constexpr i32 kDrawCentre = 0x800;

// In ticks since the last flip: earlier waits for the vertical blank, in between has just missed
// it and is shown at once, later waits again.
constexpr i32 kJustMissedFrom = 153100;
constexpr i32 kJustMissedTo = 183750;

Ptr<DrawEnvBlock> DrawEnvironment(i32 buffers, i32 index) {
  return DisplayBuffers[buffers]->packets[index != 0 ? 1 : 0]->draw;
}

void SetFieldOffset(i32 buffers, u32 return_address) {
  const i32 index = ShownBuffer[buffers];
  GsSetDrawOffset.From(return_address, DrawEnvironment(buffers, index), kDrawCentre, kDrawCentre,
                       *(&OddField).As<i16>());
}

i32 Other(i32 index) { return index == 0 ? 1 : 0; }

}  // namespace

i32 FlipFramePaced::Body() {
  const i32 now = ReadTickCounter.From(0x10AE18);
  const i32 last = FlipEndTick;
  FlipStartTick = now;
  const i32 since = static_cast<i32>(static_cast<u32>(now) - static_cast<u32>(last));
  i32 field;
  if (since < kJustMissedFrom) {
    field = GsWaitVerticalBlank.From(0x10AE3C, 0);
  } else if (since <= kJustMissedTo) {
    // No wait: the coming field is the other one.
    field = OddField;
  } else {
    field = GsWaitVerticalBlank.From(0x10AE60, 0);
  }
  OddField = field == 0 ? 1 : 0;

  SetFieldOffset(0, 0x10AE9C);
  FlushCache.From(0x10AEA4, 0);
  SetFieldOffset(1, 0x10AED0);
  FlushCache.From(0x10AED8, 0);
  GsSwapDoubleBuffer.From(0x10AEE8, DisplayBuffers[0], ShownBuffer[0]);
  const i32 second = ShownBuffer[1];
  ShownBuffer[0] = Other(ShownBuffer[0]);
  GsSwapDoubleBuffer.From(0x10AF04, DisplayBuffers[1], second);
  ShownBuffer[1] = Other(ShownBuffer[1]);
  ResetTickCounter.From(0x10AF14);
  const i32 end = ReadTickCounter.From(0x10AF1C);
  FlipEndTick = end;
  return end;
}

void FlipFrame::Body() {
  const i32 field = GsWaitVerticalBlank.From(0x10ADA0, 0);
  OddField = field == 0 ? 1 : 0;
  SetFieldOffset(0, 0x10ADD4);
  FlushCache.From(0x10ADDC, 0);
  GsSwapDoubleBuffer.From(0x10ADEC, DisplayBuffers[0], ShownBuffer[0]);
  ShownBuffer[0] = Other(ShownBuffer[0]);
}

// Shows both double buffers without waiting, on the field that the GS is in. The first buffers are
// swapped only once a frame of the match has been completed.
i32 FlipBothDisplayBuffers::Body() {
  const u64 csr = hw::Gs->csr;
  const i32 first = ShownBuffer[0];
  OddField = (csr & kCsrField) ? 1 : 0;
  GsSetDrawOffset.From(0x10749C, DrawEnvironment(0, first), kDrawCentre, kDrawCentre,
                       *(&OddField).As<i16>());
  FlushCache.From(0x1074A4, 0);
  SetFieldOffset(1, 0x1074D0);
  FlushCache.From(0x1074D8, 0);
  GsSwapDoubleBuffer.From(0x1074E8, DisplayBuffers[0], ShownBuffer[0]);
  const u32 shown = MatchFrameShown;
  const i32 index = ShownBuffer[0];
  if (shown != 0) ShownBuffer[0] = Other(index);
  GsSwapDoubleBuffer.From(0x10750C, DisplayBuffers[1], ShownBuffer[1]);
  const i32 second = ShownBuffer[1];
  const u32 shown_now = MatchFrameShown;
  BothBuffersFlipped = 1;
  ShownBuffer[1] = Other(second);
  if (shown_now != 0) MatchFrameShown = 0;
  return 0;
}

}  // namespace lifted
