// VU1 at 0x1A50: the lit strip program, from its strip kick at 0x1898 to its end, and its start.
// The vertex pass (0x1350-0x16C8) has lit and fogged the strip into the output packet at TOP+0x10E;
// the point lights (0x16D0-0x1878) have added to its colours. Then:
//
//   0x1898-0x18B0  kick the output packet; header qword 1 into VF31; IBLEZ VI10 past the rest (4)
//   0x18B8-0x1908  the reflection rows VF13-VF15, the first normal, the tag over the packet's (11)
//   0x1910-0x1948  one normal's texture coordinates over its ST qword, k = 0..N             (8)
//   0x1950-0x1988  the copy's counts and pointers; kick the second preamble at TOP+0x103    (8)
//   0x1990-0x19F0  four ST qwords into four STQ qwords, while VI12 > 0                     (13)
//   0x19F8-0x1A28  one more, while VI14 > 0                                                  (7)
//   0x1A30-0x1A38  kick the output packet again                                              (2)
//   0x1A40-0x1A48  NOP[E] | VI09 = 0, then VI01 = 0: the end                                 (2)
//   0x1A50-0x1A58  the start: B 0x1350                                                       (2)
//
// Every pair is carried out as the interpreter does it (pair_steps.h), with its waits, its settle
// and the interpreter's own operations. Those clamp every operand to the largest finite magnitude,
// so the natives of a run that takes the program up at 0x1898 or 0x1910 from elsewhere compute
// what the ones inside the program's flow do, and one function serves both sets of each entry.
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native/pair_forms.h"
#include "runtime/vu/native/point_lights.h"

namespace ps2host {
namespace {

using namespace native;
using enum VuOperation;
using vu::kXyzw;

constexpr u32 kVertexPass = 0x1350, kStripKick = 0x1898, kReflection = 0x1910;
constexpr u32 kCopyFours = 0x1990, kCopyOnes = 0x19F8, kFinalKick = 0x1A30, kEnd = 0x1A40;
constexpr u32 kStart = 0x1A50;
// The guards. 0x1898: up to the tail call at 0x1910, which covers the way to the end. 0x1910: an
// iteration and the copy's set-up behind it.
constexpr u64 kStripKickPairs = 15, kSwitchOffPairs = 4;
constexpr u64 kReflectionPairs = 8, kReflectionAndCopySetUp = 16;
constexpr u64 kCopyFoursPairs = 13, kCopyOnesPairs = 7, kLoopExitPairs = 2;
constexpr u64 kFinalKickPairs = 2, kEndPairs = 2, kStartPairs = 2;
constexpr u32 kITwo = 0x40000000, kIOne = 0x3F800000;

// The reflection: ACC.xy = 1 + I's 1.0; then M0 nx + M1 ny + M2 nz added, M0-M2 in VF13-VF15 and
// the normal in VF26; only x and y reach VF22.
constexpr VuUpperOp kOnes = Acc(kAdd, VuSource::kI, 0, 0, kVuLaneX | kVuLaneY);
constexpr VuUpperOp kRowX = Acc(kMadd, VuSource::kX, 13, 26);
constexpr VuUpperOp kRowY = Acc(kMadd, VuSource::kY, 14, 26);
constexpr VuUpperOp kRowZ = Vf(kMadd, VuSource::kZ, 22, 15, 26, kVuLaneX | kVuLaneY);
constexpr VuUpperOp kQuotientTwo = Vf(kAdd, VuSource::kI, 22, 0, 0, kVuLaneZ);

// A pair whose lower half loads VF[reg] from VI[base] + offset, beside an upper NOP.
void LoadAlone(Vu& unit, u32 reg, u32 base, i32 offset) {
  Begin(unit, {});
  Land(unit, reg, Load(unit, base, offset));
  Finish(unit);
}
// A pair whose lower half stores VF[reg], beside an upper NOP: the store waits for the register.
void StoreAlone(Vu& unit, u32 reg, u32 base, i32 offset) {
  Begin(unit, {{reg, kXyzw}});
  Store(unit, reg, base, offset);
  Finish(unit);
}
// A pair with an integer lower half and an upper NOP.
template <class Lower>
void IntegerAlone(Vu& unit, Lower lower) {
  Begin(unit, {});
  lower();
  Finish(unit);
}

// Mode-independent pairs: the copies, the kicks and the ends hold no FMAC operation.
using Plain = PairForms<false>;

template <bool kFast>
struct Tail : PairForms<kFast> {
  using Forms = PairForms<kFast>;
  using Forms::FmacAlone, Forms::FmacThenI, Forms::Fm, Forms::LeavesAfter, Forms::Upper;

