// The three SIF RPC servers of the sound driver, and their procedures. In the first two, argument n
// (from 1) is the word at offset 4n; the clip server's one argument is at offset 0. A reply is 16
// bytes that begin with the result, unless stated.
#pragma once

#include "base/types.h"

namespace gv2::sound::rv {

inline constexpr u32 kDriverServerId = 0x1010;
inline constexpr u32 kRemoteServerId = 0x80000701;
inline constexpr u32 kClipServerId = 0x1234;

enum class DriverProcedure : u32 {
  kInit = 0x10,             // -> the message block's address
  kQuit = 0x20,             // no tick until the next kInit
  kSetMasterVolume = 0x30,  // volume
  kResume = 0x40,
  kPause = 0x50,
  kIsTransferDone = 0x80,
  kTransfer = 0x90,  // channel, mode, IOP address, sound address, size
  kGetTransferBlock = 0xA0,
  kCopyTransferBlock = 0xB0,  // IOP address, size
  kSetStereoMode = 0xC0,      // mode
  kSetParam = 0xD0,           // code, value
  kBlockTransfer = 0xE0,      // core, mode, IOP address, size
  kBlockStatus = 0xF0,        // core
  kSetCoreAttr = 0x100,       // code, value
  kGetEnvelope = 0x110,       // bank, size, program
  kSetEnvelope = 0x120,       // bank, size, program, envelope

  kUploadSamples = 0x1000,     // channel, IOP address, sound address, size
  kAttachBank = 0x1010,        // port, sample base, bank, index
  kReleaseNotes = 0x1030,      // port
  kSetPortPriority = 0x1040,   // port, priority
  kSetVoiceLimit = 0x1050,     // port, limit
  kSetPortVolume = 0x1060,     // port, volume
  kCopyCentredBank = 0x1070,   // destination, source, size
  kSendMessages = 0x1080,      // those in the message block
  kGetChannelStates = 0x1090,  // port -> a byte for each channel
  kCountVoices = 0x1100,       // port, id

  kLoadSequence = 0x2000,      // player, address
  kIsSequenceActive = 0x2010,  // player
  kPlaySequence = 0x2030,      // player, how many times
  kStopSequence = 0x2040,      // player
  kPauseSequence = 0x2050,     // player
  kContinueSequence = 0x2060,  // player
  kAttachPlayerBank = 0x2070,  // player, sample base, bank, index, whether pans count
  kSetSequenceSpeed = 0x2080,  // player, speed

  kPlayStream = 0x3020,       // core, loop
  kCloseStream = 0x3030,      // core
  kStopStream = 0x3050,       // core
  kPauseStream = 0x3060,      // core
  kSetStreamVolume = 0x3070,  // core, left, right
  kSetStreamReverb = 0x3080,  // on; the core is bit 0 of the function number
  kIsStreamActive = 0x3090,   // core
  kPreloadStreams = 0x30B0,
  kOpenStream = 0x30C0,  // core, sector, buffer size

  kSetReverb = 0x40070,  // a ReverbRequest from offset 0
  kGetStatus = 0x81020,  // -> DriverStatus
};
inline constexpr u32 kDriverProcedureMask = 0xFFFF0;

struct ReverbRequest {
  u32 core;
  u32 mode;
  i16 depth_left, depth_right;
  u32 delay;
  u32 feedback;
  u16 return_left, return_right;
};
static_assert(sizeof(ReverbRequest) == 24);

// The message block is a byte count and then records: this head and `length` bytes of messages.
struct MessageRecord {
  static constexpr u8 kMarker = 0xFF;

  u8 marker;
  u8 port;
  u8 length;
};
inline constexpr u32 kMessageBlockSize = 1024;
inline constexpr u32 kTransferBlockSize = 0x4000;

// The few direct libsd calls that the game makes. Each answers with the latest transfer's result.
enum class RemoteProcedure : u32 {
  kSetParam = 0x8010,       // code, value
  kBlockTransfer = 0x80E0,  // core, mode, IOP address, size
  kBlockStatus = 0x8100,    // core
};

enum class ClipProcedure : u32 {
  kPlay = 0x8100,  // loop
  kPause = 0x8200,
  kStop = 0x8300,
  kGetState = 0x8400,
  kLoadSector = 0x8500,  // sector
  kLoadPath = 0x8600,    // the request is the path
  kSetVolume = 0x8800,   // volume
  kUnload = 0x8900,
  kResume = 0x8A00,
  kSetLoop = 0x9000,  // loop
};
inline constexpr u32 kShortProcedureMask = 0xFFF0;

}  // namespace gv2::sound::rv
