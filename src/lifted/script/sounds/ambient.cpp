// The volume, and for points the pan, of the slots that scripts placed in the world, from where the
// listener stands and looks; and their end when every sound stops.
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/render/objects/routines.h"
#include "lifted/script/sounds/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kVolumeCommand = 0, kPanCommand = 1;
constexpr i32 kStopAtOnce = 0;

Ptr<CameraRecord> Listener() {
  return GameModeFlags->view < 2 ? Ptr<CameraRecord>(&CameraRecords[CurrentPlayer])
                                 : Ptr<CameraRecord>(&CameraRecords[kReplayCamera]);
}

// The voice is read again for every command.
Ptr<i16> VoiceOf(i32 slot) { return &SoundStateBlock->slots[slot]->voice; }

// The pan of a point heard `degrees` away from the heading: 63 ahead and behind, kept within 20
// to 108.
F32 PanAt(F32 degrees) {
  F32 p = 63.0f + (63.0f * (degrees - 180.0f)) / 90.0f;
  if (p > 127.0f) p = 255.0f - p;
  if (p > 108.0f) p = 108.0f;
  if (p < 0.0f) p = -p;
  if (p < 20.0f) p = 20.0f;
  return p;
}

}  // namespace

void UpdateSoundPoints::Body() {
  if (SoundPointCount == 0) return;
  const Ptr<CameraRecord> camera = Listener();
  Local<Vec4> listener;
  VectorCopy(listener, &camera->position);
  const F32 yaw = camera->yaw;

  F32 volume_sum = 0.0f;
  F32 weight_sum = 0.0f;
  F32 weighted_pan_sum = 0.0f;
  F32 pan = 63.0f;
  i32 heard = 0;
  i32 slot = 0;
  Local<Vec4> difference;
  for (i32 i = 0; i < SoundPointCount; ++i) {
    const Ptr<SoundPoint> point = &SoundPointTable[i];
    slot = point->slot;
    const F32 radius = point->radius;
    const F32 r2 = radius * radius;
    VectorSubtract(difference, listener, &point->position);
    const F32 dx = difference->x, dy = difference->y, dz = difference->z;
    const F32 distance2 = (dy * dy + dx * dx) + dz * dz;
    if (!(r2 > distance2)) continue;

    const F32 v = ((r2 - distance2) * 127.0f) / r2;
    const F32 heading = HeadingTo(listener, &point->position);
    F32 a = (heading - yaw) * PointHeadingToDegrees;
    if (a > 360.0f) a = a - 360.0f;
    if (a < 0.0f) a = a + 360.0f;
    const F32 p = PanAt(a);
    volume_sum += v;
    weight_sum += v;
    weighted_pan_sum += v * p;
    pan = p;
    ++heard;
  }
  if (heard != 0) pan = weighted_pan_sum / weight_sum;

  const i32 volume = Trunc(volume_sum);
  const i32 pan_value = Trunc(pan);
  // Only the slot of the last point hears the sum of them all.
  QueueVoiceCommand(kVolumeCommand, *VoiceOf(slot), volume < 128 ? volume : 127);
  QueueVoiceCommand(kPanCommand, *VoiceOf(slot), pan_value);
}

void UpdateSoundHeights::Body() {
  const F32 camera_y = Listener()->position->y;
  for (i32 i = 0; i < SoundHeightCount; ++i) {
    const Ptr<SoundHeight> level = &SoundHeightTable[i];
    F32 d = level->height - camera_y;
    if (!(d > 0.0f)) d = -d;
    const F32 range = level->range;
    F32 v = (127.0f * (range - d)) / range;
    if (v > 127.0f) v = 127.0f;
    if (v < 0.0f) v = 0.0f;
    QueueVoiceCommand(kVolumeCommand, *VoiceOf(level->slot), Trunc(v));
  }
}

void ClearSoundPoints::Body() {
  for (i32 i = 0; i < SoundPointCount; ++i) StopSoundSlot(SoundPointTable[i]->slot, kStopAtOnce);
  SoundPointCount = 0;
}

void ClearSoundHeights::Body() {
  for (i32 i = 0; i < SoundHeightCount; ++i) StopSoundSlot(SoundHeightTable[i]->slot, kStopAtOnce);
  SoundHeightCount = 0;
}

}  // namespace lifted
