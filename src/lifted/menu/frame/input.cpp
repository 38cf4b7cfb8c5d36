// The menu's input block: each frame, the pads' button words with circle and cross exchanged, from
// the pad or pads that the screen has chosen.
#include "lifted/menu/frame/routines.h"
#include "lifted/system/pads/routines.h"

namespace lifted {
namespace {

constexpr u32 kPadNotReady = 0xFF;

// Circle (bit 13) and cross (bit 14) trade places; every other bit stays.
u16 ExchangeCircleAndCross(u32 buttons) {
  return static_cast<u16>((buttons & 0x9FFF) | ((buttons >> 1) & 0x2000) |
                          ((buttons << 1) & 0x4000));
}

void ClearWords(Ptr<MenuPadWords> pad) {
  pad->repeat = 0;
  pad->pressed = 0;
  pad->held = 0;
}

void ReadPad(i32 port) {
  const u32 pressed = PadGetPressed(port, 0);
  const u32 repeat = PadGetRepeated(port, 0);
  const u32 held = PadGetButtons(port, 0);
  const Ptr<MenuPadWords> pad = MenuInputBlock[port];
  pad->pressed = ExchangeCircleAndCross(pressed);
  pad->repeat = ExchangeCircleAndCross(repeat);
  pad->held = ExchangeCircleAndCross(held);
  if (MenuInputPhase == kMenuInputCrossOnly) {  // cross alone
    pad->pressed &= kMenuCross;
    pad->repeat &= kMenuCross;
    pad->held &= kMenuCross;
  }
}

}  // namespace

void MenuReadInput::Body() {
  PadPoll();
  const i32 locked = MenuInputLock;
  ClearWords(MenuInputBlock[0]);
  ClearWords(MenuInputBlock[1]);
  if (locked != 0) return;

  const u32 first_state = PadGetSetupState(0, 0);
  const u32 second_state = PadGetSetupState(1, 0);
  if (MenuPressOnlyMode != 0) {
    MenuInputBlock[0]->press_only = ExchangeCircleAndCross(PadGetPressed(0, 0));
    if (MenuSecondPadMode != 0) {
      MenuInputBlock[1]->press_only = ExchangeCircleAndCross(PadGetPressed(1, 0));
    }
  } else if (MenuInputPhase != kMenuInputOff) {
    ReadPad(0);
    if (MenuSecondPadMode != 0) ReadPad(1);
  }

  if (MenuSecondPadMode == 2) {  // pad 1 plays as pad 0
    MenuInputBlock[0]->pressed = MenuInputBlock[1]->pressed.Load();
    MenuInputBlock[0]->repeat = MenuInputBlock[1]->repeat.Load();
    MenuInputBlock[0]->held = MenuInputBlock[1]->held.Load();
  }
  // A pad that is not ready gives no buttons.
  if ((MenuSecondPadMode == 0 && first_state == kPadNotReady) ||
      (MenuSecondPadMode == 2 && second_state == kPadNotReady)) {
    ClearWords(MenuInputBlock[0]);
  }
  if (MenuSecondPadMode == 1 && second_state == kPadNotReady) ClearWords(MenuInputBlock[1]);
}

}  // namespace lifted
