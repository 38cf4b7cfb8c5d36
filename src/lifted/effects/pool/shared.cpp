// What many effect types share: the angles of a matrix's forward axis, the definition's sound
// at the effect, and the definition's area effect.
#include "lifted/effects/areas/routines.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr i8 kMachineSide = 2;
constexpr i32 kEffectAreaOwner = 3, kPlainAreaEffect = 0;

bool IsNotANumber(F32 value) {
  return (value.bits & 0x7F800000u) == 0x7F800000u && (value.bits & 0x7FFFFFu) != 0;
}

}  // namespace

// The last effect sound that was recorded: its slot, its id and the frame it started on.
GLOBAL(0x4D96F8, LastEffectSoundSlot, i32);
GLOBAL(0x4D96FC, LastEffectSound, i32);
GLOBAL(0x4D9700, LastEffectSoundFrame, u32);

// The x angle tips the forward axis up or down, the y angle turns it about the vertical.
void VectorToAngles::Body(Ptr<Vec4> angles, Ptr<Matrix4> matrix) {
  const Ptr<Vec4> forward = &matrix->rows[2];
  const F32 x = forward->x;
  const F32 z = forward->z;
  const F32 y = forward->y;
  const F32 s = x * x + z * z;
  F32 h = 0.0f;
  if (s > 0.0f) {
    h = Sqrt(s);
    if (IsNotANumber(h)) h = FloatSquareRoot(s);
  }
  angles->x = FloatArcTangent2(-y, h);
  angles->y = FloatArcTangent2(-x, -z);
  angles->w = 1.0f;
  angles->z = 0.0f;
}

// The same sound started again on this frame or the next stops the earlier one first. A machine's
// effect sounds on top of the others and is not recorded unless the caller asks for the rule.
void PlayEffectSound::Body(Ptr<EffectRecord> effect, i32 always_once) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  const i32 sound = definition->sound;
  if (sound == 0) return;
  if (effect->side == kMachineSide && always_once == 0) {
    PlaySoundEffectAt(sound, definition->sound_parameter, &effect->position,
                      definition->sound_distance);
    return;
  }
  if (sound == LastEffectSound) {
    const u32 frames = BattleFrameCounter - LastEffectSoundFrame;
    const i32 slot = LastEffectSoundSlot;
    if (frames <= 1 && slot < kSoundSlots) StopSoundSlot(slot, 0);
  }
  const i32 playing = PlaySoundEffectAt(definition->sound, definition->sound_parameter,
                                        &effect->position, definition->sound_distance);
  LastEffectSoundSlot = playing;
  LastEffectSound = definition->sound;
  LastEffectSoundFrame = BattleFrameCounter;
}

void StartEffectAreaEffect::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  const F32 strength = definition->area_strength;
  if (!(strength > 0.0f)) return;
  const u16 duration = definition->area_duration;
  if (duration == 0) return;
  StartAreaEffect(kEffectAreaOwner, kPlainAreaEffect, &effect->position, duration, strength,
                  definition->area_parameters[0], definition->area_parameters[1],
                  definition->area_parameters[2]);
}

}  // namespace lifted
