// The driver's two stream channels, opened by disc sector or by file name, and the four reverb
// records that the game fills and sends to the driver.
#include "lifted/library/strings/routines.h"
#include "lifted/system/sound/driver_state.h"

namespace lifted {
namespace {

constexpr i32 kNameBytes = 256;
constexpr i32 kNameReplyBytes = 1;
constexpr u32 kClearEffectArea = 0x100;
constexpr u32 kSendArea = kReverbRecords;  // the index of the area itself
constexpr i32 kNoSuchRecord = 24;          // what the send answers for an index past the area

// Sends the name straight to the driver's server; its answer lands in the client's buffer.
i32 SendStreamName(i32 procedure, Ptr<char> name) {
  StringCopy(&StreamNameBuffer[0], name);
  const Ptr<void> reply = &SoundRpcBuffer[0];
  sceSifCallRpc(&SoundRpcClient, u32(procedure), kRpcWait, &StreamNameBuffer[0], kNameBytes, reply,
                kNameReplyBytes, nullptr, nullptr);
  return i32(SoundRpcBuffer[0]);
}

i32 StopStream(i32 channel) {
  SoundDriverCall(kDriverWait, kDriverStreamClose, {channel});
  return kSoundClientRefused;
}

}  // namespace

// ---- Stream channels

// The driver refuses an open channel, a size that is not a whole number of 0x1000 bytes, and a
// ring buffer it cannot allocate.
i32 OpenDiscStream::Body(i32 channel, i32 sector, i32 ring_bytes) {
  const i32 reply =
      SoundDriverCall(kDriverWait, kDriverOpenDiscStream, {channel, sector, ring_bytes});
  return reply == 0 ? channel : kSoundClientRefused;
}

// No caller in the game; the game's own IOP sound module serves the name procedures.
i32 OpenStreamFile::Body(i32 channel, Ptr<char> name, i32 start) {
  const i32 core = channel & 1;
  if (SendStreamName(kDriverStreamOpenName + core, name) != 0) return kSoundClientRefused;
  if (SoundDriverCall(kDriverWait, kDriverStreamStart, {core, start}) != 0) return StopStream(core);
  return core;
}

// No caller in the game. The channel goes as it is given.
i32 StartStreamFile::Body(i32 channel, Ptr<char> name, i32 start) {
  if (SoundDriverCall(kDriverWait, kDriverStreamStart, {channel, start}) != 0) {
    return StopStream(channel);
  }
  if (SendStreamName(kDriverStreamStartName | channel, name) != 0) return StopStream(channel);
  return channel;
}

// ---- Reverb records

// A core of -1 leaves the record free, filled.
i32 AllocReverbRecord::Body(i32 mode, i32 depth_left, i32 depth_right, i32 delay, i32 feedback,
                            i32 volume_left, i32 volume_right, i32 core) {
  const Ptr<SoundDriverState> state = SoundDriverStatePtr;
  i32 index = 0;
  while (index < kReverbRecords && state->reverbs[index]->core != kReverbRecordFree) ++index;
  if (index == kReverbRecords) return kSoundClientNoRoom;
  const Ptr<ReverbRecord> reverb = &state->reverbs[index];
  reverb->volume_right = i16(volume_right);
  reverb->core = core;
  reverb->mode = u32(mode) | kClearEffectArea;
  reverb->depth_left = i16(depth_left);
  reverb->depth_right = i16(depth_right);
  reverb->delay = i16(delay);
  reverb->feedback = i16(feedback);
  reverb->volume_left = i16(volume_left);
  FlushCache(kWriteBackData);
  return index;
}

// The send area, index 4, can be freed too.
i32 FreeReverbRecord::Body(i32 index) {
  if (u32(index) > kSendArea) return kSoundClientRefused;
  const Ptr<ReverbRecord> reverb = &SoundDriverStatePtr->reverbs[index];
  if (reverb->core == kReverbRecordFree) return kSoundClientRefused;
  reverb->core = kReverbRecordFree;
  FlushCache(kWriteBackData);
  return 0;
}

// The driver gets the 64 bytes from the send area on, of which the record is the first 24. A freed
// record is sent all the same, and its core of -1 is core 1 to the driver.
i32 SendReverbRecord::Body(i32 index) {
  if (u32(index) > kSendArea) return kNoSuchRecord;
  const Ptr<SoundDriverState> state = SoundDriverStatePtr;
  MoveRecord<ReverbRecord>(&state->reverb_send, &state->reverbs[index]);
  return SoundDriverCall(kDriverWait, kDriverApplyReverb, {&state->reverb_send});
}

}  // namespace lifted
