// The entry points through which the game asks for an effect: each fills the request record and
// hands it to a request core at once, returning the core's slot index or refusal.
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// The high halfword of a volume-and-priority word, with 0 meaning the default.
i16 PriorityOf(i32 volume_priority) {
  const i16 priority = i16(volume_priority >> 16);
  return priority == 0 ? kDefaultSoundPriority : priority;
}

// The fields of a plain request, in the order the game stores them.
void FillPlainRequest(i8 mode, i8 lifetime, i32 sound, i32 volume_priority, u8 channel_class) {
  SoundRequestPointer->mode = mode;
  SoundRequestPointer->lifetime = lifetime;
  SoundRequestPointer->base_volume = i16(volume_priority);
  SoundRequestPointer->sound_id = sound;
  SoundRequestPointer->priority = PriorityOf(volume_priority);
  SoundRequestPointer->channel_class = channel_class;
}

void FillSourceRequest(i8 mode, i8 lifetime, i32 sound, i32 volume_priority, Ptr<Vec4> source,
                       F32 range) {
  FillPlainRequest(mode, lifetime, sound, volume_priority, 0);
  SoundRequestPointer->range = range;
  SoundRequestPointer->source = source;
}

void FillPointRequest(i8 mode, i8 lifetime, i32 sound, i32 volume, i32 priority, F32 x, F32 y,
                      F32 z, F32 range) {
  SoundRequestPointer->mode = mode;
  SoundRequestPointer->base_volume = i16(volume);
  SoundRequestPointer->sound_id = sound;
  // Any non-zero priority is kept, whatever its high halfword.
  SoundRequestPointer->priority = priority == 0 ? kDefaultSoundPriority : i16(priority);
  SoundRequestPointer->lifetime = lifetime;
  SoundRequestPointer->channel_class = 0;
  SoundRequestPointer->range = range;
  SoundRequestPointer->position->x = x;
  SoundRequestPointer->position->y = y;
  SoundRequestPointer->position->z = z;
  SoundRequestPointer->source = nullptr;
}

}  // namespace

i32 PlaySoundEffect::Body(i32 sound, i32 volume_priority) {
  FillPlainRequest(kSoundPlain, kSoundLifetimeOrdinary, sound, volume_priority, 0);
  return SoundEffectCore();
}

// No caller in the game.
i32 PlaySoundEffectUncounted::Body(i32 sound, i32 volume_priority) {
  FillPlainRequest(kSoundPlain, kSoundLifetimeLonger, sound, volume_priority, 1);
  return SoundEffectCore();
}

i32 PlayMessageSound::Body(i32 sound, i32 volume_priority) {
  FillPlainRequest(kSoundPlain, kSoundLifetimeLonger, sound, volume_priority, 1);
  return MessageSoundCore();
}

i32 PlaySoundEffectLong::Body(i32 sound, i32 volume_priority) {
  FillPlainRequest(kSoundPlain, kSoundLifetimeLong, sound, volume_priority, 0);
  return SoundEffectCore();
}

i32 PlaySoundEffectHeld::Body(i32 sound, i32 volume_priority) {
  FillPlainRequest(kSoundPlain, kSoundLifetimeHeld, sound, volume_priority, 0);
  return SoundEffectCore();
}

// A null source makes the core use the position the last request left in the record.
i32 PlaySoundEffectAt::Body(i32 sound, i32 volume_priority, Ptr<Vec4> source, F32 range) {
  FillSourceRequest(kSoundPlacedOnce, kSoundLifetimeOrdinary, sound, volume_priority, source,
                    range);
  return SoundEffectCore();
}

i32 PlaySoundEffectAtHeld::Body(i32 sound, i32 volume_priority, Ptr<Vec4> source, F32 range) {
  FillSourceRequest(kSoundTracked, kSoundLifetimeHeld, sound, volume_priority, source, range);
  return SoundEffectCore();
}

i32 PlaySoundEffectAtPoint::Body(i32 sound, i32 volume, i32 priority, F32 x, F32 y, F32 z,
                                 F32 range) {
  FillPointRequest(kSoundPlacedOnce, kSoundLifetimeOrdinary, sound, volume, priority, x, y, z,
                   range);
  return SoundEffectCore();
}

i32 PlaySoundEffectAtPointHeld::Body(i32 sound, i32 volume, i32 priority, F32 x, F32 y, F32 z,
                                     F32 range) {
  FillPointRequest(kSoundTracked, kSoundLifetimeHeld, sound, volume, priority, x, y, z, range);
  return SoundEffectCore();
}

// The message box's voice sounds: any of the 63 slots, no id tables and no frame limit.
i32 MessageSoundCore::Body() {
  const Ptr<SoundSlot> request = SoundRequestPointer;
  const i32 sound = request->sound_id;
  i32 k = 0;
  while (k < kSoundSlots && SoundStateBlock->slots[k]->active != 0) ++k;
  if (k == kSoundSlots) return kSoundNoFreeSlot;

  const Ptr<SoundSlot> s = &SoundStateBlock->slots[k];
  s->reserved02 = 0;
  s->mode = kSoundPlain;
  for (i32 i = 3; i >= 0; --i) s->reserved20[i] = 0;
  s->age = 0;
  s->priority = request->priority;
  s->lifetime = request->lifetime;
  s->channel_class = request->channel_class;
  s->base_volume = request->base_volume;
  s->sound_number = i16(sound);
  s->bank_handle = i16(SoundStatePointer->message_bank);
  s->pitch_offset = 0;
  s->volume = i16(PassVolume(request->base_volume));

  s->voice = i16(QueueVoiceStart(k, s->bank_handle, 0, u8(s->sound_number), u8(s->priority),
                                 u8(s->volume), 0, kCentrePan));
  if (s->voice < 0) return kSoundRefused;
  s->voice_state = 1;
  s->active = 1;
  return k;
}

}  // namespace lifted