  // 0x1898: XGKICK VI08, the strip as the passes left it; then the reflection's set-up, or the
  // end when the switch VI10 is 0 or below.
  static void StripKick(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kStripKickPairs)) return;
    Begin(unit, {});
    unit.XgKick(unit.Vi(8));
    if (LeavesAfter(unit, state, {.address = kStripKick})) return;
    LoadAlone(unit, 31, 5, 1);  // 0x18A0: header qword 1
    Begin(unit, {});            // 0x18A8: IBLEZ VI10, 0x1A40
    const bool reflects = static_cast<i16>(unit.Vi(10)) > 0;
    Finish(unit);
    LoadAlone(unit, 13, 0, 32);  // 0x18B0: M0, on either way
    if (!reflects) {
      state.address = kEnd;
      state.pairs += kSwitchOffPairs;
      return VuProgram1A50::Entry1A40(unit, state, max_pairs);
    }
    LoadAlone(unit, 14, 0, 33);  // 0x18B8: M1, M2 and the fourth row, which nothing reads
    LoadAlone(unit, 15, 0, 34);
    LoadAlone(unit, 16, 0, 35);
    LoadAlone(unit, 26, 5, 3);  // 0x18D0: the normal of record 0
    IntegerAlone(unit, [&] { AddImmediate(unit, 7, 5, 3); });
    IntegerAlone(unit, [&] { AddImmediate(unit, 3, 5, 4); });
    IntegerAlone(unit, [&] { AddImmediate(unit, 12, 13, 0); });  // 0x18E8: N passes and one
    IntegerAlone(unit, [&] { AddImmediate(unit, 4, 4, 3); });    // 0x18F0: the second preamble
    StoreAlone(unit, 31, 4, 11);  // 0x18F8: header qword 1 over the packet's tag
    Begin(unit, {});              // 0x1900: LOI 2.0
    SetI(unit, kITwo);
    Finish(unit);
    FmacThenI(unit, kQuotientTwo, kIOne);  // 0x1908: VF22.z = 2.0, the Q of the STQ qwords
    state.address = kReflection;
    state.pairs += kStripKickPairs;
    Reflections(unit, state, max_pairs);
  }

  // 0x1910: ADDAi.xy ACC, VF00, I | IADDIU VI03, VI03, 4, an iteration's first pair.
  static void ReflectionHead(Vu& unit) {
    Upper(unit, kOnes);
    AddImmediate(unit, 3, 3, 4);
    Fm(unit, kOnes);
  }
  // 0x1918-0x1948, after the head. Returns whether the loop goes on.
  static bool ReflectionRest(Vu& unit) {
    Upper(unit, kRowX);
    SubtractImmediate(unit, 12, 12, 1);
    Fm(unit, kRowX);
    Finish(unit);
    FmacAlone(unit, kRowY);
    Upper(unit, kRowZ);  // 0x1928
    AddImmediate(unit, 7, 7, 4);
    Fm(unit, kRowZ);
    Finish(unit);
    LoadAlone(unit, 26, 7, 0);  // 0x1930: the next normal
    Idle(unit);
    Begin(unit, {});  // 0x1940: IBGEZ VI12, 0x1910
    const bool loops = static_cast<i16>(unit.Vi(12)) >= 0;
    Finish(unit);
    StoreAlone(unit, 22, 3, -4);  // 0x1948: over the ST qword of record k
    return loops;
  }

  // 0x1950-0x1988: VI12 = N less N & 3 for the copies by four, VI14 = N & 3 for the rest, the ST
  // qwords from TOP+4 into the STQ qwords from TOP+0x10F; the kick of the second preamble.
  static void CopySetUp(Vu& unit, VuRunState& state, u64 max_pairs) {
    IntegerAlone(unit, [&] { AddImmediate(unit, 11, 0, 3); });
    IntegerAlone(unit, [&] { And(unit, 14, 13, 11); });
    IntegerAlone(unit, [&] { Subtract(unit, 12, 13, 14); });
    IntegerAlone(unit, [&] { AddImmediate(unit, 3, 5, 4); });
    IntegerAlone(unit, [&] { AddImmediate(unit, 6, 5, 0x10F); });
    Idle(unit);
    IntegerAlone(unit, [&] { unit.XgKick(unit.Vi(4)); });  // 0x1980
    Idle(unit);
    state.address = kCopyFours;
    state.pairs += kReflectionAndCopySetUp;
    VuProgram1A50::Block1990(unit, state, max_pairs);
  }

