// What the two textured vertex programs share: the loop pass at 0x12C8-0x1390, the same 26 pairs
// in both (the one started at 0x1000 with its set-up and the one started at 0x1590 with the
// batch's set-up alone), and the stretches of their ends that have the same words. Every pair is
// carried out as the interpreter does it (pair_steps.h).
#pragma once

#include "runtime/vu/native/pair_forms.h"

namespace ps2host::native {

inline constexpr u32 kTexturedPass = 0x12C8;
inline constexpr u64 kTexturedPassPairs = 26;
inline constexpr u32 kAdcBitPlusMask = 0x7FFF;
inline constexpr u32 kI128 = 0x43000000;

template <bool kFast>
struct TexturedSteps : PairForms<kFast> {
  using Forms = PairForms<kFast>;
  using Forms::FmacAlone, Forms::FmacAndLoad, Forms::FmacAndStore, Forms::Fm, Forms::Upper;

  // 0x12C8: the colour of slot j.
  static void PassHead(Vu& unit) {
    Begin(unit, {{20, vu::kXyzw}});
    Store(unit, 20, 12, 1);
  }

  // 0x12D0-0x1390, after the head. Returns whether the pass loops.
  static bool PassRest(Vu& unit) {
    BeginDivide(unit);  // 0x12D0: Q for vertex j
    Divide(unit);
    Finish(unit);
    Idle(unit);
    Idle(unit);
    Begin(unit, {{21, vu::kW}});  // 0x12E8: the w word of j-1
    MoveW(unit, 2, 21);
    Finish(unit);
    Begin(unit, {});  // 0x12F0: whether j-1 is outside
    OutFlag(unit);
    Finish(unit);
    Begin(unit, {{29, vu::kXyzw}});  // 0x12F8: the ST of j-1
    Store(unit, 29, 12, 0);
    Finish(unit);
    Begin(unit, {});  // 0x1300
    AddImmediate(unit, 7, 7, 4);
    Finish(unit);
    Upper(unit, kProject);  // 0x1308
    Or(unit, 9, 9, 1);
    Fm(unit, kProject);
    Finish(unit);
    FmacAlone(unit, kProjectTexture);  // 0x1310
    Idle(unit);
    Begin(unit, {});  // 0x1320: the ADC bit of j-1
    AddImmediate(unit, 9, 9, kAdcBitPlusMask);
    Finish(unit);
    Begin(unit, {});
    And(unit, 9, 9, 3);
    Finish(unit);
    Upper(unit, kCentre);  // 0x1330: its flag bits
    Or(unit, 9, 9, 14);
    Fm(unit, kCentre);
    Finish(unit);
    Begin(unit, {});  // 0x1338: the vertex word of j-1
    Or(unit, 2, 2, 9);
    Finish(unit);
    FmacAndStore(unit, kTransformX, 21, 12, 2);  // 0x1340: its XYZ2; vertex j+1
    Begin(unit, {});                             // 0x1348: the texture of j+1
    Land(unit, 27, Load(unit, 7, -2));
    Finish(unit);
    FmacAlone(unit, kTransformY);
    Begin(unit, {});  // 0x1358
    Or(unit, 9, 8, 1);
    Finish(unit);
    Upper(unit, kTransformZ);  // 0x1360: the flag bits of j
    LoadInteger(unit, 14, 7, -6, kLaneW);
    Fm(unit, kTransformZ);
    Finish(unit);
    Begin(unit, {});  // 0x1368
    AddImmediate(unit, 8, 1, 0);
    Finish(unit);
    Begin(unit, {{30, vu::kXyz}, {18, vu::kW}});  // 0x1370: j against the guard band
    SubtractImmediate(unit, 11, 11, 1);
    native::Clip(unit, 30, 18);
    Finish(unit);
    Begin(unit, {{31, vu::kXyzw}});  // 0x1378
    StoreW(unit, 2, 12, 2);
    ToFixed(unit, 21, 31, 4);
    Finish(unit);
    Upper(unit, kTransformW);  // 0x1380
    AddImmediate(unit, 12, 12, 3);
    Fm(unit, kTransformW);
    Finish(unit);
    Idle(unit);  // 0x1388: IBNE VI11, VI00, 0x12C8
    const bool loops = unit.Vi(11) != 0;
    Begin(unit, {{30, vu::kXyz}, {24, vu::kW}});  // 0x1390: j against z = 0; the position of j+2
    const VuVector position = Load(unit, 7, 0);
    native::Clip(unit, 30, 24);
    Land(unit, 25, position);
    Finish(unit);
    return loops;
  }

