// The card check that keeps both card slot records current while save data exists: five steps for
// port 0, then five for port 1, one step a call.
#include "lifted/system/saves/routines.h"

namespace lifted {
namespace {

// Positions 0 to 4 belong to port 0 and 5 to 9 to port 1; position 7, for example, is port 1's
// step 2, kMeasureTheCard.
constexpr i8 kStepsPerPort = 5, kCheckComplete = 10;
constexpr u8 kMostTries = 5;
constexpr i32 kGameSaveRoom = 90, kEmblemSaveRoom = 60;
constexpr i32 kMostSaves = 8, kMostListed = 8;

enum Step : i32 {
  kAskForTheCard = 0,
  kJudgeTheCard = 1,
  kMeasureTheCard = 2,
  kList = 3,
  kCount = 4
};

// The card error codes the check leaves.
enum : u16 { kAccessFailed = 1, kNoUsableCard = 2, kUnformatted = 3 };

i32 Advance() {
  ++SaveTask->watch->check_position;
  return 0;
}

// A port whose check ends early leaves the rest to the next port, or ends the check.
i32 NextPortOrFinish(i8 last_of_port1) {
  // The caller passes its own step's position on port 1, such as 7 for kMeasureTheCard. A match
  // means no port is left; otherwise the call came from port 0, and the check jumps to position 5.
  if (SaveTask->watch->check_position == last_of_port1) return 1;
  SaveTask->watch->check_position = kStepsPerPort;
  return 0;
}

// Error, state, kind and card type are left alone, so the caller sets those that must change.
void ForgetTheCard(Ptr<CardSlotRecord> record) {
  record->card_present = 0;
  record->card_formatted = 0;
  record->save_count = 0;
  record->room_for_new_save = 0;
  record->free_clusters = 0;
}

}  // namespace

// Returns 0 while there is more to do and 1 once the check has ended; progress between calls lives
// only in check_position and check_refusals.
i32 RefreshCardSlots::Body() {
  const i8 position = SaveTask->watch->check_position;
  if (position >= kCheckComplete) return 1;
  const i32 port = Div(position, kStepsPerPort);
  const i32 step = Rem(position, kStepsPerPort);
  const Ptr<CardSlotRecord> record = CardSlotRecords[port];
  const bool emblems = record->kind == 1;
  switch (step) {
    case kAskForTheCard:
      if (StartCardCheck(port, 0) == 0) {
        SaveTask->watch->check_refusals = 0;
        return Advance();
      }
      ++SaveTask->watch->check_refusals;
      // The fifth refusal ends the whole check, even on port 0, so port 1 is then not asked.
      if (SaveTask->watch->check_refusals != kMostTries) return 0;
      record->error = kAccessFailed;
      record->state = kSlotFailed;
      return 1;
    case kJudgeTheCard: {
      // While the request is still running the position stays put, and the next call polls again.
      if (McRequestService() > 0) return 0;
      const i32 message = GetRequestMessage();
      switch (message) {
        case 0:
        case 2:  // another formatted card
          record->card_formatted = 1;
          record->card_present = 1;
          return Advance();
        case 3:
        case 4:
          // The same answer is taken five times before the card counts as unformatted.
          ++SaveTask->watch->check_refusals;
          if (SaveTask->watch->check_refusals != kMostTries) return 0;
          record->error = kUnformatted;
          record->card_present = 1;
          record->card_formatted = 0;
          record->save_count = 0;
          record->room_for_new_save = 0;
          record->free_clusters = 0;
          // An unformatted card soon hands over to the next port, whose refusals must count from
          // zero: the limit is tested for equality, so counting on from 5 would step past it.
          SaveTask->watch->check_refusals = 0;
          return Advance();
        case kMcMessageFailed:
          record->error = kAccessFailed;
          record->state = kSlotFailed;
          return NextPortOrFinish(6);
        default:
          record->card_type = 0;
          record->error = kNoUsableCard;
          ForgetTheCard(record);
          record->state = kSlotIdle;
          return NextPortOrFinish(6);
      }
    }
    case kMeasureTheCard: {
      const i32 type = GetCardType(port, 0);
      record->card_type = u8(type);
      // An unformatted card gets this far so that its type is recorded, but it is neither measured
      // nor listed.
      if (record->card_formatted == 0 || i8(type) != 2) {
        record->state = kSlotIdle;
        return NextPortOrFinish(7);
      }
      const i32 free_clusters = GetCardFreeSpace(port, 0);
      record->free_clusters = free_clusters;
      const i32 room = record->kind != 0 ? kEmblemSaveRoom : kGameSaveRoom;
      // With 75 clusters free, a record of kind 0 has no room (90 needed), while one of another
      // kind does (60 needed).
      record->room_for_new_save = free_clusters >= room ? 1 : 0;
      Advance();
      // The slot turns idle before the listing, so save_count keeps its earlier value until
      // kCount.
      record->state = kSlotIdle;
      return 0;
    }
    case kList: {
      const i32 name_set = SaveNameSet;
      const Ptr<char> pattern =
          emblems ? Ptr<char>(EmblemSavePatterns[name_set]) : Ptr<char>(GameSavePatterns[name_set]);
      if (StartDirectoryList(port, 0, pattern, 0, kMostListed, SaveDirectoryTable) == 0) {
        SaveTask->watch->check_refusals = 0;
        return Advance();
      }
      ++SaveTask->watch->check_refusals;
      if (SaveTask->watch->check_refusals != kMostTries) return 0;
      record->room_for_new_save = 0;
      record->save_count = 0;
      // Position 8 is kList on port 1; port 0 skips its kCount, as no listing was started.
      if (SaveTask->watch->check_position == 8) return 1;
      SaveTask->watch->check_position = kStepsPerPort;
      return 0;
    }
    case kCount: {
      if (McRequestService() > 0) return 0;
      if (GetRequestMessage() != 0) {
        // Room measured earlier is withdrawn when the saves can't be listed.
        record->room_for_new_save = 0;
        record->save_count = 0;
        return NextPortOrFinish(9);
      }
      record->save_count = i8(GetRequestEntryCount());
      // As many marked entries as saves listed: the card counts as holding none.
      const i32 marked = CountMarkedSlotEntries();
      // This must precede the limit test: eight entries, all marked, become 0 and keep the room,
      // while eight with three marked stay 8 and lose it.
      if (marked == record->save_count) record->save_count = 0;
      if (record->save_count >= kMostSaves) record->room_for_new_save = 0;
      Advance();
      // Port 0 arrives at 5 and carries on with port 1; port 1 arrives at 10 and ends the check.
      return SaveTask->watch->check_position > 9 ? 1 : 0;
    }
    default: return 0;
  }
}

}  // namespace lifted
