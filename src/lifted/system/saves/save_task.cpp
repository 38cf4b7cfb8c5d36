// The save module's state, its per-frame step and the dispatch of its operations.
#include "lifted/system/saves/routines.h"

namespace lifted {
namespace {

// In bytes these are 288, 512 and 964, which give the offsets 288, 800 and 1764 in ResetSaveData.
// A change of one size moves every block behind it.
constexpr u32 kEntryTableWords = 72, kDirectoryTableWords = 128, kIconHeaderWords = 241;
constexpr u32 kHeaderWordsNameSet1 = 164, kHeaderWordsNameSet0 = 200;
constexpr u32 kEmblemImagesBytes = 0x22100;  // eight images of 0x4420 bytes
constexpr i32 kCheckComplete = 1;

// The game adds the low six bits instead of rounding up to 64.
Ptr<u8> GameAlign(Ptr<u8> address) {
  // An address ending in 0x10 moves on by 0x10 to 0x20, not to 0x40. The step is at most 63 bytes,
  // and the result is a multiple of 64 only when the low bits are 0 or 0x20.
  const u32 low = address.address & 0x3F;
  return low != 0 ? address + low : address;
}

// `requested` is left alone, so it still names the operation last asked for.
void ClearOperation() {
  SaveTask->task->refusals = 0;
  SaveTask->task->operation = kNoSaveOperation;
  SaveTask->task->step = 0;
}

}  // namespace

void ZeroWordRange::Body(Ptr<u32> first, i32 count) {
  for (i32 i = 0; i < count; ++i) first[i] = 0;
}

i32 SaveSystemInit::Body() {
  // On failure nothing below has been touched yet.
  if (McLayerInit() != 0) return -1;
  CardSlotRecords[0] = nullptr;
  SaveTask->task->refusals = 0;
  SaveTask->task->step = 0;
  SaveTask->task->operation = kNoSaveOperation;
  CardSlotRecords[1] = nullptr;
  MoveBlock(&SaveTask->watch, &SaveTask->task, SizeOf<SaveTaskHalf>());
  return 0;
}

// Carves the caller's buffer into slot entries, directory table, icon header and save header, and
// returns the first address behind them. With SaveNameSet 0 this takes up to 63 + 1764 + 63 + 800
// = 2690 bytes, counting both alignment steps. While a request runs, or when a pointer is null, it
// returns null and changes nothing.
Ptr<void> ResetSaveData::Body(Ptr<CardSlotRecord> port0, Ptr<CardSlotRecord> port1, i32 kind,
                              Ptr<void> buffer) {
  const i32 service = McRequestService();
  if (service > 0 || !port0 || !port1) return nullptr;
  if (!buffer) return nullptr;
  const i32 name_set = SaveNameSet;
  const Ptr<u8> base = GameAlign(buffer.As<u8>());
  SaveEntryTable = base.As<SlotEntry>();
  // From here on SaveTaskStep runs the card check and follows both records, so they must stay
  // valid while this flag is 1.
  SaveTask->watch->data_ready = 1;
  SaveDirectoryTable = (base + 288).As<McDirectoryEntry>();
  SaveTask->watch->watching = 1;
  SaveIconHeader = base + 800;
  CardSlotRecords[0] = port0;
  CardSlotRecords[1] = port1;
  SaveTask->watch->check_position = 0;
  const Ptr<u8> header = GameAlign(base + 1764);
  SaveTask->watch->check_refusals = 0;
  SaveHeaderBuffer = header;

  ZeroWordRange(SaveEntryTable.Load().As<u32>(), kEntryTableWords);
  ZeroWordRange(SaveDirectoryTable.Load().As<u32>(), kDirectoryTableWords);
  ZeroWordRange(SaveIconHeader.Load().As<u32>(), kIconHeaderWords);
  const u32 header_words = SaveNameSet != 0 ? kHeaderWordsNameSet1 : kHeaderWordsNameSet0;
  ZeroWordRange(SaveHeaderBuffer.Load().As<u32>(), i32(header_words));
  for (i32 port = 0; port < kCardPorts; ++port) {
    ResetCardSlotRecord(CardSlotRecords[port]);
    // Set after the reset, which does not touch the kind. Every port gets the same one, and
    // SaveOperationWorker and RequestSaveList rely on that when they read port 0 alone.
    CardSlotRecords[port].Load()->kind = i8(kind);
  }
  EmblemImages = nullptr;
  return header + (name_set != 0 ? 4 * kHeaderWordsNameSet1 : 4 * kHeaderWordsNameSet0);
}

// The blocks are let go at the end of the next complete card check.
void ClearSaveDataFlag::Body() { SaveTask->watch->watching = 0; }

// A null record gives the all-ones pointer, not null. The data and icon_model pointers are
// dropped, so they have to be set again before SaveToCard can write from them.
Ptr<CardSlotRecord> ResetCardSlotRecord::Body(Ptr<CardSlotRecord> record) {
  if (!record) return Ptr<CardSlotRecord>(~0u);
  record->data = nullptr;
  record->state = kSlotBusy;
  record->card_type = 0;
  record->free_clusters = 0;
  record->card_formatted = 0;
  record->card_present = 0;
  record->save_count = 0;
  record->lowest_free_save = 0;
  record->room_for_new_save = 0;
  record->error = 0;
  record->unk0C = 0;
  record->unk08 = 0;
  record->icon_model = nullptr;
  return record;
}

// One step, or with `one_step` 0 the whole operation. While save data exists the card check runs
// first, and an operation goes on only in the frames in which the check is complete.
i32 SaveTaskStep::Body(i32 one_step) {
  // Once either slot has failed the check is skipped altogether and the worker runs directly. The
  // data_ready test comes first because the records are null until ResetSaveData.
  if (SaveTask->watch->data_ready == 1 && CardSlotRecords[0].Load()->state != kSlotFailed &&
      CardSlotRecords[1].Load()->state != kSlotFailed) {
    const i32 check = RefreshCardSlots();
    const i16 operation = SaveTask->task->operation;
    // This operation consists of the check alone and is finished here, so it does not reach the
    // worker by this path.
    if (operation == kSaveCardCheck) {
      if (check != kCheckComplete) return 0;
      ClearOperation();
      return 1;
    }
    if (operation == kNoSaveOperation) {
      const i8 watching = SaveTask->watch->watching;
      if (check != kCheckComplete) return watching != 0 ? 1 : 0;
      if (watching != 0) {
        // While watching is on, a completed round starts over from the first position, so the
        // cards stay under observation with no operation running.
        SaveTask->watch->check_position = 0;
        return 1;
      }
      // Only the pointers are given up; the memory belongs to whoever passed the buffer.
      // ResetSaveData has to run again before the directory can be used.
      SaveTask->watch->data_ready = 0;
      SaveIconHeader = nullptr;
      SaveDirectoryTable = nullptr;
      SaveEntryTable = nullptr;
      SaveHeaderBuffer = nullptr;
      return 1;
    }
    // Only 0 holds an operation back here, while the branches above ask for kCheckComplete
    // exactly.
    if (check == 0) return 0;
  }
  if (one_step != 0) return SaveOperationWorker();
  // Blocks until the worker gives something other than 0. The card check above is not repeated
  // between the rounds.
  for (;;) {
    const i32 result = SaveOperationWorker();
    if (result != 0) return result;
    LoopHead();
  }
}

i32 SaveOperationWorker::Body() {
  const i16 operation = SaveTask->task->operation;
  // An operation without a case counts as finished and is cleared below.
  i32 result = 1;
  switch (operation) {
    case kSaveFormat: result = FormatCard(); break;
    case kSaveList:
      result = CardSlotRecords[0].Load()->kind != 0 ? LoadEmblemSaveList() : LoadGameSaveList();
      break;
    case kSaveWrite: result = SaveToCard(); break;
    case kSaveLoad: result = LoadSlotFileWorker(); break;
    case kSaveCardStatus: result = CardStatusWorker(); break;
    case kSaveFailure: result = HandleSaveFailure(); break;
    default: break;
  }
  // Only 1 clears the operation. With 0 the step is kept, so the next call goes on where this one
  // stopped.
  if (result != 1) return result;
  ClearOperation();
  return 1;
}

// A failed port, state 2, becomes one to check again.
i32 RequestCardCheck::Body() {
  const i16 operation = SaveTask->task->operation;
  // Allowed after a failure as well, unlike the format and list requests, which need the task to
  // be free.
  if (operation != kSaveFailure && operation != kNoSaveOperation) return -1;
  SaveTask->task->operation = kSaveCardCheck;
  SaveTask->task->requested = kSaveCardCheck;
  for (i32 port = 0; port < kCardPorts; ++port) {
    const Ptr<CardSlotRecord> record = CardSlotRecords[port];
    // SaveTaskStep skips the check while a slot is marked failed, so without this change the
    // requested check would not run. Idle slots keep their state.
    if (record->state != kSlotIdle) record->state = kSlotBusy;
  }
  return 0;
}

i32 RequestCardFormat::Body(i32 card) {
  if (SaveTask->task->operation != kNoSaveOperation) return -1;
  // Cards are counted from 1 by callers and ports from 0 here, so card 1 is port 0.
  SaveTask->task->port = card - 1;
  SaveTask->task->operation = kSaveFormat;
  SaveTask->task->refusals = 0;
  SaveTask->task->requested = kSaveFormat;
  SaveTask->task->failure_step = 0;
  SaveTask->task->step = 0;
  SaveTask->task->failure_count = 0;
  return 0;
}

// Gives the memory after the emblem images when the saves are emblems.
Ptr<void> RequestSaveList::Body(i32 card, Ptr<void> emblems) {
  // Null means that another operation is pending; its port and step are left untouched.
  if (SaveTask->task->operation != kNoSaveOperation) return nullptr;
  SaveTask->task->port = card - 1;
  SaveTask->task->refusals = 0;
  SaveTask->task->failure_step = 0;
  SaveTask->task->step = 0;
  SaveTask->task->failure_count = 0;
  SaveTask->task->operation = kSaveList;
  SaveTask->task->requested = kSaveList;
  // LoadEmblemSaveList reads whole images to this address by save number, so for emblems the
  // caller must provide all 0x22100 bytes, however few saves the card holds.
  EmblemImages = emblems;
  if (CardSlotRecords[0].Load()->kind == 1) return emblems.As<u8>() + kEmblemImagesBytes;
  return emblems;
}

}  // namespace lifted
