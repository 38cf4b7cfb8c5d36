// The menus' music sequence, the music track's upkeep and switching, the fades and silences of
// music and effects at once, and the mixer's set-up.
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/sdk/sound/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/driver_state.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

GLOBAL(0x4D9FA0, LoadedMusic, i32);
GLOBAL(0x2FD367, MusicReleaseFailed, u8);  // an error flag that nothing reads

namespace {

constexpr i32 kMusicTracks = 4;
constexpr i32 kMusicFiles = 2600;
constexpr i32 kMusicBankSlot = 0;
constexpr i32 kMusicPlayer = 0;
constexpr i32 kWaitForTheLoad = 1;

// A music file: the bank of its first entry and the sequence of its second, by offset from the
// file's start.
struct MusicFileHead : Record {
  FIELD(0x08, header_offset, u32);
  FIELD(0x0C, body_offset, u32);
  FIELD(0x10, sequence_offset, u32);
  FIELD(0x28, header_bytes, u32);
  FIELD(0x2C, body_bytes, u32);
  FIELD(0x30, sequence_bytes, u32);
};

// The menus' reverb.
constexpr i32 kMenuReverbMode = 2, kMenuReverbDepth = 0x3000, kMenuReverbDelay = 40,
              kMenuReverbFeedback = 40, kMenuReverbVolume = 0x3800, kMenuReverbCore = 0;

// The remote function that sets one core parameter, and what the game sets with it.
constexpr u32 kSetCoreParameter = 0x8010;
struct CoreSetting {
  u32 code, value;
};
constexpr CoreSetting kMixerSettings[] = {
    {0x800, 0xFCC}, {0x801, 0xFCF},  {0xF80, 0},      {0x1080, 0},     {0xF81, 0},
    {0x1081, 0},    {0x980, 0x3FFF}, {0xA80, 0x3FFF}, {0x981, 0x3FFF}, {0xA81, 0x3FFF},
};

void WaitForTheDriver() {
  while (SoundUploadPoll() == 0) LoopHead();
  while (GetSoundTransferStatus(0) == 0) LoopHead();
}

void WaitTwoFrames() {
  GsWaitVerticalBlank(0);
  GsWaitVerticalBlank(0);
}

enum TrackSwitchMode : i32 { kKeepTrack = 0, kStepTrack = 1, kToggleTrack = 2 };

}  // namespace

// A running fade speeds up each tick; a track whose stream ended starts again, and the fade is then
// applied twice in that tick.
void KeepBgmTrackPlaying::Body() {
  const Ptr<SoundState> music = MusicStatePointer;
  if (music->current_track == -1) return;
  if (music->fade_rate > 0) music->fade_rate = music->fade_rate + 1;
  UpdateBgmFade();
  if (GetSoundSequenceStatus(music->track_stream[music->current_track]) != 0) return;
  const i32 track = music->current_track;
  music->track_started[track] = 1;
  PlaySoundSequence(music->track_stream[track], 1);
  UpdateBgmFade();
}

void FadeOutBgmAndSounds::Body() {
  const Ptr<SoundState> music = MusicStatePointer;
  if (music->current_track != -1 && music->fade_rate == 0) music->fade_rate = 1;
  FadeOutAllSoundSlots();
}

// Steps round the four tracks, or toggles between the first two, as the selection word says.
i32 SwitchBgmTrack::Body(i32 step) {
  const Ptr<SoundState> music = MusicStatePointer;
  const i32 track = music->current_track;
  const i32 playing = GetSoundSequenceStatus(music->track_stream[track]);
  if (playing == 0) return 0;
  StopSoundSequence(music->track_stream[music->current_track]);
  i32 next = track;
  switch (music->track_selection) {
    case kStepTrack:
      music->track_started[track] = 0;
      next = track + step;
      if (next == kMusicTracks) next = 0;
      music->current_track = next;
      if (music->current_track < 0) music->current_track = kMusicTracks - 1;
      next = music->current_track;
      break;
    case kToggleTrack:
      music->track_started[track] = 0;
      next = track == 0 ? 1 : 0;
      music->current_track = next;
      break;
    case kKeepTrack: break;
    default: return playing;  // the stopped track stays current and nothing plays
  }
  music->track_started[next] = 1;
  music->fade_rate = 0;
  return PlaySoundSequence(music->track_stream[next], 1);
}

