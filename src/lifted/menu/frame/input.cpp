// The menus' reading of the controllers. The input block: each frame, the pads' button words with
// circle and cross exchanged, from the pad or pads that the screen has chosen. The menus' own
// reading: a hold counter per button for each port, key repeat for the directions and shoulder
// buttons, and the events of the chosen port in the menu input block. Both compare a pad's state
// with kPadNotReady.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/pad.h"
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

namespace {

constexpr i32 kPorts = 2;
constexpr u8 kHoldLimit = 30;   // A counter never passes it.
constexpr u8 kHoldRewind = 20;  // Where a wrapping counter goes on from 30.
constexpr u8 kDefaultDelay = 20;
constexpr u8 kDefaultInterval = 10;
constexpr i32 kRepeatEntries = 8;

// The loop heads, once per record or port.
constexpr u32 kResetLoop = 0x2A32E8;
constexpr u32 kPollLoop = 0x2A3408;
constexpr u32 kTimingLoop = 0x2A3920;

// The pad bit of each hold counter, in counter order, and whether the counter wraps back to 20.
struct MenuButton {
  u16 mask;
  bool wraps;
};
constexpr MenuButton kMenuButtons[16] = {
    {0x0010, true},   // up
    {0x0040, true},   // down
    {0x0080, true},   // left
    {0x0020, true},   // right
    {0x1000, true},   // triangle
    {0x2000, true},   // circle
    {0x8000, true},   // square
    {0x4000, true},   // cross
    {0x0400, true},   // L1
    {0x0100, true},   // L2
    {0x0002, false},  // L3
    {0x0800, true},   // R1
    {0x0200, true},   // R2
    {0x0004, false},  // R3
    {0x0008, false},  // start
    {0x0001, false},  // select
};
enum : i32 {
  kUp,
  kDown,
  kLeft,
  kRight,
  kTriangle,
  kCircle,
  kSquare,
  kCross,
  kL1,
  kL2 = 9,
  kR1 = 11
};

// The order in which the wrapping counters are brought back from 30.
constexpr i32 kWrapOrder[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, kR1, kL2, 12};

// Repeat entry j: its counter and its event bit in the menu input block.
struct RepeatEvent {
  i32 counter;
  u32 bit;
};
constexpr RepeatEvent kRepeatEvents[6] = {{kUp, 4},    {kDown, 6}, {kLeft, 7},
                                          {kRight, 5}, {kL1, 10},  {kR1, 11}};

// The face buttons report only on the poll on which they went down. Cross takes bit 29 and circle
// bit 30, the reverse of their pad bits.
struct PressEvent {
  i32 counter;
  u32 bit;
};
constexpr PressEvent kPressEvents[4] = {
    {kTriangle, 28}, {kCross, 29}, {kCircle, 30}, {kSquare, 31}};

u64 WithBit(u64 block, u32 bit, bool on) {
  return on ? block | u64{1} << bit : block & ~(u64{1} << bit);
}

// Counts each button of one port's reading up while it is held and back to 0 when it is up.
void CountHeldButtons(Ptr<MenuInputRecord> record, u16 buttons) {
  for (i32 n = 0; n < 16; ++n) {
    if (buttons & kMenuButtons[n].mask) {
      if (record->hold[n] < kHoldLimit) record->hold[n] = u8(record->hold[n] + 1);
    } else {
      record->hold[n] = 0;
    }
  }
  for (const i32 n : kWrapOrder) {
    if (record->hold[n] == kHoldLimit) record->hold[n] = kHoldRewind;
  }
}

}  // namespace

