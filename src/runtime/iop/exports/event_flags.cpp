// thevent. A flag keeps no queue: its waiters are served in the order of their ids.

#include "runtime/iop/exports/library.h"
#include "runtime/iop/exports/result_codes.h"

namespace ps2host::iop {
namespace {

// When the condition holds, reports the bits to the waiter and, in a clearing mode, clears every
// bit of the flag, not only those that it asked for. A wait that fails writes nothing.
bool TrySatisfy(Vm& vm, EventFlag& flag, const EventWait& wait) {
  const u32 matching = flag.bits & wait.pattern;
  const bool holds = (wait.mode & EventWait::kAnyBit) ? matching != 0 : matching == wait.pattern;
  if (!holds) return false;
  if (wait.result_address != 0) vm.Write<u32>(wait.result_address, flag.bits);
  if (wait.mode & EventWait::kClear) flag.bits = 0;
  return true;
}

u32 CreateEventFlag(Vm& vm, u32 parameters) {
  const u32 id = vm.NewObjectId();
  EventFlag& flag = vm.event_flags[id];
  flag.attribute = vm.Read<u32>(parameters);
  flag.bits = vm.Read<u32>(parameters + 8);
  return id;
}

// Its waiters are released, their waits answering that the flag was deleted.
i32 DeleteEventFlag(Vm& vm, u32 id) {
  if (vm.event_flags.erase(id) == 0) return kUnknownEventFlag;
  for (auto& [thread_id, thread] : vm.threads) {
    if (thread.wait_kind == WaitKind::kEventFlag && thread.wait_object == id) {
      vm.Wake(thread, kObjectDeleted);
    }
  }
  return kOk;
}

i32 SetEventFlag(Vm& vm, u32 id, u32 bits) {
  EventFlag* flag = Find(vm.event_flags, id);
  if (flag == nullptr) return kUnknownEventFlag;
  flag->bits |= bits;
  for (auto& [thread_id, thread] : vm.threads) {
    if (thread.wait_kind != WaitKind::kEventFlag || thread.wait_object != id) continue;
    if (TrySatisfy(vm, *flag, thread.event_wait)) vm.Wake(thread, kOk);
  }
  return kOk;
}

i32 ClearEventFlag(Vm& vm, u32 id, u32 kept_bits) {
  EventFlag* flag = Find(vm.event_flags, id);
  if (flag == nullptr) return kUnknownEventFlag;
  flag->bits &= kept_bits;
  return kOk;
}

i32 PollEventFlag(Vm& vm, u32 id, u32 pattern, u32 mode, u32 result_address) {
  EventFlag* flag = Find(vm.event_flags, id);
  if (flag == nullptr) return kUnknownEventFlag;
  return TrySatisfy(vm, *flag, {pattern, mode, result_address}) ? kOk : kConditionNotMet;
}

Outcome WaitEventFlag(Vm& vm, Context& context, u32 id, u32 pattern, u32 mode, u32 result_address) {
  const i32 polled = PollEventFlag(vm, id, pattern, mode, result_address);
  if (polled != kConditionNotMet) return Return(context, polled);
  if (!vm.BlockCurrentThread(WaitKind::kEventFlag, id)) return Return(context, kCannotWait);
  vm.CurrentThread()->event_wait = {pattern, mode, result_address};
  return Outcome::kWaits;
}

i32 ReferEventFlagStatus(Vm& vm, u32 id, u32 status) {
  const EventFlag* flag = Find(vm.event_flags, id);
  if (flag == nullptr) return kUnknownEventFlag;
  vm.WriteWords(status, {flag->attribute, 0, 0, flag->bits, 0});
  return kOk;
}

}  // namespace

void AddEventFlagExports(IopExportTable& table) {
  AddLibrary(table, "thevent",
             {
                 {4, CreateEventFlag},
                 {5, DeleteEventFlag},
                 {6, SetEventFlag},
                 {7, SetEventFlag},
                 {8, ClearEventFlag},
                 {9, ClearEventFlag},
                 {10, WaitEventFlag},
                 {11, PollEventFlag},
                 {13, ReferEventFlagStatus},
                 {14, ReferEventFlagStatus},
             });
}

}  // namespace ps2host::iop
