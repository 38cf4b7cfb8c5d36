// The tables of the common data pack, which stays loaded through every mode: where each lies.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

GLOBAL(0x4D9384, CommonMissionTable, Ptr<void>);
GLOBAL(0x4D9390, DefinitionRecords, Ptr<void>);  // 256 bytes for each id
GLOBAL(0x4D9308, PartStatistics, Ptr<void>);
GLOBAL(0x4D9394, TaskDescriptors, Ptr<void>);  // 256 bytes for each kind of task

// A clip's start in sectors from the start of the clip file, by group and index.
struct ClipOffsetRow : Record {
  SIZE(64);
  FIELD(0, sectors, i32[16]);
};
GLOBAL(0x4D91F8, ClipOffsets, Ptr<ClipOffsetRow>);
GLOBAL(0x4D91FC, SecondVariantClipOffsets, Ptr<ClipOffsetRow>);

GLOBAL(0x4D938C, EmitterDefinitions, Ptr<void>);  // 64 bytes each
GLOBAL(0x4D9258, LightFlareImage, Ptr<void>);     // 192 x 64 pixels of 32 bits
GLOBAL(0x4D9200, LoadingScreenTables, Ptr<void>);
GLOBAL(0x4D93A8, TexturePacketTable, Ptr<void>);

}  // namespace lifted
