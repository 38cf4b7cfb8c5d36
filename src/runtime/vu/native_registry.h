// The microprograms that exist as host functions, and the tables that find them by address.
//
// Records are registered before the first run. After that nothing here changes, and any thread may
// read it.
#pragma once

#include <array>
#include <deque>
#include <span>
#include <unordered_map>
#include <vector>

#include "runtime/vu/isa/instruction.h"
#include "runtime/vu/run_state.h"

namespace ps2host {

class Vu;

// Executes pairs from `state.address`, with the interpreter's results, and returns where another
// block must go on, or before it would pass `max_pairs`.
using NativeBlock = void (*)(Vu& unit, VuRunState& state, u64 max_pairs);

// Constant data. Each array has one element for each entry.
struct NativeMicroprogram {
  u32 unit = 1;
  u32 start = 0;  // the MSCAL address, in bytes
  // The code that the blocks stand for: a span count, then for each span its byte offset, its
  // word count and its words.
  const u32* signature = nullptr;
  const u32* entries = nullptr;  // ascending addresses at which a block begins
  const NativeBlock* exact_blocks = nullptr;
  u64 entry_count = 0;
  // The rest may be null.
  const NativeBlock* fast_blocks = nullptr;
  // 1 marks an entry whose first-set block assumes what its own program has left in the pipeline,
  // and whose second-set block serves a run that arrives from elsewhere.
  const u8* second_set_flags = nullptr;
  const NativeBlock* exact_second_blocks = nullptr;
  const NativeBlock* fast_second_blocks = nullptr;
};

// A record's blocks for one mode, by address.
class NativeBlockTable {
 public:
  struct Entry {
    NativeBlock first = nullptr;
    NativeBlock second = nullptr;
    bool flagged = false;
  };

  NativeBlockTable(const NativeMicroprogram& record, bool fast);

  // Empty where no block begins.
  Entry At(u32 address) const {
    const u32 index = address / vu::kPairBytes;
    return index < entries_.size() ? entries_[index] : Entry{};
  }
  bool HasSecondSet() const { return has_second_set_; }

 private:
  std::vector<Entry> entries_;
  bool has_second_set_;
};

struct RegisteredMicroprogram {
  const NativeBlockTable& Table(bool fast) const { return tables[fast]; }

  const NativeMicroprogram* record;
  std::array<NativeBlockTable, 2> tables;
};

class NativeRegistry {
 public:
  using Candidates = std::span<const RegisteredMicroprogram* const>;

  // `record` must outlive the registry.
  void Register(const NativeMicroprogram* record);

  bool Empty() const { return programs_.empty(); }
  // In the order of registration.
  Candidates StartingAt(u32 unit, u32 address) const { return Find(by_start_, unit, address); }
  Candidates EnteredAt(u32 unit, u32 address) const { return Find(by_entry_, unit, address); }

 private:
  using Index = std::unordered_map<u64, std::vector<const RegisteredMicroprogram*>>;

  static u64 Key(u32 unit, u32 address) { return u64{unit} << 32 | address; }
  static Candidates Find(const Index& index, u32 unit, u32 address);

  std::deque<RegisteredMicroprogram> programs_;
  Index by_start_;
  Index by_entry_;
};

NativeRegistry& GetNativeRegistry();

inline void RegisterNativeMicroprogram(const NativeMicroprogram* record) {
  GetNativeRegistry().Register(record);
}

}  // namespace ps2host
