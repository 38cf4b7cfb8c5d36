// The music stream from scripts: a track started, or the stream faded out over 60 frames.
#include "lifted/records/profile.h"
#include "lifted/script/mission/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr i32 kStreamVolumeCommand = 0x3070;
constexpr i64 kWaitForReply = 1;
constexpr i32 kFadeFrames = 60;
constexpr i32 kStarted = 0, kVolume = 1, kFrames = 2;  // state words

}  // namespace

void ScriptCmdStartStreamTrack::Body(Ptr<ScriptCommandSlot> slot) {
  StartBgmStream(slot->Int(0), 0);
  slot->Finish();
}

// Each frame sends the square root of the volume's share, then lowers the volume to 15/16.
void ScriptCmdFadeOutBgmStream::Body(Ptr<ScriptCommandSlot> slot) {
  if (slot->state[kStarted] == 0) {
    slot->state[kStarted] = 1;
    slot->state[kVolume] = PlayerProfiles[0]->options->music_volume;
    slot->state[kFrames] = 0;
  }
  const i32 v = i32(slot->state[kVolume].Load());
  const F32 q = ToFloat(v) / 127.0f;
  const F32 r = q > 0.0f ? Sqrt(q) : 0.0f;
  const i32 u = Trunc(r * StreamVolumeScale);
  SoundDriverCall(kWaitForReply, kStreamVolumeCommand, {1, u, u});
  const i32 volume = i32(slot->state[kVolume].Load());
  const i32 frames = i32(slot->state[kFrames].Load()) + 1;
  slot->state[kFrames] = u32(frames);
  slot->state[kVolume] = u32((volume * 15) / 16);
  if (frames >= kFadeFrames) {
    StopBgmStream();
    slot->Finish();
  }
}

}  // namespace lifted
