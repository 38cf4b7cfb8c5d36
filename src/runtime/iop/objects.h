// The kernel objects that IOP modules create through their library calls. Addresses are IOP
// addresses and times are IOP microseconds unless a field says otherwise.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "base/types.h"
#include "runtime/iop/context.h"

namespace ps2host::iop {

enum class WaitKind : u32 {
  kNone,
  kSemaphore,
  kEventFlag,
  kSleeping,
  kDelayed,
  kDormant,
  kServingRpc,
  kMessageBox,
};

// An EE call to a server that a module registered.
struct RpcRequest {
  u32 server_address = 0;
  u32 procedure = 0;
  u32 send_size = 0;
  u32 ee_receive_address = 0;
  u32 receive_size = 0;
  std::vector<u8> call_packet;  // kept to build the answer
};

struct EventWait {
  static constexpr u32 kAnyBit = 0x01;  // else every bit of the pattern
  static constexpr u32 kClear = 0x10;

  u32 pattern = 0;
  u32 mode = 0;
  u32 result_address = 0;
};

struct Thread {
  // Makes the next instruction the first of the entry function, on an empty stack.
  void PrepareStart(u32 gp) {
    registers = {};
    registers.r[kGp] = gp;
    registers.r[kSp] = stack_address + stack_size - 16;
    registers.r[kRa] = kThreadReturn;
    registers.JumpTo(entry);
  }

  bool IsReady() const { return wait_kind == WaitKind::kNone; }
  bool IsDormant() const { return wait_kind == WaitKind::kDormant; }

  u32 id = 0;
  Context registers;
  i32 priority = 0;        // smaller is more urgent
  u64 ready_sequence = 0;  // breaks ties of priority: the smaller runs first
  WaitKind wait_kind = WaitKind::kDormant;
  u32 wait_object = 0;  // an object's id, or the address of an RPC queue
  EventWait event_wait;
  i32 wakeup_count = 0;
  bool interrupts_off = false;
  u64 wait_start = 0;
  u64 delay_due = 0;
  u32 entry = 0;
  u32 stack_address = 0;
  u32 stack_size = 0;
  RpcRequest request;  // the one in service
  u32 rpc_queue = 0;
};

struct Semaphore {
  // For the status report: who last took or gave it, from where and when (0: never).
  struct Use {
    u32 thread = 0;
    u32 return_address = 0;
    u64 time = 0;
  };

  i32 count = 0;
  i32 maximum = 0;  // below 1: no limit
  u32 attribute = 0;
  std::deque<u32> waiters;
  Use taken;
  Use given;
};

struct EventFlag {
  u32 bits = 0;
  u32 attribute = 0;
};

struct MessageBox {
  struct Receiver {
    u32 thread = 0;
    u32 result_address = 0;
  };

  u32 attribute = 0;
  std::deque<u32> messages;
  std::deque<Receiver> receivers;
};

// An IOP function and the word that it is called with.
struct Callback {
  u32 function = 0;  // 0: none
  u32 argument = 0;
};

struct Alarm {
  u64 due = 0;
  Callback handler;
};

struct InterruptHandler {
  Callback handler;
  bool enabled = false;
  bool pending = false;
};

struct OpenFile {
  u32 first_sector = 0;
  u32 size = 0;
  u32 position = 0;
  u32 flags = 0;
};

struct RpcServer {
  u32 server_id = 0;
  u32 address = 0;
  u32 function = 0;
  u32 receive_buffer = 0;
  u32 cancel_function = 0;
  u32 second_buffer = 0;
  u32 queue = 0;
};

struct ImportStub {
  std::string library;
  i32 index = 0;
};

struct CallCount {
  u64 count = 0;
  u32 last_caller = 0;
};

}  // namespace ps2host::iop
