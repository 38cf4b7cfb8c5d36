// The client of the IOP sound driver: its state block, its buffers and its upload.
//
// Every driver command goes through SoundDriverCall, which fills the send buffer and makes one RPC
// of server 0x1010 with the command as the procedure. Banks and sequences are loaded into IOP
// memory from the IOP heap; sample bodies go on into sound memory. Voice commands wait in a buffer
// in EE memory until a flush hands them to the driver all at once. Main guest thread only.
#pragma once

#include "lifted/sdk/kernel/routines.h"
#include "lifted/sdk/sif/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

inline constexpr i32 kSoundBankSlots = 16;
inline constexpr i32 kSoundSequenceEntries = 4;
inline constexpr i32 kSoundVoices = 126;
inline constexpr i32 kReverbRecords = 4;

// What the client's routines answer in place of an index.
inline constexpr i32 kSoundClientRefused = -1;
inline constexpr i32 kSoundClientNoRoom = -2;

// A bank: its header in two variants in IOP memory, its sample body in sound memory. In use while
// the stereo header is set.
struct SoundBankSlot : Record {
  SIZE(0x20);
  FIELD(0x00, stereo_header, u32);
  FIELD(0x04, mono_header, u32);  // the driver's centred copy of the stereo header
  FIELD(0x08, iop_body, u32);     // while the body lies in IOP memory
  FIELD(0x0C, spu_address, u32);  // 0: none
  FIELD(0x10, header_bytes, u32);
  FIELD(0x14, body_bytes, u32);
  FIELD(0x18, driver_slot, i16);
  FIELD(0x18, driver_slot_byte, u8);  // what a voice command names
  FIELD(0x1A, channel, i8);           // the DMA channel of body transfers
  FIELD(0x1B, attachment, i8);
  FIELD(0x1C, stereo, u32);  // not 0: the stereo header is the attached one
};

// A sequence in IOP memory, played by one of the driver's four players. In use while `data` is.
struct SoundSequenceEntry : Record {
  SIZE(0x10);
  FIELD(0x0, data, u32);
  FIELD(0x4, bytes, u32);
  FIELD(0x8, bank, i32);  // the bank it plays with
  FIELD(0xC, player, i32);
};

struct SoundVoiceEntry : Record {
  SIZE(4);
  FIELD(0, bank, i8);
  FIELD(1, channel, u8);
  FIELD(2, key, u8);
  FIELD(3, state, u8);  // kVoiceStarted, or 0xFF
};
inline constexpr u8 kVoiceStarted = 1;
inline constexpr u8 kVoiceFree = 0xFF;

// A reverb setting for one core, as the driver takes it.
struct ReverbRecord : Record {
  SIZE(0x18);
  FIELD(0x00, core, i32);  // kReverbRecordFree when free
  FIELD(0x04, mode, u32);
  FIELD(0x08, depth_left, i16);
  FIELD(0x0A, depth_right, i16);
  FIELD(0x0C, delay, i32);
  FIELD(0x10, feedback, i32);
  FIELD(0x14, volume_left, i16);
  FIELD(0x16, volume_right, i16);
};
inline constexpr i32 kReverbRecordFree = -1;

// The voice commands since the last flush: a byte count and the entries, packed.
struct VoiceCommandList : Record {
  SIZE(0x400);
  FIELD(0x0, count, u32);
  FIELD(0x4, bytes, u8[0x3FC]);
};

struct SoundDriverState : Record {
  SIZE(0x4D8);
  FIELD(0x000, banks, SoundBankSlot[kSoundBankSlots]);
  FIELD(0x200, sequences, SoundSequenceEntry[kSoundSequenceEntries]);
  FIELD(0x240, voices, SoundVoiceEntry[kSoundVoices]);
  // The fifth record is the area from which a record is sent.
  FIELD(0x440, reverbs, ReverbRecord[kReverbRecords + 1]);
  FIELD(0x4A0, reverb_send, ReverbRecord);
  FIELD(0x4B8, first_load_address, u32);  // of the first file loaded to the IOP; nothing reads it
  FIELD(0x4BC, sample_base, u32);         // the lowest sound memory for bodies
  FIELD(0x4C0, sample_top, u32);          // the first free sound memory above them
  FIELD(0x4C4, command_area, u32);        // the driver's, in IOP memory
  FIELD(0x4C8, transfer_buffer, u32);     // the driver's, in IOP memory: every upload lands here
  FIELD(0x4CC, voice_commands, Ptr<VoiceCommandList>);
  FIELD(0x4D0, unk4D0, u32);
  FIELD(0x4D4, output_mode, u16);  // kStereoOutput, or 0 for mono
  FIELD(0x4D6, running, u16);
};
inline constexpr u16 kStereoOutput = 1;

