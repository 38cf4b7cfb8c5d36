// The optional pointing device: asked for on ports 1 and 2 and read once a frame over two RPC
// clients of the IOP. Each request is waited for before its reply is read.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/network/comm/routines.h"

namespace lifted {
namespace {

constexpr i32 kWaitForCompletion = 0;
constexpr i32 kQueryClient = 0;
constexpr i32 kReportClient = 1;
constexpr i8 kFirstPort = 1;
constexpr i8 kLastPort = 2;
constexpr u8 kNoHandle = 0xFF;
constexpr u32 kUnk44AfterReset = 256;
constexpr u8 kHeldMost = 255;

}  // namespace

// The reply area keeps what it holds.
void ResetMenu2DPointer::Body() {
  const Ptr<Menu2DPointerState> pointer = Menu2DPointerPtr;
  pointer->handle = kNoHandle;
  pointer->buttons = 0;
  pointer->motion1 = 0;
  pointer->motion2 = 0;
  pointer->motion3 = 0;
  pointer->port = kFirstPort;
  pointer->held[0] = 0;
  pointer->held[1] = 0;
  pointer->held[2] = 0;
  pointer->new_report = 0;
  pointer->unk44 = kUnk44AfterReset;
}

// A device found on port 2 keeps the port for the next frames; when neither answers the record is
// reset. Without a new report the frame has no motion, and the buttons of the last one stay held.
void PollMenu2DPointer::Body() {
  Menu2DPointerPtr->new_report = 0;
  while (true) {
    LoopHead();
    const Ptr<Menu2DPointerState> pointer = Menu2DPointerPtr;
    if (DeviceRpcProbe(pointer->port, 0, pointer) != 0) {
      ResetMenu2DPointer();
      DeviceRpcWait(kWaitForCompletion, kQueryClient);
      return;
    }
    DeviceRpcWait(kWaitForCompletion, kQueryClient);
    const Ptr<Menu2DPointerState> answered = Menu2DPointerPtr;
    if (answered->query_reply >= 0) {
      answered->handle = answered->reply_handle;
      break;
    }
    const i8 port = static_cast<i8>(answered->port + 1);
    answered->port = port;
    if (port > kLastPort) return ResetMenu2DPointer();
  }
  const Ptr<Menu2DPointerState> pointer = Menu2DPointerPtr;
  if (DeviceRpcRead(static_cast<i8>(pointer->handle.Load()), pointer) != 0) {
    ResetMenu2DPointer();
    DeviceRpcWait(kWaitForCompletion, kReportClient);
    return;
  }
  DeviceRpcWait(kWaitForCompletion, kReportClient);
  const Ptr<Menu2DPointerState> read = Menu2DPointerPtr;
  if (read->report_new > 0) read->new_report = 1;
  if (read->new_report != 0) {
    read->buttons = read->report_buttons;
    read->motion3 = read->report_motion3;
    read->motion1 = read->report_motion1;
    read->motion2 = read->report_motion2;
  } else {
    read->motion3 = 0;
    read->motion1 = 0;
    read->motion2 = 0;
  }
  for (i32 button = 0; button < 3; ++button) {
    const u8 held = read->held[button];
    if ((read->buttons & 1u << button) != 0) {
      if (held != kHeldMost) read->held[button] = held + 1;
    } else {
      read->held[button] = 0;
    }
  }
}

}  // namespace lifted
