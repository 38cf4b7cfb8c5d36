#include "runtime/vu/vu.h"

#include "runtime/core/bus.h"
#include "runtime/vu/interpreter/interpreter.h"
#include "runtime/vu/jit/block_cache.h"
#include "runtime/vu/native_dispatcher.h"

namespace ps2host {
namespace {

// Each unit has a window for its micro memory, and then one for its data memory.
constexpr u32 kWindowBytes = 0x4000;

constexpr u32 MemoryBytes(bool vu1) { return vu1 ? Vu::kVu1MemoryBytes : Vu::kVu0MemoryBytes; }

}  // namespace

Vu::Vu(bool vu1)
    : data_mask(MemoryBytes(vu1) / sizeof(VuVector) - 1),
      own_micro_(MemoryBytes(vu1)),
      own_data_(data_mask + 1),
      runs_started_(MemoryBytes(vu1) / vu::kPairBytes),
      // Every slot starts as the same decoded NOP pair: decoded once and copied.
      decoded_(runs_started_.size(), VuDecodedPair()),
      natives_(std::make_unique<NativeDispatcher>(*this, runs_started_.size())),
      jit_(std::make_unique<JitUnitState>(runs_started_.size())) {
  micro = own_micro_;
  data = own_data_.data();
}

Vu::Vu(bool vu1, const Bus& bus) : Vu(vu1) {
  const u32 micro_window = kVuMemories.base + (vu1 ? 2 * kWindowBytes : 0);
  micro = {bus.Translate(micro_window, MemoryBytes(vu1)), MemoryBytes(vu1)};
  ++micro_generation;
  data = reinterpret_cast<VuVector*>(bus.Translate(micro_window + kWindowBytes, MemoryBytes(vu1)));
}

Vu::~Vu() = default;

std::map<u32, u64> Vu::StartCounts() const {
  std::map<u32, u64> counts;
  for (u32 index = 0; index < runs_started_.size(); ++index) {
    if (runs_started_[index] != 0) counts.emplace(index * vu::kPairBytes, runs_started_[index]);
  }
  return counts;
}

// Never destroyed: the VIF1 worker may outlive the static destructors.
Vu& Vu0() {
  static Vu& unit = *new Vu(false, GetBus());
  return unit;
}

Vu& Vu1() {
  static Vu& unit = *new Vu(true, GetBus());
  return unit;
}

}  // namespace ps2host
