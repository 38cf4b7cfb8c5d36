// Loading one save slot's file into its card's data buffer, and the start of the card status scan.
#include "lifted/library/format/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/system/saves/routines.h"

namespace lifted {
namespace {

constexpr i32 kLastSlotId = 7;
constexpr i32 kMostRefusals = 5;
constexpr i32 kEmblemSaveBytes = 0x4420, kGameSaveBytesNameSet1 = 0x7430,
              kGameSaveBytesNameSet0 = 0x8D40;

enum LoadStep : i8 { kNameTheFile = 0, kStartTheRead = 1, kWaitForTheRead = 2 };

void StartOperation(i16 operation) {
  SaveTask->task->refusals = 0;
  SaveTask->task->operation = operation;
  SaveTask->task->requested = operation;
  SaveTask->task->failure_step = 0;
  SaveTask->task->step = 0;
  SaveTask->task->failure_count = 0;
}

}  // namespace

// Card 1 is port 0. Emblem and game saves have eight slots; a card of another kind is not limited.
i32 RequestSaveLoad::Body(i32 card, i32 slot_id) {
  // Read as the game does, by the card number from the word before the records.
  const Ptr<Ptr<CardSlotRecord>> records = CardSlotRecords;
  const Ptr<CardSlotRecord> record = records[card - 1];
  if (SaveTask->task->operation != kNoSaveOperation || slot_id < 0) return -1;
  const i8 kind = record->kind;
  if ((kind == 0 || kind == 1) && u32(slot_id) > u32(kLastSlotId)) return -1;
  if (!record->data) return -1;
  SaveTask->task->port = card - 1;
  SaveTask->task->operation = kSaveLoad;
  SaveTask->task->save_number = slot_id;
  SaveTask->task->refusals = 0;
  SaveTask->task->requested = kSaveLoad;
  SaveTask->task->failure_step = 0;
  SaveTask->task->step = 0;
  SaveTask->task->failure_count = 0;
  return 0;
}

i32 RequestCardStatus::Body() {
  if (SaveTask->task->operation != kNoSaveOperation) return -1;
  StartOperation(kSaveCardStatus);
  return 0;
}

i32 LoadSlotFileWorker::Body() {
  const i32 port = SaveTask->task->port;
  const Ptr<CardSlotRecord> record = CardSlotRecords[port];
  const i32 name_set = SaveNameSet;
  const i8 kind = record->kind;
  const i8 step = SaveTask->task->step;
  switch (step) {
    case kNameTheFile: {
      if (McRequestService() > 0) return 0;  // the layer is still busy with another request
      SaveFileName[0] = kind != 0 ? 'E' : 'S';
      const i32 id = SaveTask->task->save_number;
      SaveFileName[1] = char('0' + Div(id, 10));
      SaveFileName[2] = char('0' + Rem(id, 10));
      // The path format is the one the save was written with: a directory of the prefix and the
      // tag, holding a file of the same name. Each of its four texts is given.
      FormatString(
          SaveLoadPath, SavePathFormat,
          {SaveDirectoryNames[name_set], SaveFileName, SaveDirectoryNames[name_set], SaveFileName});
      SaveTask->task->step = kStartTheRead;
      [[fallthrough]];
    }
    case kStartTheRead: {
      i32 bytes = kEmblemSaveBytes;
      if (kind == 0) bytes = name_set != 0 ? kGameSaveBytesNameSet1 : kGameSaveBytesNameSet0;
      if (StartFileReadA(port, 0, SaveLoadPath, record->data, bytes) == 0) {
        SaveTask->task->refusals = 0;
        SaveTask->task->step = kWaitForTheRead;
        return 0;
      }
      ++SaveTask->task->refusals;
      if (SaveTask->task->refusals == kMostRefusals) return HandleSaveFailure();
      return 0;
    }
    case kWaitForTheRead: {
      const i32 service = McRequestService();
      if (service > 0) return 0;
      const i32 message = GetRequestMessage();
      if (message == kMcMessageRead && service == 0) return 1;
      return HandleSaveFailure();
    }
    default: return 0;
  }
}

}  // namespace lifted

namespace lifted {

// Save number -1 takes the card's lowest free one. A card without room for it is marked as one
// that a new save does not fit.
i32 RequestCardSave::Body(i32 card, i32 save_number) {
  constexpr u16 kNewSaveDoesNotFit = 8;
  constexpr i32 kLowestFree = -1;
  const i32 port = card - 1;
  const Ptr<CardSlotRecord> record = CardSlotRecords[port];
  i32 number = save_number;
  if (number == kLowestFree) {
    if (record->room_for_new_save == 0) {
      const i32 room = record->kind != 0 ? 60 : 90;
      if (record->save_count <= 7 && record->free_clusters < room) {
        record->error = kNewSaveDoesNotFit;
      }
      return -1;
    }
    number = record->lowest_free_save;
  }
  if (SaveTask->task->operation != kNoSaveOperation || number < 0) return -1;
  const i8 kind = record->kind;
  if (kind == 0 && number > kLastSlotId) return -1;
  if (kind == 1) {
    if (number > kLastSlotId || !EmblemImages) return -1;
    MemoryCopy(EmblemImages.Load().As<u8>() + u32(kEmblemSaveBytes) * u32(number), record->data,
               kEmblemSaveBytes);
  }
  SaveTask->task->port = port;
  SaveTask->task->operation = kSaveWrite;
  SaveTask->task->save_number = number;
  SaveTask->task->refusals = 0;
  SaveTask->task->requested = kSaveWrite;
  SaveTask->task->failure_step = 0;
  SaveTask->task->step = 0;
  SaveTask->task->failure_count = 0;
  return 0;
}

}  // namespace lifted
