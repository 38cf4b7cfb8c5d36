// The link library: the versus connection over the console's own link, with its tick clock, its
// receive worker and its packet exchange. It shares the manager's queues and session.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/network/comm/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

// ---- The tick clock: timer 1 at a sixteenth of the bus clock, returning to 0 at every compare
// event, which the interrupt handler counts.
inline constexpr i32 kTicksPerCompare = 60000;
inline constexpr i32 kTicksPerPeriod = 78125;  // one exchange period
inline constexpr u32 kClockTimerMode = 0x5C1;  // bus / 16, zero return, counting, compare interrupt
inline constexpr u32 kTimerCompareFlag = 0x400;
inline constexpr i32 kTimer1Cause = 10;
GLOBAL(0x49F98C, TickOverflows, i32);
GLOBAL(0x49F990, ClockHandlerInstalled, i32);
GLOBAL(0x1D4F350, ClockHandlerId, i32);

// One client record for each of the link modules' servers.
inline constexpr i32 kLinkRpcRecords = 19;
GLOBAL(0x4B3E00, LinkRpcClientTable, SifRpcClient[kLinkRpcRecords]);

// The frame step's pacing.
GLOBAL(0x49F994, LinkBacklogCountdown, i32);
GLOBAL(0x49F998, LinkRateCountdown, i32);
GLOBAL(0x49F99C, LinkLeadLevel, i16);  // 999: no excess lead seen

// ---- The library's state.
GLOBAL(0x49F980, LinkOpenFlag, i32);
GLOBAL(0x49F984, LastSent, i32);  // of the last packet taken
GLOBAL(0x49F988, LastKind, i32);
GLOBAL(0x4AFA80, LinkWorkerStack, u8[0x2000]);
GLOBAL(0x4B3C80, OwnIdSwapped, u32[2]);
GLOBAL(0x4B3C98, PeerIdSwapped, u32[2]);
GLOBAL(0x4B3CA0, MainThreadId, i32);
GLOBAL(0x4B3CA4, WorkerThreadId, i32);
GLOBAL(0x4B3CA8, PeerHandle, i32);
GLOBAL(0x4B3CAC, ListenHandle, i32);
GLOBAL(0x4B3CB0, SearchHandle, i32);
GLOBAL(0x4B3CEC, PeerPeriod, i32);
GLOBAL(0x4B3CFC, PeerFramesTaken, i32);
GLOBAL(0x4B3D14, PeerAddress, u8[16]);  // the sender's node is its bytes 4 to 11
GLOBAL(0x4B3D24, ConfirmValue, i32);
GLOBAL(0x4B3D38, PeerConfirmValue, i32);
GLOBAL(0x4B3D3C, LinkThreadParam, ThreadParameters);

inline constexpr i32 kWorkerPriority = 99, kMainPriority = 100, kMainTakingPriority = 98;

// What travels on the link, one packet per period.
inline constexpr i32 kLinkPacketBytes = 40, kLinkPayloadBytes = 24;
struct LinkPacket : Record {
  SIZE(kLinkPacketBytes);
  FIELD(0x00, state, i8);
  FIELD(0x01, kind, i8);
  FIELD(0x02, param, i16);  // a stream's byte count, or the confirm value
  FIELD(0x04, period, i32);
  FIELD(0x08, sent, i32);
  FIELD(0x0C, frames_taken, i32);
  FIELD(0x10, payload, u8[kLinkPayloadBytes]);
};
enum LinkPacketKind : i8 {
  kLinkKeepAlive = 1,
  kLinkIdle = 2,
  kLinkFrame = 3,
  kLinkStream = 4,
  kLinkSignal = 5,
  kLinkConfirm = 6
};
inline Ptr<LinkPacket> LinkSendImage() { return Ptr<void>(SendImage).As<LinkPacket>(); }
inline Ptr<LinkPacket> LinkReceiveImage() { return Ptr<void>(ReceiveImage).As<LinkPacket>(); }

#include "lifted/network/link/routines.def"

}  // namespace lifted
