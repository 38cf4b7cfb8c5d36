// Scores of the pilot's situation: how far its machine lies beyond the mission's inner area, and
// how squarely the target faces it.
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr u16 kShrunkAreaState = 16;
constexpr F32 kShrink = 30.0f;

// The cases of the edge score's switch.
constexpr u32 kLowX = 0x13AC0C;
constexpr u32 kHighX = 0x13AC2C;
constexpr u32 kLowZ = 0x13AC54;
constexpr u32 kHighZ = 0x13AC84;
constexpr u32 kLowXLowZ = 0x13ACB8;
constexpr u32 kLowXHighZ = 0x13ACF4;
constexpr u32 kHighXLowZ = 0x13AD30;
constexpr u32 kHighXHighZ = 0x13AD6C;
constexpr i32 kCodesInTable = 10;

struct Corners {
  Ptr<Vec4> inner_high, inner_low, outer_high, outer_low;
};

// Each ramp runs from the inner edge to the outer one; twice it is the score.
F32 LowX(const Corners& k, F32 x) {
  const F32 c = (k.inner_low->x + k.outer_low->x) * 0.5f;
  const F32 r = LinearFalloff(x, c, c - k.outer_low->x);
  return r + r;
}
F32 HighX(const Corners& k, F32 x) {
  const F32 c = (k.inner_high->x + k.outer_high->x) * 0.5f;
  const F32 r = RisingRamp(x, c, c - k.inner_high->x);
  return r + r;
}
F32 LowZ(const Corners& k, F32 z) {
  const F32 c = (k.inner_low->z + k.outer_low->z) * 0.5f;
  const F32 r = LinearFalloff(z, c, c - k.outer_low->z);
  return r + r;
}
F32 HighZ(const Corners& k, F32 z) {
  const F32 c = (k.inner_high->z + k.outer_high->z) * 0.5f;
  const F32 r = RisingRamp(z, c, c - k.inner_high->z);
  return r + r;
}

F32 FacingScore(F32 trait, F32 positive_limit, F32 negative_limit) {
  const F32 bearing = CurrentPilot->own_bearing;
  const F32 share = bearing >= 0.0f ? bearing / positive_limit : -bearing / negative_limit;
  return trait * (1.0f - share);
}

}  // namespace

// In a corner the axis farther out counts, z on a tie. Codes beyond the table arise only from a
// box whose corners the shrink has crossed; where the game gives back whatever the last float
// was, the score is 0.
F32 ScoreAreaEdge::Body() {
  Local<Vec4[4]> copies;
  VectorCopy(&copies[0], &CurrentMission->area_boxes[0]->upper);
  VectorCopy(&copies[1], &CurrentMission->area_boxes[0]->lower);
  VectorCopy(&copies[2], &CurrentMission->area_boxes[1]->upper);
  VectorCopy(&copies[3], &CurrentMission->area_boxes[1]->lower);
  const Corners k{&copies[0], &copies[1], &copies[2], &copies[3]};
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  if (m->state == kShrunkAreaState) {
    for (const Ptr<Vec4> high : {k.inner_high, k.outer_high}) {
      high->x = high->x - kShrink;
      high->z = high->z - kShrink;
    }
    for (const Ptr<Vec4> low : {k.inner_low, k.outer_low}) {
      low->x = low->x + kShrink;
      low->z = low->z + kShrink;
    }
  }
  const i32 code = BoxOutcodeXZ(m->position, k.inner_high.As<AreaBox>(), 0.0f);
  if (code == 0) return 0.0f;
  if (u32(code - 1) >= u32(kCodesInTable)) return 0.0f;
  const F32 x = m->position->x;
  const F32 z = m->position->z;
  const u32 next = AreaEdgeCaseTable[code - 1];
  switch (next) {
    case kLowX: return LowX(k, x);
    case kHighX: return HighX(k, x);
    case kLowZ: return LowZ(k, z);
    case kHighZ: return HighZ(k, z);
    case kLowXLowZ: return k.inner_low->z - z < k.inner_low->x - x ? LowX(k, x) : LowZ(k, z);
    case kLowXHighZ: return z - k.inner_high->z < k.inner_low->x - x ? LowX(k, x) : HighZ(k, z);
    case kHighXLowZ: return k.inner_low->z - z < x - k.inner_high->x ? HighX(k, x) : LowZ(k, z);
    case kHighXHighZ: return z - k.inner_high->z < x - k.inner_high->x ? HighX(k, x) : HighZ(k, z);
    default: return Self.JumpTo(next);
  }
}

i32 BoxOutcodeXZNoMargin::Body(Ptr<Vec4> point, Ptr<AreaBox> box) {
  i32 code = 0;
  if (point->x < box->lower->x) code += 1;
  if (box->upper->x < point->x) code += 2;
  if (point->z < box->lower->z) code += 4;
  if (box->upper->z < point->z) code += 8;
  return code;
}

// The larger of the first two traits (the first of equal ones).
F32 ScoreTargetFacingA::Body() {
  const Ptr<AiPilotRecord> p = CurrentPilot;
  F32 trait = p->traits[0];
  if (p->traits[0] < p->traits[1]) trait = p->traits[1];
  return FacingScore(trait, FacingLimitA, FacingLimitANegative);
}

F32 ScoreTargetFacingB::Body() {
  return FacingScore(CurrentPilot->traits[2], FacingLimitB, FacingLimitBNegative);
}

}  // namespace lifted
