// The player's entry, its work arena, the play loop with the file ring, and the teardown.
#include <algorithm>

#include "lifted/flow/boot/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/records/pad.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/iop/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/sdk/sound/routines.h"
#include "lifted/system/movie/routines.h"

namespace lifted {

namespace {

constexpr u32 kArenaAlignment = 64;

// The sizes of the work buffers, in the order of MovieBufferTable.
constexpr u32 kBufferSizes[kMovieBufferCount] = {
    0x800, 0x4000, 0x13B800, 0xC000, 0x40000, 0x810, 0x578000, 0x29B440, 0x3C00, 0x100, 0x5000C,
};

constexpr i32 kFileReadBytes = 0x10000;
constexpr i32 kSmallestPacket = 5;
constexpr i32 kPicturesBeforePadPoll = 11;
constexpr i32 kPicturesBeforeStop = 16;

enum : i32 { kSeekStart = 0, kSeekEnd = 2 };
enum : i32 { kReadOnly = 1 };

constexpr u32 kPictureChannel = 2;  // GIF DMA, and interrupt cause 2, the vertical blank
constexpr i32 kWaitForReply = 1;
constexpr u32 kSetSoundParameter = 0x8010, kBlockTransfer = 0x80E0;
constexpr u32 kStopTransfer = 2;
// The volumes of both cores, left and right.
constexpr u32 kVolumeParameters[] = {0x980, 0xA80, 0x981, 0xA81};

}  // namespace

void MovieArenaInit::Body(Ptr<u8> base, u32 size) {
  MovieArena->base = base.address;
  MovieArena->next = base.address;
  MovieArena->last = base.address + size - 1;
}

// Only the aligned start is tested against the arena's end, not the block's own end.
Ptr<void> MovieArenaAlloc::Body(u32 size, u32 alignment) {
  if (alignment == 0) Trap(0x2A39EC);
  const u32 next = MovieArena->next;
  const u32 last = MovieArena->last;
  const u32 start = DivUnsigned(next + alignment - 1, alignment) * alignment;
  if (last < start) {
    ConsolePrint(MovieArenaFullMessage, {alignment, &MovieArena});
    return nullptr;
  }
  MovieArena->next = start + size;
  return Ptr<void>(start);
}

// The caller's thread stays at priority 0.
i32 MoviePlay::Body(Ptr<char> name, Ptr<u8> arena, u32 arena_size, i32 skippable) {
  MovieCallerThreadId = GetThreadId();
  const i32 self = GetThreadId();
  ChangeThreadPriority(self, 0);
  MovieArenaInit(arena, arena_size);
  for (i32 i = 0; i < kMovieBufferCount; ++i) {
    MovieBuffers->all[i] = MovieArenaAlloc(kBufferSizes[i], kArenaAlignment);
  }
  MoviePlayFile(name, skippable);
  return 0;
}

i32 MoviePlayFile::Body(Ptr<char> name, i32 skippable) {
  const Local<char[0x120]> path;
  FormatString(path, MoviePathFormat, {name});
  MovieSetup(path);
  MoviePlayLoop(&MovieVideo, MovieBuffers->file_ring, MovieFile, MovieFileSize, skippable);
  MovieTeardown();
  return MovieResult;
}

i32 MovieYield::Body() { return RotateThreadReadyQueue(0); }

void MovieYieldThread::Body(Ptr<void>) {
  for (;;) {
    LoopHead();
    MovieYield();
  }
}

i32 MoviePrintMessage::Body(Ptr<char> message) {
  return PrintFormat(MovieMessageFormat, {message});
}

namespace {

// From the eleventh picture on, a skip button held at the last poll asks for a skip.
void PollForSkip(Ptr<MovieDecoder> decoder) {
  const i32 pictures = decoder->picture_count;
  if (MovieSkipRequest != 0 || pictures < kPicturesBeforePadPoll) return;
  UpdatePads();
  const u16 buttons = PadBuffers[0]->buttons;
  const u32 mask = MovieSkipButtons;
  const u32 previous = PadEdgeWords[0]->held;
  PadEdgeWords[0]->held_low = buttons;
  if (previous & mask) MovieSkipRequest = 1;
}

}  // namespace

i32 MoviePlayLoop::Body(Ptr<MovieDecoder> decoder, Ptr<MovieFileRing> ring, i32 file, i32 file_size,
                        i32 skippable) {
  const Local<u32[2]> addresses;  // where to write, and where to demultiplex from
  MovieSkipRequest = 0;
  i32 to_read = file_size;
  i32 to_demultiplex = file_size;
  bool started = false;
  for (;;) {
    LoopHead();
    if (to_demultiplex < kSmallestPacket) break;
    if (MovieDecoderGetState(decoder) == kMovieFinished) break;
    if (skippable != 0) PollForSkip(decoder);
    if (MovieSkipRequest != 0 && decoder->picture_count >= kPicturesBeforeStop) {
      MovieDecoderRequestStop(&MovieVideo);
    }
    const i32 free = MovieFileRingWriteSpace(ring, &addresses[0]);
    if (to_read > 0 && free >= kFileReadBytes) {
      // Full reads keep the write offset on a 64 KB boundary, so that none crosses the ring's end;
      // after a short read that did not end the file, a read goes only up to the end.
      const i32 size = std::min(kFileReadBytes, ring->capacity - ring->write_offset);
      const i32 count = FileIoRead(file, Ptr<void>(addresses[0]), size);
      if (count > 0) {
        to_read -= count;
        MovieFileRingCommit(ring, count);
      } else {
        // The data stopped before the end that the size promised (or the file never opened):
        // what was not read will never be demultiplexed either.
        to_demultiplex -= to_read;
        to_read = 0;
      }
    }
    MovieYield();
    const i32 held = MovieFileRingReadable(ring, &addresses[1]);
    if (held > 0) {
      const i32 consumed =
          MpegDemultiplex(decoder, Ptr<u8>(addresses[1]), held, ring->data, ring->capacity);
      to_demultiplex -= consumed;
      MovieFileRingConsume(ring, consumed);
    }
    if (!started && MovieAudioIsPrimed(&MovieSound) != 0 && PictureQueueIsFull(&Pictures) != 0) {
      MovieStartDisplay(1);
      MovieAudioStart(&MovieSound);
      started = true;
    }
  }
  // A movie that ended before its display started (fewer than five pictures, sound that never
  // filled the IOP's buffer, no file at all) shows what it queued now: the decode thread ends only
  // once every queued picture has been shown.
  if (!started) {
    MovieStartDisplay(1);
    if (MovieAudioIsPrimed(&MovieSound) != 0) MovieAudioStart(&MovieSound);
  }
  while (MovieVideoPutEndCode(&MovieVideo) == 0) {
    LoopHead();
    MovieYield();
  }
  for (;;) {
    LoopHead();
    if (MovieVideoDrained(&MovieVideo) != 0) break;
    if (MovieDecoderGetState(&MovieVideo) == kMovieFinished) break;
    MovieYield();
  }
  MovieStopDisplay();
  MovieAudioStop(&MovieSound);
  return 1;
}

void MovieFileRingInit::Body(Ptr<MovieFileRing> ring) {
  ring->capacity = kFileRingBytes;
  ring->held = 0;
  ring->write_offset = 0;
}

i32 MovieFileRingWriteSpace::Body(Ptr<MovieFileRing> ring, Ptr<u32> address) {
  const i32 free = ring->capacity - ring->held;
  if (free != 0) *address = (&ring->data[ring->write_offset]).address;
  return free;
}

i32 MovieFileRingCommit::Body(Ptr<MovieFileRing> ring, i32 bytes) {
  const i32 capacity = ring->capacity;
  if (capacity == 0) Trap(0x2A5DE0);
  const i32 held = ring->held;
  const i32 n = std::min(bytes, capacity - held);
  ring->held = held + n;
  ring->write_offset = Rem(ring->write_offset + n, capacity);
  return n;
}

i32 MovieFileRingReadable::Body(Ptr<MovieFileRing> ring, Ptr<u32> address) {
  if (ring->held != 0) {
    const i32 capacity = ring->capacity;
    if (capacity == 0) Trap(0x2A5E3C);
    const i32 oldest = Rem(capacity - ring->held + ring->write_offset, capacity);
    *address = (&ring->data[oldest]).address;
  }
  return ring->held;
}

i32 MovieFileRingConsume::Body(Ptr<MovieFileRing> ring, i32 bytes) {
  const i32 held = ring->held;
  const i32 n = std::min(bytes, held);
  ring->held = held - n;
  return n;
}

// Nothing in the game calls it. A module that does not load stops the program.
i32 MovieLoadModule::Body(Ptr<char> path) {
  if (IopLoadModule(path, 0, MovieModuleArguments) < 0) {
    PrintFormat(MovieModuleFailedMessage, {path});
    Exit(1);
  }
  return PrintFormat(MovieModuleLoadedMessage, {path});
}

// The size is stored whatever the seek returned.
i32 MovieOpenFile::Body(Ptr<char> path, Ptr<i32> size) {
  const i32 file = FileIoOpen(path, kReadOnly);
  if (file < 0) {
    PrintFormat(MovieOpenFailedMessage, {path});
    return file;
  }
  const i32 end = FileIoSeek(file, 0, kSeekEnd);
  *size = end;
  if (end < 0) {
    PrintFormat(MovieSizeFailedMessage, {path, end});
    FileIoClose(file);
    return -1;
  }
  if (FileIoSeek(file, 0, kSeekStart) < 0) {
    PrintFormat(MovieRewindFailedMessage, {path});
    FileIoClose(file);
    return -1;
  }
  return file;
}

// Waits for the field after `field`, so that the display starts with the other one.
i32 MovieStartDisplay::Body(i32 field) {
  while (GsWaitVerticalBlank(0) == field) LoopHead();
  MovieDisplayRunning = 1;
  MovieEmptyVblanks = 0;
  MovieDisplayVblanks = 0;
  return 1;
}

void MovieStopDisplay::Body() {
  MovieDisplayRunning = 0;
  MovieEmptyVblanks = 0;
}

i32 MovieTeardown::Body() {
  // The display, the file ring and the picture queue are each handed to a release that is one
  // of the game's empty functions.
  EmptyFunctionAt2A4BC0();
  EmptyFunctionAt2A5D90();
  EmptyFunctionAt2A70B0();
  TerminateThread(MovieDecodeThreadId);
  DeleteThread(MovieDecodeThreadId);
  TerminateThread(MovieYieldThreadId);
  DeleteThread(MovieYieldThreadId);
  DmacChannelDisable(kPictureChannel);
  RemoveDmacHandler(kPictureChannel, MovieVideo->dma_handler);
  IntcCauseDisable(kPictureChannel);
  RemoveIntcHandler(kPictureChannel, MovieVideo->vblank_handler);
  MovieDecoderDelete(&MovieVideo);
  MovieAudioFree(&MovieSound);
  return FileIoClose(MovieFile);
}

// An IOP address of 0 counts as success.
i32 MovieAudioSetup::Body(Ptr<MovieAudio> audio, Ptr<u8> ring, i32 ring_size, i32 iop_size) {
  audio->state = 0;
  audio->header_bytes = 0;
  audio->ring_write = 0;
  audio->ring_fill = 0;
  audio->ring_total = 0;
  audio->iop_total = 0;
  audio->iop_write = 0;
  audio->ring = ring;
  audio->ring_size = ring_size;
  audio->iop_size = iop_size;
  const i32 buffer = static_cast<i32>(IopHeapAlloc(iop_size));
  audio->iop_buffer = buffer;
  if (buffer >= 0) {
    ConsolePrint(MovieIopBufferMessage, {buffer});
    return 1;
  }
  ConsolePrint(MovieIopBufferFailedMessage, {buffer});
  return 0;
}

// Silences both cores and stops the block transfers of channels 0 and 1.
void MovieAudioStop::Body(Ptr<MovieAudio> audio) {
  for (const u32 parameter : kVolumeParameters) {
    SoundRemoteCall(kWaitForReply, kSetSoundParameter, {parameter, 0});
  }
  for (u32 channel = 0; channel < 2; ++channel) {
    SoundRemoteCall(kWaitForReply, kBlockTransfer, {channel, kStopTransfer, 0, 0});
  }
  audio->iop_write = 0;
  audio->state = 0;
  audio->header_bytes = 0;
  audio->ring_write = 0;
  audio->ring_fill = 0;
  audio->ring_total = 0;
  audio->iop_total = 0;
}

i32 MovieAudioFree::Body(Ptr<MovieAudio> audio) {
  IopHeapFree(audio->iop_buffer);
  return 1;
}

}  // namespace lifted
