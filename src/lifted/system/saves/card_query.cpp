// The card query that the file workers run a step at a time, and the codes of their outcomes.
#include "lifted/sdk/card/routines.h"
#include "lifted/system/saves/routines.h"

namespace lifted {
namespace {

// The bodies that the query's step table leads to.
constexpr u32 kQueryBodyAfterNop = 0x2B02A0, kQueryBody = 0x2B02A4, kWaitBody = 0x2B02C8,
              kRecordBody = 0x2B02F0;
constexpr i32 kLastQueryStep = 4;

enum CardState : i32 {
  kCardUsable = 0,
  kCardUnusable = 1,
  kCardNew = 2,
  kCardUnformatted = 3,
  kCardNewUnformatted = 4,
  kCardFailed = 100,
};

}  // namespace

// The next sub-step while the query runs, its outcome (0 or below) when it ends.
i32 StepCardInfoQuery::Body(i32 port, i32 slot, Ptr<i32> type, Ptr<i32> free_kilobytes,
                            Ptr<i32> formatted, i32 sub_step) {
  if (u32(sub_step) >= CardQuerySteps.kCount) return sub_step;
  const u32 body = CardQuerySteps[sub_step];
  switch (body) {
    case kQueryBodyAfterNop:
    case kQueryBody:
      if (McGetInfo(port, slot, type, free_kilobytes, formatted) == 0) return sub_step + 1;
      return sub_step == kLastQueryStep ? -100 : sub_step + 2;
    case kWaitBody: {
      // McSync's -1, nothing in flight, is taken for an end: the zeroed word then reads 0.
      Local<i32> result;
      if (McSync(kMcPoll, nullptr, result) == kMcRunning) return sub_step;
      const i32 r = *result;
      return r != 0 ? r : sub_step + 1;
    }
    case kRecordBody: {
      Local<i32> result;
      if (McSync(kMcPoll, nullptr, result) == kMcRunning) return sub_step;
      const i32 r = *result;
      McCardTables->check_results[port * kCardSlots + slot] = r;
      return r;
    }
    default: return Self.JumpTo(body, port, slot, type, free_kilobytes, formatted, sub_step);
  }
}

i32 ClassifyCardState::Body(i64 outcome) {
  const i32 card = McRequest->port * kCardSlots + McRequest->slot;
  if (outcome >= -10 && outcome <= -3) return kCardFailed;
  if (McCardTables->types[card] == 3) return kCardUnusable;
  if (outcome >= 0) return McCardTables->formatted[card] != 0 ? kCardUsable : kCardUnformatted;
  if (outcome == -1) return kCardNew;
  if (outcome == -2) return kCardNewUnformatted;
  return kCardUnusable;
}

// The result is defined only for a failed call.
i32 SetMcErrorCode::Body(i64 result) {
  i32 message = kMcMessageFailed;
  if (result >= 0) {
    message = kMcMessageDone;
  } else if (result == -2) {
    message = kMcMessageCheckFailed;
  } else if (result == -3) {
    message = kMcMessageNoSpace;
  } else if (result <= -11) {
    message = kMcMessageUnusable;
  }
  McRequest->message = message;
  return message;
}

}  // namespace lifted
