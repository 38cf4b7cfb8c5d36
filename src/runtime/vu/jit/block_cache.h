// Compiled regions, found by the code that they were made from, so that a microprogram that is
// uploaded again is not compiled again. Both units' threads share the table; each unit keeps its
// own cache in front of it.
#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "runtime/vu/interpreter/deferred_write.h"
#include "runtime/vu/isa/micro_code.h"
#include "runtime/vu/jit/code_arena.h"
#include "runtime/vu/run_state.h"

namespace ps2host {

class Vu;

// PS2HOST_VU_JIT: on unless it is exactly "0" or "off".
bool JitEnabled();

// What a region is compiled for, besides the code.
struct JitRegionKey {
  bool vu1 = false;
  bool fast = false;
  u32 entry = 0;

  bool operator==(const JitRegionKey&) const = default;
};

u64 JitContentHash(JitRegionKey key, std::span<const u32> reachable, vu::MicroCode code);

// Consecutive pairs, as they were when the region was compiled.
struct JitSpan {
  u32 start = 0;
  std::vector<vu::InstructionPair> pairs;
};

// What a routine called from generated code leaves for later.
struct JitStage {
  vu::DeferredWrite lower_result;
  // Generated code has no unwind data. It leaves by its exit, and JitRun throws this.
  std::exception_ptr failure;
};

// Never changed or freed once it is in the table.
struct JitBlock {
  using Entry = void (*)(Vu* unit, VuRunState* state, u64 limit, JitStage* stage);

  Entry entry = nullptr;
  JitRegionKey key;
  std::vector<JitSpan> spans;
};

struct JitCacheEntry {
  const JitBlock* block = nullptr;
  u64 generation = 0;
};

struct JitUnitState {
  explicit JitUnitState(size_t pair_count) : cache(pair_count) {}

  std::vector<JitCacheEntry> cache;  // by entry address
  JitStage stage;
};

class JitShared {
 public:
  // The region that begins at `pc` in the unit's micro memory. Null when no code can be made.
  const JitBlock* FindOrCompile(const Vu& unit, u32 pc);

  size_t CompiledRegions();

 private:
  std::mutex mutex_;
  std::unordered_multimap<u64, JitBlock> blocks_;
  JitCodeArena arena_;
};

JitShared& GetJitShared();

}  // namespace ps2host
