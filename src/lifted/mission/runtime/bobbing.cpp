// Routines of particular missions that draw the light flare, set cyclic values of fixed objects
// from the mission clock, and make the second pool's objects bob.
#include <initializer_list>

#include "lifted/effects/flares/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/tables.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/gs/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D75EC, BobCycleFactors, F32[4]);  // objects 1, 2, 3 and 63
GLOBAL(0x4D75FC, BobNoiseSpan, F32);
GLOBAL(0x4D7600, BobNoiseBase, F32);
GLOBAL(0x4D7604, BobSwell, F32);
GLOBAL(0x4D7608, CycleFactorsC, F32[3]);  // objects 1, 2 and 66
GLOBAL(0x4D7614, CycleFactorsD, F32[2]);  // objects 1 and 3

inline constexpr i32 kNoiseRing = 16;

struct Cycle {
  i32 object;
  u32 period;
  Ptr<F32> factor;
};

// Each factor is read at its product.
void SetCyclicValues(std::initializer_list<Cycle> cycles) {
  const u32 clock = BattleFrameCounter;
  const Ptr<ObjectRecord> pool = ObjectPools[0];
  for (const Cycle& cycle : cycles) {
    pool[cycle.object]->unk144 = ToFloat(i32(clock % cycle.period)) * *cycle.factor;
  }
}

Ptr<i32> BobNoiseCounter() { return Ptr<u32>(MissionScratchA).As<i32>(); }
Ptr<F32> BobNoiseRing() { return Ptr<u32>(MissionScratchB).As<F32>(); }

}  // namespace

void DrawFlareAndBobObjects::Body() {
  DrawLightFlare(&CurrentMission->flare_point);
  SetCyclicValues({{1, 800, &BobCycleFactors[0]},
                   {2, 400, &BobCycleFactors[1]},
                   {3, 800, &BobCycleFactors[2]},
                   {63, 1000, &BobCycleFactors[3]}});
  const i32 drawn = RandomNext();
  const F32 r = ToFloat(drawn & 0xFFFF) * F32::FromBits(0x37800000);  // 2^-16
  const F32 noise = BobNoiseBase + BobNoiseSpan * r;
  const i32 count = *BobNoiseCounter();
  const i32 slot = count % kNoiseRing;  // truncated toward zero, as the game's division
  const F32 old = BobNoiseRing()[slot];
  const u8 low_byte = *(&BattleFrameCounter).As<u8>();  // the clock's low byte alone
  const F32 swell = SineTable[i32(low_byte) << 4] * BobSwell;
  BobNoiseRing()[slot] = noise;
  const F32 rise = (noise + -old) + swell;
  *BobNoiseCounter() = count + 1;
  Local<Vec4> step;
  step->x = 0.0f;
  step->y = rise;
  step->z = 0.0f;
  step->w = 1.0f;
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  for (i32 i = 0; i < CurrentMission->object_counts[1]; ++i) MoveObject(pool + i, step);
}

void SetCyclicObjectValuesC::Body() {
  SetCyclicValues(
      {{1, 1500, &CycleFactorsC[0]}, {2, 1000, &CycleFactorsC[1]}, {66, 2000, &CycleFactorsC[2]}});
}

void SetCyclicObjectValuesD::Body() {
  SetCyclicValues({{1, 2000, &CycleFactorsD[0]}, {3, 4000, &CycleFactorsD[1]}});
}

void SyncAndDrawMissionFlare::Body() {
  sceGsSyncPath(0, 0);
  DrawLightFlare(&CurrentMission->flare_point);
}

}  // namespace lifted
