// VU1 at 0x1000: the object program. Its set-up multiplies the screen matrix at quadwords 0-3 by
// the model matrix at 4-7 (into 8-11), ends the program when the end marker (quadword 7's w) lies
// in 0x7FFF-0xFFFE, multiplies the texture-generation matrix at 28-31 by the model matrix (into
// 32-35), copies the object header at 0x40 to 0x49 and kicks the packet at quadword 21. With a
// positive point-light count in the header it moves the four lights at 0x41-0x44 into the model's
// space (0x4A-0x4D, their colours copied to 0x4E-0x51). The block at 0x12B8 then forms the light
// directions times the model matrix, loads the light colours and the position matrix and sets the
// loop's constants; from 0x1350 on the program is the lit strip program's, whose natives go on.
//
//   0x1000-0x1158  the two products, the end marker, the header, the kick, the count   (44 pairs)
//   0x1160-0x12B0  the point lights                                                     (43)
//   0x12B8-0x1348  the fourth light's z and w, the light directions, the constants      (19)
//   0x1350-0x1400  the batch's set-up, then the vertex loop at 0x1408                   (23)
//
// Every pair is carried out as the interpreter does it (pair_steps.h), with its waits, its settle
// and the interpreter's own operations. Those clamp every operand to the largest finite magnitude,
// so one function serves both sets of each entry.
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native/pair_forms.h"
#include "runtime/vu/native/set_up_steps.h"

namespace ps2host {
namespace {

using namespace native;
using enum VuOperation;
using vu::kXyzw;

constexpr u32 kStart = 0x1000, kLightsDone = 0x12B8, kBatch = 0x1350, kEnd = 0x1A40;
// The guards: all of 0x1000-0x12B0 even where a branch leaves sooner, and 0x12B8-0x1400.
constexpr u64 kSetUpPairs = 87, kToEndPairs = 24, kToLightsDonePairs = 44;
constexpr u64 kLightsDonePairs = 19, kBatchPairs = kLightsDonePairs + 23;
constexpr u32 kI2047 = 0x44FFE000, kI255 = 0x437F0000, kI2Pow24 = 0x4B800000;
constexpr u32 kI2048 = 0x45000000;

template <bool kFast>
struct Object : PairForms<kFast> {
  using Forms = PairForms<kFast>;
  using SetUps = SetUpSteps<kFast>;
  using Forms::FmacAlone, Forms::FmacAndLoad, Forms::FmacAndLoadStep, Forms::FmacAndStore,
      Forms::FmacThenI, Forms::Fm, Forms::LeavesAfter, Forms::Upper;

  // An FMAC upper half beside an integer lower half, which `lower` carries out.
  template <class Lower>
  static void FmacWith(Vu& unit, const VuUpperOp& op, Lower lower) {
    Upper(unit, op);
    lower();
    Fm(unit, op);
    Finish(unit);
  }
  // A lower half alone.
  template <class Lower>
  static void LowerAlone(Vu& unit, Lower lower, std::initializer_list<vu::VfLanes> reads = {}) {
    Begin(unit, reads);
    lower();
    Finish(unit);
  }
  // An FMAC upper half beside SQI VF[reg], (VI03++).
  static void FmacAndStoreStep(Vu& unit, const VuUpperOp& op, u32 reg) {
    Upper(unit, op, {{reg, kXyzw}});
    StoreAndStep(unit, reg, 3);
    Fm(unit, op);
    Finish(unit);
  }

  // 0x1000: SUB VF17, VF00, VF00 and LQ VF01, 0(VI00); then the rest.
  static void Start(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kSetUpPairs)) return;
    Upper(unit, Zero(17));
    const VuVector a0 = Load(unit, 0, 0);
    Fm(unit, Zero(17));
    Land(unit, 1, a0);
    if (LeavesAfter(unit, state, {.address = kStart})) return;
    if (!Products(unit)) {
      state.address = kEnd;  // the end marker: 0x1A40 ends the program
      state.pairs += kToEndPairs;
      return VuProgram1A50::Entry1A40(unit, state, max_pairs);
    }
    const bool no_lights = TextureProducts(unit);
    if (no_lights) {
      state.address = kLightsDone;
      state.pairs += kToLightsDonePairs;
      return Block12B8(unit, state, max_pairs);
    }
    SetUps::Lights(unit);
    state.address = kLightsDone;
    state.pairs += kSetUpPairs;
    Block12B8(unit, state, max_pairs);
  }

