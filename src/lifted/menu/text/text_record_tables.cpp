// The text record tables: two slots for each of fifteen kinds, the committed record and the staged
// one. Staging fills the staged slot; committing fills both and the kind's place in the save.
// Kinds 11 and 12 are partners: a record marked as mirrored goes into the other table as well.
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/text/record_copy.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

// Where each kind goes, by the word that the kind's table entry holds.

constexpr i32 kTextRecordKinds = 15;
constexpr i32 kSecondText = kClassTextSecondField;
constexpr i32 kMirrorFlag = 128;  // of the partner kinds' records; 1 for mirrored
constexpr i32 kNoPartner = -1;

struct TextRecordTable {
  u32 staging_block;
  u32 commit_block;
  u32 slots;        // slot 0; slot 1 follows it
  i32 bytes;        // of one record
  i32 save_offset;  // of the kind's record in the save
  i32 partner;      // the place of the partner table
};

constexpr TextRecordTable kTables[kTextRecordKinds] = {
    {0x20DE08, 0x20EDB8, 0x48F168, 160, 0x8450, kNoPartner},
    {0x20DEE0, 0x20F004, 0x48F2A8, 176, 0x84F0, kNoPartner},
    {0x20DFD8, 0x20F288, 0x48F408, 192, 0x85A0, kNoPartner},
    {0x20E0B0, 0x20F4D4, 0x48F588, 208, 0x8660, kNoPartner},
    {0x20E1A8, 0x20F758, 0x48F728, 144, 0x8730, kNoPartner},
    {0x20E2A0, 0x20F9DC, 0x48F848, 208, 0x87C0, kNoPartner},
    {0x20E398, 0x20FC60, 0x48F9E8, 144, 0x8890, kNoPartner},
    {0x20E490, 0x20FEE4, 0x48FB08, 144, 0x8920, kNoPartner},
    {0x20E588, 0x210168, 0x48FC28, 144, 0x89B0, kNoPartner},
    {0x20E680, 0x2103EC, 0x48FD48, 160, 0x8A40, kNoPartner},
    {0x20E758, 0x210638, 0x48FE88, 160, 0x8AE0, 11},
    {0x20E8F0, 0x210AD8, 0x48FFC8, 160, 0x8B80, 10},
    {0x20EA88, 0x210F78, 0x490108, 144, 0x8C20, kNoPartner},
    {0x20EB80, 0x211218, 0x490228, 176, 0x8CB0, kNoPartner},
    {0x20EC78, 0x2114A8, 0x490388, 144, 0x8D60, kNoPartner},
};

// The table a block word names, or none for a word that is no block of this routine.
const TextRecordTable* TableOf(u32 block, u32 TextRecordTable::* which) {
  for (const TextRecordTable& table : kTables) {
    if (table.*which == block) return &table;
  }
  return nullptr;
}

// Only the kind's low byte counts, as a signed byte; a negative one is out of range too.
bool KindInRange(i32 kind) { return static_cast<u8>(static_cast<i8>(kind)) < kTextRecordKinds; }

Ptr<u8> Slot(const TextRecordTable& table, i32 slot) {
  return Ptr<u8>(table.slots) + table.bytes * slot;
}

// Cuts both texts of a slot at their first spaces; a text without a space in its record keeps
// its length rather than being cut in the record that follows.
void CutSlot(const TextRecordTable& table, i32 slot) {
  const Ptr<char> text = Slot(table, slot).As<char>();
  CutClassText(text, text + table.bytes);
  CutClassText(text + kSecondText, text + table.bytes);
}

Ptr<u8> SavedRecord(const TextRecordTable& table) {
  return SharedScreenRecordPointer.Load().As<u8>(table.save_offset);
}

bool Mirrored(const TextRecordTable& table) {
  return table.partner != kNoPartner && Slot(table, 1)[kMirrorFlag] == 1;
}

// Both slots, then the save: each step finds the previous one done.
void CommitInto(const TextRecordTable& table, Ptr<u8> record) {
  CopyInSteps(Slot(table, 1), record, table.bytes);
  CopyInSteps(Slot(table, 0), Slot(table, 1), table.bytes);
  CutSlot(table, 0);
  CutSlot(table, 1);
  CopyInSteps(SavedRecord(table), Slot(table, 0), table.bytes);
}

}  // namespace

void CopyInSteps(Ptr<u8> to, Ptr<u8> from, u32 bytes) {
  constexpr u32 kStep = 32;
  u8 step[kStep];
  for (u32 done = 0; done < bytes; done += kStep) {
    LoopHead();
    const u32 count = bytes - done < kStep ? bytes - done : kStep;
    for (u32 i = 0; i < count; ++i) step[i] = from[done + i];
    for (u32 i = 0; i < count; ++i) to[done + i] = step[i];
  }
}

void StageTextRecord::Body(i32 kind, Ptr<u8> record) {
  if (!KindInRange(kind)) return;
  const u32 block = StagingBlocks[static_cast<i8>(kind)];
  const TextRecordTable* table = TableOf(block, &TextRecordTable::staging_block);
  if (table == nullptr) return Self.JumpTo(block, static_cast<i32>(block), record);

  CopyInSteps(Slot(*table, 1), record, table->bytes);
  CutSlot(*table, 1);
  // The partner gets the staged record as cut, and is not cut again.
  if (Mirrored(*table)) {
    CopyInSteps(Slot(kTables[table->partner], 1), Slot(*table, 1), table->bytes);
  }
}

void CommitTextRecord::Body(i32 kind, Ptr<u8> record) {
  if (!KindInRange(kind)) return;
  const u32 block = CommitBlocks[static_cast<i8>(kind)];
  const TextRecordTable* table = TableOf(block, &TextRecordTable::commit_block);
  if (table == nullptr) return Self.JumpTo(block, static_cast<i32>(block), record);

  CommitInto(*table, record);
  // The mirror flag is read from the staged slot after the cuts, and the partner takes that slot.
  if (Mirrored(*table)) CommitInto(kTables[table->partner], Slot(*table, 1));
}

}  // namespace lifted
