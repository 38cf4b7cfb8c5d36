// The manager's operations: each reads the backend word and either hands the work to the link
// library or, on the network backends, does it here.
#include "lifted/network/comm/routines.h"
#include "lifted/network/link/routines.h"

namespace lifted {

namespace {

bool IsNetBackend(i32 backend) {
  return backend == kNetBackendNode0 || backend == kNetBackendNode1;
}

}  // namespace

// The backend routines see the caller's registers; the link library's close reads none of them.
i32 CommClose::Body(i32) {
  const i32 backend = Backend;
  if (backend == kLinkBackend) return LinkClose();
  if (!IsNetBackend(backend)) return -1;
  if (NetOpen == 0) return -1;
  NetOpen = 0;
  return NetClose();
}

i32 CommClockStart::Body() {
  const i32 backend = Backend;
  if (backend != kLinkBackend && !IsNetBackend(backend)) return -1;
  ClockRunning = 1;
  LinkClockReset();
  return 1;
}

i32 CommClockStop::Body() {
  if (Backend == kLinkBackend) return LinkClockStop();
  ClockRunning = 0;
  LinkClockReset();
  return 1;
}

i32 CommUpdate::Body() {
  const i32 backend = Backend;
  if (backend == kLinkBackend) return LinkExchange();
  if (IsNetBackend(backend)) return NetExchange();
  return -1;
}

// A count of 0 or below is refused with nothing changed: no caller passes one, and a negative
// count would pass the checks and copy far outside the buffer.
i32 CommReceive::Body(Ptr<void> to, i32 bytes) {
  if (Backend == kLinkBackend) return LinkTakeReceived(to, bytes);
  const i32 waiting = ReceivedCount;
  if (bytes <= 0 || waiting - bytes < 0) return -1;
  ReceivedCount = waiting - bytes;
  const Ptr<u8> into = to.As<u8>();
  for (i32 i = 0; i < bytes; ++i) {
    LoopHead();
    into[i] = CommReceiveBuffer[i];  // always from the start: the rest is not moved down
  }
  return 1;
}

i32 CommSend::Body(Ptr<void> data, i32 bytes) {
  if (Backend == kLinkBackend) return LinkQueueSend(data, bytes);
  const i32 queued = PendingSendCount;
  if (bytes <= 0 || bytes > kQueueBytes - queued) return -1;
  PendingSendCount = queued + bytes;
  const Ptr<u8> from = data.As<u8>();
  for (i32 i = 0; i < bytes; ++i) {
    LoopHead();
    CommSendQueue[queued + i] = from[i];
  }
  return 1;
}

i32 CommReceivedCount::Body() {
  if (Backend == kLinkBackend) return LinkReceivedCount();
  return ReceivedCount;
}

i32 CommPendingSendCount::Body() {
  if (Backend == kLinkBackend) return LinkPendingSendCount();
  return PendingSendCount;
}

}  // namespace lifted
