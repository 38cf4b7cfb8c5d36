#include "runtime/iop/sound/clocking.h"

#include <algorithm>
#include <optional>

#include "base/profile.h"
#include "runtime/iop/scoped_value.h"
#include "runtime/iop/sound/sound_state.h"
#include "runtime/iop/vm.h"

namespace ps2host::iop {
namespace {

constexpr u64 kFrameMicros = 21;  // one frame at 48 kHz, rounded up
constexpr u64 kLongestLagMicros = 50'000;
constexpr u64 kLongestTickStallNs = 100'000'000;

// The time of whatever renders for the host driver; none when nothing does.
std::optional<u64> NativeTime(const SoundState& state) {
  if (state.mixer != nullptr) return state.mixer->Now();
  if (state.processor != nullptr) return state.processor->AudioTime();
  return std::nullopt;
}

bool Lags(std::optional<u64> audio_time, u64 now) {
  return audio_time && *audio_time + kFrameMicros < now;
}

bool IsStreaming(const SoundState& state, u32 core) {
  return state.processor != nullptr && state.processor->IsStreaming(core);
}

// Flips the half when its time has come. Periods that were missed are dropped.
bool PassHalf(SoundState::AutoDma& transfer, u64 now) {
  if (!transfer.active || transfer.period == 0 || now < transfer.next) return false;
  transfer.half ^= 1;
  transfer.next += transfer.period;
  if (transfer.next < now) transfer.next = now + transfer.period;
  return true;
}

bool RunIopTransferHandler(Vm& vm, u32 core) {
  const SoundState::Core& listeners = GetSoundState().cores[core];
  if (listeners.transfer_handler.function != 0) {
    vm.CallFunction(listeners.transfer_handler.function,
                    {core, listeners.transfer_handler.argument});
  } else if (listeners.transfer_callback != 0) {
    vm.CallFunction(listeners.transfer_callback, {0});
  } else {
    return false;
  }
  return true;
}

// False when an IOP handler ran, whose threads should have their turn before sound goes on.
bool Render(SoundState& state, u64 target) {
  const auto interrupted = [&] { return state.mixer == nullptr && state.handler_ran; };
  std::optional<u64> previous;
  for (auto time = NativeTime(state); Lags(time, target) && time != previous && !interrupted();
       previous = std::exchange(time, NativeTime(state))) {
    const ProfileZone zone(Zone::kSpu2);
    if (state.mixer != nullptr) {
      state.mixer->Render(target);
    } else {
      state.processor->Advance(target);
    }
  }
  if (!interrupted()) return true;
  state.handler_ran = false;
  return false;
}

bool AdvanceModel(Vm& vm, SoundState& state, u64 now, bool catch_up) {
  ServiceSoundEvents(vm, now);
  // One instruction counts as one tick.
  const u64 elapsed =
      TicksToMicros(vm.instructions - std::exchange(state.last_instructions, vm.instructions));
  if (state.processor == nullptr) return false;

  const u64 audio_time = state.processor->AudioTime();
  const bool paced =
      !catch_up && audio_time != 0 && (IsStreaming(state, 0) || IsStreaming(state, 1));
  u64 target = paced ? std::min(audio_time + elapsed, now) : now;
  if (target + kLongestLagMicros < now) target = now - kLongestLagMicros;
  {
    const ProfileZone zone(Zone::kSpu2);
    state.processor->Advance(target);
  }
  state.handler_ran = false;
  return Lags(state.processor->AudioTime(), now);
}

}  // namespace

bool SoundInterrupts(Vm& vm, bool catch_up) {
  SoundState& state = GetSoundState();
  const u64 now = IopClockMicros();
  if (!state.host_driver_mode) return AdvanceModel(vm, state, now, catch_up);
  AdvanceNative(now);
  return Lags(NativeTime(state), now);
}

void AdvanceNative(u64 until) {
  SoundState& state = GetSoundState();
  if (state.advancing) return;
  const ScopedValue advancing(state.advancing, true);

  SoundState::Tick& tick = state.tick;
  const u64 until_ns = until * 1000;
  while (true) {
    if (tick.next_ns + kLongestTickStallNs < until_ns) tick.next_ns = until_ns;
    const bool tick_due = tick.run && tick.next_ns <= until_ns;
    const u64 target = tick_due ? tick.next_ns / 1000 : until;

    ServiceSoundEvents(GetVm(), target);
    if (!Render(state, target) || !tick_due) return;

    // The callbacks above may have removed the tick, and the tick may remove itself.
    tick.next_ns += tick.period_ns;
    if (const auto run = tick.run) run(target);
  }
}

void ServiceSoundEvents(Vm& vm, u64 now) {
  SoundState& state = GetSoundState();
  // What the handlers below queue waits for the next call.
  const std::vector<u32> completed = std::exchange(state.completed_transfers, {});
  std::array<bool, 2> half_done{};
  for (const u32 core : {0, 1}) {
    half_done[core] = !IsStreaming(state, core) && PassHalf(state.cores[core].auto_dma, now);
  }

  for (const u32 core : completed) RunIopTransferHandler(vm, core);
  for (const u32 core : {0, 1}) {
    if (half_done[core]) RunTransferCallback(vm, core);
  }
}

bool RunTransferCallback(Vm& vm, u32 core) {
  core &= 1;
  // A copy, since the callback may remove itself.
  const auto host_callback = GetSoundState().cores[core].host_transfer_callback;
  if (!host_callback) return RunIopTransferHandler(vm, core);
  host_callback(core);
  return false;
}

}  // namespace ps2host::iop
