// The workers that wrap one library call each: the card check, the directory list, the format, the
// change and the making of a directory, and the search for one entry. A library call is started at
// most three times in one request, refusals and bad results counted together.
#include <functional>

#include "lifted/sdk/card/routines.h"
#include "lifted/system/saves/routines.h"

namespace lifted {
namespace {

constexpr i32 kLastTry = 2;

enum Step : i32 { kFirst = 0, kStartCall = 1, kWaitForCall = 2 };

struct CallSteps {
  std::function<i32()> start;  // the library call: 0 when it was started
  std::function<bool(i32)> passes;
  std::function<i32(i32)> finish;  // for a result that passes
  std::function<i32()> refused;    // after the third refusal
  std::function<i32(i32)> failed;  // after the third bad result
  std::function<i32()> other_step = [] { return 0; };
  std::function<void(i32)> seen = [](i32) {};  // each result, before its test
};

i32 RunCallSteps(const CallSteps& call) {
  switch (McRequest->step) {
    case kFirst:
      McRequest->step = kStartCall;
      McRequest->retries = 0;
      return 0;
    case kStartCall:
      if (call.start() == 0) {
        McRequest->step = kWaitForCall;
        return 0;
      }
      if (McRequest->retries == kLastTry) return call.refused();
      ++McRequest->retries;
      return 0;
    case kWaitForCall: {
      // Nothing is in flight only if another user of the library took the call's result; the
      // zeroed word then reads as a result of 0.
      Local<i32> result;
      if (McSync(kMcPoll, nullptr, result) == kMcRunning) return 0;
      const i32 r = *result;
      call.seen(r);
      if (call.passes(r)) return call.finish(r);
      if (McRequest->retries == kLastTry) return call.failed(r);
      ++McRequest->retries;
      McRequest->step = kStartCall;
      return 0;
    }
    default: return call.other_step();
  }
}

i32 CardIndex() { return McRequest->port * kCardSlots + McRequest->slot; }

i32 Fail(i32 message, i32 result, bool let_go) {
  if (let_go) McRequest->code = kMcNoRequest;
  McRequest->message = message;
  return result;
}

i32 CheckOrDirectoryMessage(i32 r) { return r == -2 ? kMcMessageCheckFailed : kMcMessageFailed; }

bool NotNegative(i32 r) { return r >= 0; }
bool Zero(i32 r) { return r == 0; }

}  // namespace

i32 RunCardCheck::Body() {
  const i32 card = CardIndex();
  return RunCallSteps({
      .start =
          [&] {
            return McGetInfo(McRequest->port, McRequest->slot, &McCardTables->types[card],
                             &McCardTables->free_kilobytes[card], &McCardTables->formatted[card]);
          },
      .passes = NotNegative,
      .finish =
          [](i32 r) {
            McRequest->code = kMcNoRequest;
            const i32 state = ClassifyCardState(r);
            McRequest->message = state;
            return state == 0 ? 1 : -10;
          },
      .refused = [] { return Fail(kMcMessageFailed, -10, false); },
      .failed =
          [](i32 r) {
            const i32 state = ClassifyCardState(r);
            McRequest->message = state;
            return -10;
          },
      // A stray step waits out whatever call is in flight and gives the request up.
      .other_step =
          [] {
            Local<i32> result;
            if (McSync(kMcPoll, nullptr, result) == kMcRunning) return 0;
            return Fail(kMcMessageFailed, -10, true);
          },
      .seen = [&](i32 r) { McCardTables->check_results[card] = r; },
  });
}

i32 RunDirectoryList::Body() {
  return RunCallSteps({
      .start =
          [] {
            return McGetDir(McRequest->port, McRequest->slot, McRequest->name,
                            McRequest->mode_or_bytes, McRequest->most_entries, McRequest->entries);
          },
      .passes = NotNegative,
      .finish =
          [](i32 r) {
            McRequest->entry_count = r;
            McRequest->code = kMcNoRequest;
            McRequest->message = kMcMessageDone;
            return 1;
          },
      .refused = [] { return Fail(kMcMessageFailed, -1, true); },
      .failed = [](i32 r) { return Fail(CheckOrDirectoryMessage(r), r, false); },
      .other_step =
          [] {
            Local<i32> result;
            if (McSync(kMcPoll, nullptr, result) == kMcRunning) return 0;
            return Fail(kMcMessageFailed, -1, true);
          },
  });
}

i32 RunCardFormat::Body() {
  return RunCallSteps({
      .start = [] { return McFormat(McRequest->port, McRequest->slot); },
      .passes = Zero,
      .finish = [](i32) { return Fail(kMcMessageFormatted, 1, true); },
      .refused = [] { return Fail(kMcMessageFormatFailed, -10, false); },
      .failed = [](i32 r) { return Fail(kMcMessageFormatFailed, r, true); },
  });
}

i32 RunChangeDirectory::Body() {
  return RunCallSteps({
      .start =
          [] {
            return McChdir(McRequest->port, McRequest->slot, McRequest->name, McRequest->previous);
          },
      .passes = Zero,
      .finish = [](i32) { return Fail(kMcMessageDone, 1, true); },
      .refused = [] { return Fail(kMcMessageFailed, -10, false); },
      .failed = [](i32 r) { return Fail(CheckOrDirectoryMessage(r), r, true); },
  });
}

i32 RunMakeDirectory::Body() {
  return RunCallSteps({
      .start = [] { return McMkdir(McRequest->port, McRequest->slot, McRequest->name); },
      .passes = Zero,
      .finish = [](i32) { return Fail(kMcMessageDone, 1, true); },
      .refused = [] { return Fail(kMcMessageFailed, -10, false); },
      .failed = [](i32 r) { return Fail(kMcMessageFailed, r, true); },
  });
}

i32 RunFindEntry::Body() {
  return RunCallSteps({
      .start =
          [] {
            return McGetDir(McRequest->port, McRequest->slot, McRequest->name, 0, 1, &McFindEntry);
          },
      .passes = NotNegative,
      .finish = [](i32 r) { return Fail(r == 0 ? kMcMessageNoMatch : kMcMessageMatch, 1, true); },
      .refused = [] { return Fail(kMcMessageFailed, -1, true); },
      .failed = [](i32 r) { return Fail(CheckOrDirectoryMessage(r), r, false); },
  });
}

}  // namespace lifted
