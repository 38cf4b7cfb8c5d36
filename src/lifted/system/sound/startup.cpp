// The start of the game's sound, and the end of each phase's sound data: every bank slot that a
// phase uploaded under is stopped in the driver, its bank released, and the effect slots cleared,
// with vertical blanks between the batches.
#include "lifted/records/game_mode.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/sound/driver_state.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

GLOBAL(0x4D9F9C, SoundVolumesSet, i32);          // 0 until the first start gave the defaults
GLOBAL(0x2FD366, MissionBankReleaseFailed, u8);  // an error flag that nothing reads

namespace {

constexpr i32 kFirstCoreSetting = 10, kFirstCoreValue = 0x800;
constexpr i32 kLoudest = 0x3FFF;
constexpr i32 kVolumeScale = 129;  // 127 becomes 0x3FFF
constexpr u8 kDefaultVolume = 127;
constexpr i32 kMusicTracks = 4;

// The bank slots that each phase uploads under.
constexpr i32 kMusicSlot = 0, kMessageSlot = 1, kMissionArchiveSlot = 2, kGameSlot = 4,
              kMenuSlot = 5, kMissionSlot = 6;

void Wait(i32 frames) {
  for (i32 i = 0; i < frames; ++i) GsWaitVerticalBlank(0);
}

void StopSlots(i32 first, i32 second) {
  SoundDriverCall(kDriverWait, kDriverStopSlot, {first});
  SoundDriverCall(kDriverWait, kDriverStopSlot, {second});
}

void StopEffects() {
  StopAllSoundSlots();
  FlushVoiceCommands();
  Wait(2);
}

}  // namespace

// The first start of a run gives both players' profiles the full sound volume; a later one sends
// the current player's.
void StartSoundSystem::Body() {
  SoundDriverInit();
  SoundDriverCall(kDriverWait, kDriverCoreSettings, {kFirstCoreSetting, kFirstCoreValue});
  InitSoundStatePointers();
  ClearSoundSlots();
  if (SoundVolumesSet != 0) {
    const u8 volume = PlayerProfiles[GameModeFlags->local_player]->options->volume;
    SoundDriverCall(kDriverWait, kDriverMasterVolume, {volume * kVolumeScale, volume});
  } else {
    SoundDriverCall(kDriverWait, kDriverMasterVolume, {kLoudest});
    PlayerProfiles[1]->options->volume = kDefaultVolume;
    SoundVolumesSet = 1;
    PlayerProfiles[0]->options->volume = kDefaultVolume;
  }
  SoundRequestCount = 0;
  SoundStateBlock->current_track = -1;
  MusicStatePointer = &SoundStateBlock;
  ResumeSoundDriver();
  InitStreamClient();
}

// The handles are released and left as they were.
void ReleaseGameSoundData::Body() {
  StopEffects();
  FreeReverbRecord(MusicStatePointer->game_effect_request);
  StopSlots(kMessageSlot, kGameSlot);
  FlushVoiceCommands();
  Wait(2);
  ReleaseSoundBank(MusicStatePointer->game_bank);
  Wait(2);
  ReleaseSoundBank(MusicStatePointer->message_bank);
  ClearSoundSlots();
  Wait(4);
}

void ReleaseMenuSoundData::Body() {
  StopEffects();
  FreeReverbRecord(MusicStatePointer->menu_effect_request);
  StopSlots(kMusicSlot, kMenuSlot);
  FlushVoiceCommands();
  Wait(2);
  ReleaseSoundBank(MusicStatePointer->mode_bank);
  ClearSoundSlots();
  Wait(2);
}

// Also forgets the music, without releasing its bank.
void ReleaseMissionSoundBanks::Body() {
  StopEffects();
  StopSlots(kMissionArchiveSlot, kMissionSlot);
  FlushVoiceCommands();
  Wait(2);
  i32 failed = ReleaseSoundBank(MusicStatePointer->mode_bank);
  Wait(2);
  failed += ReleaseSoundBank(MusicStatePointer->mission_bank);
  ClearSoundSlots();
  const Ptr<SoundState> music = MusicStatePointer;
  music->current_track = -1;
  music->bgm_volume = 0;
  for (i32 t = kMusicTracks - 1; t >= 0; --t) music->music_bank[t] = 0;
  for (i32 t = kMusicTracks - 1; t >= 0; --t) music->track_stream[t] = -1;
  for (i32 t = kMusicTracks - 1; t >= 0; --t) music->track_started[t] = 0;
  music->tick_count = 0;
  music->fade_rate = 0;
  if (failed != 0) MissionBankReleaseFailed = 1;
  Wait(2);
}

}  // namespace lifted
