// --vu-record: writes each distinct microprogram that runs as one line of text. Both units' threads
// may call at once.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_set>

#include "base/types.h"
#include "runtime/vu/owned_stream.h"

namespace ps2host {

class Vu;

class VuProgramRecorder {
 public:
  // Appends to the file. When it does not open, that is logged and nothing is recorded.
  void Open(const std::string& path);

  // The pairs that can run from `start`, unless that line has been written before.
  void RecordProgramText(const Vu& unit, u32 start) {
    if (open_.load(std::memory_order_relaxed)) Write(unit, start);
  }

 private:
  void Write(const Vu& unit, u32 start);

  std::atomic<bool> open_{false};
  std::mutex mutex_;
  vu::OwnedStream file_;
  std::unordered_set<u64> written_;  // hashes of lines
};

VuProgramRecorder& VuRecorder();

}  // namespace ps2host
