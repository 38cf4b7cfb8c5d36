// What the save module does when an operation gives up, and what the screens ask of a card after.
#include "lifted/system/saves/routines.h"

namespace lifted {
namespace {

constexpr u8 kMostCheckRefusals = 5;
constexpr i32 kLeastRoomForASave = 90;
constexpr i32 kSlotEntries = 8;

// The codes that the screens read in a card's record.
enum CardStatus : u16 {
  kStatusAccessFailed = 1,
  kStatusUnformatted = 3,
  kStatusListFailed = 4,
  kStatusCardLost = 5,
  kStatusFormatFailed = 6,
  kStatusSaveFailed = 9,
};

enum FailureStep : i8 { kCheckTheCard = 0, kJudgeTheCheck = 1, kRecorded = 2 };

// The record of card `card`, 1 for port 0, read as the game does from the word before the records.
Ptr<CardSlotRecord> RecordOfCard(i32 card) {
  const Ptr<Ptr<CardSlotRecord>> records = CardSlotRecords;
  return records[card - 1];
}

void ForgetTheCard(Ptr<CardSlotRecord> record) {
  record->card_formatted = 0;
  record->card_type = 0;
  record->card_present = 0;
}

// By the card's state: 0 usable, 1 newly present, 2 seen with a failed check, below 0 no card.
void SetStatus(Ptr<CardSlotRecord> record, i32 state, u16 status) {
  if (state == 0) {
    record->error = kStatusAccessFailed;
    return;
  }
  record->error = status;
  if (state == 2) record->card_formatted = 0;
  if (state < 0) ForgetTheCard(record);
}

}  // namespace

// -1 once the failure is recorded; operation 99 stays current until another starts.
i32 HandleSaveFailure::Body() {
  const i32 port = SaveTask->task->port;
  const Ptr<CardSlotRecord> record = CardSlotRecords[port];
  SaveTask->task->operation = kSaveFailure;
  record->state = kSlotFailed;
  switch (i8(SaveTask->task->failure_step)) {
    case kCheckTheCard: {
      if (McRequestService() > 0) return 0;
      if (StartCardCheck(port, 0) == 0) {
        SaveTask->task->failure_count = 0;
        SaveTask->task->failure_step = kJudgeTheCheck;
        return 0;
      }
      ++SaveTask->task->failure_count;
      if (SaveTask->task->failure_count != kMostCheckRefusals) return 0;
      record->error = kStatusAccessFailed;
      return -1;
    }
    case kJudgeTheCheck: {
      if (McRequestService() > 0) return 0;
      const i32 message = GetRequestMessage();
      if (message == kMcMessageDone || message == kMcMessageFailed) {
        record->error = kStatusAccessFailed;
      } else {
        SetFailureStatus();
      }
      ++SaveTask->task->failure_step;
      return -1;
    }
    case kRecorded: return -1;
    default: return 0;
  }
}

// By the operation that failed.
void SetFailureStatus::Body() {
  const i32 state = CheckCardSlotState(SaveTask->task->port, 0);
  const Ptr<CardSlotRecord> record = CardSlotRecords[SaveTask->task->port];
  const i16 failed = SaveTask->task->requested;
  switch (failed) {
    case kSaveFormat:
      // A state above 2 does not come; the handlers take it for one of their own.
      SetStatus(record, state > 2 ? 1 : state, kStatusFormatFailed);
      return;
    case kSaveList:
      if (record->card_formatted == 0) {
        record->error = kStatusUnformatted;
        return;
      }
      if (state == 0) {
        record->error = kStatusAccessFailed;
      } else if (state == 1 || state == 2) {
        SetStatus(record, state, kStatusListFailed);
      } else {
        record->error = kStatusCardLost;
        ForgetTheCard(record);
      }
      return;
    case kSaveWrite: SetStatus(record, state > 2 ? 0 : state, kStatusSaveFailed); return;
    case kSaveLoad: SetStatus(record, state > 2 ? 0 : state, kStatusCardLost); return;
    case kSaveCardStatus: {
      // The card status scan keeps its port in its step.
      const i32 scanned_port = Div(SaveTask->task->step, 5);
      SetStatus(RecordOfCard(scanned_port + 1), state > 2 ? 0 : state, kStatusCardLost);
      return;
    }
    default: record->error = kStatusAccessFailed; return;
  }
}

// 0 when a save can go to the card, 1 when the card has failed, 2 when there is none, and 8 when
// it is formatted but too full and holds none of the save's files.
i32 CheckCardForSave::Body(i32 card) {
  const Ptr<CardSlotRecord> record = RecordOfCard(card);
  if (record->state != 0) return 1;
  if (record->card_type != 2) return 2;
  if (record->card_formatted == 0) return 0;
  if (record->free_clusters >= kLeastRoomForASave) return 0;
  return record->save_count <= 0 ? 8 : 0;
}

i32 CountMarkedSlotEntries::Body() {
  const Ptr<SlotEntry> entries = SaveEntryTable;
  i32 marked = 0;
  for (i32 i = 0; i < kSlotEntries; ++i) {
    if (entries[i]->flags & SlotEntry::kFirstErrorMark) ++marked;
  }
  return marked;
}

}  // namespace lifted
