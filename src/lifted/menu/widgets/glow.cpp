/*
 * Prepares a sprite for an additive glow and advances its alpha by one step per call. The pulse
 * keeps no state of its own: alpha and both flags live with the caller, and StartGlow resets only
 * the alpha.
 */
#include "lifted/menu/widgets/glow.h"

namespace lifted::menu_widgets {

namespace {
constexpr F32 kFullStrength = 128.0f;
constexpr F32 kPulseFloor = 64.0f;
}  // namespace

void StartGlow(Ptr<MenuSpriteRecord> sprite) {
  sprite->blended = 1;
  sprite->z0 = 1.0f;
  sprite->z1 = 1.0f;
  sprite->red = 255.0f;
  sprite->green = 160.0f;
  sprite->blue = 128.0f;
  sprite->alpha = 0.0f;
  // The low byte ends as 0x48, whatever it held before.
  sprite->blend = sprite->blend & ~u64{0x03};
  sprite->blend = (sprite->blend & ~u64{0x0C}) | 0x08;
  sprite->blend = sprite->blend & ~u64{0x30};
  sprite->blend = (sprite->blend & ~u64{0xC0}) | 0x40;
  sprite->blend_fix = 0;
}

void PulseGlow(Ptr<F32> alpha, Ptr<u8> full_strength, Ptr<u8> rising, F32 ramp, F32 pulse) {
  const F32 a = *alpha;
  if (*full_strength == 0) {
    const F32 next = a + ramp;
    // With a ramp of 50, alpha goes 50, 100, then 128 instead of 150.
    if (next < kFullStrength) {
      *alpha = next;
    } else {
      *alpha = kFullStrength;
      *full_strength = 1;
    }
  } else if (*rising != 0) {
    const F32 next = a + pulse;
    if (next < kFullStrength) {
      *alpha = next;
    } else {
      *alpha = kFullStrength;
      *rising = 0;
    }
  } else {
    const F32 next = a - pulse;
    // From 128 with a pulse of 30: 98, 68, then 64, and the next call rises.
    if (next > kPulseFloor) {
      *alpha = next;
    } else {
      *alpha = kPulseFloor;
      *rising = 1;
    }
  }
}

}  // namespace lifted::menu_widgets
