// thsemap, with two switches for hunting lost wake-ups (docs/iop.md).

#include <bit>
#include <cstdlib>

#include "base/log.h"
#include "base/switches.h"
#include "runtime/iop/exports/library.h"
#include "runtime/iop/exports/result_codes.h"

namespace ps2host::iop {
namespace {

// Counting semaphores for IOP threads. A signal either wakes the longest waiting thread or raises
// the count, and a wait is a poll that blocks when the count is below one, so waiters and a
// positive count do not occur together. Gives and takes are recorded with thread, code address and
// time. Two debugging aids hang on the signal path, one dropping a chosen signal and one logging
// who signals; their switches are read once, at first use.
u64 NumberSwitch(const char* name, int base, u64 fallback) {
  const std::optional<std::string> text = SwitchText(name);
  // The fallback serves only an absent switch; text that holds no number gives 0.
  return text ? std::strtoull(text->c_str(), nullptr, base) : fallback;
}

// Drops one signal that would wake a thread waiting at a given address.
bool LoseSignalOnPurpose(u32 id, const Thread& waiter) {
  static const u64 address = NumberSwitch("PS2HOST_IOP_LOSE_WAKE", 16, 0);
  // Microseconds on the IOP clock, so by default nothing is dropped in the first 20 seconds.
  static const u64 not_before = NumberSwitch("PS2HOST_IOP_LOSE_AFTER_US", 10, 20'000'000);
  static bool fired = false;
  if (address == 0 || fired || waiter.registers.pc != address || IopClockMicros() < not_before) {
    return false;
  }
  fired = true;
  Log("[iop] a signal to semaphore %u lost on purpose (PS2HOST_IOP_LOSE_WAKE): thread %u waits on",
      id, waiter.id);
  return true;
}

// Counts signals per giving thread and return address. Counts 1, 2 and 3 are logged, then only
// powers of two such as 4, 8 and 16, so a busy giver does not flood the log.
void TraceSignal(u32 id, const Semaphore::Use& giver, bool woke) {
  static const u64 traced = NumberSwitch("PS2HOST_SEMA_TRACE", 10, 0);
  static std::map<std::pair<u32, u32>, unsigned long long> counts;
  if (id != traced) return;
  const auto count = ++counts[{giver.thread, giver.return_address}];
  if (count >= 4 && !std::has_single_bit(count)) return;
  Log("[sema] %u given by thread %u at 0x%08X (%s), %llu times so far", id, giver.thread,
      giver.return_address, woke ? "woke its waiter" : "counted", count);
}

Semaphore::Use UseByCaller(const Vm& vm, const Context& context) {
  return {vm.current_thread, context.r[kRa], IopClockMicros()};
}

u32 CreateSema(Vm& vm, u32 parameters) {
  const u32 id = vm.NewObjectId();
  Semaphore& semaphore = vm.semaphores[id];
  semaphore.attribute = vm.Read<u32>(parameters);
  // The word at offset 4 of the parameters is not read.
  semaphore.count = vm.Read<i32>(parameters + 8);
  semaphore.maximum = vm.Read<i32>(parameters + 12);
  return id;
}

i32 DeleteSema(Vm& vm, u32 id) {
  const auto deleted = vm.semaphores.extract(id);
  if (!deleted) return kUnknownSemaphore;
  for (const u32 waiter : deleted.mapped().waiters) vm.Wake(vm.threads.at(waiter), kObjectDeleted);
  return kOk;
}

i32 SignalSema(Vm& vm, Context& context, u32 id) {
  Semaphore* semaphore = Find(vm.semaphores, id);
  if (semaphore == nullptr) return kUnknownSemaphore;

  const bool wakes = !semaphore->waiters.empty();
  if (wakes) {
    Thread& waiter = vm.threads.at(semaphore->waiters.front());
    // Returns before the queue, the count or the records change, and answers kOk, so the giver
    // cannot tell that the waiter stays blocked.
    if (LoseSignalOnPurpose(id, waiter)) return kOk;
    semaphore->waiters.pop_front();
    vm.Wake(waiter, kOk);
    // The waiter is not the caller here, so its own saved pc is recorded instead of the return
    // address that UseByCaller takes.
    semaphore->taken = {waiter.id, waiter.registers.pc, IopClockMicros()};
  } else if (semaphore->count < (semaphore->maximum >= 1 ? semaphore->maximum : INT32_MAX)) {
    // A maximum below 1 leaves INT32_MAX as the only limit. At the limit the count stays put and
    // the answer is still kOk.
    ++semaphore->count;
  }
  semaphore->given = UseByCaller(vm, context);
  TraceSignal(id, semaphore->given, wakes);
  return kOk;
}

i32 PollSema(Vm& vm, Context& context, u32 id) {
  Semaphore* semaphore = Find(vm.semaphores, id);
  if (semaphore == nullptr) return kUnknownSemaphore;
  if (semaphore->count < 1) return kSemaphoreZero;
  --semaphore->count;
  semaphore->taken = UseByCaller(vm, context);
  return kOk;
}

Outcome WaitSema(Vm& vm, Context& context, u32 id) {
  const i32 polled = PollSema(vm, context, id);
  if (polled != kSemaphoreZero) return Return(context, polled);
  if (!vm.BlockCurrentThread(WaitKind::kSemaphore, id)) return Return(context, kCannotWait);
  vm.semaphores.at(id).waiters.push_back(vm.current_thread);
  return Outcome::kWaits;
}

i32 ReferSemaStatus(Vm& vm, u32 id, u32 status) {
  const Semaphore* semaphore = Find(vm.semaphores, id);
  if (semaphore == nullptr) return kUnknownSemaphore;
  // Six words: attribute, two that are written as zero, maximum, count and number of waiters.
  vm.WriteWords(status,
                {semaphore->attribute, 0, 0, static_cast<u32>(semaphore->maximum),
                 static_cast<u32>(semaphore->count), static_cast<u32>(semaphore->waiters.size())});
  return kOk;
}

}  // namespace

void AddSemaphoreExports(IopExportTable& table) {
  AddLibrary(table, "thsemap",
             {
                 {4, CreateSema},
                 {5, DeleteSema},
                 {6, SignalSema},
                 {7, SignalSema},
                 {8, WaitSema},
                 {9, PollSema},
                 {11, ReferSemaStatus},
                 {12, ReferSemaStatus},
             });
}

}  // namespace ps2host::iop
