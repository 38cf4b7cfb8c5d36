// The save module and the memory-card layer below it. The layer runs one card request at a time: a
// starter fills the request record, and McRequestService advances it by one library call or poll
// each frame until it ends. Main guest thread only; nothing here waits.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/sdk/card/routines.h"

namespace lifted {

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

#include "lifted/system/saves/routines.def"

}  // namespace lifted
