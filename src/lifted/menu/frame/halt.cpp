// A check that stops the menu with three values on the screen.
#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/pads/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4CE770, HaltHeaderFormat, char[]);
GLOBAL(0x4CE780, HaltFirstFormat, char[]);
GLOBAL(0x4CE790, HaltSecondFormat, char[]);
GLOBAL(0x4CE7A0, HaltThirdFormat, char[]);

constexpr u8 kHaltGrey = 16;

}  // namespace

// With a zero the calling thread shows the values for good: first on the text output, then on a
// dark grey screen that is drawn again every frame.
void HaltIfZeroShowingValues::Body(i64 condition, i32 first, i32 second, i32 third) {
  if (condition != 0) return;
  for (i32 half = 0; half < 2; ++half) {
    const Ptr<u8> colour = MenuDisplayBuffers->packets[half]->clear->colour;
    colour[0] = kHaltGrey;
    colour[1] = kHaltGrey;
    colour[2] = kHaltGrey;
    colour[3] = 255;
  }
  FlushCache(0);
  PrintFormat(HaltHeaderFormat, {});
  PrintFormat(HaltFirstFormat, {first});
  PrintFormat(HaltSecondFormat, {second});
  PrintFormat(HaltThirdFormat, {third});
  for (i32 frame = 0;; ++frame) {
    LoopHead();
    ScreenTextPrint(HaltFirstFormat, {first});
    ScreenTextPrint(HaltSecondFormat, {second});
    ScreenTextPrint(HaltThirdFormat, {third});
    ScreenTextDraw();
    const i32 field = GsWaitVerticalBlank(0);
    GsSetDrawOffset(MenuDisplayBuffers->packets[frame & 1]->draw, 2048, 2048, field == 0 ? 1 : 0);
    FlushCache(0);
    GsSwapDoubleBuffer(MenuDisplayBuffers, frame);
    FlushCache(0);
    sceGsSyncPath(0, 0);
  }
}

}  // namespace lifted
