// thbase's system clock, delays and alarms, and the waits of vblank.

#include "runtime/iop/exports/library.h"
#include "runtime/iop/exports/result_codes.h"

namespace ps2host::iop {
namespace {

// Time calls that all rest on one microsecond clock, IopClockMicros. Modules hold system time as
// 64-bit ticks in memory, which are converted on the way in and out. Delays and blank waits turn
// into an absolute due time for the current thread, and an alarm is a due time stored with the
// function to call.
constexpr u64 kMicrosPerSecond = 1'000'000;
// The IOP's blanks follow its own clock, whatever the display does.
constexpr u64 kVblankMicros = 16'683;

// A clock value is two words, the low one first.
u64 ReadTicks(const Vm& vm, u32 address) {
  const u64 low = vm.Read<u32>(address);
  // Widened before the shift, since a 32-bit value cannot be shifted by 32.
  return low | u64{vm.Read<u32>(address + 4)} << 32;
}

void WriteTicks(Vm& vm, u32 address, u64 ticks) {
  vm.WriteWords(address, {static_cast<u32>(ticks), static_cast<u32>(ticks >> 32)});
}

Outcome WaitUntil(Vm& vm, Context& context, u64 due) {
  if (!vm.DelayCurrentThread(due)) return Return(context, kCannotWait);
  // The result is stored now because the thread does not pass here again when the delay ends.
  context.r[kV0] = kOk;
  return Outcome::kWaits;
}

Outcome DelayThread(Vm& vm, Context& context, u32 micros) {
  return WaitUntil(vm, context, IopClockMicros() + micros);
}

Outcome WaitVblank(Vm& vm, Context& context) {
  // The next multiple strictly after now: at 20,000 it is 33,366, and exactly at 16,683 it is also
  // 33,366, a full period later.
  return WaitUntil(vm, context, (IopClockMicros() / kVblankMicros + 1) * kVblankMicros);
}

u64 GetSystemTimeLow(Vm&) { return MicrosToTicks(IopClockMicros()); }

void GetSystemTime(Vm& vm, u32 clock) { WriteTicks(vm, clock, MicrosToTicks(IopClockMicros())); }

void USec2SysClock(Vm& vm, u32 micros, u32 clock) { WriteTicks(vm, clock, MicrosToTicks(micros)); }

void SysClock2USec(Vm& vm, u32 clock, u32 seconds_address, u32 micros_address) {
  const u64 micros = TicksToMicros(ReadTicks(vm, clock));
  // 2,500,000 microseconds become 2 seconds and 500,000 microseconds.
  vm.Write<u32>(seconds_address, static_cast<u32>(micros / kMicrosPerSecond));
  vm.Write<u32>(micros_address, static_cast<u32>(micros % kMicrosPerSecond));
}

void SetAlarm(Vm& vm, u32 interval, u32 function, u32 argument) {
  const u64 due = IopClockMicros() + TicksToMicros(ReadTicks(vm, interval));
  // The function alone is the key, so setting it again replaces both the due time and the
  // argument, and cancelling needs no argument.
  vm.alarms[function] = {due, {function, argument}};
}

void CancelAlarm(Vm& vm, u32 function) { vm.alarms.erase(function); }

}  // namespace

void AddTimeExports(IopExportTable& table) {
  AddLibrary(table, "thbase",
             {
                 {33, DelayThread},
                 {34, GetSystemTime},
                 {35, SetAlarm},
                 {36, SetAlarm},
                 {37, CancelAlarm},
                 {38, CancelAlarm},
                 {39, USec2SysClock},
                 {40, SysClock2USec},
                 {43, GetSystemTimeLow},
             });
  AddLibrary(table, "vblank", {{4, WaitVblank}, {5, WaitVblank}});  // its start and its end
}

}  // namespace ps2host::iop
