/*
 * Gives the network exports their common ways to finish, wait and log. A wait stores a deadline
 * under the thread's id and puts the thread to sleep; the repeated call finds that deadline again,
 * and InetFinish removes it.
 */
#include "runtime/services/net/inet_call.h"

#include <limits>
#include <set>

#include "base/log.h"
#include "base/switches.h"
#include "base/text.h"
#include "runtime/iop/clock.h"
#include "runtime/services/net/inet_state.h"

namespace ps2host::iop {
namespace {

constexpr u64 kMicrosPerMs = 1000;
constexpr u64 kRetryMicros = 1000;
constexpr u64 kNoDeadline = std::numeric_limits<u64>::max();

}  // namespace

Outcome InetFinish(Vm& vm, Context& context, i32 result) {
  GetInetState().deadlines.erase(vm.current_thread);
  return Return(context, result);
}

Outcome InetWait(Vm& vm, Context& context, i32 milliseconds) {
  if (milliseconds == 0 || !vm.CurrentThread()) return InetFinish(vm, context, 0);
  const u64 now = IopClockMicros();
  // At time 5,000,000 a timeout of 20 ms gives 5,020,000.
  const u64 if_first_wait = milliseconds < 0 ? kNoDeadline : now + milliseconds * kMicrosPerMs;
  const u64 deadline =
      GetInetState().deadlines.try_emplace(vm.current_thread, if_first_wait).first->second;
  if (now >= deadline) return InetFinish(vm, context, kInetTimedOut);
  vm.DelayCurrentThread(now + kRetryMicros);
  return Outcome::kWaitsAndRepeats;
}

void InetLog(const std::string& text) { Log("[inet] %s", text.c_str()); }

void LogUnknownControlCode(const char* export_name, u32 code, u32 length) {
  static std::set<std::pair<std::string, u32>> reported;
  // The length isn't part of the key, so the same code with another length stays silent.
  if (reported.emplace(export_name, code).second) {
    InetLog(Format("%s code %u (length %u) is not known", export_name, code, length));
  }
}

std::string FormatInetAddress(platform::Endpoint endpoint) {
  // The shift binds before the mask: for 0x0A000001, part(24) is 10 and part(0) is 1.
  const auto part = [endpoint](int shift) { return endpoint.address >> shift & 0xFF; };
  return Format("%u.%u.%u.%u:%u", part(24), part(16), part(8), part(0), endpoint.port);
}

u32 AddressFromSwitch(const char* name) {
  return platform::ParseIpv4(SwitchText(name).value_or("")).value_or(0);
}

}  // namespace ps2host::iop