  // The pairs of the end that both programs have in common, word for word:
  // 0x1398-0x13D8: Q for vertex L, slot L-1 stored, whether L-1 is outside, vertex L projected.
  static void EpilogueHead(Vu& unit) {
    Idle(unit);         // 0x1398
    BeginDivide(unit);  // 0x13A0: Q for vertex L
    Divide(unit);
    Finish(unit);
    Begin(unit, {{20, vu::kXyzw}});  // 0x13A8
    Store(unit, 20, 12, 1);
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 7, 7, 4);
    Finish(unit);
    Begin(unit, {{21, vu::kXyzw}});  // 0x13B8
    Store(unit, 21, 12, 2);
    Finish(unit);
    Begin(unit, {{29, vu::kXyzw}});
    Store(unit, 29, 12, 0);
    Finish(unit);
    Begin(unit, {});  // 0x13C8: whether L-1 is outside
    OutFlag(unit);
    Finish(unit);
    Begin(unit, {{21, vu::kW}});
    MoveW(unit, 2, 21);
    Finish(unit);
    Upper(unit, kProject);  // 0x13D8: vertex L projected
    Or(unit, 9, 9, 1);
    Fm(unit, kProject);
    Finish(unit);
  }
  // 0x1410-0x1478: vertex L's ST and guard band, vertex L+1 transformed and its Q.
  static void EpilogueNextVertex(Vu& unit) {
    Upper(unit, kProjectTexture);  // 0x1410: the ST of L, its flag bits
    LoadInteger(unit, 14, 7, -6, kLaneW);
    Fm(unit, kProjectTexture);
    Finish(unit);
    Begin(unit, {{30, vu::kXyz}, {18, vu::kW}});  // 0x1418
    AddImmediate(unit, 8, 1, 0);
    native::Clip(unit, 30, 18);
    Finish(unit);
    Begin(unit, {{30, vu::kXyz}, {24, vu::kW}});
    StoreW(unit, 2, 12, 2);
    native::Clip(unit, 30, 24);
    Finish(unit);
    Begin(unit, {});  // 0x1428
    AddImmediate(unit, 12, 12, 3);
    Finish(unit);
    FmacAndLoad(unit, kTransformX, 27, 7, -2);  // 0x1430: vertex L+1
    FmacAndLoad(unit, kTransformY, 28, 7, -1);
    FmacAndStore(unit, kTransformZ, 29, 12, 0);
    Begin(unit, {{31, vu::kXyzw}});  // 0x1448: the XYZ2 of L; whether L is outside
    OutFlag(unit);
    ToFixed(unit, 21, 31, 4);
    Finish(unit);
    Upper(unit, kTransformW);
    Add(unit, 6, 6, 1);
    Fm(unit, kTransformW);
    Finish(unit);
    Begin(unit, {});  // 0x1458: the ADC bit of L
    Or(unit, 9, 9, 1);
    Finish(unit);
    Begin(unit, {});
    AddImmediate(unit, 9, 9, kAdcBitPlusMask);
    Finish(unit);
    Begin(unit, {{21, vu::kXyzw}});  // 0x1468
    Store(unit, 21, 12, 2);
    Finish(unit);
    BeginDivide(unit);  // 0x1470: Q for vertex L+1
    Divide(unit);
    Finish(unit);
    Begin(unit, {{21, vu::kW}});
    MoveW(unit, 2, 21);
    Finish(unit);
  }
  // 0x1500-0x1528: the game's packet kicked, the ST of L+1, whether it is outside, its XYZ2.
  static void EpilogueKick(Vu& unit) {
    Begin(unit, {});  // 0x1500
    unit.XgKick(unit.Vi(4));
    Finish(unit);
    Begin(unit, {{29, vu::kXyzw}});  // 0x1508: the ST of L+1
    Store(unit, 29, 12, 0);
    Finish(unit);
    Idle(unit);
    Begin(unit, {});  // 0x1518: whether L+1 is outside
    OutFlag(unit);
    Finish(unit);
    Begin(unit, {{31, vu::kXyzw}});  // 0x1520
    Add(unit, 6, 6, 1);
    ToFixed(unit, 21, 31, 4);
    Finish(unit);
    Begin(unit, {});  // 0x1528: the ADC bit of L+1
    Or(unit, 9, 9, 1);
    Finish(unit);
  }
};

}  // namespace ps2host::native
