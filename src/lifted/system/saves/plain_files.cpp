// The workers that write and read a card file as it stands, in pieces of at most 1024 bytes.
#include "lifted/library/support/routines.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/system/saves/card_steps.h"

namespace lifted {

using namespace cards;

namespace {

// Carries a write or a read request through card query, open, transfer and close, as two state
// machines that keep their place in McRequest->step. A call runs one step and returns 0 while the
// request goes on, so everything that must outlive the call sits in McRequest, McFileHandle and
// the progress counters. Both workers share the handle and the request record, so only one request
// can be under way. The starter must have filled in the name, the buffer and the byte count, and a
// request has to enter at kBegin, which resets the handle and the progress.
constexpr i32 kPiece = 1024;
// One past the last step of either enum. The workers compare the step as unsigned, so a negative
// one is turned away as well.
constexpr i32 kSteps = 103;

namespace write {

enum Step : i32 {
  kBegin = 0,
  kQueryCard = 1,
  kCheckType = 2,
  kLookUp = 3,
  kLookUpWait = 4,
  kCheckSpace = 5,
  kOpen = 8,
  kOpenWait = 9,
  kMeasurePiece = 10,
  kWritePiece = 11,
  kWritePieceWait = 12,
  kClose = 13,
  kCloseWait = 14,
  kErrorPath = 100,
  kErrorClose = 101,
  kErrorCloseWait = 102,
};

// The error path closes the file before the request ends.
i32 Abandon() {
  // Returning 0 keeps the request alive, so that a later call runs the error path.
  McRequest->step = kErrorPath;
  McRequest->work = -1;
  return 0;
}

// A file that is there counts its own kilobytes as free, a new one needs two more.
i32 CheckSpace() {
  const u32 existing = McFindEntry->size;
  // Sizes round up to whole kilobytes. With 10 free, replacing a 1500-byte file gives 10 + 2 = 12
  // to use, while a new file gets 10 - 2 = 8, so 8193 bytes, which need 9, are refused with -101.
  const i32 available = McCardTables->free_kilobytes[CardIndex()] + i32((existing + 1023) >> 10);
  if (existing == 0 && available < 3) return EndRequest(kMcMessageTooLittleSpace, -6);
  const u32 needed = (u32(McRequest->mode_or_bytes) + 1023) >> 10;
  const i32 overhead = existing == 0 ? 2 : 0;
  // The unsigned comparison leans on the test for 3 above: a new file arrives here with at least 3
  // - 2 = 1, so the subtraction does not go below zero.
  if (u32(available - overhead) < needed) return EndRequest(kMcMessageWriteFailed, -101);
  McRequest->retries = 0;
  return GoToStep(kOpen);
}

}  // namespace write

namespace read {

enum Step : i32 {
  kBegin = 0,
  kQueryCard = 1,
  kOpen = 2,
  kOpenWait = 3,
  kClearBuffer = 4,
  kReadPiece = 5,
  kReadPieceWait = 6,
  kCloseFirst = 7,
  kClose = 8,
  kCloseWait = 9,
  kErrorPath = 100,
  kErrorClose = 101,
  kErrorCloseWait = 102,
};

// A piece that reaches past the byte count is cut to it and laid at the same place as the one
// before, and reading goes on: only a short enough piece ends the file.
i32 Deliver(i32 count) {
  McRequest->retries = 0;
  const u32 done = McReadBDone;
  const u32 wanted = u32(McRequest->mode_or_bytes);
  // The caller's buffer needs room for mode_or_bytes bytes and no more. McReadBDone grows only by
  // pieces that fit, so it does not pass the wanted count and wanted - done cannot wrap.
  const Ptr<u8> destination = McRequest->read_to.Load().As<u8>() + done;
  if (done + u32(count) > wanted) {
    MemoryCopy(destination, McTransferBuffer, wanted - done);
    return GoToStep(kReadPiece);
  }
  MemoryCopy(destination, McTransferBuffer, u32(count));
  McRequest->step = kCloseFirst;
  McReadBDone = done + u32(count);
  return 0;
}

}  // namespace read

}  // namespace

i32 RunFileWriteB::Body() {
  using namespace write;
  const i32 step = McRequest->step;
  const i32 port = McRequest->port, slot = McRequest->slot;
  if (u32(step) >= u32(kSteps)) return 0;
  i32 result = 0;
  switch (step) {
    case kBegin:
      // Marks that no file is open. The error path tests for this, so a failure before the open
      // succeeds does not lead to a close.
      McFileHandle = -1;
      McWriteDone = 0;
      return GoToStep(kQueryCard);
    case kQueryCard: {
      const i32 outcome = QueryCard();
      if (outcome > 0) return 0;
      const i32 state = ClassifyCardState(outcome);
      McRequest->message = state;
      if (state == 0) return GoToStep(kCheckType);
      // A general failure is reported as a failed write; other card states go out as they are. The
      // return code is -10 for all of them.
      return EndRequest(state == kMcMessageFailed ? kMcMessageWriteFailed : state, -10);
    }
    case kCheckType:
      if (McCardTables->types[CardIndex()] != 2) return EndRequest(kMcMessageWriteFailed, -4);
      McRequest->retries = 0;
      return GoToStep(kLookUp);
    case kLookUp: return StartLookUp(port, slot);
    case kLookUpWait: return WaitForLookUp(kCheckSpace);
    case kCheckSpace: return CheckSpace();
    case kOpen: {
      if (StartOpenForWrite(port, slot)) return 0;
      return EndRequest(kMcMessageWriteFailed, -11);
    }
    case kOpenWait:
      switch (WaitForCall(result)) {
        case Wait::kSucceeded: McFileHandle = result; return GoToStep(kMeasurePiece);
        case Wait::kGivenUp:
          SetMcErrorCode(result);
          if (McRequest->message == kMcMessageFailed) McRequest->message = kMcMessageWriteFailed;
          return Abandon();
        default: return 0;
      }
    case kMeasurePiece: {
      // A request for 2500 bytes goes out as pieces of 1024, 1024 and 452. One for zero bytes
      // still passes through here and starts a write of length 0.
      const i32 left = McRequest->mode_or_bytes - i32(McWriteDone);
      McWriteChunk = Min(left, kPiece);
      McRequest->retries = 0;
      return GoToStep(kWritePiece);
    }
    case kWritePiece: {
      // The piece is written straight from the caller's memory, not through McTransferBuffer, so
      // that memory must stay valid and unchanged until the request ends.
      const Ptr<u8> piece = McRequest->write_from.Load().As<u8>() + McWriteDone;
      return Started(McWrite(McFileHandle, piece, McWriteChunk)) ? 0 : Abandon();
    }
    case kWritePieceWait:
      switch (WaitForCall(result, true, -8)) {
        case Wait::kSucceeded:
          // Counts what the call reported, not what was asked for. If 512 of 1024 bytes were
          // taken, the next piece starts at 512 and is measured again.
          McWriteDone = McWriteDone + u32(result);
          McRequest->retries = 0;
          return GoToStep(McWriteDone < u32(McRequest->mode_or_bytes) ? kMeasurePiece : kClose);
        case Wait::kGivenUp: return Abandon();
        default: return 0;
      }
    // A close that cannot be started goes through the error path, which tries to close once more
    // before it ends the request.
    case kClose: return Started(McClose(McFileHandle)) ? 0 : Abandon();
    case kCloseWait:
      switch (WaitForCall(result)) {
        case Wait::kSucceeded: return EndRequest(kMcMessageWritten, 1);
        case Wait::kGivenUp: return EndRequest(kMcMessageWriteFailed, result);
        default: return 0;
      }
    case kErrorPath:
      if (McFileHandle < 0) return EndRequest(kMcMessageWriteFailed, -999);
      McRequest->retries = 0;
      return GoToStep(kErrorClose);
    case kErrorClose:
      if (Started(McClose(McFileHandle))) return 0;
      return EndRequest(kMcMessageWriteFailed, -999);
    case kErrorCloseWait: {
      Local<i32> word;
      // Only the end of the call matters here; its result in word is ignored. The request reports
      // -999 however the close went, because the transfer had already failed.
      if (McSync(kMcPoll, nullptr, word) == kMcRunning) return 0;
      return EndRequest(kMcMessageWriteFailed, -999);
    }
    default: return 0;
  }
}

i32 RunFileReadB::Body() {
  using namespace read;
  const i32 step = McRequest->step;
  const i32 port = McRequest->port, slot = McRequest->slot;
  if (u32(step) >= u32(kSteps)) return 0;
  i32 result = 0;
  switch (step) {
    case kBegin:
      // Not -1: a request that gives up before its open closes descriptor 0, as the game's does.
      McFileHandle = 0;
      McReadBDone = 0;
      McRequest->step = kQueryCard;
      McRequest->retries = 0;
      // The first card query starts in the same call, where the writer returns first and queries
      // on the next one.
      [[fallthrough]];
    case kQueryCard: {
      const i32 outcome = QueryCard();
      if (outcome > 0) return 0;
      const i32 state = ClassifyCardState(outcome);
      McRequest->message = state;
      if (state != 0) {
        // Ends the request by hand, releasing the lock that code stands for. Unlike in the writer,
        // a general failure keeps its own message here.
        McRequest->code = kMcNoRequest;
        return -10;
      }
      return GoToStep(McCardTables->types[CardIndex()] == 2 ? kOpen : kErrorPath);
    }
    case kOpen:
      return Started(McOpen(port, slot, McRequest->name, kOpenRead)) ? 0 : GoToStep(kErrorPath);
    case kOpenWait:
      switch (WaitForCall(result)) {
        case Wait::kSucceeded: McFileHandle = result; return GoToStep(kClearBuffer);
        case Wait::kGivenUp:
          SetMcErrorCode(result);
          if (McRequest->message == kMcMessageFailed) McRequest->message = kMcMessageReadFailed;
          McRequest->step = kErrorPath;
          // The open failed, so there is no file to close: the request ends here with the open's
          // own result instead of going on through the error path.
          McRequest->code = kMcNoRequest;
          McRequest->work = -1;
          return result;
        default: return 0;
      }
    case kClearBuffer:
      // Done once for each request, not for each piece. Later reads overwrite the buffer, and
      // Deliver copies no more than the count that the read returned.
      MemoryFill(McTransferBuffer, 0, kPiece);
      McRequest->retries = 0;
      return GoToStep(kReadPiece);
    case kReadPiece:
      return Started(McRead(McFileHandle, McTransferBuffer, kPiece)) ? 0 : GoToStep(kErrorPath);
    case kReadPieceWait:
      switch (WaitForCall(result)) {
        case Wait::kSucceeded: return Deliver(result);
        // Keeps the read's error in work, since the error path ends with a fixed -100.
        case Wait::kGivenUp: McRequest->work = result; return GoToStep(kErrorPath);
        default: return 0;
      }
    // Takes a step of its own, so the close begins on a later call than the last delivery and with
    // a fresh retry count.
    case kCloseFirst: McRequest->retries = 0; return GoToStep(kClose);
    case kClose:
      if (Started(McClose(McFileHandle))) return 0;
      return EndRequest(kMcMessageReadFailed, -1);
    case kCloseWait:
      switch (WaitForCall(result)) {
        case Wait::kSucceeded: return EndRequest(kMcMessageRead, 1);
        case Wait::kGivenUp: return EndRequest(kMcMessageReadFailed, result);
        default: return 0;
      }
    // Goes on to the close without looking at the handle, unlike the writer's error path.
    case kErrorPath: McRequest->retries = 0; return GoToStep(kErrorClose);
    case kErrorClose:
      if (Started(McClose(McFileHandle))) return 0;
      return EndRequest(kMcMessageReadFailed, -100);
    case kErrorCloseWait: {
      Local<i32> word;
      if (McSync(kMcPoll, nullptr, word) == kMcRunning) return 0;
      return EndRequest(kMcMessageReadFailed, -100);
    }
    default: return 0;
  }
}

}  // namespace lifted
