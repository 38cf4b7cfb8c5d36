// What the file workers share: the step numbers they have in common, the card query at their first
// step, the two patterns of a library call, which is started at most three times, refusals and
// failed results counted together, and the steps that several workers take alike (the look-up,
// the open, the last close and the error path), with what differs between them as parameters.
#pragma once

#include <optional>

#include "lifted/library/strings/routines.h"
#include "lifted/sdk/card/routines.h"
#include "lifted/system/saves/routines.h"

namespace lifted::cards {

inline constexpr i32 kLastTry = 2;

// The steps that the file workers share: the start and the card query of every worker, the card's
// type and the look-up of the file of the writers, the file copy among them.
inline constexpr i32 kBegin = 0, kQueryCard = 1, kCheckType = 2, kLookUp = 3, kLookUpWait = 4;

// The error path that every file worker ends in, past its own steps: a first step, the close of
// the card file and its wait. Each worker's step table has 103 entries.
inline constexpr i32 kErrorPath = 100, kErrorClose = 101, kErrorCloseWait = 102;
inline constexpr i32 kWorkerSteps = 103;

inline i32 CardIndex() { return McRequest->port * kCardSlots + McRequest->slot; }

// One step of the query, which leaves the next sub-step, or the outcome, in the work word. False
// while the query runs; once it has ended, `state` holds the card-state code, which is now the
// message code too: 0 for a card that can be used.
inline bool QueryCard(i32& state) {
  const i32 card = CardIndex();
  const i32 next = StepCardInfoQuery(McRequest->port, McRequest->slot, &McCardTables->types[card],
                                     &McCardTables->free_kilobytes[card],
                                     &McCardTables->formatted[card], McRequest->work);
  McRequest->work = next;
  if (next > 0) return false;
  state = ClassifyCardState(next);
  McRequest->message = state;
  return true;
}

// The file workers take only cards of type 2.
inline bool CardTakesFiles() { return McCardTables->types[CardIndex()] == 2; }

// For a start step's call: false once it has been refused for the third time. A call that was made
// moves the request to its wait step.
inline bool Started(i32 refusal) {
  if (refusal == 0) {
    ++McRequest->step;
    return true;
  }
  if (McRequest->retries == kLastTry) return false;
  ++McRequest->retries;
  return true;
}

enum class Wait { kRunning, kSucceeded, kRetrying, kGivenUp };

// For a wait step. A failure with tries left goes back to the start step.
inline Wait WaitForCall(i32& result, bool give_up_at_once_on = false, i32 fatal = 0) {
  Local<i32> word;
  if (McSync(kMcPoll, nullptr, word) == kMcRunning) return Wait::kRunning;
  result = *word;
  if (result >= 0) return Wait::kSucceeded;
  if (McRequest->retries == kLastTry || (give_up_at_once_on && result == fatal)) {
    return Wait::kGivenUp;
  }
  ++McRequest->retries;
  --McRequest->step;
  return Wait::kRetrying;
}

inline i32 GoToStep(i32 step) {
  McRequest->step = step;
  return 0;
}

// The same with a fresh count of tries, for a step that makes a call of its own.
inline i32 GoToStepAfresh(i32 step) {
  McRequest->retries = 0;
  return GoToStep(step);
}

// The query's step of the checked writer and the file copy: a usable card goes on at `next`; any
// other ends the request with `unusable`, the card's state left as the message.
inline i32 QueryStep(i32 next, i32 unusable) {
  i32 state = 0;
  if (!QueryCard(state)) return 0;
  if (state == 0) return GoToStep(next);
  McRequest->code = kMcNoRequest;
  return unusable;
}

// Ends the request with a message, before the service would.
inline i32 EndRequest(i32 message, i32 result) {
  McRequest->code = kMcNoRequest;
  McRequest->message = message;
  return result;
}

// True while the call in flight runs; a call that has ended is not looked at.
inline bool CallRunning() {
  Local<i32> word;
  return McSync(kMcPoll, nullptr, word) == kMcRunning;
}

// The message of an open that failed three times: SetMcErrorCode's code for its result, with the
// general failure given as the worker's own `failure`.
inline void ReportOpenFailure(i32 result, i32 failure) {
  SetMcErrorCode(result);
  if (McRequest->message == kMcMessageFailed) McRequest->message = failure;
}

// Gives the request up to the error path with -1 in the work word, as the file copy and the plain
// writer do (the checked writer sets the message instead).
inline i32 GiveUpToErrorPath() {
  McRequest->step = kErrorPath;
  McRequest->work = -1;
  return 0;
}

// The wait for the open of the file copy and the plain writer: the file opened, the worker goes on
// at `next`; an open that failed three times gives the request up.
inline i32 WaitForOpenForWrite(i32 next) {
  i32 result = 0;
  switch (WaitForCall(result)) {
    case Wait::kSucceeded: McFileHandle = result; return GoToStep(next);
    case Wait::kGivenUp:
      ReportOpenFailure(result, kMcMessageWriteFailed);
      return GiveUpToErrorPath();
    default: return 0;
  }
}

// The wait for the open of the checked writer and reader: the file opened, the worker goes on at
// `next` with a fresh count of tries. An open that failed three times ends the request with its
// message (`failure` for the general one), and with `given_up`, or the open's own result where
// that is empty.
inline i32 WaitForCheckedOpen(i32 next, i32 failure, std::optional<i32> given_up) {
  i32 result = 0;
  switch (WaitForCall(result)) {
    case Wait::kSucceeded: McFileHandle = result; return GoToStepAfresh(next);
    case Wait::kGivenUp:
      ReportOpenFailure(result, failure);
      McRequest->code = kMcNoRequest;
      return given_up.value_or(result);
    default: return 0;
  }
}

// The wait for the last close: one that ends well ends the request with `done` and 1, one that
// fails three times with `failed` and the close's result.
inline i32 WaitForLastClose(i32 done, i32 failed) {
  i32 result = 0;
  switch (WaitForCall(result)) {
    case Wait::kSucceeded: return EndRequest(done, 1);
    case Wait::kGivenUp: return EndRequest(failed, result);
    default: return 0;
  }
}

// Starts the close of the card file, the last one or the error path's: a third refusal ends the
// request with `message` and `result`.
inline i32 StartClose(i32 message, i32 result) {
  if (Started(McClose(McFileHandle))) return 0;
  return EndRequest(message, result);
}

// The error path's last step: once the close has ended, whatever its result, the request ends
// with `message` and `result`.
inline i32 WaitForCloseAfterError(i32 message, i32 result) {
  if (CallRunning()) return 0;
  return EndRequest(message, result);
}

// The look-up of the file to write has failed three times. One that found no such file each time
// lets the write go on, to create it.
inline i32 LookUpGivenUp(i32 result, i32 space_check) {
  switch (result) {
    case -2: McRequest->message = kMcMessageCheckFailed; return -2;
    case -4: McFindEntry->size = 0; return GoToStep(space_check);
    default: McRequest->message = kMcMessageFailed; return result;
  }
}

// The look-up and the open that the writing workers share. The look-up asks for the request's
// file alone; a third refusal ends the request as failed.
inline i32 StartLookUp(i32 port, i32 slot) {
  if (Started(McGetDir(port, slot, McRequest->name, 0, 1, &McFindEntry))) return 0;
  return EndRequest(kMcMessageFailed, -1);
}

// The look-up's wait: a look-up that found nothing counts as a file of size 0, and the worker goes
// on at `next`.
inline i32 WaitForLookUp(i32 next) {
  i32 result = 0;
  switch (WaitForCall(result)) {
    case Wait::kSucceeded:
      if (result == 0) McFindEntry->size = 0;
      return GoToStep(next);
    case Wait::kGivenUp: return LookUpGivenUp(result, next);
    default: return 0;
  }
}

// Opens the request's file to read and write, to be created where the look-up found none; false
// once the open has been refused for the third time.
inline bool StartOpenForWrite(i32 port, i32 slot) {
  constexpr i32 kOpenExisting = 3, kOpenNew = 0x203;  // read and write, and create
  const i32 mode = McFindEntry->size != 0 ? kOpenExisting : kOpenNew;
  return Started(McOpen(port, slot, McRequest->name, mode));
}

// A slot entry's name holds 25 characters and its NUL. The game copies names without a bound; one
// too long, from a save's data or a damaged card, is cut to fit.
inline void CopySlotName(Ptr<char> to, Ptr<char> name) {
  constexpr u32 kLongestName = 25;
  u32 length = 0;
  while (length <= kLongestName && name[length] != 0) ++length;
  if (length <= kLongestName) {
    StringCopy(to, name);
    return;
  }
  StringCopyN(to, name, kLongestName);
  to[kLongestName] = 0;
}

// The sum of (255 - b) over a block's data bytes, modulo 256.
inline u8 BlockChecksum(Ptr<u8> data, i32 count) {
  u32 sum = 0;
  for (i32 i = 0; i < count; ++i) sum = (sum + ~u32(data[i].Load())) & 0xFF;
  return u8(sum);
}

}  // namespace lifted::cards
