// The save module and the memory-card layer below it. The layer runs one card request at a time: a
// starter fills the request record, and McRequestService advances it by one library call or poll
// each frame until it ends. Main guest thread only; nothing here waits.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/sdk/card/routines.h"

namespace lifted {

struct CardSlotRecord;
struct SlotEntry;
struct SlotListItem;

inline constexpr i32 kCardPorts = 2, kCardSlots = 4;

// Of each port and slot, the last card information the library reported.
struct McCardTablesRecord : Record {
  SIZE(0x80);
  FIELD(0x00, types, i32[kCardPorts * kCardSlots]);
  FIELD(0x20, free_kilobytes, i32[kCardPorts * kCardSlots]);
  FIELD(0x40, formatted, i32[kCardPorts * kCardSlots]);
  // McGetInfo's last outcome: 0 the same card as before, -1 a card newly present, or a failure.
  FIELD(0x60, check_results, i32[kCardPorts * kCardSlots]);
};

enum McRequestCode : i32 {
  kMcNoRequest = 0,
  kMcCardCheck = 3,
  kMcDirectoryList = 4,
  kMcFileWriteA = 5,
  kMcFileReadA = 6,
  kMcFileWriteB = 7,
  kMcFileCopy = 8,
  kMcCardFormat = 9,
  kMcChangeDirectory = 10,
  kMcMakeDirectory = 11,
  kMcFileReadB = 12,
  kMcFindEntry = 13,
  kMcRequestCodes = 14,
};

// What a request or a check ended with, in the request's message word.
enum McMessage : i32 {
  // Of the file workers.
  kMcMessageWriteFailed = 61,
  kMcMessageWritten = 62,
  kMcMessageCopied = 62,
  kMcMessageReadFailed = 71,
  kMcMessageRead = 72,