  // The natives of entry 0x1910: one iteration, whose first pair may be a delay pair.
  static void ReflectionEntry(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kReflectionAndCopySetUp)) return;
    ReflectionHead(unit);
    if (LeavesAfter(unit, state, {.address = kReflection})) return;
    if (!ReflectionRest(unit)) return CopySetUp(unit, state, max_pairs);
    state.pairs += kReflectionPairs;
    Reflections(unit, state, max_pairs);
  }

  // The iterations from a clean pair boundary at 0x1910, each with the copy's set-up behind it.
  static void Reflections(Vu& unit, VuRunState& state, u64 max_pairs) {
    for (;;) {
      if (Refuses(state, max_pairs, kReflectionAndCopySetUp)) return;
      ReflectionHead(unit);
      Finish(unit);
      if (!ReflectionRest(unit)) return CopySetUp(unit, state, max_pairs);
      state.pairs += kReflectionPairs;
    }
  }
};

// The point lights: the head at 0x16D0, the passes at 0x1740, the strip kick at 0x1898 once no
// light is left, the strip's colours from TOP+0x10D+3.
struct StripLights {
  static constexpr u32 kHead = 0x16D0, kPass = 0x1740, kAfter = kStripKick, kPacket = 0x10D;
  template <bool kFast>
  static void AfterLights(Vu& unit, VuRunState& state, u64 max_pairs) {
    Tail<kFast>::StripKick(unit, state, max_pairs);
  }
};
template <bool kFast>
using Lights = PointLights<kFast, StripLights>;

// 0x1990: IBLEZ VI12, 0x19F8 and its delay pair LQ VF25, 0(VI03). Returns whether the copy by
// four goes on, or leaves the state for whoever goes on after an entry's delay pair.
enum class Head { kLoops, kExits, kLeft };
Head CopyFoursHead(Vu& unit, VuRunState& state, bool entry) {
  Begin(unit, {});
  const bool done = static_cast<i16>(unit.Vi(12)) <= 0;
  if (entry) {
    if (Plain::LeavesAfter(unit, state,
                           {.address = kCopyFours, .own_target = done ? kCopyOnes : kNoBranch})) {
      return Head::kLeft;
    }
  } else {
    Finish(unit);
  }
  LoadAlone(unit, 25, 3, 0);
  return done ? Head::kExits : Head::kLoops;
}
// 0x19A0-0x19F0: three more ST qwords, the four stores three apart, and the steps.
void CopyFoursRest(Vu& unit) {
  for (u32 k = 1; k < 4; ++k) LoadAlone(unit, 25 + k, 3, static_cast<i32>(4 * k));
  for (u32 k = 0; k < 4; ++k) StoreAlone(unit, 25 + k, 6, static_cast<i32>(3 * k));
  IntegerAlone(unit, [&] { SubtractImmediate(unit, 12, 12, 4); });
  IntegerAlone(unit, [&] { AddImmediate(unit, 3, 3, 16); });
  Idle(unit);  // 0x19E8: B 0x1990
  IntegerAlone(unit, [&] { AddImmediate(unit, 6, 6, 12); });
}

// 0x19F8: IBLEZ VI14, 0x1A30 and its delay pair IADDIU VI03, VI03, 4.
Head CopyOnesHead(Vu& unit, VuRunState& state, bool entry) {
  Begin(unit, {});
  const bool done = static_cast<i16>(unit.Vi(14)) <= 0;
  if (entry) {
    if (Plain::LeavesAfter(unit, state,
                           {.address = kCopyOnes, .own_target = done ? kFinalKick : kNoBranch})) {
      return Head::kLeft;
    }
  } else {
    Finish(unit);
  }
  IntegerAlone(unit, [&] { AddImmediate(unit, 3, 3, 4); });
  return done ? Head::kExits : Head::kLoops;
}
// 0x1A08-0x1A28: the ST qword behind VI03 into the STQ qword at VI06, and the steps.
void CopyOnesRest(Vu& unit) {
  LoadAlone(unit, 25, 3, -4);
  IntegerAlone(unit, [&] { SubtractImmediate(unit, 14, 14, 1); });
  IntegerAlone(unit, [&] { AddImmediate(unit, 6, 6, 3); });
  Idle(unit);  // 0x1A20: B 0x19F8
  StoreAlone(unit, 25, 6, -3);
}

// The copies by four from 0x1990; the first iteration's head may be a delay pair.
void CopyFours(Vu& unit, VuRunState& state, u64 max_pairs, bool entry) {
  for (;; entry = false) {
    if (Refuses(state, max_pairs, kCopyFoursPairs)) return;
    const Head head = CopyFoursHead(unit, state, entry);
    if (head == Head::kLeft) return;
    if (head == Head::kExits) {
      state.address = kCopyOnes;
      state.pairs += kLoopExitPairs;
      return VuProgram1A50::Entry19F8(unit, state, max_pairs);
    }
    CopyFoursRest(unit);
    state.pairs += kCopyFoursPairs;
  }
}

