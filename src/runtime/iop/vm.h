// The I/O processor: its memory, its kernel objects and its scheduler. There is no IOP kernel;
// modules from the disc run in the interpreter and each library call lands in a host handler.
// Everything belongs to the EE thread, except where Vm::Activity says otherwise.
#pragma once

#include <deque>
#include <initializer_list>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/bits.h"
#include "base/types.h"
#include "runtime/iop/allocator.h"
#include "runtime/iop/clock.h"
#include "runtime/iop/context.h"
#include "runtime/iop/hard_timer.h"
#include "runtime/iop/memory_map.h"
#include "runtime/iop/objects.h"

namespace ps2host::iop {

// The instructions that the IOP gets when the EE waits for something that it asked of it.
inline constexpr u64 kFullBudget = 20'000'000;

// These end the run: they throw Unimplemented with a text that begins "IOP: ".
[[noreturn]] void RaiseIopError(const std::string& message);
[[noreturn]] void IopBadRead(const Vm& vm, u32 address);
[[noreturn]] void IopBadWrite(const Vm& vm, u32 address, u32 value);

// The record with this key in one of the VM's tables, or null.
template <typename Table>
auto* Find(Table& table, const typename Table::key_type& key) {
  const auto found = table.find(key);
  return found != table.end() ? &found->second : nullptr;
}

class Vm {
 public:
  explicit Vm(std::span<u8, kRamSize> ram) : ram_(ram.data()) {}

  // Memory. An access outside IOP RAM ends the run; alignment does not matter.

  template <typename T>
  T Read(u32 address) const {
    if (!IsRamBlock(address, sizeof(T))) [[unlikely]]
      IopBadRead(*this, address);
    return LoadUnaligned<T>(ram_ + RamOffset(address));
  }

  template <typename T>
  void Write(u32 address, std::type_identity_t<T> value) {
    if (!IsRamBlock(address, sizeof(T))) [[unlikely]]
      IopBadWrite(*this, address, value);
    StoreUnaligned(ram_ + RamOffset(address), value);
  }

  std::span<u8, kRamSize> Ram() { return std::span<u8, kRamSize>(ram_, kRamSize); }
  // The address of an empty block is not looked at.
  std::span<const u8> BlockToRead(u32 address, u64 size) const;
  std::span<u8> BlockToWrite(u32 address, u64 size);
  void WriteBytes(u32 address, std::span<const u8> bytes);
  void WriteWords(u32 address, std::initializer_list<u32> words);
  // Writes the text and a closing zero.
  void WriteString(u32 address, std::string_view text);
  // Ends at a zero byte, after `limit` bytes or, silently, where RAM ends.
  std::string ReadString(u32 address, u32 limit) const;
  // The same, but the end of RAM is a bad read.
  std::string ReadCheckedString(u32 address, u32 limit) const;
  // Argument `position` of a library call: 0-3 are in registers, the rest on the caller's stack.
  u32 Argument(const Context& context, u32 position) const;

  // A zero-filled block, or 0 when none fits.
  u32 AllocMemory(u32 size);
  void FreeMemory(u32 address) { allocator_.Free(address); }
  u32 LargestFreeBlock() const { return allocator_.LargestFreeBlock(); }

  // Threads.

  // Threads, semaphores, event flags and message boxes share one series of ids.
  u32 NewObjectId() { return next_id_++; }
  // Null when no thread runs, as in a handler.
  Thread* CurrentThread() { return Find(threads, current_thread); }
  std::string DescribeCurrentThread() const;
  void MakeReady(Thread& thread);
  // Ends a thread's wait; its library call returns `result`.
  void Wake(Thread& thread, i32 result);
  // These two are false, and do nothing, when there is no thread that could wait.
  bool BlockCurrentThread(WaitKind kind, u32 object = 0);
  bool DelayCurrentThread(u64 due);

  // Running (scheduler.cpp, time_events.cpp).

  // Runs an IOP function to its return, in interrupt context, with up to four arguments.
  u32 CallFunction(u32 address, std::initializer_list<u32> arguments);
  // Delivers what is due and runs ready threads until none is left or `budget` is exceeded.
  void Advance(u64 budget);
  // Moves on the timers that have no handler and serves the pending interrupt lines. True when a
  // timer is still due.
  bool AdvanceTimers(u64 now);

  // RPC servers of modules (sif/module_servers.cpp).

  RpcServer& RpcServerAt(u32 address) { return rpc_servers[address]; }
  // Starts the oldest request of the thread's queue, if the thread waits in its RPC loop.
  void StartNextRpcRequest(Thread& thread);

  // The EE thread holds this while threads, semaphores or call counts can change, so that the
  // status report can be taken from another thread.
  std::recursive_mutex& Activity() const { return activity_; }

  // What module loading has bound.
  std::map<u32, ImportStub> stubs;       // by stub address
  std::vector<ExportHandler> handlers;   // by the code of the stub's SYSCALL
  std::map<std::string, u32> libraries;  // the export tables that modules registered

  // Kernel objects, by id unless stated.
  std::map<u32, Thread> threads;
  std::map<u32, Semaphore> semaphores;
  std::map<u32, EventFlag> event_flags;
  std::map<u32, MessageBox> message_boxes;
  std::map<u32, Alarm> alarms;  // by handler address
  std::map<u32, HardTimer> hard_timers;
  std::map<u32, InterruptHandler> interrupt_handlers;  // by line
  std::map<u32, OpenFile> open_files;                  // by descriptor
  u32 ctype_table = 0;                                 // allocated when first asked for

  // The modules' side of the SIF.
  std::deque<Callback> pending_calls;                // DMA-done callbacks
  std::map<u32, Callback> command_handlers;          // by command id
  std::map<u32, RpcServer> rpc_servers;              // by server address
  std::map<u32, u32> rpc_queue_threads;              // by queue address
  std::map<u32, std::deque<RpcRequest>> rpc_queues;  // by queue address
  u32 command_buffer = 0;                            // where a handler finds the EE's command
  u32 module_command_buffer = 0;                     // what sceSifSetCmdBuffer was last given

  // Shared with the interpreter.
  u32 current_thread = 0;   // 0: none
  bool in_handler = false;  // CallFunction is running: the IOP's interrupt context
  bool reschedule = false;  // a thread has become ready that should run before the current one
  u32 current_pc = 0;
  u64 instructions = 0;
  bool trace = false;                    // log library calls and count jumps to subroutines
  std::map<u32, CallCount> call_counts;  // by target

 private:
  bool HasWork() const;
  bool DeliverDueEvents(u64 instruction_limit);
  void RunPendingCalls(u64 instruction_limit);
  void WakeDelayedThreads(u64 now);
  void RunAlarms(u64 now);
  bool RunTimerHandlers(u64 now);
  Thread* MostUrgentThread();
  void RunSlice(Thread& thread);
  void FinishRpcRequest(Thread& thread);

  u8* ram_;
  Allocator allocator_{kArenaBegin, kArenaEnd};
  u32 next_id_ = 1;
  u64 ready_sequence_ = 0;
  bool ready_thread_left_ = false;            // the last advance ran out of budget with work to do
  const Context* handler_context_ = nullptr;  // of the innermost CallFunction
  mutable std::recursive_mutex activity_;
};

// The VM over the bus's IOP RAM.
Vm& GetVm();

// Vm::Advance on that VM.
void AdvanceIop(u64 budget);

}  // namespace ps2host::iop
