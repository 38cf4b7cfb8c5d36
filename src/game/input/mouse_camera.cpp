// The raw mouse camera: turns the player's machine and orbits the camera by the step's motion.
#include <algorithm>
#include <cmath>

#include "game/input/input_settings.h"
#include "game/input/play_parts.h"
#include "lifted/kit/addresses.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/records/machine.h"

namespace gv2 {

using namespace play;

// Turns the machine first, then moves the camera's eye by the angles the machine really turned. It
// acts while MapPlayerInputOverride has the camera armed, and for the first player's machine
// alone.
void ApplyMouseCamera(u32 machine) {
  const InputLayerState& state = GetInputLayerState();
  constexpr float kPi = 3.1415927f;
  constexpr float kTwoPi = 6.2831855f;
  constexpr float kDefaultLimit = 1.1781f;
  constexpr float kRadiansPerUnit = 0.0025f;
  constexpr float kLeastDistance = 0.001f;
  constexpr u32 kPlayerMachine = lifted::AddressOf(lifted::PlayerRecords);
  constexpr u32 kPitchLimits = lifted::AddressOf(lifted::LowestAimPitch);
  if (!state.camera_armed || machine != kPlayerMachine ||
      (state.look_dx == 0 && state.look_dy == 0)) {
    return;
  }
  float lo = Float(kPitchLimits), hi = Float(kPitchLimits + 4);
  // The game's own pitch limits count only when they lie on either side of zero and within half a
  // turn. The negated test also rejects NaN.
  if (!(lo < 0 && 0 < hi && lo >= -kPi && hi <= kPi)) {
    lo = -kDefaultLimit;
    hi = kDefaultLimit;
  }
  // At 100% a motion of 40 units turns by 0.1 radians.
  const float k = static_cast<float>(MouseSensitivity()) / 100.0f * kRadiansPerUnit;

  const float yaw = Float(machine + 0x64);
  const float dyaw = k * state.look_dx;
  float y = yaw + dyaw;
  // Wraps the yaw into (-pi, pi]. An infinite value would never leave these loops, so it is
  // replaced by 0.
  if (std::isfinite(y)) {
    while (y > kPi) y -= kTwoPi;
    while (y <= -kPi) y += kTwoPi;
  } else {
    y = 0;
  }
  const float pitch = Float(machine + 0x30);
  const float v = InvertMouseY() ? state.look_dy : -state.look_dy;
  float p = pitch + k * v;
  p = p > hi ? hi : std::max(p, lo);
  // Taken after the limit, so the camera stops where the aim stops: from 1.17 with a limit of
  // 1.1781, a motion of 0.1 leaves 0.0081.
  const float dpitch = p - pitch;
  if (dyaw == 0 && dpitch == 0) return;

  if (dyaw != 0) {
    SetFloat(machine + 0x64, y);
    SetFloat(machine + 0xA8, 0);
  }
  if (dpitch != 0) {
    SetFloat(machine + 0x30, p);
    SetWord(machine + 0x40, 0);
    SetWord(machine + 0x24, 0);
  }
  if (Guest().Read(machine + 0x0C, 2) == 0) SetWord(machine + 0xCE4, 0);

  // The camera orbits its look-at point by the same angles.
  if (Byte(kCameraRecords) != 0 || Word(kCameraRecords + 0x08) == 0) return;
  const float ex = Float(kCameraRecords + 0x10), ey = Float(kCameraRecords + 0x14),
              ez = Float(kCameraRecords + 0x18);
  const float tx = Float(kCameraRecords + 0x30), ty = Float(kCameraRecords + 0x34),
              tz = Float(kCameraRecords + 0x38);
  const float lift = Float(kCameraRecords + 0x54);
  float hx = ex - tx, hz = ez - tz;
  const float d = std::sqrt(hx * hx + hz * hz);
  // `d` is a divisor below, and an eye right above the pivot has no horizontal direction to keep.
  if (d < kLeastDistance) return;
  const float pivot = ty - lift;
  float h = ey - pivot;
  if (dyaw != 0) {
    const float c = std::cos(dyaw), s = std::sin(dyaw);
    const float rx = hx * c + hz * s;
    const float rz = hz * c - hx * s;
    hx = rx;
    hz = rz;
  }
  if (dpitch != 0) {
    const float c = std::cos(dpitch), s = std::sin(dpitch);
    // Rotates distance and height in the vertical plane. If the eye would reach or cross the
    // vertical axis, the pitch part is dropped and the yaw part stays. The yaw turn kept the
    // length `d`, so d2 / d is still the right scale.
    const float d2 = d * c - h * s;
    if (d2 > kLeastDistance) {
      h = h * c + d * s;
      hx *= d2 / d;
      hz *= d2 / d;
    }
  }
  SetFloat(kCameraRecords + 0x10, tx + hx);
  SetFloat(kCameraRecords + 0x14, pivot + h);
  SetFloat(kCameraRecords + 0x18, tz + hz);
}

}  // namespace gv2
