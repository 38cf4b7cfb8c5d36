// The testers' tools: a HUD element editor and a pair of tuning floats worked with the second
// controller's buttons while the game runs.
#pragma once

#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/kit.h"

namespace lifted {

// Only the first 33 elements can be edited.
inline constexpr i32 kEditableHudElements = 33;
GLOBAL(0x4D9DC4, HudEditIndex, i32);
GLOBAL(0x4DA310, HudEditPointer, Ptr<HudElementRecord>);

GLOBAL(0x43E780, TuningFirst, F32);   // 100.0 to 500.0
GLOBAL(0x43E788, TuningSecond, F32);  // 50.0 to 200.0

// ---- Debug menus on the second controller. A menu is passed each frame as a list of lines of six
// 8-byte slots: the type, the label, the value's address, its minimum, maximum and step.

struct DebugMenuItem : Record {
  SIZE(0x30);
  FIELD(0x00, type, u32);
  FIELD(0x08, label, Ptr<char>);
  FIELD(0x10, value, Ptr<void>);
  FIELD(0x18, minimum, u64);
  FIELD(0x20, maximum, u64);
  FIELD(0x28, step, u64);
};

// Its word holds the address of the next unread slot.
using DebugMenuCursorWord = Ptr<Ptr<u64>>;
using DebugLineEditor = Fn<Ptr<char>(DebugMenuCursorWord, i32)>;

GLOBAL(0x49B348, DebugMenuEditorTable, DebugLineEditor[]);  // by type; 0 for none
GLOBAL(0x4D9EC4, DebugMenuCursor, i32);                     // one for every menu
GLOBAL(0x4D9EB8, SelectedLinePrefix, char[3]);
GLOBAL(0x4D9EC0, OtherLinePrefix, char[3]);
GLOBAL(0x4D33B0, FloatEditReport, char[]);

#include "lifted/system/debug/routines.def"

}  // namespace lifted
