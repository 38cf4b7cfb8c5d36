/*
 * Turns a gamepad's present state into the console's pad format, and trigger effects into the
 * bytes sent to the controller. ReadGamepad asks SDL for axes, buttons and type and keeps nothing
 * between calls. EncodeTriggerEffect picks a layout by the effect's kind and falls back to the off
 * mode.
 */
#include "gpu/display/sdl/pad_encoding.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ps2gpu {
namespace {

// The face buttons are matched by position, not by label: the bottom one is the cross on any
// controller.
constexpr std::pair<SDL_GamepadButton, u16> kButtons[] = {
    {SDL_GAMEPAD_BUTTON_BACK, pad_button::kSelect},
    {SDL_GAMEPAD_BUTTON_LEFT_STICK, pad_button::kL3},
    {SDL_GAMEPAD_BUTTON_RIGHT_STICK, pad_button::kR3},
    {SDL_GAMEPAD_BUTTON_START, pad_button::kStart},
    {SDL_GAMEPAD_BUTTON_DPAD_UP, pad_button::kUp},
    {SDL_GAMEPAD_BUTTON_DPAD_RIGHT, pad_button::kRight},
    {SDL_GAMEPAD_BUTTON_DPAD_DOWN, pad_button::kDown},
    {SDL_GAMEPAD_BUTTON_DPAD_LEFT, pad_button::kLeft},
    {SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, pad_button::kL1},
    {SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, pad_button::kR1},
    {SDL_GAMEPAD_BUTTON_NORTH, pad_button::kTriangle},
    {SDL_GAMEPAD_BUTTON_EAST, pad_button::kCircle},
    {SDL_GAMEPAD_BUTTON_SOUTH, pad_button::kCross},
    {SDL_GAMEPAD_BUTTON_WEST, pad_button::kSquare},
};

constexpr i32 kStickDeadZone = 4095;
// About a quarter of the trigger's travel. L2 and R2 have no SDL button, so ReadGamepad derives
// them from the axes.
constexpr i32 kTriggerPressed = 8193;

// The first byte of a trigger's effect.
constexpr u8 kModeResistance = 0x01;
constexpr u8 kModeOff = 0x05;
constexpr u8 kModeVibration = 0x06;
constexpr u8 kModeZonedResistance = 0x21;
constexpr u8 kModeZonedVibration = 0x26;
constexpr u32 kStrongestZone = 8;

u8 StickByte(i16 value) {
  // Each axis is tested alone. The first value outside the zone, 4096, is already 16 steps from
  // the centre, since 4096 >> 8 is 16.
  if (std::abs(value) <= kStickDeadZone) return PadState::kStickCentre;
  return static_cast<u8>((value >> 8) + PadState::kStickCentre);
}

// Maps 32767 to 255; negative values count as released.
u8 TriggerByte(i16 value) { return value > 0 ? static_cast<u8>(value >> 7) : 0; }

// A mask of the zones in use, then three bits of strength for each zone.
TriggerBytes EncodeZones(u8 mode, const TriggerEffect& effect, u8 frequency) {
  // Zone 2 alone at strength 8 gives a mask of 0x04 and strengths of 7 << 6, or 0x1C0. At three
  // bits each, the word has room for ten zones.
  u32 mask = 0;
  u32 strengths = 0;
  for (size_t zone = 0; zone < effect.zones.size(); ++zone) {
    // A strength is stored less one, so 0 in its field means 1. An unused zone can only be told by
    // its missing mask bit.
    if (effect.zones[zone] == 0) continue;
    mask |= 1u << zone;
    strengths |= (std::min<u32>(effect.zones[zone], kStrongestZone) - 1) << (3 * zone);
  }
  if (mask == 0) return {kModeOff};
  const auto byte = [](u32 word, int index) { return static_cast<u8>(word >> (8 * index)); };
  // The frequency is the tenth byte; the eleventh is left out here and becomes zero.
  return {mode,
          byte(mask, 0),
          byte(mask, 1),
          byte(strengths, 0),
          byte(strengths, 1),
          byte(strengths, 2),
          byte(strengths, 3),
          0,
          0,
          frequency};
}

}  // namespace

PadState ReadGamepad(SDL_Gamepad* gamepad) {
  const auto axis = [&](SDL_GamepadAxis which) { return SDL_GetGamepadAxis(gamepad, which); };
  const i16 left_trigger = axis(SDL_GAMEPAD_AXIS_LEFT_TRIGGER);
  const i16 right_trigger = axis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER);
  PadState state{.right_x = StickByte(axis(SDL_GAMEPAD_AXIS_RIGHTX)),
                 .right_y = StickByte(axis(SDL_GAMEPAD_AXIS_RIGHTY)),
                 .left_x = StickByte(axis(SDL_GAMEPAD_AXIS_LEFTX)),
                 .left_y = StickByte(axis(SDL_GAMEPAD_AXIS_LEFTY)),
                 .left_trigger = TriggerByte(left_trigger),
                 .right_trigger = TriggerByte(right_trigger),
                 .family = FamilyOf(SDL_GetGamepadType(gamepad))};
  for (const auto& [button, bit] : kButtons) {
    if (SDL_GetGamepadButton(gamepad, button)) state.buttons |= bit;
  }
  // The analogue byte is already 64 at this threshold, so a light pull shows there without the
  // button.
  if (left_trigger >= kTriggerPressed) state.buttons |= pad_button::kL2;
  if (right_trigger >= kTriggerPressed) state.buttons |= pad_button::kR2;
  return state;
}

PadFamily FamilyOf(SDL_GamepadType type) {
  switch (type) {
    case SDL_GAMEPAD_TYPE_XBOX360:
    case SDL_GAMEPAD_TYPE_XBOXONE: return PadFamily::kXbox;
    case SDL_GAMEPAD_TYPE_PS3:
    case SDL_GAMEPAD_TYPE_PS4:
    case SDL_GAMEPAD_TYPE_PS5: return PadFamily::kPlayStation;
    default: return PadFamily::kOther;
  }
}

TriggerBytes EncodeTriggerEffect(const TriggerEffect& effect) {
  using enum TriggerEffect::Kind;
  // In these short forms the remaining bytes are zero. Resistance puts the position before the
  // strength, vibration puts it last.
  if (effect.kind == kResistance) return {kModeResistance, effect.position, effect.strength};
  if (effect.kind == kVibration) {
    return {kModeVibration, effect.frequency, effect.strength, effect.position};
  }
  if (effect.kind == kZonedResistance) return EncodeZones(kModeZonedResistance, effect, 0);
  // A zoned vibration without a frequency falls through to the off mode.
  if (effect.kind == kZonedVibration && effect.frequency != 0) {
    return EncodeZones(kModeZonedVibration, effect, effect.frequency);
  }
  return {kModeOff};
}

}  // namespace ps2gpu
