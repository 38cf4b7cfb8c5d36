// A screen for looking through GS memory: the display shows the memory from a page that the first
// pad moves, and the bases that were shown before come back when it closes.
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/pad.h"
#include "lifted/records/screen.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4D93F0, ViewedPage, i32);  // kept from one call to the next
GLOBAL(0x4D93F8, ViewedPageFormat, char[]);

constexpr u64 kBaseBits = 0x1FF;
constexpr i32 kPageStep = 8;

enum ViewerButtons : u32 {
  kPageDown = kButtonUp,
  kPageUp = kButtonDown,
  kClose = kButtonCircle,
};

void SetUpDoubleBuffer(i32 width, u32 return_address) {
  GsMakeDoubleBuffer.From(return_address, DisplayBuffers[0], gs::Psm::kCt32, width, kFieldLines, 3,
                          0x31, 1);
}

void PutBase(Ptr<DisplayEnv> display, u64 base) {
  display->dispfb = (display->dispfb & ~kBaseBits) | base;
}

}  // namespace

void FrameBufferPageViewer::Body() {
  const Ptr<DoubleBuffer> first = DisplayBuffers[0];
  const u64 base0 = *(&first->displays[0]->dispfb).As<u32>() & kBaseBits;
  const u64 base1 = *(&first->displays[1]->dispfb).As<u32>() & kBaseBits;
  SetUpDoubleBuffer(512, 0x10ABF0);
  u32 up_before = 0;  // nothing is new in the first frame
  i32 frames = 0;
  for (;;) {
    LoopHead(0x10ABF0);
    PrintFormat.From(0x10AC04, ViewedPageFormat, {ViewedPage.Load() << 5});
    FlipFrame.From(0x10AC0C);
    PadPoll.From(0x10AC14);
    UpdatePads.From(0x10AC1C);
    const u32 buttons = PadBuffers[0]->buttons;
    if (buttons & kPageDown) {
      const i32 page = ViewedPage;
      if (up_before & kPageDown) {
        ViewedPage = page - kPageStep;
        if (page - kPageStep < 0) ViewedPage = 0;
      }
    }
    if (buttons & kPageUp) {
      const i32 page = ViewedPage;
      if (up_before & kPageUp) ViewedPage = page + kPageStep;
    }
    frames += 1;
    // The level of the button, not its change, closes the screen.
    if (buttons & kClose) break;
    const u64 page = static_cast<u64>(ViewedPage.Load()) & kBaseBits;
    PutBase(first->displays[0], page);
    up_before = ~buttons;
    PutBase(first->displays[1], page);
  }
  // An even number of flips in all leaves the double buffer in its phase.
  if (frames % 2 != 0) FlipFrame.From(0x10ACB4);
  SetUpDoubleBuffer(kScreenWidth, 0x10ACDC);
  const Ptr<DoubleBuffer> second = DisplayBuffers[1];
  PutBase(first->displays[1], base1);
  PutBase(second->displays[1], base1);
  PutBase(first->displays[0], base0);
  PutBase(second->displays[0], base0);
  sceGsSyncPath.From(0x10AD4C, 0, 0);
  FlipFramePaced.From(0x10AD54);
}

}  // namespace lifted
