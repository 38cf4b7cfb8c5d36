/*
 * Measures how much time threads spend in each zone, counting a nested zone's time for itself and
 * not for the zone around it. Begin and end each read the time stamp counter and charge the ticks
 * since the previous mark to the zone that was running. The counters belong to the thread and are
 * written without a lock; a shared list lets the report add them up, and a thread that ends folds
 * its own into a common total. Begins and ends must pair up on the same thread.
 */
#include <algorithm>
#include <array>
#include <mutex>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/profile.h"
#include "base/text.h"
#include "platform/cpu_time.h"
#include "platform/thread.h"
#include "platform/thread_value.h"

namespace ps2host {
namespace {

constexpr std::array kZoneNames = {
    "GS drawing",
    "GS image transfers",
    "VU1",
    "VU0",
    "GPU bookkeeping",
    "GPU drawing",
    "GPU and memory in step",
    "DMA and VIF",
    "IOP",
    "SPU2",
    "waiting for the GS thread",
};
constexpr size_t kZoneCount = kZoneNames.size();
// This checks the number of names only; their order must be kept equal to the enum's by hand.
static_assert(kZoneCount == static_cast<size_t>(Zone::kWaitingForGsThread) + 1);

constexpr size_t kZonesAlwaysReported = 4;
constexpr u32 kTrackedDepth = 16;  // A deeper zone leaves no span.

struct ThreadZoneState {
  struct OpenZone {
    Zone zone;
    u64 span_start_ns;  // 0 when no span is wanted.
  };

  std::array<std::atomic<u64>, kZoneCount> ticks{};  // Written by the owner, read by the report.
  std::array<OpenZone, kTrackedDepth> open{};
  u32 depth = 0;
  u64 last_mark = 0;

  // Gives the ticks since the previous mark to `zone`.
  void Charge(Zone zone, u64 mark) {
    std::atomic<u64>& total = ticks[static_cast<size_t>(zone)];
    // A separate load and store suffice because only the owning thread writes; the atomic keeps
    // the report's concurrent reads well defined.
    total.store(total.load(std::memory_order_relaxed) + mark - last_mark,
                std::memory_order_relaxed);
  }
};

struct ZoneTotals {
  std::mutex mutex;
  std::vector<const ThreadZoneState*> live;
  std::array<u64, kZoneCount> ended{};  // Of the threads that are gone.
};

ZoneTotals& GetZoneTotals() {
  static auto& totals = *new ZoneTotals;
  return totals;
}

const u64 start_ns = MonotonicNanoseconds();
const u64 start_ticks = platform::TimeStampCounter();

struct ThisThreadZonesTag;
// Reached at each zone's begin and end.
using ThisThreadZones = platform::ThreadValue<ThisThreadZonesTag, ThreadZoneState*>;

void FoldThreadZones(const ThreadZoneState& state) {
  ZoneTotals& totals = GetZoneTotals();
  const std::lock_guard lock(totals.mutex);
  for (size_t zone = 0; zone < kZoneCount; ++zone) totals.ended[zone] += state.ticks[zone];
  // Adding the ticks and leaving the live list under one lock means that a report counts this
  // thread exactly once, and no longer reads the state when it is deleted.
  std::erase(totals.live, &state);
}

[[gnu::cold]] ThreadZoneState* InitThreadZones() {
  auto* state = new ThreadZoneState;
  platform::AtThreadExit([state] {
    FoldThreadZones(*state);
    delete state;
  });
  ZoneTotals& totals = GetZoneTotals();
  const std::lock_guard lock(totals.mutex);
  totals.live.push_back(state);
  return state;
}

u64 TotalTicks(size_t zone) {
  ZoneTotals& totals = GetZoneTotals();
  const std::lock_guard lock(totals.mutex);
  u64 ticks = totals.ended[zone];
  for (const ThreadZoneState* state : totals.live) ticks += state->ticks[zone];
  return ticks;
}

}  // namespace

void ProfileZoneBegin(Zone zone) {
  ThreadZoneState* zones = ThisThreadZones::OfThisThread();
  if (!zones) {
    zones = InitThreadZones();
    ThisThreadZones::SetForThisThread(zones);
  }
  ThreadZoneState& state = *zones;
  const u64 mark = platform::TimeStampCounter();
  // Pauses the enclosing zone. If A runs from 100 to 180 and B inside it from 130 to 150, A is
  // charged 30 here and 30 at its end, and B 20. At depth 0 the time since the last mark belongs
  // to no zone.
  if (state.depth > 0)
    state.Charge(state.open[std::min(state.depth, kTrackedDepth) - 1].zone, mark);
  if (state.depth < kTrackedDepth) {
    state.open[state.depth] = {zone, ProfilingActive ? MonotonicNanoseconds() : 0};
  }
  ++state.depth;
  state.last_mark = mark;
}

void ProfileZoneEnd(Zone zone) {
  ThreadZoneState& state = *ThisThreadZones::OfThisThread();
  const u64 mark = platform::TimeStampCounter();
  state.Charge(zone, mark);
  state.last_mark = mark;
  // The depth also counts zones beyond the tracked ones, so that ends still match begins; those
  // have no slot to read a span start from.
  if (--state.depth >= kTrackedDepth) return;
  if (const u64 span_start_ns = state.open[state.depth].span_start_ns) {
    AppendTraceSpan(kZoneNames[static_cast<size_t>(zone)], span_start_ns, MonotonicNanoseconds());
  }
}

std::string ProfileZoneReport() {
  const double seconds = static_cast<double>(MonotonicNanoseconds() - start_ns) / 1e9;
  const u64 elapsed_ticks = std::max<u64>(platform::TimeStampCounter() - start_ticks, 1);
  std::string text = Format("time: %.1f s;", seconds);
  for (size_t zone = 0; zone < kZoneCount; ++zone) {
    const u64 ticks = TotalTicks(zone);
    if (zone >= kZonesAlwaysReported && ticks == 0) continue;
    // Ticks are summed over all threads but divided by the elapsed time of one clock, so the
    // shares can add up to more than 100%.
    const double share = static_cast<double>(ticks) * 100 / static_cast<double>(elapsed_ticks);
    text += Format("%s %s %.1f%%", zone > 0 ? "," : "", kZoneNames[zone], share);
  }
  return text;
}

}  // namespace ps2host
