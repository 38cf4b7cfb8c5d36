/*
 * Keeps one append-only timeline per thread and copies them out on request. The recording calls
 * check ProfilingActive, find the calling thread's trace through a thread-local pointer, and add
 * an event or lengthen the last one. An append takes the trace's mutex only to add a chunk;
 * otherwise the event count alone publishes finished events. SnapshotAll takes the list's mutex
 * and then each trace's, so code holding a trace's mutex must not take the list's.
 */
#include "base/profile/trace.h"

#include <deque>

#include "base/clock.h"
#include "base/profile.h"
#include "base/switches.h"

namespace ps2host {
namespace {

constexpr u64 kSpanJoinGapNs = 20 * kNsPerUs;

struct TraceList {
  std::mutex mutex;
  std::deque<ThreadTrace> traces;
};

TraceList& GetTraceList() {
  static auto& list = *new TraceList;
  return list;
}

// The end of the last event is the one field that changes after a snapshot could have seen it.
std::atomic_ref<u64> EndOf(TraceEvent& event) { return std::atomic_ref(event.end); }

}  // namespace

ThreadTrace& ThreadTrace::Current() {
  constinit thread_local ThreadTrace* current = nullptr;
  if (!current) {
    TraceList& list = GetTraceList();
    const std::lock_guard lock(list.mutex);
    // A deque leaves its elements in place when it grows at the end, so the cached pointer stays
    // valid. The size is read before the insertion, which names the first trace "thread 0".
    current = &list.traces.emplace_back("thread " + std::to_string(list.traces.size()));
  }
  return *current;
}

std::vector<TraceSnapshot> ThreadTrace::SnapshotAll() {
  TraceList& list = GetTraceList();
  const std::lock_guard lock(list.mutex);
  std::vector<TraceSnapshot> snapshots;
  for (const ThreadTrace& trace : list.traces) snapshots.push_back(trace.Snapshot());
  return snapshots;
}

void ThreadTrace::SetName(std::string name) {
  const std::lock_guard lock(mutex_);
  name_ = std::move(name);
}

void ThreadTrace::Append(const TraceEvent& event) {
  const u64 count = count_.load(std::memory_order_relaxed);
  if (count % kChunkEvents == 0) {
    const std::lock_guard lock(mutex_);
    // Growth may reallocate the table that Snapshot is reading, hence the mutex.
    chunks_.push_back(std::make_unique_for_overwrite<Chunk>());
  }
  At(count) = event;
  // Pairs with the acquire in Snapshot: a reader that sees the new count also sees the event
  // stored before it.
  count_.store(count + 1, std::memory_order_release);
}

void ThreadTrace::AppendSpan(const char* name, u64 start, u64 end) {
  if (start >= end) return;
  if (const u64 count = count_.load(std::memory_order_relaxed); count > 0) {
    TraceEvent& last = At(count - 1);
    // Names are compared by address. After a span of 100 to 200 us, one of 215 to 300 us extends
    // it to 300 us, but one starting at 220 us becomes its own event.
    if (last.name == name && !last.IsInstant() && start >= last.end &&
        start - last.end < kSpanJoinGapNs) {
      EndOf(last).store(end, std::memory_order_relaxed);
      return;
    }
  }
  Append({start, end, name, 0});
}

TraceSnapshot ThreadTrace::Snapshot() const {
  const std::lock_guard lock(mutex_);
  TraceSnapshot snapshot{name_, {}};
  const u64 count = count_.load(std::memory_order_acquire);
  snapshot.events.reserve(count);
  for (u64 i = 0; i < count; ++i) {
    TraceEvent& event = At(i);
    snapshot.events.push_back({event.start, EndOf(event).load(), event.name, event.value});
  }
  return snapshot;
}

const std::string& ProfilePath() {
  static const auto& path = *new std::string(SwitchText("PS2HOST_PROFILE").value_or(""));
  return path;
}

void AppendTraceSpan(const char* name, u64 start_ns, u64 end_ns) {
  if (ProfilingActive) ThreadTrace::Current().AppendSpan(name, start_ns, end_ns);
}

void AppendTraceInstant(const char* name, u64 time_ns, u64 value) {
  if (ProfilingActive) ThreadTrace::Current().Append({time_ns, time_ns, name, value});
}

TraceSpan::TraceSpan(const char* name)
    : name_(name), start_ns_(ProfilingActive ? MonotonicNanoseconds() : 0) {}

TraceSpan::~TraceSpan() {
  if (start_ns_ != 0) AppendTraceSpan(name_, start_ns_, MonotonicNanoseconds());
}

}  // namespace ps2host
