// What the tests of the native microprograms share: a unit that records what it kicks, the state
// that a native must leave as the interpreter does, and register values on the float boundaries.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/text.h"

#include "runtime/vu/native_registry.h"
#include "runtime/vu/vu.h"

namespace ps2host::test_native {

// Writes each span of a native row's `signature` into micro memory.
inline void LoadSignature(Vu& unit, const u32* signature) {
  const u32 span_count = *signature++;
  for (u32 span = 0; span < span_count; ++span) {
    const u32 offset = *signature++;
    const u32 words = *signature++;
    std::memcpy(&unit.micro[offset], signature, words * sizeof(u32));
    signature += words;
  }
  ++unit.micro_generation;
}

inline u32 Bits(float value) { return std::bit_cast<u32>(value); }

// The record of a run's kicks can come to megabytes, where a packet wraps data memory many times.
// A machine takes its record's storage from one destroyed before it, so that the runs at every
// limit neither fault in fresh pages nor grow the record again; only the capacity is kept.
inline std::vector<std::vector<u32>>& SpareKickRecords() {
  static std::vector<std::vector<u32>> spares;
  return spares;
}

struct Machine {
  Machine() : unit(true) {
    std::vector<std::vector<u32>>& spares = SpareKickRecords();
    if (!spares.empty()) {
      kicked = std::move(spares.back());
      spares.pop_back();
      kicked.clear();
    }
    unit.kick_sink = [this](const u32* words, u32 count) {
      kicked.insert(kicked.end(), words, words + count);
    };
  }
  ~Machine() {
    constexpr size_t kMostSpares = 4;
    std::vector<std::vector<u32>>& spares = SpareKickRecords();
    if (spares.size() < kMostSpares && kicked.capacity() != 0) spares.push_back(std::move(kicked));
  }
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Vu unit;
  std::vector<u32> kicked;
};

inline void ExpectSameState(const Machine& reference, const Machine& native) {
  const Vu &a = reference.unit, &b = native.unit;
  for (u32 reg = 0; reg < vu::kVfCount; ++reg)
    ASSERT_EQ(a.regs.vf[reg], b.regs.vf[reg]) << "vf" << reg;
  ASSERT_EQ(std::to_array(a.regs.vi), std::to_array(b.regs.vi));
  ASSERT_EQ(a.regs.acc, b.regs.acc);
  ASSERT_EQ(a.p, b.p);
  ASSERT_EQ(a.pipeline.cycle, b.pipeline.cycle);
  // A lane that is ready by now is ready, however long ago; the JIT keeps no older times.
  const auto in_flight = [](const VuPipeline& pipeline) {
    auto ready = pipeline.vf_ready;
    for (auto& lanes : ready) {
      for (u64& lane : lanes) lane = lane > pipeline.cycle ? lane : 0;
    }
    return ready;
  };
  ASSERT_EQ(in_flight(a.pipeline), in_flight(b.pipeline));
  ASSERT_EQ(a.pipeline.q.waiting, b.pipeline.q.waiting);
  ASSERT_EQ(a.pipeline.q.value, b.pipeline.q.value);
  ASSERT_EQ(a.pipeline.p.waiting, b.pipeline.p.waiting);
  ASSERT_EQ(a.pipeline.p.value, b.pipeline.p.value);
  ASSERT_EQ(a.pipeline.flag_count, b.pipeline.flag_count);
  ASSERT_EQ(a.end_address, b.end_address);
  ASSERT_TRUE(std::ranges::equal(a.Data(), b.Data()));
  ASSERT_EQ(reference.kicked, native.kicked);
  ASSERT_EQ(a.flags.clip, b.flags.clip);
  ASSERT_EQ(a.pipeline.current.clip, b.pipeline.current.clip);
  if (b.fast_mode) return;
  ASSERT_EQ(a.flags, b.flags);
  ASSERT_EQ(a.pipeline.current, b.pipeline.current);
}

// Runs from `start` to the end once on the interpreter alone and once on the natives with the JIT
// off, and holds the two alike, every pair of the second run native; `pairs` is the run's length.
// `load` lays out a machine's program and state.
template <class Load>
void ExpectWholeRunsAlike(Load load, u32 start, u64& pairs) {
  Machine reference, native;
  reference.unit.accelerated_allowed = false;
  native.unit.jit_allowed = false;
  load(reference);
  load(native);
  pairs = reference.unit.Run(start);
  ASSERT_EQ(native.unit.Run(start), pairs);
  ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, native));
  EXPECT_EQ(native.unit.counters.native_pairs, pairs);
}

