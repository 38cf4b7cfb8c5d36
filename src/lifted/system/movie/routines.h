// The movie player. The main thread reads the file into a ring and hands it to the stream
// demultiplexer, which feeds the video input ring and the audio ring; a decode thread turns the
// video into pictures in a queue of five, which the vertical-blank handler shows field by field;
// a yield thread keeps the three, all at priority 0, taking turns.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/sdk/gs/records.h"
#include "lifted/sdk/mpeg/routines.h"

namespace lifted {

// One entry of the ring's time-stamp array: the stamps of the data at `offset` in the ring. An
// empty entry holds -1, -1, 0, 0.
struct VideoTimeStamp : Record {
  SIZE(0x18);
  FIELD(0x00, pts, i64);
  FIELD(0x08, dts, i64);
  FIELD(0x10, offset, i32);
  FIELD(0x14, length, i32);
};

inline constexpr u32 kVideoUnitBytes = 2048;

// The video bitstream in front of the IPU: units of 2048 bytes that the IPU input channel reads
// through a chain of one REF tag per unit, closed by a NEXT tag back to the first. The DMA region
// is the units handed to the channel; the pending bytes follow it.
struct VideoInputRing : Record {
  SIZE(0x60);
  FIELD(0x00, data, Ptr<u8>);
  FIELD(0x04, tags, Ptr<u8>);  // through the uncached view
  FIELD(0x08, units, i32);
  FIELD(0x0C, dma_start, i32);
  FIELD(0x10, dma_units, i32);
  FIELD(0x14, pending, i32);
  FIELD(0x18, size, i32);
  FIELD(0x1C, saved_to_madr, u32);
  FIELD(0x20, saved_to_tadr, u32);
  FIELD(0x24, saved_to_qwc, u32);
  FIELD(0x28, saved_to_chcr, u32);
  FIELD(0x2C, saved_from_madr, u32);
  FIELD(0x30, saved_from_qwc, u32);
  FIELD(0x34, saved_from_chcr, u32);
  FIELD(0x38, saved_bit_position, u32);
  FIELD(0x3C, saved_ipu_control, u32);
  FIELD(0x40, semaphore, i32);
  FIELD(0x44, active, i32);
  FIELD(0x48, total, i64);
  FIELD(0x50, stamps, Ptr<VideoTimeStamp>);
  FIELD(0x54, stamp_capacity, i32);
  FIELD(0x58, stamp_count, i32);
  FIELD(0x5C, stamp_write, i32);
};

// What TakeVideoTimestamp hands the decoder's picture.
struct PictureTimes : Record {
  SIZE(0x10);
  FIELD(0x00, pts, i64);
  FIELD(0x08, dts, i64);
};

enum MoviePlayerState : i32 {
  kMovieRunning = 0,
  kMovieStopRequested = 1,
  kMovieEndWritten = 2,
  kMovieFinished = 3,
};

struct MovieDecoder : MpegRecord {
  SIZE(0xB8);
  FIELD(0x48, input, VideoInputRing);
  FIELD(0xA8, state, i32);
  FIELD(0xB0, dma_handler, i32);
  FIELD(0xB4, vblank_handler, i32);
};

inline constexpr u32 kMovieAudioHeaderBytes = 40;

enum MovieAudioState : i32 { kAudioHeader = 0, kAudioReceiving = 1, kAudioPlaying = 2 };

struct MovieAudio : Record {
  SIZE(0x54);
  FIELD(0x00, state, i32);
  FIELD(0x04, header, u8[kMovieAudioHeaderBytes]);  // the stream's header, as it came
  FIELD(0x2C, header_bytes, i32);
  FIELD(0x30, ring, Ptr<u8>);
  FIELD(0x34, ring_write, i32);
  FIELD(0x38, ring_fill, i32);
  FIELD(0x3C, ring_size, i32);
  FIELD(0x40, ring_total, i32);
  FIELD(0x44, iop_buffer, i32);
  FIELD(0x48, iop_size, i32);
  FIELD(0x4C, iop_write, i32);
  FIELD(0x50, iop_total, i32);
};

// The display words, and the layout of the two field buffers in GS memory: field 0 from page 0,
// field 1 behind it, the picture texture behind both.
struct MovieDisplay : DisplayEnv {
  SIZE(0x48);
  FIELD(0x10, dispfb_low, u32);
  FIELD(0x28, field_pages, u32[2]);
  FIELD(0x30, picture_x, i32);
  FIELD(0x34, picture_y, i32);
  FIELD(0x38, frame_width, i32);
  FIELD(0x3C, frame_height, i32);  // both fields
  FIELD(0x40, picture_width, i32);
  FIELD(0x44, picture_height, i32);
};

// Four words {x, y, w, h}, in 12.4 fixed point.
struct FixedRectangle : Record {
  SIZE(16);
  FIELD(0x0, x, i32);
  FIELD(0x4, y, i32);
  FIELD(0x8, w, i32);
  FIELD(0xC, h, i32);
};

inline constexpr i32 kPictureSlots = 5;
inline constexpr u32 kPictureBytes = 0x118000;  // 640 x 448 at 32 bits
inline constexpr u32 kPacketSlotBytes = 0x85740;
inline constexpr i32 kPictureMacroblocks = 1120;

enum PictureSlotState : u32 { kSlotFree = 0, kSlotFirstFieldSent = 1, kSlotDecoded = 2 };

struct PictureQueue : Record {
  SIZE(0x14);
  FIELD(0x00, pictures, Ptr<u8>);  // through the uncached view
  FIELD(0x04, packets, Ptr<u8>);   // each slot begins with its state word
  FIELD(0x08, write_index, i32);
  FIELD(0x0C, queued, i32);
  FIELD(0x10, slot_count, i32);
};

inline constexpr i32 kFileRingBytes = 0x50000;

struct MovieFileRing : Record {
  SIZE(0x5000C);
  FIELD(0x00000, data, u8[kFileRingBytes]);
  FIELD(0x50000, write_offset, i32);
  FIELD(0x50004, held, i32);
  FIELD(0x50008, capacity, i32);
};

struct MovieArenaRecord : Record {
  SIZE(12);
  FIELD(0, base, u32);
  FIELD(4, next, u32);
  FIELD(8, last, u32);  // the arena's last byte
};

inline constexpr i32 kMovieBufferCount = 11;

// The work buffers, in the order they are taken from the arena.
struct MovieBufferTable : Record {
  SIZE(0x2C);
  FIELD(0x00, yield_stack, Ptr<u8>);
  FIELD(0x04, decode_stack, Ptr<u8>);
  FIELD(0x08, decoder_work, Ptr<u8>);
  FIELD(0x0C, audio_ring, Ptr<u8>);
  FIELD(0x10, video_data, Ptr<u8>);
  FIELD(0x14, video_tags, Ptr<u8>);
  FIELD(0x18, pictures, Ptr<u8>);
  FIELD(0x1C, packets, Ptr<u8>);
  FIELD(0x20, stamps, Ptr<u8>);
  FIELD(0x24, unused, Ptr<u8>);
  FIELD(0x28, file_ring, Ptr<MovieFileRing>);
  FIELD(0x00, all, Ptr<void>[kMovieBufferCount]);
};

GLOBAL(0x1D0B540, MovieSetupPacket, Quadword[6]);
GLOBAL(0x1D0B680, MovieClearPacket, Quadword[7]);
GLOBAL(0x4990B0, Pictures, PictureQueue);
GLOBAL(0x4990C8, MovieScreen, MovieDisplay);
GLOBAL(0x499110, MovieVideo, MovieDecoder);
GLOBAL(0x499158, MovieVideoInput, VideoInputRing);
GLOBAL(0x4991C8, MovieSound, MovieAudio);
GLOBAL(0x499220, MovieArena, MovieArenaRecord);
GLOBAL(0x499230, MovieBuffers, MovieBufferTable);

GLOBAL(0x4D9D78, MovieDecodeThreadId, i32);
GLOBAL(0x4D9D7C, MovieYieldThreadId, i32);
GLOBAL(0x4D9D80, MovieCallerThreadId, i32);
GLOBAL(0x4D9D84, MovieFile, i32);  // negative when the open failed
GLOBAL(0x4D9D88, MovieFileSize, i32);
GLOBAL(0x4D9D8C, MovieEmptyVblanks, i32);
GLOBAL(0x4D9D90, MovieResult, i32);
GLOBAL(0x4D9D94, MovieSkipRequest, i32);
GLOBAL(0x4D9D98, MovieSkipButtons, u32);  // set by the callers
GLOBAL(0x4D9D9C, MovieDisplayRunning, i32);
GLOBAL(0x4D9DA0, MovieDisplayVblanks, i32);
GLOBAL(0x4D9DA4, MoviePictureInFlight, i32);
GLOBAL(0x4D9DA8, MovieField, i32);
GLOBAL(0x4D9DAC, MovieSyncResult, i32);
GLOBAL(0x4D9DB0, MovieModuleArguments, char[]);
GLOBAL(0x4D9DB8, MovieEndCode, u8[4]);

GLOBAL(0x4D1688, MovieArenaFullMessage, char[]);
GLOBAL(0x4D1698, MoviePathFormat, char[]);
GLOBAL(0x4D16A8, MovieNoFileMessage, char[]);
GLOBAL(0x4D16C0, MovieNoFileFormat, char[]);
GLOBAL(0x4D16D0, MovieMessageFormat, char[]);
GLOBAL(0x4D16E0, MovieIopBufferFailedMessage, char[]);
GLOBAL(0x4D1700, MovieIopBufferMessage, char[]);
GLOBAL(0x4D1720, MovieStampsFullMessage, char[]);
GLOBAL(0x4D1738, MovieModuleFailedMessage, char[]);
GLOBAL(0x4D1750, MovieModuleLoadedMessage, char[]);
GLOBAL(0x4D1760, MovieOpenFailedMessage, char[]);
GLOBAL(0x4D1778, MovieSizeFailedMessage, char[]);
GLOBAL(0x4D1798, MovieRewindFailedMessage, char[]);
GLOBAL(0x4D17B0, MovieRingStoppedMessage, char[]);
GLOBAL(0x4D17C8, MovieStampRetiredMessage, char[]);
GLOBAL(0x4D17E0, MovieStampOverwrittenMessage, char[]);
GLOBAL(0x4D17F8, MoviePictureFailedMessage, char[]);
GLOBAL(0x4D9DC0, MovieDecoderCodeMessage, char[]);

#include "lifted/system/movie/routines.def"

}  // namespace lifted
