// The music track's upkeep and switching, and the fades and silences of music and effects at once.
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

constexpr i32 kMusicTracks = 4;
constexpr i32 kStopSlotTracks = 0x1030;
constexpr i32 kSoundDriverWait = 1;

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
  for (const i32 slot : {0, 4, 5}) SoundDriverCall(kSoundDriverWait, kStopSlotTracks, {slot});
  FlushVoiceCommands();
  ClearSoundSlots();
  GsWaitVerticalBlank(0);
  GsWaitVerticalBlank(0);
}

}  // namespace lifted