  kMcMessageDone = 0,
  kMcMessageUnusable = 1,
  kMcMessageNewCard = 2,
  kMcMessageCheckFailed = 3,
  kMcMessageNoSpace = 30,
  kMcMessageTooLittleSpace = 31,
  kMcMessageNoMatch = 45,
  kMcMessageMatch = 46,
  kMcMessageFormatFailed = 50,
  kMcMessageFormatting = 51,
  kMcMessageFormatted = 52,
  kMcMessageWriting = 60,
  kMcMessageReading = 70,
  kMcMessageFailed = 100,
};

struct McRequestRecord : Record {
  SIZE(0x3C);
  FIELD(0x00, port, i32);
  FIELD(0x04, slot, i32);
  FIELD(0x08, code, i32);  // McRequestCode; the layer's only lock
  FIELD(0x0C, step, i32);
  FIELD(0x10, work, i32);  // the file workers' card query keeps its sub-step here
  FIELD(0x14, entry_count, i32);
  FIELD(0x18, message, i32);  // McMessage, and the file workers' own
  FIELD(0x1C, retries, i32);
  FIELD(0x20, name, Ptr<char>);      // a path, directory or pattern
  FIELD(0x24, previous, Ptr<char>);  // code 10: receives the directory left; code 8: the source
  FIELD(0x28, mode_or_bytes, i32);   // code 4: the listing mode; files: the transfer's size
  FIELD(0x2C, most_entries, i32);    // code 4; code 8: the count to copy
  FIELD(0x30, entries, Ptr<McDirectoryEntry>);
  FIELD(0x34, read_to, Ptr<void>);
  FIELD(0x38, write_from, Ptr<void>);
};

GLOBAL(0x1D4E0B8, McCardTables, McCardTablesRecord);
GLOBAL(0x1D4E138, McRequest, McRequestRecord);
GLOBAL(0x1D4E174, McFileHandle, i32);
GLOBAL(0x1D4E178, McTransferBuffer, u8[1056]);
GLOBAL(0x1D4E5C0, McFindEntry, McDirectoryEntry);
// The progress of the checked file writer and reader.
GLOBAL(0x1D4E080, McWriteAFileSize, i32);  // padded to 32 bytes
GLOBAL(0x1D4E084, McWriteADone, u32);      // data bytes placed, and 1 for the end marker
GLOBAL(0x1D4E088, McWriteABlockLength, i32);
GLOBAL(0x1D4E08C, McReadADone, i32);
GLOBAL(0x1D4E090, McReadALength, i32);
GLOBAL(0x1D4E094, McReadAMarkerOffset, i32);  // in the file's last 32 bytes
GLOBAL(0x1D4E098, McReadAFileSize, i32);
// The progress of the plain file writer and reader.
GLOBAL(0x1D4E09C, McWriteDone, u32);
GLOBAL(0x1D4E0A0, McWriteChunk, i32);
GLOBAL(0x1D4E0A4, McCopySource, i32);  // a descriptor of the file I/O client
GLOBAL(0x1D4E0A8, McCopyChunk, i32);
GLOBAL(0x1D4E0AC, McCopySize, i32);
GLOBAL(0x1D4E0B0, McCopyDone, i32);
GLOBAL(0x1D4E0B4, McReadBDone, u32);
// The card query's six steps, as addresses inside StepCardInfoQuery.
GLOBAL(0x4D33D0, CardQuerySteps, u32[6]);

// The save module's operations, one at a time, advanced a little each frame.
enum SaveOperation : i16 {
  kNoSaveOperation = 0,
  kSaveCardCheck = 1,
  kSaveFormat = 2,
  kSaveList = 3,
  kSaveWrite = 4,
  kSaveLoad = 5,
  kSaveCardStatus = 6,
  kSaveFailure = 99,
};

struct SaveTaskHalf : Record {
  SIZE(0x20);
  FIELD(0x00, port, i32);
  FIELD(0x04, save_number, i32);
  FIELD(0x08, unk08, u8[8]);
  FIELD(0x10, operation, i16);  // SaveOperation
  FIELD(0x12, requested, i16);  // the last that a request started; kept while 99 runs
  FIELD(0x14, step, i8);
  FIELD(0x15, refusals, u8);  // of request starts in the step; the operations give up at 5
  FIELD(0x16, failure_step, u8);
  FIELD(0x17, failure_count, u8);
  FIELD(0x18, new_save, i8);
  FIELD(0x19, unk19, u8[7]);
};

// The watch half is a copy of the operation half at start-up, with fields of its own.
struct SaveWatchHalf : Record {
  SIZE(0x20);
  FIELD(0x10, data_ready, i16);     // 1 while the save data blocks are laid out
  FIELD(0x14, check_position, i8);  // port x 5 + step of the card check; 10 or more: complete
  FIELD(0x15, check_refusals, u8);
  FIELD(0x18, watching, i8);  // while set, a completed card check starts again
};

struct SaveTaskRecord : Record {
  SIZE(0x40);
  FIELD(0x00, task, SaveTaskHalf);
  FIELD(0x20, watch, SaveWatchHalf);
};

// One save found on the card. The flags word's bits 4 to 7 are the save's slot id.
struct SlotEntry : Record {
  static constexpr u32 kPresent = 1u << 0, kKindBit = 1u << 1, kDataFileFailed = 1u << 2,
                       kIconHeaderFailed = 1u << 3,
                       kErrorMarks = kDataFileFailed | kIconHeaderFailed;
  static constexpr u32 kFirstErrorMark = kDataFileFailed;
  SIZE(36);
  FIELD(0x00, flags, u32);
  FIELD(0x02, name, char[26]);
  FIELD(0x1C, number, i16);  // shown in the save's title
  FIELD(0x20, value, u32);   // the first word of the card's data buffer when it was saved
};

// A line of the memory-card screens' list of saves.
struct SlotListItem : Record {
  SIZE(48);
  FIELD(0x00, name, char[32]);
  FIELD(0x20, area, Ptr<void>);  // of an emblem save, in the slot data areas
  FIELD(0x24, slot_id, u32);
  FIELD(0x28, number, i32);
  FIELD(0x2C, value, u32);
};

enum CardSlotState : u8 { kSlotIdle = 0, kSlotBusy = 1, kSlotFailed = 2 };

// One for each card port, in memory of the caller of ResetSaveData.
struct CardSlotRecord : Record {
  SIZE(0x20);
  FIELD(0x00, data, Ptr<void>);  // the save image, or the emblem image
  FIELD(0x04, icon_model, Ptr<void>);
  FIELD(0x08, unk08, u32);
  FIELD(0x0C, unk0C, u32);
  FIELD(0x10, free_clusters, i32);
  FIELD(0x14, type_and_state, u16);  // as the save operations read the next two
  FIELD(0x14, card_type, u8);
  FIELD(0x15, state, u8);  // CardSlotState
  FIELD(0x16, save_count, i8);
  FIELD(0x17, kind, i8);  // 0 game saves, 1 emblem saves
  FIELD(0x18, lowest_free_save, i8);
  FIELD(0x19, card_present, i8);
  FIELD(0x1A, card_formatted, i8);
  FIELD(0x1B, room_for_new_save, u8);
  FIELD(0x1C, error, u16);
};

GLOBAL(0x1CC03A0, SaveTask, SaveTaskRecord);
GLOBAL(0x4DA010, CardSlotRecords, Ptr<CardSlotRecord>[2]);
GLOBAL(0x4DA000, CurrentSlotEntry, Ptr<SlotEntry>);
GLOBAL(0x4DA018, EmblemImages, Ptr<void>);  // the slot data areas, of 0x4420 bytes each
GLOBAL(0x4DA01C, SaveDirectoryTable, Ptr<McDirectoryEntry>);
GLOBAL(0x4DA020, SaveEntryTable, Ptr<SlotEntry>);  // eight entries
GLOBAL(0x4DA024, SaveIconHeader, Ptr<void>);
GLOBAL(0x4DA028, SaveHeaderBuffer, Ptr<void>);
GLOBAL(0x4D9898, SaveNameSet, i32);
// The file of one save: a kind letter, E or S, and the slot's two digits.
GLOBAL(0x4D9760, SaveFileName, char[4]);
GLOBAL(0x45E060, SaveLoadPath, char[]);
// The card check's listing patterns, by SaveNameSet.
GLOBAL(0x45DEE0, GameSavePatterns, char[2][32]);
GLOBAL(0x45DF20, EmblemSavePatterns, char[2][32]);
// What a save writes: its tag, a kind letter and two digits, and the paths of its files.
GLOBAL(0x4D9738, SaveTag, char[3]);
GLOBAL(0x45E020, SaveWritePath, char[]);
GLOBAL(0x4D9740, SaveDirectoryFormat, char[]);
GLOBAL(0x4D9748, SaveIconModelPathFormat, char[]);
GLOBAL(0x4CB908, SaveIconHeaderPathFormat, char[]);
GLOBAL(0x4CB998, SaveDirectoryPrefix, char[]);
GLOBAL(0x4CB9A8, GameSaveIconName, char[]);
GLOBAL(0x4CB9B8, EmblemSaveIconName, char[]);
// The game save list's.
GLOBAL(0x4D9730, SaveTagSeed, char[]);  // its first byte begins the tag, before the kind letter
GLOBAL(0x4D9FF0, SaveListIndex, i32);
GLOBAL(0x45DFA0, SaveListPath, char[]);
GLOBAL(0x4D9FF8, EmblemListIndex, i32);
GLOBAL(0x45DFE0, EmblemListPath, char[]);
GLOBAL(0x4CB918, DamagedSaveTitle, u8[27]);

// What the icon header of a save is built from.
GLOBAL(0x4D9758, IconHeaderMagic, char[5]);
GLOBAL(0x4CBA00, IconHeaderLighting, u8[176]);
GLOBAL(0x4CBAB0, GameSaveTitle, u8[59]);    // digits are added to its bytes 17, 35, 37 and 39
GLOBAL(0x4CBAF0, EmblemSaveTitle, u8[37]);  // and the slot's digit to byte 39 after it

// The console's description of a save's icon, as the card keeps it.
struct IconHeaderRecord : Record {
  SIZE(0x3C4);
  FIELD(0x000, magic, char[4]);
  FIELD(0x004, reserved, u16);
  FIELD(0x006, second_line, u16);  // where the title's second line begins
  FIELD(0x00C, background_transparency, u32);
  FIELD(0x010, lighting, u8[176]);
  FIELD(0x0C0, title, u8[68]);
  FIELD(0x104, list_icon, char[64]);
  FIELD(0x144, copy_icon, char[64]);
  FIELD(0x184, delete_icon, char[64]);
};
GLOBAL(0x4CB8F8, SavePathFormat, char[]);  // of a directory and a file name
GLOBAL(0x45DF60, SaveDirectoryNames,
       char[2][32]);  // by SaveNameSet  // 0 or 1; picks names and the header buffer's size

#include "lifted/system/saves/routines.def"

}  // namespace lifted
