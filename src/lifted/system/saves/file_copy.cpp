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

enum Step : i32 {
  // After the writers' first steps, 0 to 4.
  kOpenSource = 5,
  kOpen = 8,
  kOpenWait = 9,
  kReadSource = 10,
  kWritePass = 11,
  kWritePassWait = 12,
  kCloseSource = 13,
  kClose = 14,
  kCloseWait = 15,
  // Then the error path, steps 100 to 102.
};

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
  return GoToStepAfresh(kOpen);
}

}  // namespace

i32 RunFileCopy::Body() {
  const i32 step = McRequest->step;
  const i32 port = McRequest->port, slot = McRequest->slot;
  if (u32(step) >= u32(kWorkerSteps)) return 0;
  i32 result = 0;
  switch (step) {
    case kBegin:
      McFileHandle = -1;
      McCopySize = 0;
      McCopyDone = 0;
      McRequest->step = kQueryCard;
      McRequest->retries = 0;
      return 0;
    case kQueryCard: return QueryStep(kCheckType, -10);
    case kCheckType:
      if (!CardTakesFiles()) return EndRequest(kMcMessageWriteFailed, -4);
      return GoToStep(kLookUp);
    case kLookUp: return StartLookUp(port, slot);
    case kLookUpWait: return WaitForLookUp(kOpenSource);
    case kOpenSource: return OpenSource();
    case kOpen: {
      if (StartOpenForWrite(port, slot)) return 0;
      FileIoClose(McCopySource);
      return EndRequest(kMcMessageWriteFailed, -11);
    }
    case kOpenWait: return WaitForOpenForWrite(kReadSource);
    // Each pass asks for a whole 1024 bytes, the last one too.
    case kReadSource: {
      const i32 read = FileIoRead(McCopySource, McTransferBuffer, kPass);
      McCopyChunk = read;
      if (read <= 0) return GoToStep(kCloseSource);
      return GoToStepAfresh(kWritePass);
    }
    case kWritePass:
      return Started(McWrite(McFileHandle, McTransferBuffer, McCopyChunk)) ? 0
                                                                           : GiveUpToErrorPath();
    case kWritePassWait:
      switch (WaitForCall(result, true, -8)) {
        case Wait::kSucceeded:
          McCopyDone = McCopyDone + McCopyChunk;  // what was read, whatever the card took
          return GoToStepAfresh(McCopyDone < McCopySize ? kReadSource : kCloseSource);
        case Wait::kGivenUp: return GiveUpToErrorPath();
        default: return 0;
      }
    case kCloseSource: FileIoClose(McCopySource); return GoToStep(kClose);
    case kClose: return Started(McClose(McFileHandle)) ? 0 : GiveUpToErrorPath();
    case kCloseWait: return WaitForLastClose(kMcMessageCopied, kMcMessageWriteFailed);
    case kErrorPath:
      if (McCopySource != 0) FileIoClose(McCopySource);
      if (McFileHandle < 0) return EndRequest(kMcMessageWriteFailed, -999);
      return GoToStepAfresh(kErrorClose);
    case kErrorClose: return StartClose(kMcMessageWriteFailed, -999);
    case kErrorCloseWait: return WaitForCloseAfterError(kMcMessageWriteFailed, -999);
    default: return 0;
  }
}

}  // namespace lifted
