// The forms of one instruction pair that the vertex programs' blocks are written in: an FMAC upper
// half alone or beside a load, a store or LOI, with the waits and the settle of the interpreter
// (pair_steps.h), and the few lower halves that those programs add.
#pragma once

#include <initializer_list>

#include "runtime/vu/interpreter/upper.h"
#include "runtime/vu/native/pair_steps.h"
#include "runtime/vu/native/upper_ops.h"

namespace ps2host::native {

// X x VF[t], X being VF01-VF04, into VF[d]: MULAx, MADDAy, MADDAz, MADDw.
struct Column {
  VuUpperOp x, y, z, w;
};
constexpr Column Times(u32 t, u32 d) {
  return {Acc(VuOperation::kMul, VuSource::kX, 1, t), Acc(VuOperation::kMadd, VuSource::kY, 2, t),
          Acc(VuOperation::kMadd, VuSource::kZ, 3, t),
          Vf(VuOperation::kMadd, VuSource::kW, d, 4, t, kVuLanesXyzw)};
}
constexpr VuUpperOp PlusI(u32 d, u32 s, u32 dest) {
  return Vf(VuOperation::kAdd, VuSource::kI, d, s, 0, dest);
}

// The lanes that `op` reads, as the interpreter waits for them.
[[gnu::always_inline]] inline void WaitForSources(Vu& unit, const VuUpperOp& op) {
  VuPipeline& pipeline = unit.pipeline;
  if (op.s != 0) pipeline.WaitFor(vu::VfLanes{op.s, op.dest});
  if (op.t == 0) return;
  switch (op.source) {
    case VuSource::kX: return pipeline.WaitFor(vu::VfLanes{op.t, vu::kX});
    case VuSource::kY: return pipeline.WaitFor(vu::VfLanes{op.t, vu::kY});
    case VuSource::kZ: return pipeline.WaitFor(vu::VfLanes{op.t, vu::kZ});
    case VuSource::kW: return pipeline.WaitFor(vu::VfLanes{op.t, vu::kW});
    case VuSource::kVector: return pipeline.WaitFor(vu::VfLanes{op.t, op.dest});
    default: return;
  }
}

inline VuVector LoadAndStep(Vu& unit, u32 base) {
  const VuVector value = Load(unit, base, 0);
  AddImmediate(unit, base, base, 1);
  return value;
}
inline void StoreAndStep(Vu& unit, u32 reg, u32 base) {
  Store(unit, reg, base, 0);
  AddImmediate(unit, base, base, 1);
}
inline void SubtractImmediate(Vu& unit, u32 t, u32 s, u32 value) {
  AddImmediate(unit, t, s, 0x10000 - value);
}
inline void Subtract(Vu& unit, u32 d, u32 s, u32 t) { unit.SetVi(d, unit.Vi(s) - unit.Vi(t)); }
[[gnu::always_inline]] inline void And(auto& unit, u32 d, u32 s, u32 t) {
  unit.SetVi(d, unit.Vi(s) & unit.Vi(t));
}
inline void SetI(Vu& unit, u32 bits) { unit.regs.vi[lifted::kVuI] = bits; }
inline void ClearClip(Vu& unit) { unit.flags.clip = unit.pipeline.current.clip = 0; }

template <bool kFast>
struct PairForms {
  // A pair with an FMAC upper half: the wait for both halves, the settle, then the operation.
  [[gnu::always_inline]] static void Upper(Vu& unit, const VuUpperOp& op,
                                           std::initializer_list<vu::VfLanes> lower = {}) {
    WaitForSources(unit, op);
    Begin(unit, lower);
  }
  [[gnu::always_inline]] static void Fm(Vu& unit, const VuUpperOp& op) { Fmac<kFast>(unit, op); }
  // An upper half and a load: the load lands after the upper half has read its operands.
  static void FmacAndLoad(Vu& unit, const VuUpperOp& op, u32 reg, u32 base, i32 offset) {
    Upper(unit, op);
    const VuVector value = Load(unit, base, offset);
    Fm(unit, op);
    Land(unit, reg, value);
    Finish(unit);
  }
  static void FmacAndLoadStep(Vu& unit, const VuUpperOp& op, u32 reg, u32 base) {
    Upper(unit, op);
    const VuVector value = LoadAndStep(unit, base);
    Fm(unit, op);
    Land(unit, reg, value);
    Finish(unit);
  }
  static void FmacAndStore(Vu& unit, const VuUpperOp& op, u32 reg, u32 base, i32 offset) {
    Upper(unit, op, {{reg, vu::kXyzw}});
    Store(unit, reg, base, offset);
    Fm(unit, op);
    Finish(unit);
  }
  static void FmacAlone(Vu& unit, const VuUpperOp& op) {
    Upper(unit, op);
    Fm(unit, op);
    Finish(unit);
  }
  // An upper half whose pair loads I with LOI after it.
  static void FmacThenI(Vu& unit, const VuUpperOp& op, u32 bits) {
    Upper(unit, op);
    Fm(unit, op);
    SetI(unit, bits);
    Finish(unit);
  }

  // The entry pair has run: leaves when it was the last of the program or a delay pair.
  static bool LeavesAfter(Vu& unit, VuRunState& state, EntryPair pair) {
    pair.issue = unit.pipeline.cycle;
    ClearVi00(unit);
    if (LeavesAfterEntryPair(unit, state, pair)) return true;
    unit.pipeline.cycle = pair.issue + 1;
    return false;
  }
};

}  // namespace ps2host::native
