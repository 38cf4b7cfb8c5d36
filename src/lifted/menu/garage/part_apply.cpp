// Applying a loaded part file to the garage: the part's record goes into the candidate record of
// the category being browsed, and the category left behind gets its fitted part's record back.
// Categories 10 and 11 form a pair: a part that takes both is kept in both candidate records.
#include "lifted/library/support/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"

namespace lifted {
namespace {

constexpr u8 kPartRecordSection = 3;
constexpr u32 kSectionOffsets = 0x34;  // of the file: one word for each of its ten sections
constexpr u32 kSecondName = 0x29;
constexpr i32 kPairedFirst = 10, kPairedSecond = 11;
constexpr u8 kTakesBoth = 1;

Ptr<u8> Candidate(i32 category) { return Ptr<u8>(UpperPartRecord(category)); }

// The fitted parts' records, and the candidates, of every category.
Ptr<Ptr<u8>> FittedTable() {
  return (&SharedScreenRecordPointer.Load()->class_text_pointers).As<Ptr<u8>>();
}
Ptr<Ptr<u8>> CandidateTable() { return PreviewRecordPtrs().As<Ptr<u8>>(); }

void ResetCandidate(i32 category) { CopyKindRecord(category, FittedTable(), CandidateTable(), 0); }

// The category left behind, and its partner, get copies of their fitted parts' records.
void ResetPrevious(i32 category) {
  if (category == GarageRefreshedSlot) return;
  ResetCandidate(GarageRefreshedSlot);
  const i32 previous = GarageRefreshedSlot;
  if (previous == kPairedFirst) {
    ResetCandidate(kPairedSecond);
  } else if (previous == kPairedSecond) {
    ResetCandidate(kPairedFirst);
  }
}

// The file's part record, or null where the file has none that lies within its buffer.
Ptr<u8> PartRecordOf(Ptr<u8> file, i32 section, i32 category) {
  // The game reads the word before the offsets when the file has no record section, and copies
  // from wherever an offset leads; a record is taken only from inside the buffer the file was
  // loaded into.
  if (section < 0) return Ptr<u8>();
  const u32 offset = file.As<u32>()[(kSectionOffsets >> 2) + static_cast<u32>(section)];
  if (offset > kPreviewFileBytes - kPartRecordBytes[category]) return Ptr<u8>();
  return Ptr<u8>(file.address + offset);
}

void CutNames(Ptr<u8> record) {
  TruncateAtFirstSpace(record.As<char>());
  TruncateAtFirstSpace((record + kSecondName).As<char>());
}

// A part of category `own` (10 or 11): one that takes both categories is copied into the
// partner's candidate as well; when one that did gives way to one that does not, the partner gets
// its stored record back, and category 11's part clears category 10 if nothing is chosen there.
void CopyPaired(i32 own, i32 partner, Ptr<u8> source) {
  const Ptr<u8> candidate = Candidate(own);
  // The game saves the whole old candidate on its stack and reads only this byte of the copy.
  const u8 old_flag = candidate[kLinkByte];
  MoveBlock(candidate, source, kPartRecordBytes[own]);
  CutNames(candidate);
  const u8 new_flag = candidate[kLinkByte];
  const Ptr<u8> partner_candidate = Candidate(partner);
  if (new_flag == kTakesBoth) {
    MoveBlock(partner_candidate, candidate, kPartRecordBytes[partner]);
    return;
  }
  if (old_flag != kTakesBoth || new_flag != 0) return;
  const Ptr<u8> stored =
      SharedScreenRecordPointer.Load()->fitted_part_records + PartRecordOffset(partner);
  MoveBlock(partner_candidate, stored, kPartRecordBytes[partner]);
  // Only category 11's part looks at what category 10 holds; the restored names stay as stored.
  if (own != kPairedSecond || PartSlotTables[0][kPairedFirst] != kEmptySlot) return;
  MemoryFill(partner_candidate, 0, kPartRecordBytes[partner]);
}

// Nothing chosen in category `own` (10 or 11): where its candidate took both categories, the
// partner gets its fitted record back, or is cleared when nothing is chosen there either.
void ClearPaired(i32 own, i32 partner) {
  const Ptr<u8> candidate = Candidate(own);
  if (candidate[kLinkByte] != 0) {
    if (PartSlotTables[0][partner] == kEmptySlot) {
      MemoryFill(Candidate(partner), 0, kPartRecordBytes[partner]);
    } else {
      ResetCandidate(partner);
    }
  }
  MemoryFill(candidate, 0, kPartRecordBytes[own]);
}

}  // namespace

// The game jumps through a table of case bodies, one for each category, on both paths; each body
// writes the record pair of its category, so the category chooses the body here.
void ApplyLoadedPartRecord::Body() {
  const i32 category = GarageCursorSlot;
  if (PartSlotTables[0][category] == kEmptySlot) {
    ResetPrevious(category);
    const i32 current = GarageCursorSlot;
    if (static_cast<u32>(current) >= static_cast<u32>(kPartSlots)) return;
    if (current == kPairedFirst) return ClearPaired(kPairedFirst, kPairedSecond);
    if (current == kPairedSecond) return ClearPaired(kPairedSecond, kPairedFirst);
    MemoryFill(Candidate(current), 0, kPartRecordBytes[current]);
    return;
  }

  const Ptr<u8> file = GaragePreviewFiles->last_load;
  const i32 section = FindByteInList(file, 0, kPartRecordSection);
  ResetPrevious(GarageCursorSlot);
  const i32 current = GarageCursorSlot;
  if (static_cast<u32>(current) >= static_cast<u32>(kPartSlots)) return;
  const Ptr<u8> source = PartRecordOf(GaragePreviewFiles->last_load, section, current);
  if (!source) return;
  if (current == kPairedFirst) return CopyPaired(kPairedFirst, kPairedSecond, source);
  if (current == kPairedSecond) return CopyPaired(kPairedSecond, kPairedFirst, source);
  MoveBlock(Candidate(current), source, kPartRecordBytes[current]);
  CutNames(Candidate(current));
}

}  // namespace lifted
