// The per-frame update of the effect slots: it retires plain effects by their lifetimes, steps the
// fades, and follows the sources of tracked effects, starting their voices when they are heard and
// stopping them when they fall silent.
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/positional_sound/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/render/objects/routines.h"
#include "lifted/script/sounds/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

enum VoiceCommandKind : i32 { kVoiceVolume = 0, kVoicePan = 1, kVoicePitchBend = 2 };

constexpr i32 kFadeStep = 4;
constexpr i32 kMostPitch = 8191;

void TrackForTwoListeners(Ptr<SoundSlot> s) {
  F32 distances[2] = {F32(0.0f), F32(0.0f)};
  i32 sum = 0;
  for (i32 i = 0; i < 2; ++i) {
    const F32 d = Distance3(s->source, &CameraRecords[i]->position);
    distances[i] = d;
    if (s->range > d) sum += Trunc((s->range - d) * ToFloat(s->base_volume) / s->range);
  }
  s->volume = i16(sum < 128 ? sum : 127);
  s->pitch_shift = 0;
  // Both at the source make this 0 / 0, the largest float: the pan becomes -1.
  s->pan = i16(Trunc(distances[0] * F32(128.0f) / (distances[0] + distances[1])));
}

void TrackForOneListener(Ptr<SoundSlot> s, Ptr<Vec4> listener) {
  Local<PositionalSoundRecord> out;
  out->distance_milli = s->distance_milli;
  const i32 heard = ComputePositionalSound(listener, s->source, s->base_volume, out, s->range);
  s->volume = i16(PassVolume(heard));
  s->pan = i16(out->pan);
  s->pitch_shift = i16(out->pitch);
  s->distance_milli = out->distance_milli;
}

void UpdateTracked(i32 k, Ptr<SoundSlot> s, Ptr<Vec4> listener) {
  if (GameModeFlags->two_players != 0) {
    TrackForTwoListeners(s);
  } else {
    TrackForOneListener(s, listener);
  }
  if (s->volume < 1) s->volume = 0;
  if (s->voice_state == 1) {
    if (s->volume != 0) {
      QueueVoiceCommand(kVoiceVolume, s->voice, s->volume);
      QueueVoiceCommand(kVoicePan, s->voice, s->pan);
      i32 pitch = s->pitch_shift + s->pitch_offset;
      if (pitch >= kMostPitch) {
        pitch = kMostPitch;
      } else if (pitch < -(kMostPitch - 1)) {
        pitch = -kMostPitch;
      }
      QueueVoiceCommand(kVoicePitchBend, s->voice, pitch);
    } else {
      QueueVoiceStop(s->voice);
      s->voice_state = 0;
    }
  } else if (s->volume > 0) {
    // The start carries the positional pitch alone; the owner's offset follows from the next
    // frame on. A refused start is tried again every frame the effect is heard.
    s->voice = i16(QueueVoiceStart(k, s->bank_handle, 0, i8(s->sound_number), i8(s->priority),
                                   i8(s->volume), s->pitch_shift, i8(s->pan)));
    if (s->voice >= 0) s->voice_state = 1;
  }
}

// Retired plain effects play on to their end in the driver: no voice command goes out.
void RetirePlain(Ptr<SoundSlot> s) {
  const i8 lifetime = s->lifetime;
  if (lifetime == kSoundLifetimeHeld) return;
  const i32 frames = lifetime == kSoundLifetimeLong     ? 661
                     : lifetime == kSoundLifetimeLonger ? 1025
                                                        : 41;
  if (s->age >= frames) {
    s->active = 0;
    s->voice_state = 0;
  }
}

void StepFade(Ptr<SoundSlot> s) {
  const i16 volume = i16(u16(s->volume) - kFadeStep);
  s->volume = volume;
  if (volume < kFadeStep) s->volume = 0;
  QueueVoiceCommand(kVoiceVolume, s->voice, s->volume);
  if (s->volume == 0) {
    s->active = 0;
    QueueVoiceStop(s->voice);
    s->voice_state = 0;
    s->age = 0;
  }
}

}  // namespace

i32 UpdateSoundSlots::Body() {
  UpdateSoundPoints();
  UpdateSoundHeights();
  Local<Vec4> listener;
  if (GameModeFlags->view > 1) {
    VectorCopy(listener, &CameraRecords[kReplayCamera]->position);
  } else {
    VectorCopy(listener, &CameraRecords[CurrentPlayer]->position);
  }
  for (i32 k = 0; k < kSoundSlots; ++k) {
    const Ptr<SoundSlot> s = &SoundStateBlock->slots[k];
    if (s->active == 0) continue;
    switch (s->mode) {
      case kSoundTracked: UpdateTracked(k, s, listener); break;
      case kSoundPlain: RetirePlain(s); break;
      case kSoundFadingOut: StepFade(s); break;
      default: break;
    }
    if (s->active != 0) s->age += 1;
  }
  return 0;
}

// Negative slots are freed without a voice stop.
void StopAllSoundSlots::Body() {
  ClearSoundPoints();
  ClearSoundHeights();
  for (i32 k = 0; k < kSoundSlots; ++k) {
    const Ptr<SoundSlot> s = &SoundStateBlock->slots[k];
    const i8 active = s->active;
    if (active == 0) continue;
    if (active < 0) {
      s->active = 0;
      continue;
    }
    QueueVoiceStop(s->voice);
    s->active = 0;
    s->voice_state = 0;
    s->age = 0;
  }
}

}  // namespace lifted
