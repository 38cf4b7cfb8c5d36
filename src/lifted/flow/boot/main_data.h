// What the game's main function keeps between its modes, and the tables it dispatches on.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/work_buffers.h"

namespace lifted {

GLOBAL(0x4D924C, WorkBuffer, Ptr<u8>);
GLOBAL(0x4D9248, LargeLoadBuffer, Ptr<u8>);  // Also the movie player's work.
GLOBAL(0x4D9254, BootImages, Ptr<void>);     // The pictures of the boot sequence.
GLOBAL(0x4D9290, HudTexturesA, Ptr<void>);
GLOBAL(0x4D9294, HudTexturesB, Ptr<void>);
GLOBAL(0x4D9298, HudTexturesC, Ptr<void>);
GLOBAL(0x498ED0, Unk498ED0, i32[4]);  // 1 on each pass of the loop head.
GLOBAL(0x4D9208, Unk4D9208, i32);
// Each mission's archive entry, less kMissionFileBase.
GLOBAL(0x43F478, MissionFileEntries, i32[]);
constexpr i32 kMissionFileBase = 4000;
GLOBAL(0x4D9AF4, MissionEntry, i32);  // The match's entry among the profile's mission marks.

struct MatchRecord : Record {
  FIELD(0x00, parameters, i32[3]);  // what a script's exit gives the next mission
  FIELD(0x10, unk10, i32);
  FIELD(0x14, unk14, i32);
  FIELD(0x20, mission, i32);
  FIELD(0x24, kind, u8);  // 2 for a network match, else 1.
};
GLOBAL(0x301FF0, Match, MatchRecord);

GLOBAL(0x4C8E90, SetupFailedMessage, char[]);
GLOBAL(0x4C8EC0, StartModeTable, u32[6]);
GLOBAL(0x4C8EE0, VersusEndTable, u32[5]);

// The cases of the two jump tables.
enum StartModeCase : u32 {
  kStartCase0 = 0x100290,
  kStartCase1 = 0x10029C,
  kStartCase2 = 0x1002A8,
  kStartCase3 = 0x1002C4,
  kStartCase4 = 0x1002D0,
  kStartCase5 = 0x1002DC,
};
enum VersusEndCase : u32 {
  kVersusEnd0 = 0x100BDC,
  kVersusEnd1 = 0x100BE8,
  kVersusEnd2 = 0x100C68,
  kVersusEnd3 = 0x100CEC,
  kVersusEnd4 = 0x100D74,
};

}  // namespace lifted
