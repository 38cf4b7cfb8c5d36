// What the set-ups of the three programs at 0x1000 (textured, lit and transform) share: the
// cleared registers and the two matrices loaded at 0x1000-0x1040, the same words in all three, and
// for the lit and transform programs the copies of B's columns and the four point lights less B3
// moved by B's 3 x 3 with its off-diagonal signs turned (VF10-VF12), lane by lane through ACC.
#pragma once

#include <array>

#include "runtime/vu/native/pair_forms.h"
#include "runtime/vu/native/upper_ops.h"

namespace ps2host::native {

inline constexpr VuUpperOp Zero(u32 d) {
  return Vf(VuOperation::kSub, VuSource::kVector, d, 0, 0, kVuLanesXyzw);
}
inline constexpr VuUpperOp Copy(u32 d, u32 t) {
  return Vf(VuOperation::kAdd, VuSource::kVector, d, 24, t, kVuLanesXyzw);
}
inline constexpr VuUpperOp Negate(u32 d, u32 lanes) {
  return Vf(VuOperation::kSub, VuSource::kVector, d, 24, d, lanes);
}
inline constexpr VuUpperOp LessC3(u32 d) {
  return Vf(VuOperation::kSub, VuSource::kVector, d, d, 13, kVuLanesXyz);
}

// One lane of light p moved into B's space, into VF[d]: VF10-VF12 x p on that lane, through ACC.
inline constexpr std::array<VuUpperOp, 3> MoveLane(u32 p, u32 d, u32 lane) {
  return {Acc(VuOperation::kMul, VuSource::kX, 10, p, lane),
          Acc(VuOperation::kMadd, VuSource::kY, 11, p, lane),
          Vf(VuOperation::kMadd, VuSource::kZ, d, 12, p, lane)};
}
// The ten upper halves of light p (VF20-VF23 into VF25-VF28): x, y, w (its own w), then z.
inline constexpr VuUpperOp LightOp(u32 light, u32 k) {
  const u32 p = 20 + light, d = 25 + light;
  if (k < 3) return MoveLane(p, d, kVuLaneX)[k];
  if (k < 6) return MoveLane(p, d, kVuLaneY)[k - 3];
  if (k == 6) return Vf(VuOperation::kMul, VuSource::kW, d, 0, p, kVuLaneW);
  return MoveLane(p, d, kVuLaneZ)[k - 7];
}

// The lit program's 0x1110-0x1228 (the object program's 0x1198-0x12B0): the four lights' upper
// halves and what the lower halves load and store beside them. The fourth light's w and z follow,
// where the branch past the lights lands.
struct LightPair {
  enum Lower : u8 { kNone, kLoad, kStore } lower = kNone;
  u32 reg = 0;
  i32 offset = 0;  // from VI04, quadword 64
};
inline constexpr u32 kLightPairs = 36;
constexpr std::array<LightPair, kLightPairs> LightLowers() {
  std::array<LightPair, kLightPairs> pairs{};
  pairs[13] = {LightPair::kStore, 25, 10};  // the first light to quadword 74
  for (u32 i = 0; i < 4; ++i) {
    pairs[16 + i] = {LightPair::kLoad, 1 + i, 5 + static_cast<i32>(i)};    // the colours 69-72
    pairs[26 + i] = {LightPair::kStore, 1 + i, 14 + static_cast<i32>(i)};  // to 78-81
  }
  pairs[23] = {LightPair::kStore, 26, 11};
  pairs[33] = {LightPair::kStore, 27, 12};
  return pairs;
}
inline constexpr std::array<LightPair, kLightPairs> kLightLowers = LightLowers();

template <bool kFast>
struct SetUpSteps : PairForms<kFast> {
  using Forms = PairForms<kFast>;
  using Forms::FmacAlone, Forms::FmacAndLoad, Forms::FmacAndStore, Forms::Fm, Forms::Upper;

  // 0x1000: SUB VF19, VF00, VF00 and LQ VF01, 0(VI00), the entry pair, up to its end.
  static void ClearAndLoadFirstColumn(Vu& unit) {
    Upper(unit, Zero(19));
    const VuVector a0 = Load(unit, 0, 0);
    Fm(unit, Zero(19));
    Land(unit, 1, a0);
  }

  // 0x1008-0x1040: A into VF01-VF04 and the second matrix into VF05-VF08, with the first product
  // column into VF09 and the store pointer to quadword 8.
  static void LoadMatrices(Vu& unit) {
    constexpr Column kProduct0 = Times(5, 9);
    FmacAndLoad(unit, Zero(18), 5, 0, 4);
    FmacAndLoad(unit, Zero(17), 2, 0, 1);
    FmacAndLoad(unit, Zero(24), 3, 0, 2);
    Begin(unit, {});  // 0x1020
    Land(unit, 4, Load(unit, 0, 3));
    Finish(unit);
    FmacAndLoad(unit, kProduct0.x, 6, 0, 5);  // 0x1028
    FmacAndLoad(unit, kProduct0.y, 7, 0, 6);
    FmacAndLoad(unit, kProduct0.z, 8, 0, 7);
    Upper(unit, kProduct0.w);  // 0x1040
    AddImmediate(unit, 3, 0, 8);
    Fm(unit, kProduct0.w);
    Finish(unit);
  }

  // The lit program's 0x10D8-0x1228 (the object program's 0x1160-0x12B0): the model's upper 3 x 3
  // in VF10-VF12 with its off-diagonal signs turned, and each light less the translation VF13
  // moved by it.
  static void Lights(Vu& unit) {
    FmacAndLoad(unit, Negate(10, kVuLaneY | kVuLaneZ), 21, 4, 2);
    FmacAndLoad(unit, Negate(11, kVuLaneX | kVuLaneZ), 22, 4, 3);
    FmacAndLoad(unit, Negate(12, kVuLaneX | kVuLaneY), 23, 4, 4);
    for (u32 light = 0; light < 4; ++light) FmacAlone(unit, LessC3(20 + light));
    for (u32 index = 0; index < kLightPairs; ++index) {
      const VuUpperOp op = LightOp(index / 10, index % 10);
      const LightPair& pair = kLightLowers[index];
      switch (pair.lower) {
        case LightPair::kNone: FmacAlone(unit, op); break;
        case LightPair::kLoad: FmacAndLoad(unit, op, pair.reg, 4, pair.offset); break;
        case LightPair::kStore: FmacAndStore(unit, op, pair.reg, 4, pair.offset); break;
      }
    }
  }
};

}  // namespace ps2host::native
