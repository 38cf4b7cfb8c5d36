/*
 * Runs microprograms as compiled regions. JitRun looks up the current address in the unit's own
 * cache, and on a miss asks the shared table, which hashes the reachable code, compares it with
 * the stored copies and compiles only when none matches. Each call of a region moves the run state
 * on, and the loop looks up the next address from there.
 */
#include "runtime/vu/jit/block_cache.h"

#include <algorithm>
#include <utility>

#include "base/switches.h"
#include "runtime/vu/hash.h"
#include "runtime/vu/jit/compiler.h"
#include "runtime/vu/vu.h"

namespace ps2host {
namespace {

// `reachable` must be ascending. With pairs of 8 bytes, the addresses 0, 8 and 32 give a span of
// two pairs at 0 and one of a single pair at 32.
std::vector<JitSpan> CopySpans(std::span<const u32> reachable, vu::MicroCode code) {
  std::vector<JitSpan> spans;
  for (const u32 pc : reachable) {
    if (spans.empty() || spans.back().start + spans.back().pairs.size() * vu::kPairBytes != pc) {
      spans.push_back({.start = pc});
    }
    spans.back().pairs.push_back(code.At(pc));
  }
  return spans;
}

// Equal hashes do not prove equal code, so the key and the bytes of each span are compared as
// well.
bool Matches(const JitBlock& block, JitRegionKey key, vu::MicroCode code) {
  return block.key == key && std::ranges::all_of(block.spans, [&](const JitSpan& span) {
           return code.Holds(span.start, std::as_bytes(std::span(span.pairs)));
         });
}

}  // namespace

bool JitEnabled() {
  static const bool enabled = [] {
    const auto value = SwitchText("PS2HOST_VU_JIT");
    return value != "0" && value != "off";
  }();
  return enabled;
}

u64 JitContentHash(JitRegionKey key, std::span<const u32> reachable, vu::MicroCode code) {
  u64 hash = (vu::kHashStart | u64{key.vu1} << 56 | u64{key.fast} << 55) ^ key.entry;
  for (const u32 pc : reachable) {
    const vu::InstructionPair pair = code.At(pc);
    for (const u32 value : {pc, pair.lower.bits, pair.upper.bits}) hash = vu::HashStep(hash, value);
  }
  return hash;
}

const JitBlock* JitShared::FindOrCompile(const Vu& unit, u32 pc) {
  const vu::MicroCode code = unit.Code();
  const JitRegionKey key{unit.IsVu1(), unit.fast_mode, pc};
  const std::vector<u32> reachable = code.ReachablePairs(pc);
  const u64 hash = JitContentHash(key, reachable, code);

  // Held while compiling too: the arena takes code from one thread at a time, and a second thread
  // that wants the same region then finds it in the table.
  const std::lock_guard lock(mutex_);
  for (auto [candidate, end] = blocks_.equal_range(hash); candidate != end; ++candidate) {
    if (Matches(candidate->second, key, code)) return &candidate->second;
  }
  const JitBlock::Entry entry = JitCompile(unit, pc, reachable, arena_);
  if (entry == nullptr) return nullptr;
  // The returned pointer outlives later insertions, since a rehash of an unordered_multimap does
  // not move its elements.
  return &blocks_.emplace(hash, JitBlock{entry, key, CopySpans(reachable, code)})->second;
}

size_t JitShared::CompiledRegions() {
  const std::lock_guard lock(mutex_);
  return blocks_.size();
}

JitShared& GetJitShared() {
  // Never deleted, so compiled blocks remain valid while static objects are destroyed at exit.
  static JitShared& shared = *new JitShared;
  return shared;
}

bool Vu::JitRun(VuRunState& state, u64 limit) {
  if (!accelerated_allowed || !jit_allowed || !JitEnabled()) return false;
  const u64 pairs_at_start = state.pairs;
  while (state.CanRun(limit)) {
    const u32 pc = Code().Wrap(state.address);
    JitCacheEntry& cached = jit_->cache[pc / vu::kPairBytes];
    // The slot depends on the address alone, so a new micro generation or a change of mode has to
    // replace its block.
    if (cached.generation != micro_generation || cached.block->key.fast != fast_mode) {
      const JitBlock* block = GetJitShared().FindOrCompile(*this, pc);
      if (block == nullptr) break;
      cached = {block, micro_generation};
    }

    const u64 pairs_before = state.pairs;
    cached.block->entry(this, &state, limit, &jit_->stage);
    // The exchange clears the failure before the throw, or the next run would throw it again.
    if (jit_->stage.failure) std::rethrow_exception(std::exchange(jit_->stage.failure, nullptr));
    // The first basic block is longer than what is left of the limit.
    if (state.pairs == pairs_before) break;
    counters.jit_pairs += state.pairs - pairs_before;
    ++counters.jit_entries;
  }
  return state.pairs != pairs_at_start;
}

}  // namespace ps2host
