// A vector unit: its registers, memories and pipeline, and the loop that runs a microprogram on
// them with native blocks, the JIT or the interpreter.
//
// A unit has no lock and is used by one thread at a time: VU0 by the EE thread, VU1 by whichever
// thread feeds the VIF1 stream.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/context.h"
#include "runtime/vu/isa/micro_code.h"
#include "runtime/vu/pipeline.h"
#include "runtime/vu/run_state.h"

namespace ps2host {

class Bus;
class NativeDispatcher;
struct JitUnitState;
struct VuBlockProfile;
struct VuDecodedPair;
struct VuPerturbProbe;

using lifted::VuVector;

// Executions of each pair of micro memory.
using VuPcCounts = std::vector<u64>;

// The pair limit of a run that is expected to end by itself.
inline constexpr u64 kVuRunLimit = 0x1000000;

class Vu {
 public:
  static constexpr u32 kVu0MemoryBytes = 0x1000;
  static constexpr u32 kVu1MemoryBytes = 0x4000;

  // Told of every access to data memory before it happens.
  struct Accesses {
    virtual void Read(u32 quadword, vu::LaneMask fields) = 0;
    virtual void Write(u32 quadword, vu::LaneMask fields) = 0;

   protected:
    ~Accesses() = default;
  };

  struct Counters {
    u64 pairs = 0;
    u64 kicks = 0;
    u64 native_pairs = 0;
    u64 jit_pairs = 0;
    u64 jit_entries = 0;
    u64 native_selections = 0;
    u64 native_misses = 0;
    u64 signature_bytes = 0;
  };

  // With memories of its own.
  explicit Vu(bool vu1);
  // With the memories that the EE sees through `bus`.
  Vu(bool vu1, const Bus& bus);
  ~Vu();

  // Runs from `address` until the program ends or `max_pairs` have run, and returns how many did.
  // An instruction that names no operation throws lifted::Abort.
  u64 Run(u32 address, u64 max_pairs = kVuRunLimit);
  // The same, unseen by the profile.
  u64 Execute(u32 address, u64 max_pairs);

  // Hands the GIF packet at `quadword` to `kick_sink`, or else to `kick_hook`.
  void XgKick(u32 quadword);

  // Both go on from `state` for as long as they can. True when a native microprogram was selected,
  // and when compiled code ran.
  bool RunNativeBlocks(VuRunState& state, u64 max_pairs);
  bool JitRun(VuRunState& state, u64 limit);

  // Runs so far, by their start address.
  std::map<u32, u64> StartCounts() const;

  bool IsVu1() const { return micro.size() == kVu1MemoryBytes; }
  vu::MicroCode Code() const { return vu::MicroCode(micro); }
  VuVector& Quadword(u32 address) { return data[address & data_mask]; }
  std::span<VuVector> Data() const { return {data, data_mask + 1}; }
  u32 Vi(u32 index) const { return regs.vi[index] & 0xFFFF; }
  // VI00, and the control registers above the integer ones, cannot be written.
  void SetVi(u32 index, u32 value) {
    if (index != 0 && index < vu::kViCount) regs.vi[index] = value & 0xFFFF;
  }

  // The tools that replay a file of recorded runs (tools/). Each returns an exit code.
  static int Bench(const std::string& path, int repeats, bool fast);
  static int Dependencies(const std::string& path);
  static int Speculate(const std::string& path, const std::string& settings);

  // A whole EE context, so that the COP2 routines work on it. Only VF, VI and ACC are used.
  alignas(16) lifted::Context regs;
  VuFlags flags;  // as the flag instructions see them
  u32 p = 0;
  u32 top = 0;
  u32 itop = 0;
  VuPipeline pipeline;
  u32 end_address = 0;  // where the last run stopped

  std::span<u8> micro;
  // Whoever changes `micro` increments this; everything derived from the code is stamped with it.
  u64 micro_generation = 1;
  VuVector* data = nullptr;
  const u32 data_mask;  // quadwords - 1

  std::function<void(u64 low, u64 high)> kick_hook;
  std::function<void(const u32* words, u32 count)> kick_sink;

  bool accelerated_allowed = true;  // clear: the interpreter alone
  bool natives_allowed = true;
  bool jit_allowed = true;
  bool fast_mode = false;  // compiled code may skip MAC and status flags that it does not read

  // Borrowed from the tools. While any of the first three is set, the interpreter runs alone.
  Accesses* observer = nullptr;
  VuPcCounts* pc_counts = nullptr;
  VuPerturbProbe* perturb_probe = nullptr;
  VuBlockProfile* block_profile = nullptr;

  Counters counters;

 private:
  bool MayAccelerate() const;
  void RunLoop(VuRunState& state, u64 max_pairs);
  void Interpret(VuRunState& state, u64 max_pairs);
  const VuDecodedPair& Decode(u32 pc);
  void FinishRun(u32 start, const VuRunState& state, u64 max_pairs);

  std::vector<u8> own_micro_;
  std::vector<VuVector> own_data_;
  std::vector<u64> runs_started_;
  u64 interpreted_pairs_ = 0;  // of the last run
  std::vector<VuDecodedPair> decoded_;
  std::unique_ptr<NativeDispatcher> natives_;
  std::unique_ptr<JitUnitState> jit_;
};

// The console's two units, on the process's bus. Any thread may ask for them.
Vu& Vu0();
Vu& Vu1();

}  // namespace ps2host