// The single copies from 0x19F8, then the final kick and the end.
void CopyOnes(Vu& unit, VuRunState& state, u64 max_pairs, bool entry) {
  for (;; entry = false) {
    if (Refuses(state, max_pairs, kCopyOnesPairs)) return;
    const Head head = CopyOnesHead(unit, state, entry);
    if (head == Head::kLeft) return;
    if (head == Head::kExits) {
      state.address = kFinalKick;
      state.pairs += kLoopExitPairs;
      return VuProgram1A50::Entry1A30(unit, state, max_pairs);
    }
    CopyOnesRest(unit);
    state.pairs += kCopyOnesPairs;
  }
}

}  // namespace

namespace VuProgram1A50 {

// 0x1A50: B 0x1350 and its delay pair. The vertex pass at 0x1350 has no native yet: the run goes
// on there on the JIT or the interpreter.
void Entry1A50Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  if (Refuses(state, max_pairs, kStartPairs)) return;
  Begin(unit, {});
  if (Plain::LeavesAfter(unit, state, {.address = kStart, .own_target = kVertexPass})) return;
  Idle(unit);
  state.address = kVertexPass;
  state.pairs += kStartPairs;
}
void Entry1A50Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Entry1A50Exact(unit, state, max_pairs);
}

void Entry16D0Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lights<false>::LightHead(unit, state, max_pairs);
}
void Entry16D0Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lights<true>::LightHead(unit, state, max_pairs);
}
void Entry1740Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lights<false>::Entry16A8(unit, state, max_pairs);
}
void Entry1740Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lights<true>::Entry16A8(unit, state, max_pairs);
}
void Block1740Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lights<false>::LightFirstPass(unit, state, max_pairs);
}
void Block1740Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lights<true>::LightFirstPass(unit, state, max_pairs);
}
void Block1740LoopExact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lights<false>::LightRepeat(unit, state, max_pairs);
}
void Block1740LoopFast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Lights<true>::LightRepeat(unit, state, max_pairs);
}

void Entry1898Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<false>::StripKick(unit, state, max_pairs);
}
void Entry1898Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<true>::StripKick(unit, state, max_pairs);
}
void Entry1898ExactSecond(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<false>::StripKick(unit, state, max_pairs);
}
void Entry1898FastSecond(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<true>::StripKick(unit, state, max_pairs);
}

void Entry1910Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<false>::ReflectionEntry(unit, state, max_pairs);
}
void Entry1910Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<true>::ReflectionEntry(unit, state, max_pairs);
}
void Entry1910ExactSecond(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<false>::ReflectionEntry(unit, state, max_pairs);
}
void Entry1910FastSecond(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<true>::ReflectionEntry(unit, state, max_pairs);
}
void Block1910Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<false>::Reflections(unit, state, max_pairs);
}
void Block1910Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Tail<true>::Reflections(unit, state, max_pairs);
}

void Entry1990(Vu& unit, VuRunState& state, u64 max_pairs) {
  CopyFours(unit, state, max_pairs, /*entry=*/true);
}
void Block1990(Vu& unit, VuRunState& state, u64 max_pairs) {
  CopyFours(unit, state, max_pairs, /*entry=*/false);
}
void Entry19F8(Vu& unit, VuRunState& state, u64 max_pairs) {
  CopyOnes(unit, state, max_pairs, /*entry=*/true);
}
void Block19F8(Vu& unit, VuRunState& state, u64 max_pairs) {
  CopyOnes(unit, state, max_pairs, /*entry=*/false);
}

// 0x1A30: XGKICK VI08, the strip with the reflection's coordinates, and one more pair.
void Entry1A30(Vu& unit, VuRunState& state, u64 max_pairs) {
  if (Refuses(state, max_pairs, kFinalKickPairs)) return;
  Begin(unit, {});
  unit.XgKick(unit.Vi(8));
  if (Plain::LeavesAfter(unit, state, {.address = kFinalKick})) return;
  Idle(unit);
  state.address = kEnd;
  state.pairs += kFinalKickPairs;
  Entry1A40(unit, state, max_pairs);
}

// 0x1A40: NOP[E] | IADD VI09, VI00, VI00, and its delay pair IADD VI01, VI00, VI00: the cull
// accumulator and the constants' base that the next run's vertex pass reads first.
void Entry1A40(Vu& unit, VuRunState& state, u64 max_pairs) {
  if (Refuses(state, max_pairs, kEndPairs)) return;
  Begin(unit, {});
  Add(unit, 9, 0, 0);
  if (Plain::LeavesAfter(unit, state, {.address = kEnd, .ends = true})) return;
  Begin(unit, {});
  Add(unit, 1, 0, 0);
  Finish(unit);
  state.address = unit.Code().Wrap(kStart);
  state.ended = true;
  state.end_pending = true;
  state.pairs += kEndPairs;
}

}  // namespace VuProgram1A50
}  // namespace ps2host
