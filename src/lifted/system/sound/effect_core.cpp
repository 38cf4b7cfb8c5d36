// The request core through which every effect but the message box's starts: it takes a free slot,
// finds the bank and the sound of the requested id, works out volume, pan and pitch from where the
// effect is heard, and starts the voice.
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/positional_sound/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

enum class SoundBank { kGame, kMode, kMission };

struct SoundCode {
  SoundBank bank;
  i32 code;
};

// An id's code; a table entry of 0 gives -1, which is played all the same.
SoundCode LookUpSoundCode(i32 id) {
  if (u32(id + 999) < 1999) {
    return {SoundBank::kGame, (&GameSoundCodes[0])[id] - 1};
  }
  if (u32(id - 1000) < 1000) return {SoundBank::kMode, ModeSoundCodes[id] - 1};
  const i32 code = CurrentMission.Load().As<i16>(kMissionSoundCodes)[id];
  return {code > 19999 ? SoundBank::kMission : SoundBank::kMode, code};
}

i32 BankHandleOf(SoundBank bank) {
  switch (bank) {
    case SoundBank::kGame: return SoundStatePointer->game_bank;
    case SoundBank::kMode: return SoundStatePointer->mode_bank;
    case SoundBank::kMission: return SoundStatePointer->mission_bank;
  }
  return 0;
}

// The first free slot the request may take, or kSoundSlots.
i32 FindFreeSlot(i32 limit) {
  i32 k = 0;
  while (k < limit && SoundStateBlock->slots[k]->active != 0) ++k;
  return k < limit ? k : kSoundSlots;
}

i32 StartVoice(i32 k, Ptr<SoundSlot> s, i32 volume, i32 pitch, i32 pan) {
  return QueueVoiceStart(k, s->bank_handle, 0, i8(s->sound_number), i8(s->priority), i8(volume),
                         pitch, i8(pan));
}

struct Placed {
  bool heard;  // false: a placed-once effect that would not be heard
  i32 voice;
};

// With two listeners the volume is the sum of what each hears and the pan the ratio of the
// distances.
Placed PlaceForTwoListeners(i32 k, Ptr<SoundSlot> s, Ptr<SoundSlot> request, i8 mode) {
  F32 distances[2] = {F32(0.0f), F32(0.0f)};
  i32 sum = 0;
  F32 range = F32(0.0f);
  for (i32 p = 0; p < 2; ++p) {
    const F32 d = Distance3(s->source, &CameraRecords[p]->position);
    distances[p] = d;
    range = request->range;
    if (range > d) sum += Trunc((range - d) * ToFloat(s->base_volume) / range);
  }
  const i32 volume = sum < 128 ? sum : 127;
  if (mode == kSoundTracked) {
    s->range = range;
    s->volume = i16(volume);
    s->pitch_shift = 0;
  } else {
    if (sum == 0) return {false, 0};
    s->pitch_shift = 0;
    s->mode = kSoundPlain;
    s->volume = i16(volume);
  }
  // Both at the source make this 0 / 0, the largest float: the pan byte becomes -1.
  const i32 pan = Trunc(distances[0] * F32(128.0f) / (distances[0] + distances[1]));
  s->pan = i16(pan);
  return {true, StartVoice(k, s, volume, 0, pan)};
}

Placed PlaceForOneListener(i32 k, Ptr<SoundSlot> s, Ptr<SoundSlot> request, i8 mode,
                           Ptr<Vec4> listener) {
  Local<PositionalSoundRecord> out;
  const F32 d = Distance3(s->source, listener);
  const i32 milli = Trunc(d * F32(1000.0f));
  s->distance_milli = milli;
  out->distance_milli = milli;  // so that the first pitch offset is 0
  if (mode == kSoundTracked) s->range = request->range;
  i32 volume = ComputePositionalSound(listener, s->source, s->base_volume, out, request->range);
  if (mode == kSoundTracked) volume = i32(PassVolume(volume));
  s->volume = i16(volume);
  s->pan = i16(out->pan);
  s->pitch_shift = i16(out->pitch);
  s->distance_milli = out->distance_milli;
  if (mode == kSoundPlacedOnce) {
    if (s->volume == 0) return {false, 0};
    s->mode = kSoundPlain;
  }
  return {true, StartVoice(k, s, s->volume, s->pitch_shift, s->pan)};
}

}  // namespace

i32 SoundEffectCore::Body() {
  const Ptr<SoundSlot> request = SoundRequestPointer;
  const SoundCode code = LookUpSoundCode(request->sound_id);

  const i32 k = FindFreeSlot(request->channel_class != 0 ? kSoundSlots : kOrdinarySoundSlots);
  if (k == kSoundSlots) return kSoundNoFreeSlot;
  if (request->channel_class == 0 && (SoundRequestCount += 1) > kMostSoundRequestsPerTick) {
    return kSoundRefused;
  }

  const Ptr<SoundSlot> s = &SoundStateBlock->slots[k];
  s->reserved02 = 0;
  for (i32 i = 3; i >= 0; --i) s->reserved20[i] = 0;
  s->age = 0;
  s->priority = request->priority;
  s->lifetime = request->lifetime;
  s->base_volume = request->base_volume;
  s->channel_class = request->channel_class;
  s->bank_handle = i16(BankHandleOf(code.bank));
  s->pitch_offset = 0;
  s->sound_number = i16(code.code % 10000);

  const Ptr<Vec4> heard_from = GameModeFlags->view >= 2 ? &CameraRecords[kReplayCamera]->position
                                                        : &CameraRecords[CurrentPlayer]->position;
  Local<Vec4> listener;
  VectorCopy(listener, heard_from);

  const i8 mode = request->mode;
  s->mode = mode;
  i32 voice = 0;
  if (mode == kSoundPlain) {
    s->volume = request->base_volume;
    voice = StartVoice(k, s, s->volume, 0, kCentrePan);
  } else if (mode == kSoundPlacedOnce || mode == kSoundTracked) {
    if (request->source) {
      s->source = request->source;
    } else {
      s->position->x = request->position->x;
      s->position->y = request->position->y;
      s->position->z = request->position->z;
      s->source = &s->position;
    }
    const Placed placed = GameModeFlags->two_players != 0
                              ? PlaceForTwoListeners(k, s, request, mode)
                              : PlaceForOneListener(k, s, request, mode, listener);
    if (!placed.heard) return kSoundInaudible;
    voice = placed.voice;
  } else {
    return k;  // an unknown mode starts nothing and leaves the slot free
  }

  s->voice = i16(voice);
  if (s->voice < 0) return kSoundRefused;
  s->voice_state = 1;
  s->active = 1;
  return k;
}

}  // namespace lifted
