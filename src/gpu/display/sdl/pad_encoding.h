// Between SDL's gamepad values and the console's pad, and from trigger effects to the bytes that a
// DualSense takes. Any thread may use it.
#pragma once

#include <SDL3/SDL.h>

#include <array>

#include "base/types.h"
#include "gpu/display/input_records.h"

namespace ps2gpu {

PadState ReadGamepad(SDL_Gamepad* gamepad);
PadFamily FamilyOf(SDL_GamepadType type);

struct TriggerEffects {
  TriggerEffect left;
  TriggerEffect right;

  bool operator==(const TriggerEffects&) const = default;
};

using TriggerBytes = std::array<u8, 11>;
TriggerBytes EncodeTriggerEffect(const TriggerEffect& effect);

// The controller's output report, as SDL_SendGamepadEffect takes it.
struct EffectPacket {
  static constexpr u8 kBothTriggersValid = 0x0C;

  explicit EffectPacket(const TriggerEffects& effects)
      : right_trigger(EncodeTriggerEffect(effects.right)),
        left_trigger(EncodeTriggerEffect(effects.left)) {}

  u8 valid = kBothTriggersValid;
  std::array<u8, 9> motors_and_sound{};
  TriggerBytes right_trigger;
  TriggerBytes left_trigger;
  std::array<u8, 15> lights{};
};
static_assert(sizeof(EffectPacket) == 47);

}  // namespace ps2gpu
