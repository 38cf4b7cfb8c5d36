// Operation 6: the cards are looked at, port 0 first, until one can take a save: one that is not
// formatted, that has room, or that already holds the save's files.
#include "lifted/system/saves/routines.h"

namespace lifted {
namespace {

constexpr i8 kStepsPerPort = 5;
constexpr u8 kMostTries = 5;
constexpr i32 kRoomForASave = 90, kMostListed = 8;

enum SubStep : i32 { kAskForTheCard = 0, kJudgeTheCard = 1, kMeasure = 2, kList = 3, kCount = 4 };

i32 NextStep() {
  ++SaveTask->task->step;
  return 0;
}

// Port 0 leaves the rest to port 1; port 1 ends the scan.
i32 NextPort() {
  if (SaveTask->task->step == 6) return 1;
  SaveTask->task->step = kStepsPerPort;
  return 0;
}

i32 NoCard(Ptr<CardSlotRecord> record) {
  record->card_type = 0;
  record->error = 2;
  record->card_present = 0;
  record->card_formatted = 0;
  record->save_count = 0;
  record->room_for_new_save = 0;
  record->free_clusters = 0;
  record->state = kSlotIdle;
  return NextPort();
}

i32 JudgeTheCard(Ptr<CardSlotRecord> record) {
  if (McRequestService() > 0) return 0;
  const i32 message = GetRequestMessage();
  if (message == kMcMessageFailed) {
    record->error = 1;
    record->state = kSlotFailed;
    return NextPort();
  }
  if (message >= 5) return NoCard(record);
  if (message == 3 || message == 4) {
    // The same answer is read five times before the card counts as unformatted.
    ++SaveTask->task->refusals;
    if (SaveTask->task->refusals != kMostTries) return 0;
    record->error = 3;
    record->card_present = 1;
    record->card_formatted = 0;
    record->save_count = 0;
    record->room_for_new_save = 0;
    record->free_clusters = 0;
    return NextStep();
  }
  if (message == 0 || message == 2) {
    record->card_formatted = 1;
    record->card_present = 1;
    return NextStep();
  }
  return NoCard(record);
}

}  // namespace

i32 CardStatusWorker::Body() {
  const i8 step = SaveTask->task->step;
  const i32 port = Div(step, kStepsPerPort);
  const i32 sub_step = Rem(step, kStepsPerPort);
  const Ptr<CardSlotRecord> record = CardSlotRecords[port];
  if (u32(sub_step) >= u32(kStepsPerPort)) return 0;
  switch (sub_step) {
    case kAskForTheCard:
      if (McRequestService() > 0) return 0;
      if (StartCardCheck(port, 0) == 0) {
        SaveTask->task->refusals = 0;
        return NextStep();
      }
      ++SaveTask->task->refusals;
      if (SaveTask->task->refusals != kMostTries) return 0;
      record->error = 1;
      record->state = kSlotFailed;
      return 1;
    case kJudgeTheCard: return JudgeTheCard(record);
    case kMeasure: {
      const i32 type = GetCardType(port, 0);
      record->card_type = u8(type);
      // Another type keeps the scan here, as in the game; the host's cards are all of type 2.
      if (i8(record->card_type) != 2) return 0;
      if (record->card_formatted == 0) {
        record->state = kSlotIdle;
        return 1;
      }
      const i32 free_clusters = GetCardFreeSpace(port, 0);
      record->free_clusters = free_clusters;
      if (free_clusters >= kRoomForASave) {
        record->state = kSlotIdle;
        return 1;
      }
      return NextStep();
    }
    case kList: {
      const Ptr<char> pattern = GameSavePatterns[SaveNameSet];
      if (StartDirectoryList(port, 0, pattern, 0, kMostListed, SaveDirectoryTable) == 0) {
        record->room_for_new_save = 0;
        record->save_count = 0;
        SaveTask->task->refusals = 0;
        return NextStep();
      }
      ++SaveTask->task->refusals;
      if (SaveTask->task->refusals != kMostTries) return 0;
      record->state = kSlotFailed;
      // Port 0 goes on to judge a listing that was never started.
      return step < 8 ? NextStep() : 1;
    }
    case kCount: {
      if (McRequestService() > 0) return 0;
      if (GetRequestMessage() != 0) {
        record->state = kSlotFailed;
      } else {
        const i32 entries = GetRequestEntryCount();
        record->state = kSlotIdle;
        record->save_count = i8(entries);
        if (record->save_count > 0) return 1;
      }
      return step < 9 ? NextStep() : 1;
    }
    default: return 0;
  }
}

}  // namespace lifted
