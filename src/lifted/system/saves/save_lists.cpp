// Operation 3: the saves on the card are listed into the slot directory, broken ones marked, and
// the lowest free save number found. Game saves bring their titles and values from the head of
// their data files; emblem saves have their whole images read into the emblem image buffer.
#include "lifted/library/format/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/system/saves/card_steps.h"

namespace lifted {

using namespace cards;

namespace {

// Counts refused starts in a row at one step, since Advance sets the counter back to 0 as soon as
// a start is accepted.
constexpr u8 kMostRefusals = 5;
constexpr i32 kMostSaves = 8, kNumberedSaves = 8;
// These are four times the word counts 200 and 164 in save_task.cpp, the space ResetSaveData sets
// aside for SaveHeaderBuffer. A longer read would run past that block into memory already handed
// back to the caller.
constexpr u32 kHeaderBytesNameSet0 = 800, kHeaderBytesNameSet1 = 656;
constexpr u32 kDamagedTitleBytes = 27;
// Eight of these make the 0x22100 bytes that RequestSaveList steps over, one image for each save
// number from 0 to 7.
constexpr u32 kEmblemImageBytes = 0x4420;
constexpr i32 kDigitsInName = 0x2D;  // of a directory entry: the two digits of the save number

// The order is part of the logic, because the code moves on with ++step. Steps 0 to 3 run once for
// the card and 4 to 8 run once for each entry. The Start steps issue a request and the step after
// each polls for its answer, so a list spreads over many calls.
enum Step : i8 {
  kCheckTheCard = 0,
  kStartTheListing = 1,
  kListed = 2,
  kNumberTheSaves = 3,
  kNameTheDataFile = 4,
  kStartTheDataFile = 5,
  kDataFileAnswered = 6,
  kStartTheIconCheck = 7,
  kIconAnswered = 8,
  kFinish = 9,
  kSteps = 10,
};

// Where a game save's data keeps its title and values, by SaveNameSet.
struct GameSaveHead : Record {
  SIZE(0x50);
  FIELD(0x00, value, u32);
  FIELD(0x0A, number_set0, u16);
  FIELD(0x0C, number_set1, u16);
  FIELD(0x10, title_set0, char[32]);
  FIELD(0x30, title_set1, char[32]);
};

// Built anew in each call of a Body. The tag points at that Body's local buffer, so a ListCall
// must not outlive the call.
struct ListCall {
  i32 port;
  Ptr<CardSlotRecord> record;
  bool emblems;
  Ptr<char> tag;
};

Ptr<SlotEntry> ListEntry(i32 i) { return SaveEntryTable.Load() + i; }

i32 Advance(i32 result = 0) {
  ++SaveTask->task->step;
  SaveTask->task->refusals = 0;
  return result;
}

// The step stays as it is, so the next call repeats the same start. The fifth refusal in a row
// goes to HandleSaveFailure.
i32 Refused() {
  ++SaveTask->task->refusals;
  if (i8(SaveTask->task->refusals) == i8(kMostRefusals)) return HandleSaveFailure();
  return 0;
}

// Chooses the step by whether entries remain: with save_count 3, index 1 becomes 2 and gives
// `more`, while index 2 becomes 3 and gives `done`.
i32 NextEntry(Ptr<i32> index, i8 more, i8 done, i32 result = 0) {
  ++*index;
  const i8 count = CardSlotRecords[SaveTask->task->port].Load()->save_count;
  SaveTask->task->step = *index < count ? more : done;
  return result;
}

// The save number sits in bits 4 to 7 of the flags, the high half of the entry's first byte.
// Number 7 gives the digits 07, hence a tag such as S07. The letter before them and the zero
// behind them are the caller's to set.
void WriteTagDigits(Ptr<char> tag, i32 i) {
  const u32 number = u32(ListEntry(i).As<u8>()[0]) >> 4;
  tag[1] = char('0' + Div(i32(number), 10));
  tag[2] = char('0' + Rem(i32(number), 10));
}

Ptr<char> Prefix() { return SaveDirectoryNames[SaveNameSet]; }

// The numbers that the directories' names carry, 0 to 7, as a mask.
u32 NumbersOnTheCard(i32 count) {
  u32 mask = 0;
  const Ptr<McDirectoryEntry> directories = SaveDirectoryTable;
  for (i32 k = 0; k < count; ++k) {
    const Ptr<u8> name = directories[k].As<u8>();
    // Adding 0xD0 and cutting to eight bits takes '0' away from the second digit. For "05" the sum
    // is 0 + 53 + 208 = 261, which becomes 5.
    const i8 number =
        i8((i32(name[kDigitsInName]) - '0') * 10 + i32(name[kDigitsInName + 1]) + 0xD0);
    // Numbers outside 0 to 7 set no bit, and two names with the same number set the same one, so
    // the mask can hold fewer bits than there are directories.
    if (number >= 0 && number < kNumberedSaves) mask |= 1u << number;
  }
  return mask;
}

// The numbering step (kNumberTheSaves) of both lists: the entries in use get the card's numbers in
// ascending order, and the card its lowest free number and whether a new save has room. 1 when the
// card holds none and is the one seen before.
i32 NumberTheSaves(i32 port, Ptr<CardSlotRecord> record, Ptr<i32> list_index) {
  i32 result = 0;
  record->lowest_free_save = 0;
  const i32 count = GetRequestEntryCount();
  record->save_count = i8(count);
  // An empty card ends the list here: the result 1 makes SaveOperationWorker clear the operation
  // and its step, so the increment at the end no longer counts.
  if (i8(count) == 0) {
    if (GetCardCheckResult(port, 0) != 0) return HandleSaveFailure();
    result = 1;
    record->room_for_new_save = 1;
  } else {
    record->room_for_new_save = i8(count) < kMostSaves ? 1 : 0;
  }
  const u32 mask = NumbersOnTheCard(record->save_count);
  // With directories but no number among their names the game would search for ever.
  if (record->save_count > 0 && mask == 0) return HandleSaveFailure();
  i32 number = -1;
  for (i32 k = 0; k < record->save_count; ++k) {
    // `number` goes on from the last entry's, which gives the ascending order. With saves 0 and 2
    // on the card the mask is 5, so the first entry gets 0 and the second skips 1 and gets 2.
    do {
      ++number;
      LoopHead();
    } while (((mask >> (number & 31)) & 1) == 0);
    const Ptr<SlotEntry> entry = SaveEntryTable.Load() + k;
    // Only bits 4 to 7 are replaced and the present mark added, so the kind bit written by
    // ResetSlotDirectory survives.
    entry->flags = (entry->flags & 0xFFFFFF0F) | (u32(number & 15) << 4) | SlotEntry::kPresent;
  }
  // With fewer than eight saves at least one of the bits 0 to 7 is clear, so the search ends at 7
  // or sooner; mask 11 (saves 0, 1 and 3) gives 2. On a full card the field keeps the 0 set above,
  // so it means a free number only while room_for_new_save is 1.
  if (record->save_count < kMostSaves) {
    i32 free = -1;
    do ++free;
    while (((mask >> (free & 31)) & 1) != 0);
    record->lowest_free_save = i8(free);
  }
  *list_index = 0;
  ++SaveTask->task->step;
  return result;
}

// The shared end of the data file's answer (kDataFileAnswered): the icon header's path, of the
// entry as the index now stands.
i32 NameTheIconHeader(const ListCall& call, i32 result, Ptr<i32> index = &SaveListIndex,
                      Ptr<char> path = SaveListPath) {
  // The path goes into a buffer that lasts between calls, because the request that uses it starts
  // in a later step, kStartTheIconCheck.
  call.tag[0] = call.emblems ? 'E' : 'S';
  WriteTagDigits(call.tag, *index);
  FormatString(path, SaveIconHeaderPathFormat, {Prefix(), call.tag});
  ++SaveTask->task->step;
  return result;
}

// Game saves were read and answer with a read message; emblems were only looked for and answer
// with match or no match. The two kinds therefore test different messages.
i32 DataFileAnswered(const ListCall& call) {
  // A positive result means the request still runs. Returning 0 with the step unchanged polls
  // again in the next call.
  if (McRequestService() > 0) return 0;
  const i32 message = GetRequestMessage();
  const Ptr<SlotEntry> entry = ListEntry(SaveListIndex);
  if (!call.emblems) {
    if (message == kMcMessageRead) {
      const Ptr<GameSaveHead> head = SaveHeaderBuffer.Load().As<GameSaveHead>();
      const bool second_set = SaveNameSet != 0;
      CopySlotName(entry->name,
                   second_set ? Ptr<char>(head->title_set1) : Ptr<char>(head->title_set0));
      entry->value = head->value;
      entry->number = i16(second_set ? head->number_set1 : head->number_set0);
      return NameTheIconHeader(call, 0);
    }
    // A failed read condemns this entry alone. Its icon header is not looked for, and the list
    // goes on with the next entry.
    if (message == kMcMessageReadFailed) {
      entry->flags = entry->flags | SlotEntry::kDataFileFailed;
      return NextEntry(&SaveListIndex, kNameTheDataFile, kFinish);
    }
    return HandleSaveFailure();
  }
  if (message == kMcMessageNoMatch) {
    entry->flags = entry->flags | SlotEntry::kDataFileFailed;
    // Both steps are one lower than the ones meant, because NameTheIconHeader adds 1 afterwards:
    // kNumberTheSaves (3) becomes kNameTheDataFile (4), and kIconAnswered (8) becomes kFinish (9).
    NextEntry(&SaveListIndex, kNumberTheSaves, kIconAnswered);
    return NameTheIconHeader(call, 0);
  }
  if (message == kMcMessageMatch) return NameTheIconHeader(call, 0);
  const i32 result = HandleSaveFailure();
  return NameTheIconHeader(call, result);
}

// Runs once every entry has its marks, and puts the damaged title over the name of each marked
// one, even over a title that was read well. Value and number stay. The result 1 tells
// SaveOperationWorker that the list is complete.
i32 Finish(const ListCall& call, Ptr<i32> index = &SaveListIndex) {
  // Needed because kIconAnswered calls this directly, while the step still stands at 8.
  SaveTask->task->step = kFinish;
  for (*index = 0; *index < call.record->save_count; ++*index) {
    const Ptr<SlotEntry> entry = ListEntry(*index);
    if (entry->flags & SlotEntry::kDataFileFailed) {
      MemoryCopy(entry->name, DamagedSaveTitle, kDamagedTitleBytes);
    }
    if (entry->flags & SlotEntry::kIconHeaderFailed) {
      MemoryCopy(entry->name, DamagedSaveTitle, kDamagedTitleBytes);
    }
  }
  if (CheckCardSlotState(call.port, 0) == 0) return 1;
  return HandleSaveFailure();
}

}  // namespace

i32 LoadGameSaveList::Body() {
  Local<char[4]> tag;
  tag[0] = SaveTagSeed[0];
  // The zero in tag[3] ends the string once the letter and two digits are written. The tag is
  // local, so each call has to build it again.
  MemoryFill(tag + 1, 0, 3);
  const i32 port = SaveTask->task->port;
  const Ptr<CardSlotRecord> record = CardSlotRecords[port];
  const ListCall call{port, record, record->kind != 0, tag};
  tag[0] = call.emblems ? 'E' : 'S';
  const i8 step = SaveTask->task->step;
  // The cast to u8 turns a negative step into a large one, so this one test rejects both ends of
  // the range.
  if (u32(u8(step)) >= u32(kSteps)) return 0;
  switch (step) {
    case kCheckTheCard:
      if (McRequestService() > 0) return 0;
      // Cleared before the card is tested, so that names and damage marks of an earlier list are
      // gone even when this one fails.
      ResetSlotDirectory(record->kind);
      // The value 2 is card type 2 together with slot state 0, read as one halfword, so a slot in
      // any other state fails here too.
      if (record->type_and_state != 2 || record->card_present == 0 || record->card_formatted == 0) {
        return HandleSaveFailure();
      }
      // Must come after the test above, which wants state 0.
      record->state = kSlotBusy;
      ++SaveTask->task->step;
      return 0;
    case kStartTheListing: {
      const Ptr<char> pattern = call.emblems ? Ptr<char>(EmblemSavePatterns[SaveNameSet])
                                             : Ptr<char>(GameSavePatterns[SaveNameSet]);
      // The limit of eight entries matches the eight-entry slot directory that NumberTheSaves
      // fills from this table.
      if (StartDirectoryList(port, 0, pattern, 0, kMostSaves, SaveDirectoryTable) != 0) {
        return Refused();
      }
      record->room_for_new_save = 0;
      record->save_count = 0;
      return Advance();
    }
    case kListed:
      if (McRequestService() > 0) return 0;
      if (GetRequestMessage() != 0) return HandleSaveFailure();
      ++SaveTask->task->step;
      return 0;
    case kNumberTheSaves: return NumberTheSaves(port, record, &SaveListIndex);
    case kNameTheDataFile:
      WriteTagDigits(tag, SaveListIndex);
      FormatString(SaveListPath, SavePathFormat, {Prefix(), tag, Prefix(), tag});
      // The step moves on before the fall through, so a refused start is repeated from
      // kStartTheDataFile with the path already made.
      ++SaveTask->task->step;
      [[fallthrough]];
    case kStartTheDataFile: {
      i32 refusal = 0;
      if (!call.emblems) {
        // For a game save the head of the file is enough, as it holds the title and values that
        // DataFileAnswered copies out. An emblem file is only looked up here.
        const u32 bytes = SaveNameSet == 0 ? kHeaderBytesNameSet0 : kHeaderBytesNameSet1;
        refusal = StartFileReadA(port, 0, SaveListPath, SaveHeaderBuffer, i32(bytes));
      } else {
        refusal = StartFindEntry(port, 0, SaveListPath);
      }
      return refusal == 0 ? Advance() : Refused();
    }
    case kDataFileAnswered: return DataFileAnswered(call);
    case kStartTheIconCheck:
      // Only the presence of the icon header is asked for; its contents are not read.
      return StartFindEntry(port, 0, SaveListPath) == 0 ? Advance() : Refused();
    case kIconAnswered: {
      if (McRequestService() > 0) return 0;
      const i32 message = GetRequestMessage();
      if (message == kMcMessageNoMatch) {
        const Ptr<SlotEntry> entry = ListEntry(SaveListIndex);
        entry->flags = entry->flags | SlotEntry::kIconHeaderFailed;
        return NextEntry(&SaveListIndex, kNameTheDataFile, kFinish);
      }
      if (message != kMcMessageMatch) return HandleSaveFailure();
      ++SaveListIndex;
      if (SaveListIndex < record->save_count) {
        SaveTask->task->step = kNameTheDataFile;
        return 0;
      }
      return Finish(call);
    }
    case kFinish: return Finish(call);
    default: return 0;
  }
}

// The emblem twin keeps its own index and path, reads each whole image, and goes on to the next
// entry even after an unexpected answer about an icon header.
i32 LoadEmblemSaveList::Body() {
  Local<char[4]> tag;
  tag[0] = SaveTagSeed[0];
  MemoryFill(tag + 1, 0, 3);
  const i32 port = SaveTask->task->port;
  const Ptr<CardSlotRecord> record = CardSlotRecords[port];
  // Emblems are taken as given here, whereas LoadGameSaveList derives them from the record's kind.
  const ListCall call{port, record, true, tag};
  const Ptr<i32> index = &EmblemListIndex;
  const i8 step = SaveTask->task->step;
  if (u32(u8(step)) >= u32(kSteps)) return 0;
  switch (step) {
    case kCheckTheCard:
      if (McRequestService() > 0) return 0;
      ResetSlotDirectory(record->kind);
      if (record->type_and_state != 2 || record->card_present == 0 || record->card_formatted == 0) {
        return HandleSaveFailure();
      }
      record->state = kSlotBusy;
      ++SaveTask->task->step;
      return 0;
    case kStartTheListing:
      if (StartDirectoryList(port, 0, EmblemSavePatterns[SaveNameSet], 0, kMostSaves,
                             SaveDirectoryTable) != 0) {
        return Refused();
      }
      record->room_for_new_save = 0;
      record->save_count = 0;
      return Advance();
    case kListed:
      if (McRequestService() > 0) return 0;
      if (GetRequestMessage() != 0) return HandleSaveFailure();
      ++SaveTask->task->step;
      return 0;
    case kNumberTheSaves: return NumberTheSaves(port, record, index);
    case kNameTheDataFile:
      tag[0] = 'E';
      WriteTagDigits(tag, *index);
      FormatString(EmblemListPath, SavePathFormat, {Prefix(), tag, Prefix(), tag});
      ++SaveTask->task->step;
      [[fallthrough]];
    case kStartTheDataFile: {
      const u32 number = u32(ListEntry(*index).As<u8>()[0]) >> 4;
      // The place depends on the save number, not on the position in the list: save 2 goes to
      // offset 0x8840 even if it is the first entry. FillSlotListItem computes the same address,
      // so the two must change together.
      const Ptr<u8> image = EmblemImages.Load().As<u8>() + kEmblemImageBytes * number;
      const i32 refusal = StartFileReadA(port, 0, EmblemListPath, image, kEmblemImageBytes);
      return refusal == 0 ? Advance() : Refused();
    }
    case kDataFileAnswered: {
      if (McRequestService() > 0) return 0;
      const i32 message = GetRequestMessage();
      if (message == kMcMessageReadFailed) {
        const Ptr<SlotEntry> entry = ListEntry(*index);
        entry->flags = entry->flags | SlotEntry::kDataFileFailed;
        return NextEntry(index, kNameTheDataFile, kFinish);
      }
      if (message != kMcMessageRead) return HandleSaveFailure();
      return NameTheIconHeader(call, 0, index, EmblemListPath);
    }
    case kStartTheIconCheck:
      return StartFindEntry(port, 0, EmblemListPath) == 0 ? Advance() : Refused();
    case kIconAnswered: {
      if (McRequestService() > 0) return 0;
      const i32 message = GetRequestMessage();
      if (message == kMcMessageNoMatch) {
        const Ptr<SlotEntry> entry = ListEntry(*index);
        entry->flags = entry->flags | SlotEntry::kIconHeaderFailed;
        return NextEntry(index, kNameTheDataFile, kFinish);
      }
      const i32 result = message == kMcMessageMatch ? 0 : HandleSaveFailure();
      ++*index;
      if (*index < record->save_count) {
        SaveTask->task->step = kNameTheDataFile;
        return result;
      }
      return Finish(call, index);
    }
    case kFinish: return Finish(call, index);
    default: return 0;
  }
}

}  // namespace lifted