  // 0x1008-0x10B8: the screen matrix A in VF01-VF04 times the model matrix B (VF05-VF08) into
  // quadwords 8-10, the end marker, the header, I = 2047.0 and the texture-generation matrix into
  // VF01-VF04, up to the delay pair of IBGEZ VI12, 0x1A40. Returns whether the program goes on.
  static bool Products(Vu& unit) {
    FmacAndLoad(unit, Zero(18), 5, 0, 4);
    FmacAndLoad(unit, Zero(19), 2, 0, 1);
    FmacAndLoad(unit, Zero(24), 3, 0, 2);
    Begin(unit, {});  // 0x1020
    Land(unit, 4, Load(unit, 0, 3));
    Finish(unit);
    constexpr Column kAB0 = Times(5, 9), kAB1 = Times(6, 10), kAB2 = Times(7, 11);
    constexpr Column kAB3 = Times(8, 12);
    FmacAndLoad(unit, kAB0.x, 6, 0, 5);  // 0x1028
    FmacAndLoad(unit, kAB0.y, 7, 0, 6);
    FmacAndLoad(unit, kAB0.z, 8, 0, 7);
    FmacWith(unit, kAB0.w, [&] { AddImmediate(unit, 3, 0, 8); });  // 0x1040: the store pointer
    FmacWith(unit, kAB1.x, [&] { AddImmediate(unit, 5, 0, 8); });
    FmacWith(unit, kAB1.y, [&] { LoadInteger(unit, 12, 0, 7, kLaneW); });  // 0x1050: the marker
    FmacWith(unit, kAB1.z, [&] { AddImmediate(unit, 4, 0, 0x40); });       // the header
    FmacAndStoreStep(unit, kAB1.w, 9);                                     // 0x1060
    FmacWith(unit, kAB2.x, [&] { AddImmediate(unit, 14, 0, 0x15); });      // the game's packet
    FmacAndLoad(unit, kAB2.y, 20, 4, 0);                                   // 0x1070
    FmacWith(unit, kAB2.z, [&] { SubtractImmediate(unit, 12, 12, 0x7FFF); });
    FmacAndStoreStep(unit, kAB2.w, 10);   // 0x1080
    FmacThenI(unit, kAB3.x, kI2047);      // 0x1088: the guard band's half-width
    FmacAndLoad(unit, kAB3.y, 1, 0, 28);  // the texture-generation matrix
    FmacAndLoad(unit, kAB3.z, 2, 0, 29);
    FmacAndLoad(unit, kAB3.w, 3, 0, 30);  // 0x10A0
    FmacAndLoad(unit, PlusI(18, 18, kVuLaneW), 4, 0, 31);
    constexpr Column kT0 = Times(5, 10);
    FmacAlone(unit, kT0.x);  // 0x10B0: IBGEZ VI12, 0x1A40
    const bool goes_on = static_cast<i16>(unit.Vi(12)) < 0;
    FmacAndStoreStep(unit, kT0.y, 11);  // 0x10B8
    return goes_on;
  }

  // 0x10C0-0x1158: the texture-generation matrix times B into quadwords 32-35, the header's copy,
  // the texture offset and alpha into VF17, the light count, B's columns copied into VF10-VF13, the
  // kick, up to the delay pair of IBLEZ VI11, 0x12B8. Returns whether no light is lit.
  static bool TextureProducts(Vu& unit) {
    constexpr Column kT0 = Times(5, 10), kT1 = Times(6, 11), kT2 = Times(7, 12);
    constexpr Column kT3 = Times(8, 13);
    FmacAndStoreStep(unit, kT0.z, 12);    // 0x10C0
    FmacAndStore(unit, kT0.w, 20, 4, 9);  // the header's copy at 0x49
    FmacAlone(unit, kT1.x);               // 0x10D0
    FmacAlone(unit, kT1.y);
    FmacAlone(unit, kT1.z);
    FmacAndStore(unit, kT1.w, 10, 0, 32);  // 0x10E8
    FmacAlone(unit, kT2.x);
    FmacAlone(unit, kT2.y);
    FmacAndLoadLanes(unit, kT2.z, 17, 4, 0, vu::kX | vu::kY);  // 0x1100: the texture offset
    FmacAndStore(unit, kT2.w, 11, 0, 33);
    FmacAlone(unit, kT3.x);  // 0x1110
    FmacAlone(unit, kT3.y);
    FmacAndLoadLanes(unit, kT3.z, 17, 4, 0, vu::kZ);  // 0x1120: the alpha factor
    FmacAndStore(unit, kT3.w, 12, 0, 34);
    LowerAlone(unit, [&] { AddImmediate(unit, 2, 0, 12); });                    // 0x1130: matrix D
    FmacWith(unit, Copy(10, 5), [&] { LoadInteger(unit, 11, 4, 9, kLaneW); });  // the count
    FmacWith(unit, Copy(11, 6), [&] { unit.XgKick(unit.Vi(14)); });             // 0x1140
    FmacAndStore(unit, Copy(12, 7), 13, 0, 35);
    Begin(unit, {});  // 0x1150: IBLEZ VI11, 0x12B8
    const bool no_lights = static_cast<i16>(unit.Vi(11)) <= 0;
    Finish(unit);
    FmacAndLoad(unit, Copy(13, 8), 20, 4, 1);  // 0x1158: the first light's position
    return no_lights;
  }

