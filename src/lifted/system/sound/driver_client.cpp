// The core of the sound driver's client: the one routine through which every command goes, the
// driver's start and stop, the chunked upload into IOP memory, the release of what a bank or a
// sequence holds there, and two file helpers over the IOP's services.
#include "lifted/sdk/file_io/routines.h"
#include "lifted/sdk/iop/routines.h"
#include "lifted/system/sound/driver_state.h"

namespace lifted {
namespace {

constexpr u32 kSoundDriverServer = 0x1010;

// A command with the first bit answers 0xA0 bytes into the address in its first word; one with the
// second sends 0x40 bytes from that address.
constexpr i32 kCommandReceivesBlock = 0x80000;
constexpr i32 kCommandSendsBlock = 0x40000;
constexpr i32 kRequestBytes = 0x40, kReplyBytes = 0x10, kBlockBytes = 0xA0;
constexpr i32 kArgumentWords = 8;

constexpr u32 kLoudest = 0x3FFF;
constexpr u32 kSampleMemoryStart = 0x5010;
constexpr i32 kUploadChunk = 0x4000;

// The disc image does not change, so a file it lacks stays lacking: the game would ask for ever.
constexpr i32 kFileAttempts = 64;

constexpr i32 kReadOnly = 1;
constexpr i32 kFromTheEnd = 2;

// Sizes go to the IOP in whole quadwords.
constexpr u32 RoundUp16(u32 bytes) { return (bytes + 15) & ~15u; }

void SetUpChunk(i32 bytes) {
  SoundUpload->chunk = bytes;
  SoundUpload->padded_chunk = i32(RoundUp16(u32(bytes)));
  SoundUpload->descriptor->source = SoundUpload->source;
  SoundUpload->descriptor->iop_address = SoundDriverStatePtr->transfer_buffer;
  SoundUpload->descriptor->size = SoundUpload->padded_chunk;
  SoundUpload->descriptor->attributes = 0;
  FlushCache(kWriteBackData);
  SoundUpload->transfer = SifSetDma(&SoundUpload->descriptor, 1);
}

void ClearBankSlot(Ptr<SoundBankSlot> bank) {
  bank->stereo_header = 0;
  bank->mono_header = 0;
  bank->iop_body = 0;
  bank->spu_address = 0;
  bank->body_bytes = 0;
  bank->driver_slot = 0;
  bank->channel = 0;
  bank->attachment = 0;
  bank->stereo = 1;  // the header size keeps its value
}

void ClearReverbRecord(Ptr<ReverbRecord> reverb) {
  reverb->core = kReverbRecordFree;
  reverb->mode = 0;
  reverb->delay = 0;
  reverb->feedback = 0;
  reverb->depth_left = 0;
  reverb->depth_right = 0;
  reverb->volume_left = 0;
  reverb->volume_right = 0;
}

// The top of sample memory, as high as the bodies that start at or above the top reached so far.
void RecomputeSampleTop() {
  const Ptr<SoundDriverState> state = SoundDriverStatePtr;
  state->sample_top = kSampleMemoryStart;
  for (i32 j = 0; j < kSoundBankSlots; ++j) {
    const Ptr<SoundBankSlot> other = &state->banks[j];
    if (other->spu_address >= state->sample_top) {
      state->sample_top = other->spu_address + other->body_bytes;
    }
  }
}

}  // namespace

i32 SoundDriverCall::Body(i64 wait, i32 command, VarArgs words) {
  const i32 mode = wait == 0 ? kRpcNoWait : kRpcWait;
  const Ptr<void> buffer = &SoundRpcBuffer[0];
  SoundRpcBuffer[0] = buffer.address;
  for (i32 i = 1; i <= kArgumentWords; ++i) SoundRpcBuffer[i] = words.Next<u32>();
  const Ptr<void> block(SoundRpcBuffer[1]);
  if (command & kCommandReceivesBlock) {
    // The reply is the block; the caller reads no result.
    return sceSifCallRpc(&SoundRpcClient, u32(command), mode, buffer, kBlockBytes, block,
                         kBlockBytes, nullptr, block);
  }
  const Ptr<void> sent = command & kCommandSendsBlock ? block : buffer;
  sceSifCallRpc(&SoundRpcClient, u32(command), mode, sent, kRequestBytes, buffer, kReplyBytes,
                nullptr, buffer);
  // Without a wait this is whatever the buffer holds now.
  return i32(SoundRpcBuffer[0]);
}

// The state block is laid out afresh at every start; the bank slots keep their header sizes and the
// sequence entries their banks.
i32 SoundDriverInit::Body() {
  for (;;) {
    LoopHead();
    const i32 bound = sceSifBindRpc(&SoundRpcClient, kSoundDriverServer, 0);
    // The game would wait here for ever, with no sound and no way on.
    if (bound < 0) StopRun("a refused bind of the sound driver's server", u32(bound));
    if (SoundRpcClient->server != 0) break;
  }
  FlushCache(kWriteBackData);
  SoundDriverStatePtr = &SoundDriverStateBlock;

  const i32 command_area = SoundDriverCall(kDriverWait, kDriverStart, {});
  SoundDriverStatePtr->unk4D0 = kLoudest;
  SoundDriverStatePtr->command_area = u32(command_area);
  SoundDriverCall(kDriverWait, kDriverMasterVolume, {kLoudest, kLoudest});
  SoundDriverStatePtr->first_load_address = 0;
  const i32 transfer_buffer = SoundDriverCall(kDriverWait, kDriverTransferBuffer, {});

  const Ptr<SoundDriverState> state = SoundDriverStatePtr;
  state->transfer_buffer = u32(transfer_buffer);
  state->voice_commands = &VoiceCommandBuffer;
  VoiceCommandBuffer->count = 0;
  state->sample_base = kSampleMemoryStart;
  state->output_mode = kStereoOutput;
  state->sample_top = kSampleMemoryStart;
  state->running = 0;
  for (i32 i = 0; i < kSoundBankSlots; ++i) ClearBankSlot(&state->banks[i]);
  for (i32 i = 0; i < kSoundSequenceEntries; ++i) {
    const Ptr<SoundSequenceEntry> entry = &state->sequences[i];
    entry->data = 0;
    entry->bytes = 0;
    entry->player = 0;  // the bank keeps its value
  }
  const Ptr<u8> voices = (&state->voices[0]).As<u8>();
  for (i32 i = 0; i < kSoundVoices * i32(SizeOf<SoundVoiceEntry>()); ++i) voices[i] = kVoiceFree;
  for (i32 i = 0; i < kReverbRecords; ++i) ClearReverbRecord(&state->reverbs[i]);
  SoundUpload->busy = 0;
  FlushCache(kWriteBackData);
  return 0;
}

// The binding stays; only a new start lays the state block out afresh.
void SoundDriverShutdown::Body() {
  PauseSoundDriver();
  SoundDriverCall(kDriverWait, kDriverStreamClose, {0});
  SoundDriverCall(kDriverWait, kDriverStreamClose, {1});
  const Ptr<SoundDriverState> sequences = SoundDriverStatePtr;
  for (i32 i = 0; i < kSoundSequenceEntries; ++i) {
    if (sequences->sequences[i]->data != 0) ReleaseSoundSequenceData(i);
  }
  const Ptr<SoundDriverState> banks = SoundDriverStatePtr;
  for (i32 i = 0; i < kSoundBankSlots; ++i) {
    if (banks->banks[i]->stereo_header != 0) ReleaseSoundBank(i);
  }
  SoundDriverCall(kDriverWait, kDriverStopTick, {});
  FlushCache(kWriteBackData);
}

// The DMA of a refused first chunk is polled all the same.
i32 SoundUploadStart::Body(u32 iop_address, Ptr<void> source, u64 bytes) {
  SoundUpload->source = source.As<u8>();
  SoundUpload->destination = iop_address;
  SoundUpload->busy = 1;
  SoundUpload->remaining = i32(bytes);
  SetUpChunk(bytes > u64(kUploadChunk) ? kUploadChunk : i32(bytes));
  return SoundUpload->transfer == 0 ? -1 : 0;
}

// The driver copies each chunk on from its transfer buffer once the chunk's DMA has arrived.
i32 SoundUploadPoll::Body() {
  if (SoundUpload->busy == 0) return 1;
  if (SifDmaStat(SoundUpload->transfer) >= 0) return 0;
  SoundDriverCall(kDriverWait, kDriverPlaceTransfer,
                  {SoundUpload->destination.Load(), SoundUpload->chunk.Load()});
  const i32 remaining = SoundUpload->remaining - SoundUpload->chunk;
  SoundUpload->remaining = remaining;
  if (remaining <= 0) {
    SoundUpload->busy = 0;
    return 1;
  }
  SoundUpload->source = SoundUpload->source.Load() + kUploadChunk;
  SoundUpload->destination = SoundUpload->destination + kUploadChunk;
  SetUpChunk(u32(remaining) > u32(kUploadChunk) ? kUploadChunk : remaining);
  return 0;
}

// A slot whose body starts below the top reached so far does not count in the new top, even when
// it ends above it: that is the game's.
i32 ReleaseSoundBank::Body(i32 bank) {
  if (u32(bank) >= u32(kSoundBankSlots)) return kSoundClientRefused;
  const Ptr<SoundDriverState> state = SoundDriverStatePtr;
  const Ptr<SoundBankSlot> slot = &state->banks[bank];
  if (state->sample_top == slot->spu_address + slot->body_bytes) {
    state->sample_top = slot->spu_address;
  }
  slot->spu_address = 0;
  for (const Ptr<u32> block : {&slot->iop_body, &slot->stereo_header, &slot->mono_header}) {
    if (*block == 0) continue;
    if (IopHeapFree(*block) != 0) return kSoundClientRefused;
    *block = 0;
  }
  RecomputeSampleTop();
  FlushCache(kWriteBackData);
  return 0;
}

// No caller in the game.
i32 ReleaseSoundBankBody::Body(i32 bank) {
  const Ptr<SoundBankSlot> slot = &SoundDriverStatePtr->banks[bank];
  const u32 body = slot->iop_body;
  if (body == 0 || IopHeapFree(body) != 0) return kSoundClientRefused;
  slot->iop_body = 0;
  FlushCache(kWriteBackData);
  return 0;
}

i32 ReleaseSoundSequenceData::Body(i32 entry) {
  const Ptr<SoundSequenceEntry> sequence = &SoundDriverStatePtr->sequences[entry];
  const u32 data = sequence->data;
  if (data == 0 || IopHeapFree(data) != 0) return kSoundClientRefused;
  sequence->bytes = 0;
  sequence->data = 0;
  FlushCache(kWriteBackData);
  return 0;
}

// The size, in whole blocks of 64 bytes.
i32 GetPaddedFileSize::Body(Ptr<char> path) {
  for (i32 attempt = 0;; ++attempt) {
    LoopHead();
    if (attempt == kFileAttempts) StopRun("a sound file that the disc lacks, at", path.address);
    const i32 file = FileIoOpen(path, kReadOnly);
    if (file < 0) continue;
    const i32 size = FileIoSeek(file, 0, kFromTheEnd);
    FileIoClose(file);
    if (size >= 0) return i32((u32(size) + 63) & ~63u);
  }
}

i32 LoadFileToIop::Body(Ptr<char> path, u32 iop_address) {
  const Ptr<SoundDriverState> state = SoundDriverStatePtr;
  if (state->first_load_address == 0) state->first_load_address = iop_address;
  for (i32 attempt = 0;; ++attempt) {
    LoopHead();
    if (attempt == kFileAttempts) StopRun("a sound file that the disc lacks, at", path.address);
    if (IopHeapLoadFile(path, iop_address) >= 0) return 0;
  }
}

}  // namespace lifted
