// Music and clips that play straight from the disc: the 32 music tracks and the clips of the clip
// file go through the driver's stream channel 1, and the clips also through the BGM stream server.
// A track or clip is loaded first, and started by a poll once the driver has it.
#include "lifted/library/format/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/cd/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/driver_state.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

GLOBAL(0x1C4D610, MusicTrackFiles, CdFileRecord[32]);
GLOBAL(0x1C4DA10, ClipFile, CdFileRecord);  // nothing fills it: its sector stays 0
GLOBAL(0x1C4DA30, SecondVariantClipFile, CdFileRecord);
GLOBAL(0x1C4DA50, ClipBusy, i8);
GLOBAL(0x1C4DA51, ClipGroup, i8);
GLOBAL(0x1C4DA52, ClipIndex, i8);
GLOBAL(0x1C4DA60, BgmStreamState, i8);  // BgmStreamStart
GLOBAL(0x1C4DA62, BgmStreamTrack, i8);
GLOBAL(0x4CAF30, ClipFileName, char[]);
GLOBAL(0x4CAF48, MusicTrackFileNameFormat, char[]);  // of the track number

namespace {

constexpr i32 kMusicTracks = 32;
constexpr i32 kMusicChannel = 1;
constexpr i32 kRingBytes = 0x10000;
constexpr i32 kFullLevel = 20480;
constexpr i32 kFileSearches = 16;
constexpr i32 kNameBytes = 160;

constexpr u32 kClipBufferAddress = 0x1E0000;
constexpr u32 kClipCore = 1, kClipVoice = 22;
constexpr u32 kClipVolume = 0x3FFF;
constexpr i32 kClipSetting1 = 80, kClipSetting2 = 5;

enum BgmStreamStart : i8 { kNoStartPending = 0, kStartLooped = 1, kStartOnce = 2 };

// The stream level follows the square root of the current player's music volume.
i32 MusicLevel() {
  const u8 volume = PlayerProfiles[GameModeFlags->local_player]->options->music_volume;
  return Trunc(Sqrt(ToFloat(volume) / F32(127.0f)) * F32(20480.0f));
}

void SetLevels(i32 level) {
  SoundDriverCall(kDriverWait, kDriverStreamLevels, {kMusicChannel, level, level});
}

// The game searches for ever; the disc does not change.
void FindFile(Ptr<CdFileRecord> record, Ptr<char> name) {
  for (i32 tries = 1; CdSearchFile(record, name) == 0; ++tries) {
    if (tries == kFileSearches) StopRun("a disc without a music stream file, searched for", tries);
    LoopHead();
  }
}

// The clip file of the sound variant, and the clip's place in it.
i32 ClipStartSector(i32 group, i32 index) {
  const bool second = PlayerProfiles[0]->options->sound_variant != 0;
  const u32 base = second ? SecondVariantClipFile->sector : ClipFile->sector;
  const Ptr<ClipOffsetRow> rows = second ? SecondVariantClipOffsets.Load() : ClipOffsets.Load();
  return i32(base) + rows[group]->sectors[index];
}

}  // namespace

i32 FindStreamFiles::Body() {
  Local<char[kNameBytes]> name;
  FormatString(name, &ClipFileName[0], {});
  FlushCache(kWriteBackData);
  FindFile(&SecondVariantClipFile, name);
  FlushCache(kWriteBackData);
  for (i32 i = 0; i < kMusicTracks; ++i) {
    FormatString(name, &MusicTrackFileNameFormat[0], {i});
    FindFile(&MusicTrackFiles[i], name);
    FlushCache(kWriteBackData);
  }
  return 0;
}

// A start already pending keeps its track and its loop, though the new track is loaded.
i32 StartBgmStream::Body(i32 track, i32 once) {
  SetLevels(MusicLevel());
  OpenDiscStream(kMusicChannel, i32(MusicTrackFiles[track]->sector.Load()), kRingBytes);
  if (BgmStreamState == kNoStartPending) {
    BgmStreamTrack = i8(track);
    BgmStreamState = i8(once + 1);
  }
  return BgmStreamState;
}

