// The writer of the game's checked card file: a length word, the data in blocks that each end in a
// checksum byte, an end marker after the last block that is not full, and zeros to a multiple of
// 32 bytes. Block 0 holds 1019 data bytes behind the length word, every later block 1023, so that
// each full block spans 1024 bytes of the file.
#include "lifted/library/support/routines.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/system/saves/card_steps.h"

namespace lifted {

using namespace cards;

namespace {

constexpr i32 kFirstBlockData = 1019, kBlockData = 1023, kUnit = 32;
constexpr u8 kEndMarker = 1;
constexpr i32 kClearedBytes = 0x420;

enum Step : i32 {
  kBegin = 0,
  kQueryCard = 1,
  kCheckType = 2,
  kLookUp = 3,
  kLookUpWait = 4,
  kCheckSpace = 5,
  kOpenFirst = 9,
  kOpen = 10,
  kOpenWait = 11,
  kSeekEnd = 12,
  kSeekEndWait = 13,
  kClearTail = 14,
  kWriteTail = 15,
  kWriteTailWait = 16,
  kSeekStart = 17,
  kSeekStartWait = 18,
  kBuildBlock = 19,
  kWriteBlock = 20,
  kWriteBlockWait = 21,
  kClose = 22,
  kCloseWait = 23,
  kErrorPath = 100,
  kErrorClose = 101,
  kErrorCloseWait = 102,
  kSteps = 103,
};

// The file is closed by the error path before the request ends.
i32 Abandon() {
  McRequest->step = kErrorPath;
  McRequest->message = kMcMessageWriteFailed;
  return 0;
}

// The file that is there is overwritten in place, so its kilobytes count as free; a new one needs
// two more than its own.
i32 CheckSpace() {
  const u32 existing = McFindEntry->size;
  const i32 free_kilobytes = McCardTables->free_kilobytes[CardIndex()];
  const i32 available = free_kilobytes + i32((existing + 1023) >> 10);
  if (existing == 0 && available < 3) return EndRequest(kMcMessageTooLittleSpace, -6);
  const i32 length = McRequest->mode_or_bytes;
  i32 size = length + 6;
  if (length - kFirstBlockData > 0) size += Div(length + 3, kBlockData);
  const i32 padded = (size + kUnit - 1) & -kUnit;
  McWriteAFileSize = padded;
  const i32 needed = i32(u32(padded + 1023) >> 10);
  if ((existing == 0 ? available - 2 : available) < needed) {
    return EndRequest(kMcMessageTooLittleSpace, -6);
  }
  return GoToStep(kOpenFirst);
}

i32 BuildBlock() {
  const u32 length = u32(McRequest->mode_or_bytes);
  const u32 done = McWriteADone;
  if (length < done) return GoToStep(kClose);
  const Ptr<u8> block = McTransferBuffer;
  MemoryFill(block, 0, kClearedBytes);
  const i32 remaining = i32(length - done);
  i32 data_bytes = 0, header = 0, capacity = kBlockData;
  if (done == 0) {
    capacity = kFirstBlockData;
    header = 4;
    *block.As<u32>() = length;
  }
  data_bytes = Min(remaining, capacity);
  i32 position = header + data_bytes;
  u32 placed = done;
  if (data_bytes != 0) {
    MemoryCopy(block + header, McRequest->write_from.Load().As<u8>() + done, u32(data_bytes));
    block[position++] = BlockChecksum(block + header, data_bytes);
  }
  if (data_bytes < capacity) {
    block[position++] = kEndMarker;
    placed += 1;
  }
  McWriteADone = placed + u32(data_bytes);
  McWriteABlockLength = (position + kUnit - 1) & -kUnit;
  McRequest->retries = 0;
  return GoToStep(kWriteBlock);
}

i32 ErrorPathEnd() {
  const i32 work = McRequest->work;
  return EndRequest(kMcMessageWriteFailed, work < 0 ? work : -999);
}

}  // namespace

i32 RunFileWriteA::Body() {
  const i32 step = McRequest->step;
  const i32 port = McRequest->port, slot = McRequest->slot;
  if (u32(step) >= u32(kSteps)) return 0;
  i32 result = 0;
  switch (step) {
    case kBegin:
      McFileHandle = 0;
      McWriteADone = 0;
      McWriteABlockLength = 0;
      McRequest->retries = 0;
      return GoToStep(kQueryCard);
    case kQueryCard: {
      const i32 outcome = QueryCard();
      if (outcome > 0) return 0;
      const i32 state = ClassifyCardState(outcome);
      McRequest->message = state;
      if (state == 0) return GoToStep(kCheckType);
      McRequest->code = kMcNoRequest;
      return -1;
    }
    case kCheckType:
      if (McCardTables->types[CardIndex()] != 2) return EndRequest(kMcMessageUnusable, -4);
      McRequest->retries = 0;
      return GoToStep(kLookUp);
    case kLookUp: return StartLookUp(port, slot);
    case kLookUpWait: return WaitForLookUp(kCheckSpace);
    case kCheckSpace: return CheckSpace();
    case kOpenFirst:
      McRequest->retries = 0;
      McRequest->step = kOpen;
      [[fallthrough]];
    case kOpen: {
      if (StartOpenForWrite(port, slot)) return 0;
      return EndRequest(kMcMessageWriteFailed, -10);
    }
    case kOpenWait:
      switch (WaitForCall(result)) {
        case Wait::kSucceeded:
          McFileHandle = result;
          McRequest->retries = 0;
          return GoToStep(kSeekEnd);
        case Wait::kGivenUp:
          SetMcErrorCode(result);
          if (McRequest->message == kMcMessageFailed) McRequest->message = kMcMessageWriteFailed;
          McRequest->code = kMcNoRequest;
          return -5;
        default: return 0;
      }
    // The file is given its final length first, with 32 zeros at its end.
    case kSeekEnd:
      return Started(McSeek(McFileHandle, McWriteAFileSize - kUnit, kSeekFromStart)) ? 0
                                                                                     : Abandon();
    case kSeekEndWait:
    case kSeekStartWait:
      switch (WaitForCall(result)) {
        case Wait::kSucceeded: return GoToStep(step == kSeekEndWait ? kClearTail : kBuildBlock);
        case Wait::kGivenUp: return Abandon();
        default: return 0;
      }
    case kClearTail:
      McRequest->retries = 0;
      MemoryFill(McTransferBuffer, 0, kUnit);
      McRequest->step = kWriteTail;
      [[fallthrough]];
    case kWriteTail: return Started(McWrite(McFileHandle, McTransferBuffer, kUnit)) ? 0 : Abandon();
    case kWriteTailWait:
    case kWriteBlockWait:
      switch (WaitForCall(result, true, -8)) {
        case Wait::kSucceeded:
          McRequest->retries = 0;
          return GoToStep(step == kWriteTailWait ? kSeekStart : kBuildBlock);
        case Wait::kGivenUp: return Abandon();
        default: return 0;
      }
    case kSeekStart: return Started(McSeek(McFileHandle, 0, kSeekFromStart)) ? 0 : Abandon();
    case kBuildBlock: return BuildBlock();
    // A block whose write failed is written again, without a seek.
    case kWriteBlock:
      return Started(McWrite(McFileHandle, McTransferBuffer, McWriteABlockLength)) ? 0 : Abandon();
    case kClose: return Started(McClose(McFileHandle)) ? 0 : Abandon();
    case kCloseWait:
      switch (WaitForCall(result)) {
        case Wait::kSucceeded: return EndRequest(kMcMessageWritten, 1);
        case Wait::kGivenUp: return EndRequest(kMcMessageWriteFailed, -8);
        default: return 0;
      }
    case kErrorPath: {
      // A call that was in flight when the request was given up is waited out first.
      Local<i32> word;
      if (McSync(kMcPoll, nullptr, word) == kMcRunning) return 0;
      if (McFileHandle < 0) return ErrorPathEnd();
      McRequest->retries = 0;
      return GoToStep(kErrorClose);
    }
    case kErrorClose:
      if (Started(McClose(McFileHandle))) return 0;
      return EndRequest(kMcMessageWriteFailed, -999);
    case kErrorCloseWait: {
      Local<i32> word;
      if (McSync(kMcPoll, nullptr, word) == kMcRunning) return 0;
      return ErrorPathEnd();
    }
    default: return 0;  // steps that the worker never sets
  }
}

}  // namespace lifted
