// What the file workers share: the card query at their first step, and the two patterns of a
// library call, which is started at most three times, refusals and failed results counted together.
#pragma once

#include "lifted/library/strings/routines.h"
#include "lifted/sdk/card/routines.h"
#include "lifted/system/saves/routines.h"

namespace lifted::cards {

inline constexpr i32 kLastTry = 2;

inline i32 CardIndex() { return McRequest->port * kCardSlots + McRequest->slot; }

// One step of the query; it leaves the next sub-step, or the outcome, in the work word.
inline i32 QueryCard() {
  const i32 card = CardIndex();
  const i32 next = StepCardInfoQuery(McRequest->port, McRequest->slot, &McCardTables->types[card],
                                     &McCardTables->free_kilobytes[card],
                                     &McCardTables->formatted[card], McRequest->work);
  McRequest->work = next;
  return next;
}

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

// Ends the request with a message, before the service would.
inline i32 EndRequest(i32 message, i32 result) {
  McRequest->code = kMcNoRequest;
  McRequest->message = message;
  return result;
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
