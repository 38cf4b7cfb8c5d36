// A positioned sound's volume, pan and pitch, from where it is heard and where it is.
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/positional_sound/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/render/objects/routines.h"

namespace lifted {
namespace {

constexpr i32 kNearDistance = 10;
constexpr F32 kRightmostPan = 108.0f;
constexpr F32 kLowestPan = 20.0f;
constexpr i32 kHighestPitch = 8191;
constexpr i32 kFastestApproach = 0x12000;

// Straight behind the 180-degree shift lies the middle: 180 gives 63. At 270 the result is 126,
// capped to 108; at 360 it is 189, folded to 255 - 189 = 66; at 90 it is 0, raised to 20.
i32 PanOf(F32 angle) {
  if (angle > 360.0f) angle = angle - 360.0f;
  if (angle < 0.0f) angle = angle + 360.0f;
  F32 pan = (angle - 180.0f) * 63.0f;
  pan = pan / 90.0f;
  pan = pan + 63.0f;
  if (pan > 127.0f) pan = 255.0f - pan;
  if (pan > kRightmostPan) pan = kRightmostPan;
  if (pan < 0.0f) pan = -pan;
  if (pan < kLowestPan) pan = kLowestPan;
  return Trunc(pan);
}

// From the change of distance since the last call: an approach raises the pitch less than a
// retreat lowers it.
i32 PitchOf(i32 delta) {
  // A delta of 900 gives 300 / 3 = 100, while -900 gives -300. The cap fits the division, as
  // 0x12000 / 9 = 8192 is the first result past 8191.
  const i32 third = delta / 3;
  if (delta >= 3) return delta >= kFastestApproach ? kHighestPitch : third / 3;
  return third < -(kHighestPitch - 1) ? -kHighestPitch : third;
}

i32 VolumeOf(i32 volume, i32 distance, i32 range) {
  // This also keeps the divisor below above zero.
  if (range <= kNearDistance) return volume;
  if (distance >= range) return 0;
  if (distance < kNearDistance) return volume;
  // Linear from the near distance to the range: volume 100 at distance 60 of 110 gives 100 - 50 *
  // 100 / 100 = 50.
  const i32 faded = volume - (distance - kNearDistance) * volume / (range - kNearDistance);
  return faded < 0 ? 0 : faded;
}

}  // namespace

i32 ComputePositionalSound::Body(Ptr<Vec4> listener, Ptr<Vec4> source, i32 volume,
                                 Ptr<PositionalSoundRecord> out, F32 range) {
  const i32 audible = Trunc(range);
  // The record carries the last distance between calls, so it must be read before it is
  // overwritten below.
  const i32 before = out->distance_milli;
  const F32 first = Distance3(listener, source);
  const i32 distance_milli = Trunc(first * 1000.0f);
  const F32 second = Distance3(listener, source);
  const i32 distance = Trunc(second);
  const F32 camera_heading = GameModeFlags->view < 2 ? F32{CameraRecords[CurrentPlayer]->yaw}
                                                     : F32{CameraRecords[kReplayCamera]->yaw};
  const F32 heading = HeadingTo(listener, source);
  const i32 pan = PanOf((heading - camera_heading) * HeadingToDegrees);
  // Positive on approach: from 100000 to 99000 the delta is 2000, and the pitch 222.
  const i32 pitch = PitchOf(2 * (before - distance_milli));
  const i32 faded = VolumeOf(volume, distance, audible);
  out->distance_milli = distance_milli;
  out->pan = pan;
  out->pitch = pitch;
  out->volume = faded;
  return faded;
}

}  // namespace lifted