// Once a game step. A loaded track starts at the level of this moment.
i32 BgmPoll::Body() {
  const i8 state = BgmStreamState;
  if (state != kStartLooped && state != kStartOnce) return 0;
  if (SoundDriverCall(kDriverWait, kDriverStreamIdle, {}) == 0) return 0;
  const i32 level = MusicLevel();
  SoundDriverCall(kDriverWait, kDriverStreamPlay, {kMusicChannel, state == kStartLooped ? 1 : 0});
  const i32 result =
      SoundDriverCall(kDriverWait, kDriverStreamLevels, {kMusicChannel, level, level});
  BgmStreamState = kNoStartPending;
  return result;
}

i32 StopBgmStream::Body() {
  ClipBusy = 0;
  BgmStreamState = kNoStartPending;
  SoundDriverCall(kDriverWait, kDriverStreamPause, {kMusicChannel});
  return SoundDriverCall(kDriverWait, kDriverStreamClose, {kMusicChannel});
}

// No caller in the game. Clips play at the full level, whatever the settings.
i32 StartDriverStreamClip::Body(i32 group, i32 index) {
  SetLevels(kFullLevel);
  OpenDiscStream(kMusicChannel, ClipStartSector(group, index), kRingBytes);
  if (ClipBusy == 0) {
    ClipIndex = i8(index);
    ClipBusy = 1;
    ClipGroup = i8(group);
  }
  return ClipBusy;
}

// No caller in the game.
i32 PollDriverStreamClip::Body() {
  if (ClipBusy == 0) return 0;
  if (SoundDriverCall(kDriverWait, kDriverStreamIdle, {}) == 0) return 0;
  SoundDriverCall(kDriverWait, kDriverStreamPlay, {kMusicChannel, 0});
  const i32 result =
      SoundDriverCall(kDriverWait, kDriverStreamLevels, {kMusicChannel, kFullLevel, kFullLevel});
  ClipBusy = 0;
  return result;
}

// ---- Clips through the BGM stream server

// The settings are for the game's own IOP stream module; the host's server takes and ignores them.
i32 InitStreamClient::Body() {
  BgmStreamInit();
  BgmStreamSetBufferAddress(kClipBufferAddress);
  BgmStreamSetVoice2(kClipCore, kClipVoice);
  BgmStreamSetVoice1(kClipCore, kClipVoice);
  BgmStreamSetVolume(kClipVolume);
  return BgmStreamConfigure(1, 1, 0, 0);
}

// Waits until the server is free, closing a loaded clip, and loads the new one.
i32 StartStreamClip::Body(i32 group, i32 index) {
  for (;;) {
    LoopHead();
    const i32 status = BgmStreamGetStatus();
    if (status == kBgmStreamIdle || status == kBgmStreamEnded) break;
    if (status == kBgmStreamLoaded) BgmStreamStop();
  }
  BgmStreamLoadSector(ClipStartSector(group, index), kClipSetting1, kClipSetting2);
  ClipBusy = 1;
  ClipIndex = i8(index);
  ClipGroup = i8(group);
  return 1;
}

// The game plays the loaded clip here, once, and forgets it: the server's status 0x3000 is the
// loaded clip's.
i32 CheckStreamFinished::Body() {
  if (ClipBusy == 0) return 0;
  const i32 status = BgmStreamGetStatus();
  if (status != kBgmStreamLoaded) return status;
  BgmStreamSetVolume(kClipVolume);
  const i32 result = BgmStreamPlay(0);
  ClipBusy = 0;
  return result;
}

i32 CloseStreamClip::Body() {
  while (BgmStreamStop() != 0) LoopHead();
  for (;;) {
    LoopHead();
    const i32 status = BgmStreamGetStatus();
    if (status == kBgmStreamIdle || status == kBgmStreamEnded) break;
  }
  const i32 result = BgmStreamUnload();
  ClipBusy = 0;
  return result;
}

}  // namespace lifted