// Gives a fresh machine what a load gave `loaded`, itself fresh before it: a load lays out only the
// unit's code, data memory, registers, flags, pipeline, TOP and fast mode, and the kick record, the
// same on every fresh machine, so a copy of them is the same machine as a load.
inline void CopyLoad(const Machine& loaded, Machine& machine) {
  const Vu& from = loaded.unit;
  Vu& unit = machine.unit;
  std::ranges::copy(from.micro, unit.micro.begin());
  unit.micro_generation = from.micro_generation;
  std::ranges::copy(from.Data(), unit.Data().begin());
  unit.regs = from.regs;
  unit.flags = from.flags;
  unit.p = from.p;
  unit.top = from.top;
  unit.itop = from.itop;
  unit.pipeline = from.pipeline;
  unit.end_address = from.end_address;
  unit.fast_mode = from.fast_mode;
  machine.kicked = loaded.kicked;
}

// Runs from `start` under every pair limit from 1 to `length` by `step`, on the interpreter alone
// and on the natives with the JIT off and on, and holds the two alike; then a second run goes on
// from where the first stopped, unless that is `end`, where a new run would start the program
// again. `load` lays out a machine's program and state, once: each run's machines get a copy.
template <class Load>
void ExpectAlikeAtEveryLimit(Load load, u32 start, u64 length, u64 step, u32 end,
                             const std::string& what) {
  Machine loaded;
  load(loaded);
  for (const bool jit : {false, true}) {
    for (u64 limit = 1; limit <= length; limit += step) {
      SCOPED_TRACE(Format("%s, jit %d, limit %llu", what.c_str(), jit,
                          static_cast<unsigned long long>(limit)));
      Machine reference, native;
      reference.unit.accelerated_allowed = false;
      native.unit.jit_allowed = jit;
      CopyLoad(loaded, reference);
      CopyLoad(loaded, native);
      ASSERT_EQ(reference.unit.Run(start, limit), native.unit.Run(start, limit));
      ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, native));
      const u32 stop = reference.unit.end_address;
      if (stop == end) continue;
      ASSERT_EQ(reference.unit.Run(stop), native.unit.Run(stop));
      ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, native));
    }
  }
}

// An entry native whose stretch is `stretch` pairs, entered as the delay pair of a pair with the E
// bit, then of a branch to `elsewhere`: it runs its entry's pair alone, and the branch of that pair
// (`own_target`) or its E bit (`ends`) follows the earlier one's. With one pair too few for its
// stretch it changes nothing.
struct DelayPairEntry {
  u32 address;
  u64 stretch;
  u32 own_target = kNoBranch;
  bool ends = false;
};
inline void ExpectDelayPairEntry(Machine& machine, NativeBlock native, const DelayPairEntry& entry,
                                 u32 elsewhere) {
  Vu& unit = machine.unit;
  const u64 cycle = unit.pipeline.cycle;
  VuRunState ending{.address = entry.address, .end_pending = true, .pairs = 5};
  native(unit, ending, 5 + entry.stretch);
  EXPECT_EQ(ending.address, entry.address + vu::kPairBytes);
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.pairs, 6u);

  VuRunState branching{.address = entry.address, .branch_target = elsewhere, .pairs = 5};
  native(unit, branching, 5 + entry.stretch);
  EXPECT_EQ(branching.address, elsewhere);
  EXPECT_EQ(branching.branch_target, entry.own_target);
  EXPECT_EQ(branching.end_pending, entry.ends);
  EXPECT_FALSE(branching.ended);
  EXPECT_TRUE(branching.cold_entry);
  EXPECT_EQ(branching.pairs, 6u);
  EXPECT_GE(unit.pipeline.cycle, cycle + 2);

  const auto vi = std::to_array(unit.regs.vi);
  const u64 cycle_before = unit.pipeline.cycle;
  VuRunState refused{.address = entry.address, .pairs = 5};
  native(unit, refused, 5 + entry.stretch - 1);
  EXPECT_EQ(refused.pairs, 5u);
  EXPECT_EQ(refused.address, entry.address);
  EXPECT_EQ(unit.pipeline.cycle, cycle_before);
  EXPECT_EQ(std::to_array(unit.regs.vi), vi);
}

inline u32 Lane(std::mt19937& engine) {
  constexpr u32 kBoundaries[] = {0,          0x80000000, 1,          0x007FFFFF, 0x3F800000,
                                 0x7F7FFFFF, 0x7F800000, 0xFF800000, 0x7FC00000, 0xFFFFFFFF};
  return engine() % 3 == 0 ? kBoundaries[engine() % std::size(kBoundaries)]
                           : static_cast<u32>(engine());
}

}  // namespace ps2host::test_native
