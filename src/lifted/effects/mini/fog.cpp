// The depth fog of a mission: the curve through two fog amounts, and the fog level that blends the
// fog to one of four presets.
#include "lifted/effects/mini/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/mission.h"

namespace lifted {

namespace {

GLOBAL(0x4D76FC, FogStartFarDistance, F32);
GLOBAL(0x4D7700, FogPresetFarDistances, F32[4]);

constexpr u32 kFogPreset1 = 0x171848;
constexpr u32 kFogPreset2 = 0x17186C;
constexpr u32 kFogPreset3 = 0x171890;
constexpr u32 kFogPreset4 = 0x1718B4;
constexpr u8 kFogLevels = 6;  // A level above these takes preset 4.
constexpr F32 kFogBlendSteps = 300.0f;
constexpr F32 kUntouched = 255.0f;
constexpr F32 kHalf = 0.5f;

struct FogPreset {
  F32 near_amount;
  F32 far_amount;
  F32 near_distance;
};
constexpr FogPreset kFogPresets[] = {
    {90.0f, 235.0f, 20.0f}, {60.0f, 190.0f, 33.0f}, {30.0f, 145.0f, 47.0f}, {0.0f, 100.0f, 60.0f}};

}  // namespace

// The curve P + K / z through 255 - near amount at the near distance and 255 - far amount at the
// far one. Equal distances divide by zero, which gives the largest float with the sign.
F32 ComputeFogCoefficients::Body(Ptr<F32> offset, Ptr<F32> scale, F32 near_amount, F32 far_amount,
                                 F32 near_distance, F32 far_distance) {
  const F32 width = far_distance - near_distance;
  const F32 span = far_distance + near_distance;
  const F32 far_value = kUntouched - far_amount;
  const F32 near_value = kUntouched - near_amount;
  const F32 negative_far = -far_distance;
  const F32 rise = far_value - near_value;
  const F32 total = far_value + near_value;
  const F32 product = near_distance * negative_far;
  const F32 slope = rise / width;
  const F32 t = span * slope;
  const F32 k = product * slope;
  const F32 u = total + t;
  const F32 p = u * kHalf;
  *offset = p;
  *scale = k;
  return p;
}

void InitFogTransition::Body() {
  const F32 far_distance = FogStartFarDistance;
  FogPresetNumber = 0;
  const Ptr<F32> current = EffectState->fog->current;
  const Ptr<F32> steps = EffectState->fog->steps;
  current[0] = 90.0f;
  EffectWords->fog_level = 0;
  current[1] = 235.0f;
  current[2] = 20.0f;
  current[3] = far_distance;
  steps[3] = 0.0f;
  EffectWords->fog_steps = 0;
  steps[0] = 0.0f;
  steps[1] = 0.0f;
  steps[2] = 0.0f;
}

// The coefficients are those of the preset itself at once; only the four values of the transition
// move to the preset's, in 300 equal steps, one for each call after the call that sees the change.
void UpdateFogLevel::Body() {
  i32 preset = 3;
  const u8 level = FogPresetNumber;
  if (level < kFogLevels) {
    const u32 block = FogPresetBlocks[level];
    switch (block) {
      case kFogPreset1: preset = 0; break;
      case kFogPreset2: preset = 1; break;
      case kFogPreset3: preset = 2; break;
      case kFogPreset4: preset = 3; break;
      default: return Self.JumpTo(block);
    }
  }
  const F32 target[4] = {kFogPresets[preset].near_amount, kFogPresets[preset].far_amount,
                         kFogPresets[preset].near_distance, FogPresetFarDistances[preset]};
  Local<F32[2]> coefficients;
  ComputeFogCoefficients(coefficients, coefficients + 1, target[0], target[1], target[2],
                         target[3]);
  const Ptr<MissionHeader> mission = CurrentMission;
  mission->fog_table[0]->offset = coefficients[0];
  mission->fog_table[0]->scale = coefficients[1];

  const Ptr<F32> current = EffectState->fog->current;
  const Ptr<F32> steps = EffectState->fog->steps;
  const i32 now = FogPresetNumber;
  if (now != EffectWords->fog_level) {
    EffectWords->fog_steps = 0;
    EffectWords->fog_level = now;
    for (i32 k = 0; k < 4; ++k) steps[k] = (target[k] - current[k]) / kFogBlendSteps;
    return;
  }
  const i32 taken = EffectWords->fog_steps;
  if (!(ToFloat(taken) < kFogBlendSteps)) return;
  EffectWords->fog_steps = taken + 1;
  for (i32 k = 0; k < 4; ++k) current[k] = current[k] + steps[k];
}

namespace {

GLOBAL(0x4D76C0, FogDriftFarDistance, F32);

constexpr F32 kDriftStart = 900.0f;
constexpr F32 kMaximumStep = 5.0f;
constexpr F32 kMinimumStep = 1.0f;
constexpr F32 kLowestFallingTarget = 200.0f;  // exclusive
constexpr F32 kLowestRisingTarget = 250.0f;   // exclusive
constexpr F32 kDriftNearAmount = 129.0f;
constexpr F32 kDriftFarAmount = 240.0f;
constexpr F32 kRising = 1.0f;
constexpr F32 kFalling = 0.0f;
constexpr F32 kRandomScale = F32::FromBits(0x30800000);  // 2^-30

// From (-limit, limit]: limit - 2^-30 * (limit * r).
F32 Draw(F32 limit) {
  const i32 r = RandomNext();
  return limit - kRandomScale * (limit * ToFloat(r));
}

// Each draw is stored before it is tested, so the state holds the last one.
void Turn(Ptr<FogDriftState> drift) {
  F32 step = 0.0f;
  do {
    LoopHead();
    step = Draw(kMaximumStep);
    drift->step = step;
  } while (step < kMinimumStep);
  const bool rising = drift->direction != 0.0f;
  const F32 distance = drift->distance;
  for (;;) {
    LoopHead();
    const F32 target = Draw(kDriftStart);
    drift->target = target;
    if (rising ? kLowestFallingTarget < target && target < distance
               : kLowestRisingTarget < target && distance < target) {
      break;
    }
  }
  drift->direction = rising ? kFalling : kRising;
}

}  // namespace

void InitFogDrift::Body() {
  const Ptr<FogDriftState> drift = EffectState->drift;
  drift->target = kDriftStart;
  drift->step = 1.0f;
  drift->distance = kDriftStart;
  drift->direction = kRising;
}

// The distance turns only once it is past its target, never on it; the coefficients are written
// in every frame. A denormal direction counts as 0.
void UpdateFogDrift::Body() {
  const Ptr<FogDriftState> drift = EffectState->drift;
  bool turns;
  if (drift->direction != 0.0f) {
    const F32 distance = drift->distance + drift->step;
    drift->distance = distance;
    turns = drift->target < distance;
  } else {
    const F32 distance = drift->distance - drift->step;
    drift->distance = distance;
    turns = distance < drift->target;
  }
  if (turns) Turn(drift);
  Local<F32[2]> coefficients;
  ComputeFogCoefficients(coefficients, coefficients + 1, kDriftNearAmount, kDriftFarAmount,
                         drift->distance, FogDriftFarDistance);
  const Ptr<MissionHeader> mission = CurrentMission;
  mission->fog_table[0]->offset = coefficients[0];
  mission->fog_table[0]->scale = coefficients[1];
}

}  // namespace lifted
