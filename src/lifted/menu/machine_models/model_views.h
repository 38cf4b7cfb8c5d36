// What the machine model views' routines share: the current machine entry's words that say which
// attached parts a machine carries, and where each part is drawn from.
#pragma once

#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/tree_fit.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"

namespace lifted {

inline constexpr i32 kEmptyEntryWord = -1;
// The entry word that every part but the third and fourth needs.
inline constexpr i32 kCarrierWord = 2;
inline constexpr u8 kSidePartsBit = 1, kBackPartBit = 2;

// Attached parts 1 to 6 by their number (their entry word too) and side; each has its own block of
// node matrices in the work record.
struct AttachedPart {
  i32 number;
  i32 side;
};
inline constexpr AttachedPart kAttachedPartList[kAttachedParts] = {{9, 0},  {9, 1},  {10, 0},
                                                                   {11, 0}, {12, 0}, {13, 0}};
inline constexpr i32 kSidePartA = 0, kSidePartB = 1, kThirdPart = 2, kFourthPart = 3,
                     kFifthPart = 4, kBackPart = 5;

// The model's data block: its first node lies behind a 16-byte header.
inline constexpr u32 kModelFirstNode = 16;

inline Ptr<u8> ModelData(Ptr<PlayerDataRecord> record) { return Ptr<u8>(record->unkA378); }

inline Ptr<i32> CurrentEntryOf(Ptr<PlayerDataRecord> record) {
  return record->class_file_rows[record->class_file_row];
}

// Whether the machine carries attached part `part` (0 to 5): the test under which the update
// builds its matrices and the draw walks it.
inline bool CarriesPart(Ptr<PlayerDataRecord> record, Ptr<i32> entry, i32 part) {
  const i32 number = kAttachedPartList[part].number;
  switch (part) {
    case kSidePartA:
    case kSidePartB:
      return entry[number] != kEmptyEntryWord && entry[kCarrierWord] != kEmptyEntryWord &&
             (record->shown_part_bits & kSidePartsBit) != 0;
    case kThirdPart:
    case kFourthPart: return entry[number] != kEmptyEntryWord;
    case kFifthPart:
      return entry[kCarrierWord] != kEmptyEntryWord && entry[number] != kEmptyEntryWord &&
             record->fitted_slot2_type == 0;
    default:
      return entry[kCarrierWord] != kEmptyEntryWord && entry[number] != kEmptyEntryWord &&
             (record->shown_part_bits & kBackPartBit) != 0;
  }
}

// The part's node data: the first word of its row.
inline Ptr<u8> PartModel(Ptr<PlayerDataRecord> record, i32 part) {
  return record->block_rows[part]->buffer;
}

// Whether the part's tree fits the 20 matrices of its block. The game walked and drew every part
// tree whole: one of more nodes wrote over the next part's block, and the last part's over the
// work record's colour and state behind the blocks. A part that does not fit is neither walked nor
// drawn.
inline bool PartFitsBlock(Ptr<PlayerDataRecord> record, i32 part) {
  return TreeFits(PartModel(record, part), kAttachedPartNodes);
}

}  // namespace lifted
