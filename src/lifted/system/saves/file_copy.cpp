// The worker that copies a file that the file I/O client opens, from the disc or the host, onto
// the card, a pass of at most 1024 bytes at a time. The game never starts it.
#include "lifted/library/strings/routines.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/system/saves/card_steps.h"

namespace lifted {

using namespace cards;

namespace {

constexpr i32 kPass = 1024;
constexpr u32 kSourcePathBytes = 64;
constexpr i32 kSteps = 103;

enum Step : i32 {
  kBegin = 0,
  kQueryCard = 1,
  kCheckType = 2,
  kLookUp = 3,
  kLookUpWait = 4,
  kOpenSource = 5,
  kOpen = 8,
  kOpenWait = 9,
  kReadSource = 10,
  kWritePass = 11,
  kWritePassWait = 12,
  kCloseSource = 13,
  kClose = 14,
  kCloseWait = 15,
  kErrorPath = 100,
  kErrorClose = 101,
  kErrorCloseWait = 102,
};

i32 Abandon() {
  McRequest->step = kErrorPath;
  McRequest->work = -1;
  return 0;
}

u32 TextLength(Ptr<char> text, u32 most) {
  u32 length = 0;
  while (length <= most && text[length] != 0) ++length;
  return length;
}

// Checks the room on the card, opens the source and measures it. A file on the card that is there
// counts its own kilobytes as free, a new one needs two more.
i32 OpenSource() {
  const u32 existing = McFindEntry->size;
  const i32 available = McCardTables->free_kilobytes[CardIndex()] + i32((existing + 1023) >> 10);
  if (existing == 0 && available < 3) return EndRequest(kMcMessageTooLittleSpace, -6);
  // The game copies the path into 64 bytes of its stack without a look at its length.
  const Ptr<char> source = McRequest->previous;
  if (TextLength(source, kSourcePathBytes) >= kSourcePathBytes) {
    return EndRequest(kMcMessageWriteFailed, -1);
  }
  Local<char[kSourcePathBytes]> path;
  StringCopy(path, source);
  McCopySource = FileIoOpen(path, kOpenRead);
  if (McCopySource < 0) {
    McRequest->message = kMcMessageWriteFailed;
    McRequest->code = kMcNoRequest;
    return McCopySource;
  }
  if (McRequest->most_entries != 0) {
    McCopySize = McRequest->most_entries;
  } else {
    McCopySize = FileIoSeek(McCopySource, 0, kSeekFromEnd);
    FileIoSeek(McCopySource, 0, kSeekFromStart);
  }
  const i32 needed = Div(McCopySize + 1023, 1024);
  const i32 overhead = existing == 0 ? 2 : 0;
  if (available - overhead < needed) {
    FileIoClose(McCopySource);
    return EndRequest(kMcMessageWriteFailed, -101);
  }
  McRequest->retries = 0;
  return GoToStep(kOpen);
}

}  // namespace

i32 RunFileCopy::Body() {
  const i32 step = McRequest->step;
  const i32 port = McRequest->port, slot = McRequest->slot;
  if (u32(step) >= u32(kSteps)) return 0;
  i32 result = 0;
  switch (step) {
    case kBegin:
      McFileHandle = -1;
      McCopySize = 0;
      McCopyDone = 0;
      McRequest->step = kQueryCard;
      McRequest->retries = 0;
      return 0;
    case kQueryCard: {
      const i32 outcome = QueryCard();
      if (outcome > 0) return 0;
      const i32 state = ClassifyCardState(outcome);
      McRequest->message = state;
      if (state == 0) return GoToStep(kCheckType);
      McRequest->code = kMcNoRequest;
      return -10;
    }
    case kCheckType:
      if (McCardTables->types[CardIndex()] != 2) return EndRequest(kMcMessageWriteFailed, -4);
      return GoToStep(kLookUp);
    case kLookUp: return StartLookUp(port, slot);
    case kLookUpWait: return WaitForLookUp(kOpenSource);
    case kOpenSource: return OpenSource();
    case kOpen: {
      if (StartOpenForWrite(port, slot)) return 0;
      FileIoClose(McCopySource);
      return EndRequest(kMcMessageWriteFailed, -11);
    }
    case kOpenWait:
      switch (WaitForCall(result)) {
        case Wait::kSucceeded: McFileHandle = result; return GoToStep(kReadSource);
        case Wait::kGivenUp:
          SetMcErrorCode(result);
          if (McRequest->message == kMcMessageFailed) McRequest->message = kMcMessageWriteFailed;
          return Abandon();
        default: return 0;
      }
    // Each pass asks for a whole 1024 bytes, the last one too.
    case kReadSource: {
      const i32 read = FileIoRead(McCopySource, McTransferBuffer, kPass);
      McCopyChunk = read;
      if (read <= 0) return GoToStep(kCloseSource);
      McRequest->retries = 0;
      return GoToStep(kWritePass);
    }
    case kWritePass:
      return Started(McWrite(McFileHandle, McTransferBuffer, McCopyChunk)) ? 0 : Abandon();
    case kWritePassWait:
      switch (WaitForCall(result, true, -8)) {
        case Wait::kSucceeded:
          McCopyDone = McCopyDone + McCopyChunk;  // what was read, whatever the card took
          McRequest->retries = 0;
          return GoToStep(McCopyDone < McCopySize ? kReadSource : kCloseSource);
        case Wait::kGivenUp: return Abandon();
        default: return 0;
      }
    case kCloseSource: FileIoClose(McCopySource); return GoToStep(kClose);
    case kClose: return Started(McClose(McFileHandle)) ? 0 : Abandon();
    case kCloseWait:
      switch (WaitForCall(result)) {
        case Wait::kSucceeded: return EndRequest(kMcMessageCopied, 1);
        case Wait::kGivenUp: return EndRequest(kMcMessageWriteFailed, result);
        default: return 0;
      }
    case kErrorPath:
      if (McCopySource != 0) FileIoClose(McCopySource);
      if (McFileHandle < 0) return EndRequest(kMcMessageWriteFailed, -999);
      McRequest->retries = 0;
      return GoToStep(kErrorClose);
    case kErrorClose:
      if (Started(McClose(McFileHandle))) return 0;
      return EndRequest(kMcMessageWriteFailed, -999);
    case kErrorCloseWait: {
      Local<i32> word;
      if (McSync(kMcPoll, nullptr, word) == kMcRunning) return 0;
      return EndRequest(kMcMessageWriteFailed, -999);
    }
    default: return 0;
  }
}

}  // namespace lifted
