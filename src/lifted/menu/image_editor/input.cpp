// The held-button counters of the 2D element screens, from pad 0/0 once a frame.
#include "lifted/menu/image_editor/routines.h"
#include "lifted/records/pad.h"
#include "lifted/system/pads/routines.h"

namespace lifted {
namespace {

constexpr u8 kPadNotReady = 0xFF;
constexpr u8 kLongestCount = 255;
// A button held on cycles through the last six counts, so a panel never reads 255.
constexpr u8 kCycleStart = 249;

struct ButtonBit {
  Menu2DButton button;
  u16 bit;
};

// In the order in which they are counted: Select is counted before Start.
constexpr ButtonBit kButtonBits[] = {
    {kMenu2DHeldUp, 0x0010},     {kMenu2DHeldDown, 0x0040},     {kMenu2DHeldLeft, 0x0080},
    {kMenu2DHeldRight, 0x0020},  {kMenu2DHeldTriangle, 0x1000}, {kMenu2DHeldCross, 0x4000},
    {kMenu2DHeldSquare, 0x8000}, {kMenu2DHeldCircle, 0x2000},   {kMenu2DHeldL1, 0x0400},
    {kMenu2DHeldL2, 0x0100},     {kMenu2DHeldL3, 0x0002},       {kMenu2DHeldR1, 0x0800},
    {kMenu2DHeldR2, 0x0200},     {kMenu2DHeldR3, 0x0004},       {kMenu2DHeldSelect, 0x0001},
    {kMenu2DHeldStart, 0x0008},
};

}  // namespace

// A pad that is not ready reads as no button at all, and its button word is cleared for every
// later reader too.
void Menu2DReadInput::Body() {
  PadPoll();
  const u8 state = static_cast<u8>(PadGetSetupState(0, 0));
  Menu2DPadSetupState = state;
  if (state == kPadNotReady) {
    for (i32 n = 0; n < 16; ++n) Menu2DButtons[n] = 0;
    PadGetReadBuffer(0, 0).As<PadReading>()->buttons = 0;
    return;
  }
  const u16 held = PadGetReadBuffer(0, 0).As<PadReading>()->buttons;
  for (const ButtonBit& entry : kButtonBits) {
    const u8 count = Menu2DButtons[entry.button];
    if ((held & entry.bit) == 0) {
      Menu2DButtons[entry.button] = 0;
    } else {
      Menu2DButtons[entry.button] = count < kLongestCount ? count + 1 : kLongestCount;
    }
  }
  for (i32 n = 0; n < 16; ++n) {
    if (Menu2DButtons[n] == kLongestCount) Menu2DButtons[n] = kCycleStart;
  }
}

}  // namespace lifted
