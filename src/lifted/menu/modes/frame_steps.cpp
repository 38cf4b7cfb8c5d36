/*
 * Runs one menu frame in a fixed order: sound and input, the callback passes, the wait for drawing
 * and vertical blank, the buffer swap, then the chain kicks. Swap and turn share MenuDisplayIndex,
 * so the index turns only after the swap has used it.
 */
#include "lifted/menu/modes/frame_steps.h"

#include "lifted/flow/boot/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// 2048, the centre SetupMenuProjection also gives the projection; the two have to agree.
constexpr i32 kDrawCentre = 0x800;

}  // namespace

void RunMenuPasses(const u32 (&returns)[7]) {
  RunMenuScreenTasks.From(returns[0]);
  RunMenuSlotUpdates.From(returns[1]);
  RunMenuSlotDraws.From(returns[2]);
  RunMenuScreenPostTasks.From(returns[3]);
  RunMenuSlotFinals.From(returns[4]);
  RunDeferredCalls.From(returns[5]);
  RunLateDeferredCalls.From(returns[6]);
}

void SwapMenuBuffers(i32 half_line, SwapReturns returns) {
  const i32 half = MenuDisplayIndex == 1 ? 1 : 0;
  GsSetDrawOffset.From(returns.offset, MenuDisplayBuffers->packets[half]->draw, kDrawCentre,
                       kDrawCentre, half_line);
  // The swap's DMA reads main memory, so the offset just written must leave the data cache first.
  FlushCache.From(returns.flush, 0);
  GsSwapDoubleBuffer.From(returns.swap, MenuDisplayBuffers, MenuDisplayIndex);
}

// Alternates 0 and 1, and relies on the index starting as one of them: 2 would give -1.
void TurnMenuDisplayIndex() { MenuDisplayIndex = 1 - MenuDisplayIndex; }

void RunFullMenuFrame(const u32 (&returns)[18]) {
  SoundTick.From(returns[0]);
  MenuFrameStart.From(returns[1]);
  EmptyFunctionAt20DDC8.From(returns[2]);
  MenuReadInput.From(returns[3]);
  RunMenuPasses(
      {returns[4], returns[5], returns[6], returns[7], returns[8], returns[9], returns[10]});
  // Chains kicked by the previous frame must finish drawing before the buffers change.
  sceGsSyncPath.From(returns[11], 0, 0);
  const i32 field = GsWaitVerticalBlank.From(returns[12], 0);
  SwapMenuBuffers(HalfLineOf(field),
                  {.offset = returns[13], .flush = returns[14], .swap = returns[15]});
  ResetTickCounter.From(returns[16]);
  TurnMenuDisplayIndex();
  MenuVif1Kick1.From(returns[17]);
  MenuVif1Kick2();
}

}  // namespace lifted
