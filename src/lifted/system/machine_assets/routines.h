// A player's machine as a mission or a battle starts: its body put together from part files,
// up to six sub-models with their animations, the part textures and switches, the draw chain, and
// a second set of the same models. Files lie one after another in the load buffer, each at the
// next 128 bytes.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/model.h"
#include "lifted/records/object.h"
#include "lifted/records/profile.h"

namespace lifted {

inline constexpr i32 kMachineSubModels = 6;
inline constexpr i32 kModelTableParts = 64;

// The tables that a composite body's parts are gathered in, for each player.
struct PartHeaderTable : Record {
  SIZE(kModelTableParts * 16);
};
struct PartRecordTable : Record {
  SIZE(kModelTableParts * 80);
};

GLOBAL(0x31B980, BodyPartHeaders, PartHeaderTable[4]);
GLOBAL(0x31C980, BodyPartRecords, PartRecordTable[4]);
// Sub-model k of player p is [k][p], in the order of the assembly's fields +0x18, +0x1A, +0x14,
// +0x16 and twice +0x12.
GLOBAL(0x332580, MachineSubModels, ModelRecord[kMachineSubModels][4]);

// The second set.
GLOBAL(0x334980, SecondBodyModels, ModelRecord[4]);
GLOBAL(0x334F80, SecondBodyPartHeaders, PartHeaderTable[4]);
GLOBAL(0x335F80, SecondBodyPartRecords, PartRecordTable[4]);
GLOBAL(0x33AF80, SecondSubModels, ModelRecord[kMachineSubModels][4]);

// Where the next appended part's packet data goes, 16 bytes over the end of the data before it.
GLOBAL(0x1CC1670, ModelDataCursor, Ptr<u8>[4]);
// 64 parts for each player, for the second set.
GLOBAL(0x1CC1680, PartWorkArea, ModelPart[4][kModelTableParts]);
GLOBAL(0x4DA02C, PartWorkSlots, i32);  // one count for all players

GLOBAL(0x2EB970, PlayerTextureFiles, Ptr<u8>[4]);
GLOBAL(0x2EB980, PlayerTextureChains, Ptr<u8>[4]);

GLOBAL(0x4D9770, PartNotLoadedFormat, char[]);
GLOBAL(0x4CDEC0, PartNotLoadedMessage, char[]);

#include "lifted/system/machine_assets/routines.def"

}  // namespace lifted
