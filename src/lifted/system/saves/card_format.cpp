// Operation 2: a card that the layer reports as unformatted, and only such a card, is formatted.
#include "lifted/system/saves/routines.h"

namespace lifted {
namespace {

constexpr u8 kMostTries = 5;

enum Step : i8 { kAskForTheCard = 0, kConfirmUnformatted = 1, kFormat = 2, kFormatted = 3 };

i32 Advance(i8 step) {
  SaveTask->task->refusals = 0;
  SaveTask->task->step = i8(step + 1);
  return 0;
}

// Counts a refusal or a repeated answer; true at the fifth.
bool FifthTry() {
  ++SaveTask->task->refusals;
  return SaveTask->task->refusals == kMostTries;
}

}  // namespace

i32 FormatCard::Body() {
  const i32 port = SaveTask->task->port;
  const i8 step = SaveTask->task->step;
  const Ptr<CardSlotRecord> record = CardSlotRecords[port];
  switch (step) {
    case kAskForTheCard:
      if (McRequestService() > 0) return 0;
      if (StartCardCheck(port, 0) == 0) return Advance(step);
      if (!FifthTry()) return 0;
      record->error = 1;
      record->state = kSlotFailed;
      return 1;
    case kConfirmUnformatted:
      if (McRequestService() > 0) return 0;
      if (GetRequestMessage() != kMcMessageCheckFailed) return HandleSaveFailure();
      // The same answer is taken five times, without a new request.
      if (!FifthTry()) return 0;
      record->error = 3;
      record->card_present = 1;
      record->card_formatted = 0;
      record->save_count = 0;
      record->room_for_new_save = 0;
      record->free_clusters = 0;
      return Advance(step);
    case kFormat: {
      if (StartCardFormat(port, 0) != 0) return FifthTry() ? HandleSaveFailure() : 0;
      const i8 kind = record->kind;
      record->save_count = 0;
      record->card_formatted = 0;
      record->room_for_new_save = 0;
      record->lowest_free_save = 0;
      ResetSlotDirectory(kind);
      return Advance(step);
    }
    case kFormatted:
      if (McRequestService() > 0) return 0;
      if (GetRequestMessage() != kMcMessageFormatted) return HandleSaveFailure();
      record->error = 0;
      record->state = kSlotIdle;
      return 1;
    default: return 0;
  }
}

}  // namespace lifted