void MenuResetInput::Body(i32 ports) {
  // Records exist for two ports only: another argument resets nothing.
  if (ports < 0 || ports > kPorts) return;
  i32 port = ports != 0 ? ports - 1 : 0;
  const i32 count = ports != 0 ? 1 : kPorts;
  for (i32 n = 0; n < count; ++n, ++port) {
    LoopHead(kResetLoop);
    const Ptr<MenuInputRecord> record = MenuInputRecords + port;
    // The setup state and the repeat timing survive the clearing.
    const u8 setup_state = record->setup_state;
    u8 delays[kRepeatEntries], intervals[kRepeatEntries];
    for (i32 j = 0; j < kRepeatEntries; ++j) {
      delays[j] = record->repeat_delay[j];
      intervals[j] = record->repeat_interval[j];
    }
    MenuClearWords(record.As<u32>(), SizeOf<MenuInputRecord>() / 4);
    record->setup_state = setup_state;
    for (i32 j = 0; j < kRepeatEntries; ++j) {
      record->repeat_delay[j] = delays[j];
      record->repeat_interval[j] = intervals[j];
    }
    // No buttons and no stick positions are left in the pad's reading either.
    PadGetReadBuffer(port, 0).As<PadReading>()->buttons = 0;
    PadGetReadBuffer(port, 0).As<PadReading>()->left_x = 0;
    PadGetReadBuffer(port, 0).As<PadReading>()->left_y = 0;
    PadGetReadBuffer(port, 0).As<PadReading>()->right_x = 0;
    PadGetReadBuffer(port, 0).As<PadReading>()->right_y = 0;
  }
}

void MenuPollInput::Body() {
  PadPoll();
  for (i32 port = 0; port < kPorts; ++port) {
    LoopHead(kPollLoop);
    const Ptr<MenuInputRecord> record = MenuInputRecords + port;
    record->setup_state = u8(PadGetSetupState(port, 0));
    if (record->setup_state == kPadNotReady) {
      MenuResetInput(port + 1);
      continue;
    }
    const u16 buttons = PadGetReadBuffer(port, 0).As<PadReading>()->buttons;
    CountHeldButtons(record, buttons);
  }

  const i32 port = MenuInputPort;
  // A port word other than 1 or 2 names no record: then no controller drives the menus and the ten
  // events read as none, where the game read past the two records.
  if (port < 1 || port > kPorts) {
    u64 block = MenuInputBlock[0]->all;
    for (const RepeatEvent& event : kRepeatEvents) block = WithBit(block, event.bit, false);
    for (const PressEvent& event : kPressEvents) block = WithBit(block, event.bit, false);
    MenuInputBlock[0]->all = block;
    return;
  }
  const Ptr<MenuInputRecord> record = MenuInputRecords + (port - 1);
  for (i32 j = 0; j < 6; ++j) {
    const RepeatEvent& event = kRepeatEvents[j];
    const i32 due = MenuRepeatDue(record->hold[event.counter], record->repeat_delay[j],
                                  record->repeat_interval[j]);
    u64 block = WithBit(MenuInputBlock[0]->all, event.bit, due != 0);
    // The face buttons go into the same store as the last repeat event.
    if (j == 5) {
      for (const PressEvent& press : kPressEvents) {
        block = WithBit(block, press.bit, record->hold[press.counter] == 1);
      }
    }
    MenuInputBlock[0]->all = block;
  }
}

i32 MenuRepeatDue::Body(i64 count, i64 delay, i64 interval) {
  if (count == 1) return 1;
  if (interval == 0) return 0;
  if (count < delay) return 0;
  // The repeat counts from the press: an event falls on each multiple of the interval from the
  // delay on.
  return RemNoTrap(i32(count), i32(interval)) == 0 ? 1 : 0;
}

void MenuSetRepeatTiming::Body(u32 entries, i64 delay, i64 interval) {
  if (delay == -1) delay = kDefaultDelay;
  if (interval == -1) interval = kDefaultInterval;
  // Both ports always get the same timing.
  for (i32 port = 0; port < kPorts; ++port) {
    LoopHead(kTimingLoop);
    const Ptr<MenuInputRecord> record = MenuInputRecords + port;
    for (i32 j = 0; j < kRepeatEntries; ++j) {
      if (entries & 1u << j) {
        record->repeat_delay[j] = u8(delay);
        record->repeat_interval[j] = u8(interval);
      }
    }
  }
}

void MenuSetInputPort::Body(i32 port) { MenuInputPort = port; }

}  // namespace lifted
