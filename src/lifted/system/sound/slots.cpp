// The routines that work on one effect slot, and the sound state's pointers.
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

bool NamesSlot(i32 slot) { return slot >= 0 && slot < kSoundSlots; }

}  // namespace

void StopSoundSlot::Body(i32 slot, i32 fade) {
  if (!NamesSlot(slot)) return;
  const Ptr<SoundSlot> s = &SoundStateBlock->slots[slot];
  if (s->active == 0) return;
  if (fade != 0) {
    // The slot update lowers the volume and frees the slot.
    s->age = 0;
    s->mode = kSoundFadingOut;
    return;
  }
  const i16 voice = s->voice;
  s->active = 0;
  s->age = 0;
  s->voice_state = 0;
  QueueVoiceStop(voice);
}

// The new point is heard only by an effect requested with an inline position: the source pointer
// is left as it is.
void SetSoundSlotPosition::Body(i32 slot, F32 x, F32 y, F32 z, F32 range) {
  if (!NamesSlot(slot)) {
    SoundSlotIndexFault = 1;
    return;
  }
  const Ptr<SoundSlot> s = &SoundStateBlock->slots[slot];
  if (s->active == 0 || s->mode != kSoundTracked) return;
  s->range = range;
  s->position->x = x;
  s->position->y = y;
  s->position->z = z;
}

void SetSoundSlotVolumeRange::Body(i32 slot, i32 volume, F32 range) {
  if (!NamesSlot(slot)) return;
  const Ptr<SoundSlot> s = &SoundStateBlock->slots[slot];
  if (s->active == 0) return;
  if (volume != -1) s->base_volume = i16(volume);
  if (range > F32(0.0f)) s->range = range;
}

void SetSoundSlotPitchOffset::Body(i32 slot, i32 offset) {
  if (!NamesSlot(slot)) return;
  const Ptr<SoundSlot> s = &SoundStateBlock->slots[slot];
  if (s->active != 0) s->pitch_offset = i16(offset);
}

i64 PassVolume::Body(i64 value) { return value; }

void InitSoundStatePointers::Body() {
  SoundStatePointer = &SoundStateBlock;
  SoundRequestPointer = &SoundRequestRecord;
}

Ptr<SoundState> GetSoundState::Body() { return SoundStatePointer; }

// All 63 slots and the request record behind them, a byte at a time.
i32 ClearSoundSlots::Body() {
  const Ptr<u8> bytes = (&SoundStateBlock->slots[0]).As<u8>();
  for (i32 i = 0; i < kSoundSlots * 0x80 + 0x80; ++i) {
    LoopHead();
    bytes[i] = 0;
  }
  return 0;
}

void SetBgmVolume::Body(i32 volume) {
  // No clamp: the next fade update sends whatever is here.
  if (MusicStatePointer->current_track != -1) MusicStatePointer->bgm_volume = volume;
}

}  // namespace lifted
