// The reader of the game's checked card file (checked_write.cpp has its layout). It checks the end
// marker first, then each block's checksum as it copies the block, and delivers at most the
// caller's byte count: what lies beyond the block that reaches it is neither read nor checked.
#include "lifted/library/support/routines.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/system/saves/card_steps.h"

namespace lifted {

using namespace cards;

namespace {

constexpr i32 kFirstBlockData = 1019, kBlockData = 1023, kUnit = 32, kBlockBytes = 1024;
constexpr u8 kEndMarker = 1;
constexpr i32 kChecksumMismatch = -399;

enum Step : i32 {
  // After the start and the card query, steps 0 and 1.
  kOpen = 2,
  kOpenWait = 3,
  kReadLength = 4,
  kReadLengthWait = 5,
  kMeasure = 6,
  kSeekTail = 7,
  kSeekTailWait = 8,
  kReadTail = 9,
  kReadTailWait = 10,
  kSeekData = 11,
  kSeekDataWait = 12,
  kReadBlock = 13,
  kReadBlockWait = 14,
  kCloseFirst = 15,
  kClose = 16,
  kCloseWait = 17,
  // Then the error path, steps 100 to 102.
};

// The error path closes the file before the request ends.
i32 Fail(i32 message = kMcMessageReadFailed) {
  McRequest->message = message;
  return GoToStep(kErrorPath);
}

i32 Measure() {
  const i32 length = McReadALength;
  // A negative length would pass the marker check of a suitable file and then have a block copied
  // for a size below zero, over everything after the destination.
  if (length < 0) return Fail();
  i32 size = length + 6;
  if (length - kFirstBlockData > 0)
    size += Div(length - kFirstBlockData + kBlockData - 1, kBlockData);
  const i32 padded = size + kUnit - 1;
  McReadAMarkerOffset = padded & (kUnit - 1);
  McReadAFileSize = padded & -kUnit;
  return GoToStepAfresh(kSeekTail);
}

i32 CheckBlock() {
  const i32 done = McReadADone;
  const i32 capacity = done == 0 ? kFirstBlockData : kBlockData;
  const i32 length = McReadALength;
  const i32 data_bytes = Min(length - done, capacity);
  if (data_bytes == 0) return GoToStep(kCloseFirst);
  const Ptr<u8> block = McTransferBuffer;
  if (BlockChecksum(block, data_bytes) != block[data_bytes]) {
    McRequest->work = kChecksumMismatch;
    return Fail();
  }
  const u32 room = u32(McRequest->mode_or_bytes);
  const i32 copied = Min(room < u32(length) ? i32(room) - done : length - done, capacity);
  MemoryCopy(McRequest->read_to.Load().As<u8>() + done, block, u32(copied));
  if (copied < capacity) return GoToStep(kCloseFirst);
  McReadADone = done + copied;
  return GoToStepAfresh(kReadBlock);
}

i32 BlockReadFailed(i32 result) {
  McRequest->work = result;
  if (result == -2) return Fail(kMcMessageCheckFailed);
  return Fail(result < -10 ? kMcMessageUnusable : kMcMessageReadFailed);
}

}  // namespace

i32 RunFileReadA::Body() {
  const i32 port = McRequest->port, slot = McRequest->slot;
  const i32 step = McRequest->step;
  if (u32(step) >= u32(kWorkerSteps)) return 0;
  i32 result = 0;
  switch (step) {
    case kBegin:
      McFileHandle = -1;
      McRequest->retries = 0;
      McRequest->step = kQueryCard;
      McReadADone = 0;
      [[fallthrough]];
    case kQueryCard: {
      i32 state = 0;
      if (!QueryCard(state)) return 0;
      if (state != 0) return EndRequest(state, -10);
      if (!CardTakesFiles()) return EndRequest(kMcMessageUnusable, -10);
      return GoToStepAfresh(kOpen);
    }
    case kOpen:
      if (Started(McOpen(port, slot, McRequest->name, kOpenRead))) return 0;
      return EndRequest(kMcMessageReadFailed, -10);
    case kOpenWait: return WaitForCheckedOpen(kReadLength, kMcMessageReadFailed, std::nullopt);
    case kReadLength: return Started(McRead(McFileHandle, &McReadALength, 4)) ? 0 : Fail();
    case kReadLengthWait:
      switch (WaitForCall(result)) {
        case Wait::kSucceeded: return GoToStep(kMeasure);
        case Wait::kGivenUp: return Fail();
        default: return 0;
      }
    case kMeasure: return Measure();
    case kSeekTail:
      return Started(McSeek(McFileHandle, McReadAFileSize - kUnit, kSeekFromStart)) ? 0 : Fail();
    case kSeekTailWait:
      switch (WaitForCall(result)) {
        case Wait::kSucceeded: return GoToStepAfresh(kReadTail);
        case Wait::kGivenUp: return Fail();
        default: return 0;
      }
    case kReadTail: return Started(McRead(McFileHandle, McTransferBuffer, kUnit)) ? 0 : Fail();
    case kReadTailWait:
      switch (WaitForCall(result)) {
        case Wait::kSucceeded: {
          const Ptr<u8> tail = McTransferBuffer;
          if (tail[McReadAMarkerOffset] != kEndMarker) return Fail();
          return GoToStepAfresh(kSeekData);
        }
        case Wait::kGivenUp: return Fail();
        default: return 0;
      }
    case kSeekData: return Started(McSeek(McFileHandle, 4, kSeekFromStart)) ? 0 : Fail();
    case kSeekDataWait:
      switch (WaitForCall(result)) {
        case Wait::kSucceeded:
          McRequest->step = kReadBlock;
          MemoryFill(McTransferBuffer, 0, kBlockBytes);
          McRequest->retries = 0;
          return 0;
        case Wait::kGivenUp: return Fail();
        default: return 0;
      }
    case kReadBlock: {
      const u32 bytes = McReadADone == 0 ? kBlockBytes - 4 : kBlockBytes;
      return Started(McRead(McFileHandle, McTransferBuffer, i32(bytes))) ? 0 : Fail();
    }
    case kReadBlockWait:
      switch (WaitForCall(result)) {
        case Wait::kSucceeded: return CheckBlock();
        case Wait::kGivenUp: return BlockReadFailed(result);
        default: return 0;
      }
    case kCloseFirst: return GoToStepAfresh(kClose);
    case kClose: return StartClose(kMcMessageReadFailed, -100);
    case kCloseWait: return WaitForLastClose(kMcMessageRead, kMcMessageReadFailed);
    case kErrorPath:
      if (McFileHandle < 0) {
        McRequest->code = kMcNoRequest;
        return -100;
      }
      return GoToStepAfresh(kErrorClose);
    // Unlike the other workers' error path, this one leaves the request code to the service when
    // its close is refused, and the message as the failure left it when its close has ended.
    case kErrorClose:
      if (Started(McClose(McFileHandle))) return 0;
      McRequest->message = kMcMessageReadFailed;
      return -1;
    case kErrorCloseWait:
      if (CallRunning()) return 0;
      McRequest->code = kMcNoRequest;
      return -200;
    default: return 0;
  }
}

}  // namespace lifted
