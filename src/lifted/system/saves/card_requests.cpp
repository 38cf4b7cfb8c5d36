// The request record's starters and accessors, and the service that advances a request.
#include "lifted/sdk/card/routines.h"
#include "lifted/system/saves/routines.h"

namespace lifted {
namespace {

i32 CardIndex(i32 port, i32 slot) { return port * kCardSlots + slot; }

// 1 while a request is pending, -1 for a port or slot that does not exist, else 0 with the
// request's port, slot and code stored. The caller stores its arguments after.
i32 Begin(i32 port, i32 slot, i32 code) {
  // There is one request record, so one request runs at a time for all cards. This test comes
  // first: a bad port gives 1 while another request is pending.
  if (McRequest->code != kMcNoRequest) return 1;
  // Negative numbers compare as large ones.
  if (u32(port) >= u32(kCardPorts) || u32(slot) >= u32(kCardSlots)) return -1;
  McRequest->port = port;
  McRequest->slot = slot;
  McRequest->code = code;
  // The worker starts from its first step. The request is live from here on, so the arguments must
  // be in place before the next McRequestService.
  McRequest->step = 0;
  return 0;
}

i32 BeginTransfer(i32 port, i32 slot, i32 code, Ptr<char> path, i32 bytes, i32 message) {
  const i32 begun = Begin(port, slot, code);
  // A refused start returns before the arguments are stored and so leaves the pending request
  // intact.
  if (begun != 0) return begun;
  McRequest->name = path;
  McRequest->mode_or_bytes = bytes;
  McRequest->work = 0;
  // GetRequestMessage reports the transfer as under way from the start, before any worker has run.
  McRequest->message = message;
  return 0;
}

}  // namespace

// Leaves the message of earlier work in place, unlike the starters of transfers and of formatting.
i32 StartCardCheck::Body(i32 port, i32 slot) { return Begin(port, slot, kMcCardCheck); }

i32 StartDirectoryList::Body(i32 port, i32 slot, Ptr<char> pattern, i32 mode, i32 most_entries,
                             Ptr<McDirectoryEntry> table) {
  const i32 begun = Begin(port, slot, kMcDirectoryList);
  if (begun != 0) return begun;
  McRequest->name = pattern;
  McRequest->mode_or_bytes = mode;
  McRequest->most_entries = most_entries;
  McRequest->entries = table;
  return 0;
}

i32 StartFileWriteA::Body(i32 port, i32 slot, Ptr<char> path, Ptr<void> data, i32 bytes) {
  const i32 begun = BeginTransfer(port, slot, kMcFileWriteA, path, bytes, kMcMessageWriting);
  // The record takes the address alone, so the buffer has to stay valid while the request runs.
  if (begun == 0) McRequest->write_from = data;
  return begun;
}

i32 StartFileReadA::Body(i32 port, i32 slot, Ptr<char> path, Ptr<void> to, i32 bytes) {
  const i32 begun = BeginTransfer(port, slot, kMcFileReadA, path, bytes, kMcMessageReading);
  if (begun == 0) McRequest->read_to = to;
  return begun;
}

// Differs from StartFileWriteA just in the code, which makes McRequestService choose the other
// worker.
i32 StartFileWriteB::Body(i32 port, i32 slot, Ptr<char> path, Ptr<void> data, i32 bytes) {
  const i32 begun = BeginTransfer(port, slot, kMcFileWriteB, path, bytes, kMcMessageWriting);
  if (begun == 0) McRequest->write_from = data;
  return begun;
}

// Does not go through BeginTransfer because the byte count goes into most_entries here, and
// previous holds the source path.
i32 StartFileCopy::Body(i32 port, i32 slot, Ptr<char> path, Ptr<char> source, i32 bytes) {
  const i32 begun = Begin(port, slot, kMcFileCopy);
  if (begun != 0) return begun;
  McRequest->name = path;
  McRequest->previous = source;
  McRequest->most_entries = bytes;
  McRequest->work = 0;
  McRequest->message = kMcMessageWriting;
  return 0;
}

i32 StartFileReadB::Body(i32 port, i32 slot, Ptr<char> path, Ptr<void> to, i32 bytes) {
  const i32 begun = BeginTransfer(port, slot, kMcFileReadB, path, bytes, kMcMessageReading);
  if (begun == 0) McRequest->read_to = to;
  return begun;
}

i32 StartCardFormat::Body(i32 port, i32 slot) {
  const i32 begun = Begin(port, slot, kMcCardFormat);
  // Set only after a successful start, so that a refusal does not overwrite the message of the
  // running request.
  if (begun == 0) McRequest->message = kMcMessageFormatting;
  return begun;
}

i32 StartChangeDirectory::Body(i32 port, i32 slot, Ptr<char> directory, Ptr<char> previous) {
  const i32 begun = Begin(port, slot, kMcChangeDirectory);
  if (begun != 0) return begun;
  McRequest->name = directory;
  McRequest->previous = previous;
  return 0;
}

i32 StartMakeDirectory::Body(i32 port, i32 slot, Ptr<char> path) {
  const i32 begun = Begin(port, slot, kMcMakeDirectory);
  if (begun == 0) McRequest->name = path;
  return begun;
}

i32 StartFindEntry::Body(i32 port, i32 slot, Ptr<char> name) {
  const i32 begun = Begin(port, slot, kMcFindEntry);
  if (begun == 0) McRequest->name = name;
  return begun;
}

// Greater than 0 while the request runs (its code), 0 when it is done or none is pending, and
// below 0 when it failed: minus its code, or -100 where the worker has already let it go.
i32 McRequestService::Body() {
  const i32 code = McRequest->code;
  // Stands for a code outside the table, negative ones included, and sends it down the failure
  // path that clears the record.
  i32 result = -1;
  if (u32(code) < u32(kMcRequestCodes)) {
    // Each call runs the worker once. A worker answers 0 to be called again, above 0 when done and
    // below 0 when it failed, so callers repeat the service until it returns 0 or less.
    switch (code) {
      case kMcCardCheck: result = RunCardCheck(); break;
      case kMcDirectoryList: result = RunDirectoryList(); break;
      case kMcFileWriteA: result = RunFileWriteA(); break;
      case kMcFileReadA: result = RunFileReadA(); break;
      case kMcFileWriteB: result = RunFileWriteB(); break;
      case kMcFileCopy: result = RunFileCopy(); break;
      case kMcCardFormat: result = RunCardFormat(); break;
      case kMcChangeDirectory: result = RunChangeDirectory(); break;
      case kMcMakeDirectory: result = RunMakeDirectory(); break;
      case kMcFileReadB: result = RunFileReadB(); break;
      case kMcFindEntry: result = RunFindEntry(); break;
      default: return 0;  // no request, and the two codes that are never issued
    }
  }
  if (result < 0) {
    // Read again, since the worker may have changed the code during the call.
    const i32 left = McRequest->code;
    McRequest->step = 0;
    // Frees the record for the next request. The failure is therefore reported once: another call
    // finds no request and returns 0, just as after a success.
    McRequest->code = kMcNoRequest;
    return left != 0 ? -left : -100;
  }
  if (result > 0) {
    // Message, entry count and arguments are left alone, so the accessors can still read them once
    // the request is over.
    McRequest->step = 0;
    McRequest->code = kMcNoRequest;
    return 0;
  }
  return McRequest->code;
}

// Judges the card from the stored tables without asking the card. Returns 0 for a usable card, 1
// or 2 for a check result of -1 or -2, and a negative number for a card that cannot be used. The
// message is set to match.
i32 CheckCardSlotState::Body(i32 port, i32 slot) {
  const i32 type = McCardTables->types[CardIndex(port, slot)];
  const i32 check = McCardTables->check_results[CardIndex(port, slot)];
  // The order of the tests decides the code: type 1 with a check result of -5 gives -1, not -2.
  if (type == 1) {
    McRequest->message = kMcMessageUnusable;
    return -1;
  }
  if (check < -2) {
    McRequest->message = kMcMessageUnusable;
    return -2;
  }
  // Type 3 passes this test but ends as -6 below.
  if (type != 2 && type != 3) {
    McRequest->message = kMcMessageUnusable;
    return -5;
  }
  if (type == 3) {
    McRequest->message = kMcMessageUnusable;
  } else if (check == -1) {
    McRequest->message = kMcMessageNewCard;
  } else if (check == -2) {
    McRequest->message = kMcMessageCheckFailed;
  } else if (check == 0) {
    McRequest->message = kMcMessageDone;
  } else {
    // The check result is above 0 here, as anything under -2 has already returned.
    McRequest->message = kMcMessageUnusable;
  }
  if (McRequest->message == kMcMessageUnusable) return -6;
  // The check result is 0, -1 or -2 by now.
  return -check;
}

i32 McLayerInit::Body() {
  const i32 initialised = McInit();
  // A failure is passed on with the request record and the tables untouched.
  if (initialised != 0) return initialised;
  McRequest->code = kMcNoRequest;
  McRequest->step = 0;
  // A result of 0 reads as a good check in CheckCardSlotState, though the type must still be 2.
  for (i32 i = 0; i < kCardPorts * kCardSlots; ++i) McCardTables->check_results[i] = 0;
  return 0;
}

i32 GetCardCheckResult::Body(i32 port, i32 slot) {
  return McCardTables->check_results[CardIndex(port, slot)];
}

// In kilobytes, less the two that the game keeps in hand.
i32 GetCardFreeSpace::Body(i32 port, i32 slot) {
  const i32 free_kilobytes = McCardTables->free_kilobytes[CardIndex(port, slot)];
  // No free space counts as an error only together with type 0. A full card of another type gives
  // 0 and the message for done.
  if (free_kilobytes == 0 && McCardTables->types[CardIndex(port, slot)] == 0) {
    McRequest->message = kMcMessageUnusable;
    return -1;
  }
  const i32 usable = free_kilobytes - 2;
  McRequest->message = kMcMessageDone;
  // 100 free gives 98, while 1 free gives 0 and not -1.
  return usable > 0 ? usable : 0;
}

i32 GetCardType::Body(i32 port, i32 slot) { return McCardTables->types[CardIndex(port, slot)]; }

i32 GetRequestEntryCount::Body() { return McRequest->entry_count; }

// Read it straight after the step in question: the starters, GetCardFreeSpace, CheckCardSpace and
// others share this one field.
i32 GetRequestMessage::Body() { return McRequest->message; }

i32 CheckCardSpace::Body(i32 port, i32 slot, u32 units) {
  const i32 usable = McCardTables->free_kilobytes[CardIndex(port, slot)] - 2;
  // Must come before the unsigned comparison below, where a negative number would pass as a huge
  // one.
  if (usable <= 0) {
    McRequest->message = kMcMessageNoSpace;
    return -1;
  }
  // With 50 free, 48 are usable: 48 units return 48, and 49 return -2.
  if (u32(usable) < units) {
    McRequest->message = kMcMessageTooLittleSpace;
    return -2;
  }
  // Success returns the units asked for, so 0 units give 0, and leaves the message as it was.
  return i32(units);
}

}  // namespace lifted
