// The places of the fourteen classes' text records, which the text builders share.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/menu.h"

namespace lifted {

// The next block row of each group that the class files fill: from +0x8100 for classes 9-13,
// from the four at +0x8330 for classes 0-3.
GLOBAL(0x4D993C, LateBlockRow, i32);
GLOBAL(0x4D9940, EarlyBlockRow, i32);

// The GS blocks that class 4's images take.
GLOBAL(0x4908EC, Class4TextureBlock, u32);
GLOBAL(0x49094C, Class4PaletteBlock, u32);
// And for the second machine.
GLOBAL(0x4909AC, Class4TextureBlockB, u32);
GLOBAL(0x490A0C, Class4PaletteBlockB, u32);

// A record's first text; its second runs from here to the record's end.
inline constexpr i32 kClassTextSecondField = 41;

// Where a class's record lies in a data area, its size, and the pair of records in which its texts
// are cut. Class k is the k-th case of the game's case tables.
struct ClassTextPlace {
  i32 area_offset;
  i32 bytes;
  u32 pair;
};

inline constexpr ClassTextPlace kClassTextPlaces[kMenuDataClasses] = {
    {0x8450, 160, 0x48F168}, {0x84F0, 176, 0x48F2A8}, {0x85A0, 192, 0x48F408},
    {0x8660, 208, 0x48F588}, {0x8730, 144, 0x48F728}, {0x87C0, 208, 0x48F848},
    {0x8890, 144, 0x48F9E8}, {0x8920, 144, 0x48FB08}, {0x89B0, 144, 0x48FC28},
    {0x8A40, 160, 0x48FD48}, {0x8AE0, 160, 0x48FE88}, {0x8B80, 160, 0x48FFC8},
    {0x8C20, 144, 0x490108}, {0x8CB0, 176, 0x490228}};

// A chunked file: its chunks' kinds at +6, ended early by 0xFF, their lengths at +0x14 and their
// offsets at +0x34.
struct MenuChunkFile : Record {
  FIELD(0x14, lengths, u32[10]);
  FIELD(0x34, offsets, i32[10]);
};

// Cuts the text at its first space, which must lie inside the record that holds it: a text that
// has none there is left as it is rather than cut beyond the record.
void CutClassText(Ptr<char> field, Ptr<char> record_end);

// Both texts of both records of a class's pair, in the game's order.
void CutClassPair(const ClassTextPlace& place);

// The steps of a class's build that the one-class build and the whole build share.
enum class ClassFourImages { kUploadedThere, kRebasedThere };
i32 ClassItem(Ptr<SharedScreenRecord> area, i32 c);  // -1 when the class has none
void CopyDataChunks(Ptr<u8> file, Ptr<SharedScreenRecord> area, i32 c);
void SendImages(Ptr<u8> file, Ptr<SharedScreenRecord> area, i32 c, ClassFourImages class_four);
void CopyBlocks(Ptr<u8> file, Ptr<SharedScreenRecord> area, i32 c, Ptr<i32> early_row,
                Ptr<i32> late_row);
void PlaceClassText(Ptr<u8> file, i32 c);
void PlaceClassTextEntry(Ptr<u8> file, i32 entry, i32 c);  // nothing for an entry below 0
// The same with the record placed in `area`.
void PlaceClassTextEntryIn(Ptr<u8> file, i32 entry, i32 c, Ptr<SharedScreenRecord> area);
void PlaceSecondAreaText(Ptr<u8> file, i32 c);

}  // namespace lifted
