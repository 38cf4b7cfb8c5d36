/*
 * A background thread captures the stack of the thread that called StartSampler, once per period,
 * and queues the samples until SampleReport stops it and formats them. The mutex covers the thread
 * handle and the spans, but not the queue: the sampler thread appends to it without a lock, so it
 * may be read only after the join. SampleReport takes both lists out of the state, which leaves it
 * ready for another StartSampler.
 */
#include "runtime/core/diagnostics/sampler.h"

#include <immintrin.h>

#include <algorithm>
#include <cinttypes>
#include <mutex>
#include <thread>
#include <utility>

#include "base/clock.h"
#include "base/files.h"
#include "base/log.h"
#include "base/switches.h"
#include "base/text.h"
#include "base/threads.h"
#include "platform/stack_walk.h"
#include "platform/thread.h"
#include "runtime/core/call_stack.h"
#include "runtime/core/diagnostics/sample_tables.h"

namespace ps2host {
namespace {

struct SamplerState {
  std::mutex mutex;  // guards `thread` and `spans`
  std::thread thread;
  std::vector<SampleSpan> spans;
  std::atomic<bool> stop = false;
  std::deque<Sample> samples;  // the sampler thread's, until it has been joined
};

// Never freed, so no destructor runs at exit; destroying a std::thread that is still joinable
// would terminate the process.
SamplerState& GetSamplerState() {
  static auto& state = *new SamplerState;
  return state;
}

// Unset gives 1000 us. A number below 10, or text that doesn't parse, gives 10 us.
u64 PeriodNs() {
  const auto text = SwitchText("PS2HOST_SAMPLE_US");
  return kNsPerUs * (text ? std::max(ParseNumber<int>(*text).value_or(0), 10) : 1000);
}

// No sleep is exact enough for a period below a millisecond, so those spin.
void WaitOnePeriod(u64 period_ns, u64& target_ns, const std::atomic<bool>& stop) {
  constexpr u64 kMostPeriodsBehind = 16;
  if (period_ns >= kNsPerMs) return PreciseSleepMs(static_cast<i64>(period_ns / kNsPerMs));
  // The target moves by whole periods, so a late sample is followed by shorter waits that catch
  // up. Once more than 16 periods behind, the backlog is dropped: at 100 us that is a lag above
  // 1.6 ms.
  target_ns += period_ns;
  u64 now;
  while ((now = MonotonicNanoseconds()) < target_ns && !stop) _mm_pause();
  if (now > target_ns + kMostPeriodsBehind * period_ns) target_ns = now;
}

void SamplerThread(SamplerState& state, u32 thread_id, bool runs_guest_code, u64 period_ns) {
  platform::ThreadInspector inspector(thread_id);
  Sample sample;
  const std::function<void()> note_guest_chain = [&] {
    if (runs_guest_code) GuestCallChain(sample.guest_pcs.data(), std::ssize(sample.guest_pcs));
  };
  for (u64 target_ns = MonotonicNanoseconds(); !state.stop;) {
    WaitOnePeriod(period_ns, target_ns, state.stop);
    if (!SamplingActive) continue;
    // Zeros end both lists, so entries left from a deeper earlier stack would read as part of this
    // one.
    sample = {};
    // A failed capture ends the thread, but it stays joinable: the samples so far still reach the
    // report, and StartSampler does nothing until then.
    if (!inspector.Capture(sample.frames, note_guest_chain)) return;
    sample.time_ns = MonotonicNanoseconds();
    state.samples.push_back(sample);
  }
}

// One line for each sample, with offsets into the executable, for tools that have its symbols.
std::string WriteRawSamples(const std::deque<Sample>& samples, const std::string& path) {
  std::string text;
  for (const Sample& sample : samples) {
    for (const u64 address : sample.frames) {
      text += Format("%" PRIx64 " ", platform::OffsetInExecutable(address).value_or(0));
    }
    // Replaces the space after the last offset. Frames with no offset in the executable print as
    // 0, so each line has eight columns.
    text.back() = '\n';
  }
  std::string error;
  if (!WriteWholeFile(path, AsBytes(text), error))
    return "sample: cannot write PS2HOST_SAMPLE_RAW\n";
  return Format("sample: %zu samples into %s\n", samples.size(), path.c_str());
}

}  // namespace

void StartSampler() {
  SamplerState& state = GetSamplerState();
  const std::lock_guard lock(state.mutex);
  if (state.thread.joinable()) return;
  const bool runs_guest_code = !SampleGsThread && !SampleVif1Worker && !SampleRendererThread;
  // Must come before the thread starts: an earlier SampleReport leaves this true, and the new
  // thread would end at once.
  state.stop = false;
  // ThisThreadId is evaluated here, on the calling thread, so it names the thread to sample and
  // not the new one.
  state.thread = std::thread(SamplerThread, std::ref(state), platform::ThisThreadId(),
                             runs_guest_code, PeriodNs());
}

void SampledRendererThreadHook() {
  GpuThreadStartHook();
  StartSampler();
}

void AddSampleSpan(u64 begin_ns, u64 end_ns) {
  SamplerState& state = GetSamplerState();
  const std::lock_guard lock(state.mutex);
  // Without a sampler the list would only grow, for as long as the player plays.
  if (state.thread.joinable()) state.spans.push_back({begin_ns, end_ns});
}

int SampleTopFromEnvironment() {
  return static_cast<int>(SwitchNumber("PS2HOST_SAMPLE_TOP").value_or(kDefaultSampleTop));
}

std::string SampleReport(int top) {
  SamplerState& state = GetSamplerState();
  const std::lock_guard lock(state.mutex);
  if (!state.thread.joinable()) return "";
  state.stop = true;
  // Joining under the lock can't deadlock, because the sampler thread never takes this mutex.
  state.thread.join();

  std::deque<Sample> samples = std::exchange(state.samples, {});
  const std::vector<SampleSpan> spans = std::exchange(state.spans, {});
  // Counted before the spans drop samples, so the host percentages stay relative to the whole run.
  const size_t taken = samples.size();
  KeepSamplesWithin(spans, samples);

  if (const auto path = SwitchText("PS2HOST_SAMPLE_RAW")) return WriteRawSamples(samples, *path);
  if (!platform::InitSymbols()) return "sample: no symbols";
  if (!spans.empty()) {
    Log("sample: %zu of %zu samples in %zu spans", samples.size(), taken, spans.size());
  }
  return TabulateSamples(samples, {.taken = taken,
                                   .top = static_cast<size_t>(std::max(top, 0)),
                                   .stacks_of = SwitchText("PS2HOST_SAMPLE_STACKS")});
}

}  // namespace ps2host
