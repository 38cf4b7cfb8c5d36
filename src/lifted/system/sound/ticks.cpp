// The per-frame sound ticks, the music's fade and volume, and the slot routines of whole frames.
#include "lifted/records/profile.h"
#include "lifted/system/sound/driver_state.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

GLOBAL(0x49F7C0, SoundDriverStatus, u8[160]);  // the driver's last status, rewritten every tick

namespace {

// The driver's status, with its 160-byte reply copied to the status block.

constexpr i32 kFullVolume = 127;
constexpr i32 kFadeStep = 4;

}  // namespace

// The slot update queues its voice commands before the flush, so they leave with the starts of
// this frame; the start budget opens again after it.
i32 SoundTick::Body() {
  KeepBgmTrackPlaying();
  SoundDriverCall(kDriverWait, kDriverStatus, {&SoundDriverStatus[0]});
  UpdateSoundSlots();
  FlushVoiceCommands();
  SoundRequestCount = 0;
  return MusicStatePointer->tick_count += 1;
}

// No music step: a fade waits for the next full tick.
i32 ReducedSoundTick::Body() {
  SoundDriverCall(kDriverWait, kDriverStatus, {&SoundDriverStatus[0]});
  AgeSoundSlots();
  FlushVoiceCommands();
  SoundRequestCount = 0;
  return MusicStatePointer->tick_count += 1;
}

i32 ResendEffectRequest::Body() { return SendReverbRecord(MusicStatePointer->game_effect_request); }

// The volume never falls below 1, so a faded track goes on playing.
void UpdateBgmFade::Body() {
  const Ptr<SoundState> music = MusicStatePointer;
  const i32 track = music->current_track;
  if (track == -1) return;
  if (music->fade_rate != 0) music->bgm_volume = music->bgm_volume - kFadeStep * music->fade_rate;
  if (music->bgm_volume < 1) music->bgm_volume = 1;
  const i32 scaled = PlayerProfiles[0]->options->music_volume * music->bgm_volume / kFullVolume;
  // Without music loaded there is no entry, and the client would send the volume to whatever
  // player lies before its table.
  const i32 stream = music->track_stream[track];
  if (stream < 0) return;
  SetSoundSequenceVolume(stream, i16(scaled));
}

// Always track 0: the track switch starts the others.
void PlayBgmTrack::Body() {
  const Ptr<SoundState> music = MusicStatePointer;
  music->track_started[0] = 1;
  music->fade_rate = 0;
  music->current_track = 0;
  UpdateBgmFade();
  music->bgm_volume = kFullVolume;
  PlaySoundSequence(music->track_stream[0], 1);
  music->bgm_volume = kFullVolume;
  UpdateBgmFade();
}

void FadeOutBgm::Body() {
  if (MusicStatePointer->current_track != -1) MusicStatePointer->fade_rate = 1;
  UpdateBgmFade();
}

// The reduced tick's ageing: shorter lifetimes than the full update's, and no voice commands.
void AgeSoundSlots::Body() {
  for (i32 k = 0; k < kSoundSlots; ++k) {
    const Ptr<SoundSlot> s = &SoundStateBlock->slots[k];
    if (s->active == 0) continue;
    if (s->mode == kSoundPlain && s->lifetime != kSoundLifetimeHeld) {
      const i32 frames = s->lifetime == kSoundLifetimeLong ? 661 : 25;
      if (s->age >= frames) {
        s->active = 0;
        s->voice_state = 0;
      }
    }
    if (s->active != 0) s->age += 1;
  }
}

// A slot already fading keeps its volume and age.
void FadeOutAllSoundSlots::Body() {
  for (i32 k = 0; k < kSoundSlots; ++k) {
    const Ptr<SoundSlot> s = &SoundStateBlock->slots[k];
    if (s->active != 0 && s->mode != kSoundFadingOut) {
      s->mode = kSoundFadingOut;
      s->age = 0;
    }
  }
}

}  // namespace lifted
