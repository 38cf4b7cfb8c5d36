/*
 * Answers the drive queries that read no sectors, from constants, the disc image and the clock. No
 * handler looks at its request's bytes or keeps state between calls, so they may come in any
 * order. An unlisted S-command is noted and gets an empty reply.
 */
#include <array>
#include <bit>
#include <ctime>

#include "base/clock.h"
#include "base/notes.h"
#include "base/text.h"
#include "platform/machine.h"
#include "runtime/services/cd/cd_servers.h"
#include "runtime/services/disc/disc_image.h"

namespace ps2host {
namespace {

enum SCommand : u32 {
  kReadClock = 1,
  kGetDiscType = 3,
  kGetError = 4,
  kTrayRequest = 5,
  kSetMediaMode = 34,
};

constexpr u32 kDone = 1;
constexpr u32 kDiscReady = 2;
constexpr u32 kDiscNotReady = 6;

// 2004-09-07 12:00:00 UTC: a repeatable run always starts on the same day.
constexpr std::time_t kVirtualEpoch = 1'094'558'400;

// In BCD.
struct CdClock {
  u8 status = 0;
  u8 second;
  u8 minute;
  u8 hour;
  u8 pad = 0;
  u8 day;
  u8 month;
  u8 year;
};

// The virtual clock is read as UTC, so the host's time zone cannot change a repeatable run.
CdClock ReadClock() {
  const std::tm now = VirtualClockActive()
                          ? platform::UtcTime(kVirtualEpoch + ClockNs() / kNsPerSecond)
                          : platform::LocalTimeNow();
  // tm_mon counts from 0 and tm_year from 1900: September 2004 is 8 and 104, sent as 0x09 and
  // 0x04.
  return {.second = ToBcd(now.tm_sec),
          .minute = ToBcd(now.tm_min),
          .hour = ToBcd(now.tm_hour),
          .day = ToBcd(now.tm_mday),
          .month = ToBcd(now.tm_mon + 1),
          .year = ToBcd(now.tm_year % 100)};
}

}  // namespace

RpcBytes CdInitServer(u32, const RpcBytes&) { return ReplyWord(kDone); }

RpcBytes CdDiskReadyServer(u32, const RpcBytes&) {
  return ReplyWord(GetDiscImage().IsOpen() ? kDiscReady : kDiscNotReady);
}

RpcBytes CdSCommandServer(u32 procedure, const RpcBytes&) {
  switch (procedure) {
    case kReadClock: {
      // The cast needs CdClock to be exactly 8 bytes. On a little-endian host, 2004-09-07 12:00:00
      // gives 0x12000000 and 0x04090700.
      const auto clock = std::bit_cast<std::array<u32, 2>>(ReadClock());
      return ReplyWords({kDone, clock[0], clock[1]});
    }
    case kGetDiscType: return ReplyWord(static_cast<u32>(GetDiscImage().Type()));
    case kGetError: return ReplyWord(0);
    case kTrayRequest: return ReplyWords({kDone, 0});  // the tray has never moved
    case kSetMediaMode: return ReplyWord(kDone);
    default:
      NoteOnce(Format("cd scmd %u", procedure),
               Format("CD: S-command %u (answered with zeros)", procedure));
      return {};
  }
}

}  // namespace ps2host
