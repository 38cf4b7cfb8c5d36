// The timeline of one thread. Only that thread appends; any thread may take a snapshot.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/types.h"

namespace ps2host {

struct TraceEvent {
  u64 start;
  u64 end;
  const char* name;
  u64 value;  // Of an instant; 0 for a span.

  bool IsInstant() const { return start == end; }
};

struct TraceSnapshot {
  std::string name;
  std::vector<TraceEvent> events;
};

class ThreadTrace {
 public:
  explicit ThreadTrace(std::string name) : name_(std::move(name)) {}

  // The calling thread's trace. It is made on first use and outlives the thread.
  static ThreadTrace& Current();
  // Every trace that Current has made, in that order.
  static std::vector<TraceSnapshot> SnapshotAll();

  void SetName(std::string name);
  void Append(const TraceEvent& event);
  void AppendSpan(const char* name, u64 start, u64 end);
  TraceSnapshot Snapshot() const;

 private:
  // Events live in chunks so that appending never moves the earlier ones.
  static constexpr u64 kChunkEvents = 65'536;
  using Chunk = std::array<TraceEvent, kChunkEvents>;

  TraceEvent& At(u64 index) const { return (*chunks_[index / kChunkEvents])[index % kChunkEvents]; }

  mutable std::mutex mutex_;  // Guards the name and the growth of the chunk table.
  std::string name_;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::atomic<u64> count_{0};
};

// The value of PS2HOST_PROFILE; empty when no timeline is wanted.
const std::string& ProfilePath();

}  // namespace ps2host