// Stops every effect and the tracks of the music's, the game's and the menus' bank slots.
void SilenceSounds::Body() {
  StopAllSoundSlots();
  FlushVoiceCommands();
  GsWaitVerticalBlank(0);
  GsWaitVerticalBlank(0);
  for (const i32 slot : {0, 4, 5}) SoundDriverCall(kDriverWait, kDriverStopSlot, {slot});
  FlushVoiceCommands();
  ClearSoundSlots();
  GsWaitVerticalBlank(0);
  GsWaitVerticalBlank(0);
}

// The menus' music: its bank in slot 0 and its sequence on player 0, loaded but not playing yet.
// No result of the uploads is looked at: a failed one leaves its refusal in the field.
i32 LoadMusicSequence::Body(i32 music, Ptr<void> work) {
  LoadDiscFile(music + kMusicFiles, work, 0, kWaitForTheLoad);
  FlushCache(kWriteBackData);
  FlushCache(kWriteBackData);
  LoadedMusic = music;
  const Ptr<u8> file = work.As<u8>();
  const Ptr<MusicFileHead> head = work.As<MusicFileHead>();
  MusicStatePointer->music_bank[0] =
      UploadSoundBank(kMusicBankSlot, file + i32(head->header_offset.Load()), head->header_bytes,
                      file + i32(head->body_offset.Load()), head->body_bytes, 0);
  WaitForTheDriver();
  MusicStatePointer->track_stream[0] =
      UploadSoundSequence(kMusicPlayer, MusicStatePointer->music_bank[0],
                          file + i32(head->sequence_offset.Load()), head->sequence_bytes);
  WaitForTheDriver();
  MusicStatePointer->current_track = -1;
  MusicStatePointer->menu_effect_request =
      AllocReverbRecord(kMenuReverbMode, kMenuReverbDepth, kMenuReverbDepth, kMenuReverbDelay,
                        kMenuReverbFeedback, kMenuReverbVolume, kMenuReverbVolume, kMenuReverbCore);
  return SendReverbRecord(MusicStatePointer->menu_effect_request);
}

// With no track started there is none to stop. The two releases are judged together, and the
// fields are reset either way.
void ReleaseMusicSequence::Body() {
  const i32 track = MusicStatePointer->current_track;
  if (track != -1) StopSoundSequence(MusicStatePointer->track_stream[track]);
  const i32 sequence_released = ReleaseSoundSequenceData(MusicStatePointer->track_stream[0]);
  WaitTwoFrames();
  const i32 bank_released = ReleaseSoundBank(MusicStatePointer->music_bank[0]);
  WaitTwoFrames();
  const Ptr<SoundState> music = MusicStatePointer;
  music->current_track = -1;
  music->bgm_volume = 0;
  for (i32 t = kMusicTracks - 1; t >= 0; --t) music->music_bank[t] = 0;
  for (i32 t = kMusicTracks - 1; t >= 0; --t) music->track_stream[t] = -1;
  for (i32 t = kMusicTracks - 1; t >= 0; --t) music->track_started[t] = 0;
  music->fade_rate = 0;
  if (sequence_released + bank_released != 0) MusicReleaseFailed = 1;
}

// The mixer of both cores, then the driver's client afresh.
void SetupSoundMixer::Body() {
  for (const CoreSetting& setting : kMixerSettings) {
    SoundRemoteCall(1, kSetCoreParameter, {setting.code, setting.value});
  }
  SoundDriverShutdown();
  StartSoundSystem();
}

}  // namespace lifted
