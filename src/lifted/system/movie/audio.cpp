// The movie's sound: the EE audio ring is pumped in 512-byte blocks into a buffer on the IOP, which
// the sound processor plays in a loop by block transfer on channel 0.
#include <algorithm>

#include "lifted/sdk/kernel/routines.h"
#include "lifted/sdk/sound/routines.h"
#include "lifted/system/movie/routines.h"
#include "lifted/system/movie/two_segments.h"

namespace lifted {

namespace {

constexpr i32 kWaitForReply = 1;
constexpr u32 kSetSoundParameter = 0x8010, kBlockTransfer = 0x80E0, kBlockTransferStatus = 0x8100;
constexpr u32 kLoopPlayback = 0x10;
constexpr i32 kBlockBytes = 512;
// Only the low 24 bits of the status reply are taken as the playing address; the bits above them
// would spoil the subtraction of the buffer's start.
constexpr u32 kPositionBits = 0xFFFFFF;

// The inputs of both cores at full volume, and the mix switches that take them in.
constexpr struct {
  u32 parameter, value;
} kMovieSoundSettings[] = {
    {0x0F80, 0x7FFF}, {0x1080, 0x7FFF}, {0x0D81, 0x7FFF},
    {0x0E81, 0x7FFF}, {0x0800, 0x00C0}, {0x0801, 0x000C},
};

// The room in the IOP buffer as up to two pieces. The second is needed when the room runs past the
// buffer's end and goes on at its start; otherwise its address and length are 0.
struct Area {
  Local<u32> first;
  Local<i32> first_length;
  Local<u32> second;
  Local<i32> second_length;
};

}  // namespace

// The total counts all bytes sent so far, so this turns to 1 once the IOP buffer has been filled
// to its end for the first time.
i32 MovieAudioIsPrimed::Body(Ptr<MovieAudio> audio) {
  return audio->iop_total >= audio->iop_size ? 1 : 0;
}

// The game's own sound settings are not put back afterwards.
i32 MovieAudioStart::Body(Ptr<MovieAudio> audio) {
  for (const auto& setting : kMovieSoundSettings) {
    SoundRemoteCall(kWaitForReply, kSetSoundParameter, {setting.parameter, setting.value});
  }
  // The loop length is cut to whole blocks, so a size of 1300 would loop over 1024 bytes. The
  // state changes whatever the call returns, and from then on MovieAudioSendToIop asks for the
  // playing position instead of filling from the start.
  const i32 result = SoundRemoteCall(
      kWaitForReply, kBlockTransfer,
      {0, kLoopPlayback, audio->iop_buffer.Load(), audio->iop_size / kBlockBytes * kBlockBytes});
  audio->state = kAudioPlaying;
  return result;
}

i32 MovieAudioSendToIop::Body(Ptr<MovieAudio> audio) {
  const i32 state = audio->state;
  if (state == kAudioHeader) return 0;
  const Area to;
  // Nothing plays yet, so the room is simply what is left of the first filling. With a size of
  // 4096 and 1024 bytes sent, it is 3072 bytes at offset 1024. When the buffer is full the length
  // is 0 and nothing more goes until playback starts.
  if (state == kAudioReceiving) {
    const i32 size = audio->iop_size;
    if (size == 0) Trap(0x2A45FC);
    *to.first = static_cast<u32>(audio->iop_buffer + Rem(audio->iop_total, size));
    *to.first_length = audio->iop_size - audio->iop_total;
    *to.second = 0;
    *to.second_length = 0;
  } else {
    const u32 status =
        static_cast<u32>(SoundRemoteCall(kWaitForReply, kBlockTransferStatus, {0, 0}));
    // Turns the playing address into an offset from the buffer's start, the form
    // MovieAudioIopFreeArea compares with the write offset.
    const i32 played = static_cast<i32>(status & kPositionBits) - audio->iop_buffer;
    MovieAudioIopFreeArea(to.first, to.first_length, to.second, to.second_length, audio, played);
  }
  const i32 ring_size = audio->ring_size;
  if (ring_size == 0) Trap(0x2A4690);
  // The read position is not stored but follows from the write position and the fill. Adding the
  // ring size first keeps the value from going negative: with size 8192, write 1024 and fill 2048
  // it is 7168.
  const i32 read = Rem(audio->ring_write + ring_size - audio->ring_fill, ring_size);
  // A part block stays in the ring for a later call: of 1300 bytes, 1024 are ready and 276 wait.
  const i32 ready = audio->ring_fill / kBlockBytes * kBlockBytes;
  // What lies before the ring's end goes first and the rest follows from the ring's start. Reading
  // 2048 bytes at 7168 of 8192 gives 1024 and 1024.
  const i32 first = std::min(ready, audio->ring_size - read);
  i32 sent = 0;
  // Both sides need at least one whole block. A negative room fails this test too, so it never
  // reaches the copy.
  if (*to.first_length + *to.second_length > kBlockBytes - 1 && ready >= kBlockBytes) {
    sent = SifCopyToTwoSegments(*to.first, *to.first_length, *to.second, *to.second_length,
                                audio->ring.Load() + read, first, audio->ring, ready - first);
  }
  const i32 iop_size = audio->iop_size;
  if (iop_size == 0) Trap(0x2A4720);
  // The counters move by what was really sent, not by what was ready. The total keeps growing,
  // while the write offset wraps at the buffer's size.
  audio->ring_fill -= sent;
  audio->iop_total += sent;
  audio->iop_write = Rem(audio->iop_write + sent, iop_size);
  return sent;
}

// Keeps one block free before the playing position. A negative room is no room.
void MovieAudioIopFreeArea::Body(Ptr<u32> first, Ptr<i32> first_length, Ptr<u32> second,
                                 Ptr<i32> second_length, Ptr<MovieAudio> audio, i32 play_offset) {
  const i32 size = audio->iop_size;
  if (size == 0) Trap(0x2A475C);
  const i32 write = audio->iop_write;
  // With size 4096, write 1024 and play 3072, the distance is 2048, less one block 1536. Equal
  // positions count as an empty buffer and give 3584; the block held back keeps a full buffer from
  // looking the same.
  const i32 free = Rem(play_offset + size - write - kBlockBytes, size) / kBlockBytes * kBlockBytes;
  // With size 4096, write 3584 and play 2048 the room is 2048, but only 512 bytes remain before
  // the end, so the other 1536 start at the buffer's beginning.
  if (size - write >= free) {
    *first = static_cast<u32>(audio->iop_buffer + write);
    *first_length = free;
    *second = 0;
    *second_length = 0;
  } else {
    *first = static_cast<u32>(audio->iop_buffer + write);
    *first_length = size - write;
    *second = static_cast<u32>(audio->iop_buffer.Load());
    *second_length = free - (size - write);
  }
}

// The source is clipped to the room there is.
i32 SifCopyToTwoSegments::Body(u32 first, i32 first_length, u32 second, i32 second_length,
                               Ptr<u8> source, i32 source_length, Ptr<u8> source2,
                               i32 source2_length) {
  // The excess comes off the second source first, as it holds the later data. With room for 1024
  // and sources of 768 and 512, the second shrinks to 256. If the excess covers the whole second
  // source, the first is cut to the room.
  if (first_length + second_length < source_length + source2_length) {
    const i32 over = source_length + source2_length - (first_length + second_length);
    if (over < source2_length) {
      source2_length -= over;
    } else {
      source_length = first_length + second_length;
      source2_length = 0;
    }
  }
  // The split is not told the second piece's length, so it relies on the clipping above to keep
  // the sources within the room.
  return SplitAcrossTwoSegments(
      first, first_length, second, source, source_length, source2, source2_length,
      [](u32 to, Ptr<u8> from, i32 length) { SifCopyToIop(to, from, length); });
}

// An empty or negative size starts no transfer, so a caller may pass a zero-length piece.
i32 SifCopyToIop::Body(u32 destination, Ptr<void> source, i32 size) {
  if (size <= 0) return 0;
  const Local<SifDmaDescriptor> transfer;
  transfer->source = source;
  transfer->iop_address = destination;
  transfer->size = size;
  transfer->attributes = 0;
  // The DMA reads main memory, not the cache, so the source and the descriptor must be written
  // back before the transfer is queued.
  FlushCache(0);
  // The wait runs until the kernel no longer reports the transfer as queued or running. The
  // descriptor is a local and the source belongs to a ring that is refilled, so neither may be
  // released earlier.
  const i32 id = SifSetDma(transfer, 1);
  while (SifDmaStat(id) >= 0) LoopHead();
  return size;
}

}  // namespace lifted
