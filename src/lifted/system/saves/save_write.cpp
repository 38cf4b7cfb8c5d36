// Operation 4: one save written to the card, as a directory named by its tag that holds the data
// file (in the checked format), the icon model and the icon header.
#include "lifted/library/format/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/saves/routines.h"

namespace lifted {
namespace {

constexpr u8 kMostRefusals = 5;
constexpr i32 kGameSaveBytes = 0x8D40, kEmblemSaveBytes = 0x4420;
constexpr i32 kGameIconBytes = 0xB058, kEmblemIconBytes = 0x9240, kIconHeaderBytes = 0x3C4;
constexpr i32 kCardPresentAndIdle = 2;  // card type 2 and slot state 0, read as one halfword
constexpr i32 kMostSaves = 8;

enum Step : i8 {
  kAskForTheCard = 0,
  kChooseTheEntry = 1,
  kMakeTheDirectory = 2,
  kDirectoryMade = 3,
  kNameTheDataFile = 4,
  kWriteTheDataFile = 5,
  kDataFileWritten = 6,
  kWriteTheIconModel = 7,
  kIconModelWritten = 8,
  kWriteTheIconHeader = 9,
  kIconHeaderWritten = 10,
  kSteps = 11,
};

// Whether the request still runs, and if not, its service result.
bool Waiting(i32& result) {
  result = McRequestService();
  return result > 0;
}

i32 Advance() {
  ++SaveTask->task->step;
  SaveTask->task->refusals = 0;
  return 0;
}

// The fifth refused start in a row gives the operation up.
i32 Refused() {
  ++SaveTask->task->refusals;
  if (i8(SaveTask->task->refusals) == i8(kMostRefusals)) return HandleSaveFailure();
  return 0;
}

i32 StartOrRefuse(i32 refusal) { return refusal == 0 ? Advance() : Refused(); }

bool WrittenWell(i32 service) { return GetRequestMessage() == kMcMessageWritten && service >= 0; }

void Mark(u32 bit, bool set) {
  const Ptr<SlotEntry> entry = CurrentSlotEntry;
  entry->flags = set ? entry->flags | bit : entry->flags & ~bit;
}

// The lowest save number that no entry in use has; CurrentSlotEntry is left behind the last.
i8 LowestFreeSaveNumber(Ptr<CardSlotRecord> record) {
  CurrentSlotEntry = SaveEntryTable;
  u32 used = 0;
  for (i32 i = 0; i < record->save_count; ++i) {
    const u32 flags = CurrentSlotEntry.Load()->flags;
    if (flags & SlotEntry::kPresent) used |= 1u << ((flags >> 4) & 15);
    CurrentSlotEntry = CurrentSlotEntry.Load() + 1;
  }
  i8 free = 0;
  while ((ShiftRightSigned(i32(used), free) & 1) != 0) ++free;
  return free;
}

}  // namespace

i32 SaveToCard::Body() {
  const i32 port = SaveTask->task->port;
  const Ptr<CardSlotRecord> record = CardSlotRecords[port];
  const i32 number = SaveTask->task->save_number;
  const i8 step = SaveTask->task->step;
  const bool game_save = record->kind == 0;
  if (u32(u8(step)) >= u32(kSteps)) return 0;
  i32 service = 0;
  switch (step) {
    case kAskForTheCard:
      if (Waiting(service)) return 0;
      if (StartCardCheck(port, 0) == 0) return Advance();
      ++SaveTask->task->refusals;
      if (i8(SaveTask->task->refusals) != i8(kMostRefusals)) return 0;
      record->error = 1;
      record->state = kSlotFailed;
      // Nothing was written: the operation fails, so that the screens do not report a save.
      return HandleSaveFailure();
    case kChooseTheEntry: {
      if (Waiting(service)) return 0;
      if (GetRequestMessage() != 0) return HandleSaveFailure();
      const u16 type_and_state = record->type_and_state;
      if (type_and_state != kCardPresentAndIdle || record->card_present == 0 ||
          record->card_formatted == 0) {
        return HandleSaveFailure();
      }
      SaveTag[0] = game_save ? 'S' : 'E';
      const Ptr<SlotEntry> entry = FindSlotEntry(port, number, 1);
      CurrentSlotEntry = entry;
      // The game does not look for a full directory here: its request starts a new save only
      // where the card's record tells of room. A save without an entry is given up.
      if (!entry) return HandleSaveFailure();
      SaveTask->task->new_save = (entry->flags & SlotEntry::kPresent) != 0 ? 0 : 1;
      SaveTag[1] = char('0' + Div(number, 10));
      SaveTag[2] = char('0' + Rem(number, 10));
      if (SaveTask->task->new_save == 1) {
        FormatString(SaveWritePath, SaveDirectoryFormat, {SaveDirectoryPrefix, SaveTag});
        ++SaveTask->task->step;
      } else {
        SaveTask->task->step = kNameTheDataFile;
      }
      record->state = kSlotBusy;
      return 0;
    }
    case kMakeTheDirectory: return StartOrRefuse(StartMakeDirectory(port, 0, SaveWritePath));
    case kDirectoryMade:
      if (Waiting(service)) return 0;
      if (GetRequestMessage() == kMcMessageFailed || service < 0) {
        Mark(SlotEntry::kPresent, false);
        return HandleSaveFailure();
      }
      Mark(SlotEntry::kPresent, true);
      ++SaveTask->task->step;
      return 0;
    case kNameTheDataFile:
      FormatString(SaveWritePath, SavePathFormat,
                   {SaveDirectoryPrefix, SaveTag, SaveDirectoryPrefix, SaveTag});
      ++SaveTask->task->step;
      return 0;
    case kWriteTheDataFile:
      return StartOrRefuse(StartFileWriteA(port, 0, SaveWritePath, record->data,
                                           game_save ? kGameSaveBytes : kEmblemSaveBytes));
    case kDataFileWritten:
      if (Waiting(service)) return 0;
      if (!WrittenWell(service)) {
        Mark(SlotEntry::kDataFileFailed, true);
        return HandleSaveFailure();
      }
      Mark(SlotEntry::kDataFileFailed, false);
      if (!game_save) EmblemToIconTexture(port);
      {
        const Ptr<char> icon_name =
            game_save ? Ptr<char>(GameSaveIconName) : Ptr<char>(EmblemSaveIconName);
        FormatString(SaveWritePath, SaveIconModelPathFormat,
                     {SaveDirectoryPrefix, SaveTag, icon_name});
      }
      ++SaveTask->task->step;
      return 0;
    case kWriteTheIconModel:
      return StartOrRefuse(StartFileWriteB(port, 0, SaveWritePath, record->icon_model,
                                           game_save ? kGameIconBytes : kEmblemIconBytes));
    case kIconModelWritten:
      if (Waiting(service)) return 0;
      if (!WrittenWell(service)) return HandleSaveFailure();
      FormatString(SaveWritePath, SaveIconHeaderPathFormat, {SaveDirectoryPrefix, SaveTag});
      BuildIconHeader(port, number);
      ++SaveTask->task->step;
      return 0;
    case kWriteTheIconHeader:
      return StartOrRefuse(
          StartFileWriteB(port, 0, SaveWritePath, SaveIconHeader, kIconHeaderBytes));
    case kIconHeaderWritten:
      if (Waiting(service)) return 0;
      if (!WrittenWell(service)) {
        Mark(SlotEntry::kIconHeaderFailed, true);
        return HandleSaveFailure();
      }
      Mark(SlotEntry::kIconHeaderFailed, false);
      if (SaveTask->task->new_save == 0) return 1;
      ++record->save_count;
      if (record->save_count == kMostSaves) {
        record->room_for_new_save = 0;
        record->lowest_free_save = -1;
        return 1;
      }
      record->lowest_free_save = LowestFreeSaveNumber(record);
      return 1;
    default: return 0;
  }
}

// The emblem's 8-bit image, through its palette, becomes the icon model's 16-bit texture.
void EmblemToIconTexture::Body(i32 port) {
  const Ptr<CardSlotRecord> record = CardSlotRecords[port];
  const Ptr<u8> emblem = record->data.Load().As<u8>();
  const Ptr<u8> icon = record->icon_model.Load().As<u8>();
  const u32 shapes = *(icon + 4).As<u32>();
  const u32 vertices = *(icon + 16).As<u32>();
  const u32 frames = *(icon + 36 + 8 * vertices * (shapes + 2)).As<u32>();
  Ptr<u8> texture = icon + 40 + 4 * vertices * (2 * shapes + 4);
  for (u32 frame = 0; frame < frames; ++frame) {
    texture = texture + 8 + 8 * *(texture + 4).As<u32>();
    LoopHead();
  }
  const Ptr<u32> palette = (emblem + 0x4020).As<u32>();
  const Ptr<u16> texels = texture.As<u16>();
  for (u32 k = 0; k < 128 * 128; ++k) {
    const u32 index = emblem[32 + k];
    // The palette is in the GS's order, with bits 3 and 4 of an index exchanged.
    u32 swapped = index + (index & 8);
    if (index & 16) swapped -= 8;
    const u32 colour = palette[swapped];
    u32 texel = ((colour >> 3) & 0x1F) | ((colour >> 6) & 0x3E0) | ((colour >> 9) & 0x7C00);
    // The game means the alpha bit and sets bit 12, inside blue.
    if (colour >= 0x01000000) texel |= 0x1000;
    texels[k] = u16(texel);
  }
  FlushCache(kWriteBackData);
}

}  // namespace lifted