// One upload at a time, in chunks through the driver's transfer buffer.
struct SoundUploadState : Record {
  SIZE(0x2C);
  FIELD(0x00, descriptor, SifDmaDescriptor);
  FIELD(0x10, destination, u32);
  FIELD(0x14, source, Ptr<u8>);
  FIELD(0x18, remaining, i32);
  FIELD(0x1C, padded_chunk, i32);
  FIELD(0x20, chunk, i32);
  FIELD(0x24, transfer, i32);  // the chunk's DMA; 0 when it was refused
  FIELD(0x28, busy, i32);
};

GLOBAL(0x1D4D600, VoiceCommandBuffer, VoiceCommandList);
GLOBAL(0x1D4DA00, SoundRpcBuffer, u32[40]);  // what is sent, and the reply in its first words
GLOBAL(0x1D4DB00, SoundDriverStateBlock, SoundDriverState);
GLOBAL(0x1D4DFE0, SoundUpload, SoundUploadState);
GLOBAL(0x1D4E010, SoundRpcClient, SifRpcClient);
GLOBAL(0x1D4E038, SoundDriverStatePtr, Ptr<SoundDriverState>);
GLOBAL(0x1D4E040, VoiceDmaRecord, SifDmaDescriptor);
GLOBAL(0x49F880, StreamNameBuffer, char[256]);

// The driver's procedures that the client sends.
enum SoundDriverCommand : i32 {
  kDriverStart = 0x10,
  kDriverStopTick = 0x20,
  kDriverMasterVolume = 0x30,
  kDriverResume = 0x40,
  kDriverPause = 0x50,
  kDriverTransferStatus = 0x80,
  kDriverVoiceTransfer = 0x90,
  kDriverTransferBuffer = 0xA0,
  kDriverPlaceTransfer = 0xB0,
  kDriverOutputMode = 0xC0,
  kDriverCoreSettings = 0x100,
  kDriverReadEnvelope = 0x110,
  kDriverWriteEnvelope = 0x120,
  kDriverAttachBank = 0x1010,
  kDriverStopSlot = 0x1030,
  kDriverSlotPriority = 0x1040,
  kDriverSlotVoiceLimit = 0x1050,
  kDriverSlotVolume = 0x1060,
  kDriverMakeMonoHeader = 0x1070,
  kDriverTakeVoiceCommands = 0x1080,
  kDriverSlotActivity = 0x1090,
  kDriverCountVoices = 0x1100,
  kDriverOpenSequence = 0x2000,
  kDriverPlayerStatus = 0x2010,
  kDriverPlay = 0x2030,
  kDriverStop = 0x2040,
  kDriverPausePlayer = 0x2050,
  kDriverContinue = 0x2060,
  kDriverAttachPlayerBank = 0x2070,
  kDriverPlayerSpeed = 0x2080,
  kDriverStreamOpenName = 0x3000,  // plus the channel
  kDriverStreamPlay = 0x3020,
  kDriverStreamClose = 0x3030,
  kDriverStreamStart = 0x3040,
  kDriverStreamPause = 0x3050,
  kDriverStreamLevels = 0x3070,
  kDriverStreamStartName = 0x30A0,  // plus the channel
  kDriverStreamIdle = 0x30B0,
  kDriverOpenDiscStream = 0x30C0,
  kDriverApplyReverb = 0x40070,
  kDriverStatus = 0x81020,
};

// A command that waits for its reply: the form in which every routine but the status's sends.
inline constexpr i64 kDriverWait = 1;

}  // namespace lifted