  // An FMAC upper half beside LQ.lanes VF[reg], offset(VI[base]).
  static void FmacAndLoadLanes(Vu& unit, const VuUpperOp& op, u32 reg, u32 base, i32 offset,
                               u32 lanes) {
    Upper(unit, op);
    const VuVector value = Load(unit, base, offset);
    Fm(unit, op);
    VuVector& target = unit.regs.vf[reg];
    for (const u32 lane : vu::Lanes(lanes)) target[lane] = value[lane];
    unit.pipeline.MarkWritten({reg, lanes});
    Finish(unit);
  }

  // The block at 0x12B8 of either mode, which the set-up goes on with either way.
  static void Block12B8(Vu& unit, VuRunState& state, u64 max_pairs) {
    (kFast ? Row4Native12B8Fast : Row4Native12B8Exact)(unit, state, max_pairs);
  }

  // 0x12B8: MULw.w VF28, VF00, VF23 and LQ VF01, 0(VI02); then the rest and the batch's set-up.
  static void Entry(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kBatchPairs)) return;
    Upper(unit, LightOp(3, 6));
    const VuVector d0 = Load(unit, 2, 0);
    Fm(unit, LightOp(3, 6));
    Land(unit, 1, d0);
    if (LeavesAfter(unit, state, {.address = kLightsDone})) return;
    Constants(unit);
    state.address = kBatch;
    state.pairs += kLightsDonePairs;
    (kFast ? VuProgram1A50::Entry1350Fast : VuProgram1A50::Entry1350Exact)(unit, state, max_pairs);
  }

  // 0x12C0-0x1348: the fourth light's z into quadword 0x4D, D x B0 ... D x B2 into VF05-VF07, the
  // light colours into VF08-VF11, the position matrix into VF01-VF04 and the loop's constants.
  static void Constants(Vu& unit) {
    FmacAndLoad(unit, LightOp(3, 7), 2, 2, 1);  // 0x12C0: D into VF01-VF04
    FmacAndLoad(unit, LightOp(3, 8), 3, 2, 2);
    FmacAndLoad(unit, LightOp(3, 9), 4, 2, 3);
    constexpr Column kN0 = Times(5, 5), kN1 = Times(6, 6), kN2 = Times(7, 7);
    FmacWith(unit, kN0.x, [&] { AddImmediate(unit, 3, 0, 0x10); });  // 0x12D8: the colours
    FmacWith(unit, kN0.y, [&] { AddImmediate(unit, 9, 0, 0); });
    FmacWith(unit, kN0.z, [&] { AddImmediate(unit, 1, 0, 0); });
    FmacAndStore(unit, kN0.w, 28, 4, 13);  // 0x12F0: the fourth light to quadword 0x4D
    FmacAndLoadStep(unit, kN1.x, 8, 3);
    FmacAndLoadStep(unit, kN1.y, 9, 3);
    FmacAndLoadStep(unit, kN1.z, 10, 3);
    FmacAndLoadStep(unit, kN1.w, 11, 3);  // 0x1310
    FmacThenI(unit, kN2.x, kI255);
    FmacAndLoad(unit, kN2.y, 1, 5, 0);  // 0x1320: the position matrix
    FmacAndLoad(unit, kN2.z, 2, 5, 1);
    FmacAndLoad(unit, kN2.w, 3, 5, 2);
    FmacThenI(unit, PlusI(19, 19, kVuLanesXyzw), kI2Pow24);  // 0x1338
    LowerAlone(unit, [&] { SetI(unit, kI2048); });
    FmacAndLoad(unit, PlusI(18, 18, kVuLaneX | kVuLaneY), 4, 5, 3);  // 0x1348: the centre
  }
};

}  // namespace

void Native4At1000(Vu& unit, VuRunState& state, u64 max_pairs) {
  Object<false>::Start(unit, state, max_pairs);
}
void Native4At1000Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Object<true>::Start(unit, state, max_pairs);
}

void Row4Native12B8Exact(Vu& unit, VuRunState& state, u64 max_pairs) {
  Object<false>::Entry(unit, state, max_pairs);
}
void Row4Native12B8Fast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Object<true>::Entry(unit, state, max_pairs);
}
void Row4Native12B8Second(Vu& unit, VuRunState& state, u64 max_pairs) {
  Object<false>::Entry(unit, state, max_pairs);
}
void Row4Native12B8SecondFast(Vu& unit, VuRunState& state, u64 max_pairs) {
  Object<true>::Entry(unit, state, max_pairs);
}

}  // namespace ps2host
