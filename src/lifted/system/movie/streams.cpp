// The demultiplexer's two stream callbacks: video packets go to the video input ring with their
// time stamps, sound packets to the EE audio ring after the stream's 40-byte header.
#include <algorithm>

#include "lifted/library/support/routines.h"
#include "lifted/system/movie/routines.h"
#include "lifted/system/movie/two_segments.h"

namespace lifted {

namespace {

// Carries demultiplexed packets out of the file ring into the video and sound rings. Source and
// target can both wrap, so each callback cuts its packet at the file ring's end, asks for up to
// two free segments, copies, and commits the count that was copied. A packet is taken whole or not
// at all, and the callback answers 0 when nothing was copied. The commit assumes that the bytes
// went in the order in which the segments were offered.
constexpr i32 kSoundPacketLead = 4;  // bytes before each sound packet's samples

// Gives the uncached view of main memory, 0x00123450 to 0x20123450, so the bytes reach memory
// without a cache flush before the IPU input channel reads them.
u32 Uncached(u32 address) { return (address & 0x0FFFFFFF) | 0x20000000; }

struct Area {
  Local<u32> first;
  Local<i32> first_length;
  Local<u32> second;
  Local<i32> second_length;
};

}  // namespace

void MovieAudioGetFreeArea::Body(Ptr<MovieAudio> audio, Ptr<u32> first, Ptr<i32> first_length,
                                 Ptr<u32> second, Ptr<i32> second_length) {
  // Until the header is complete, its missing bytes come first and the whole ring second, so one
  // copy can finish the header and spill into the ring. With 16 of 40 bytes held, the first
  // segment is 24 long.
  if (audio->state == kAudioHeader) {
    const i32 header = audio->header_bytes;
    *first_length = i32{kMovieAudioHeaderBytes} - header;
    *first = (&audio->header[0]).address + header;
    *second_length = audio->ring_size;
    *second = audio->ring.Load().address;
    return;
  }
  // In a ring of 0xC000 with 0x8000 filled and writing at 0xA000, 0x4000 are free: 0x2000 up to
  // the end and 0x2000 from the start.
  const i32 free = audio->ring_size - audio->ring_fill;
  const i32 tail = audio->ring_size - audio->ring_write;
  if (tail >= free) {
    *first_length = free;
    *second_length = 0;
    *first = audio->ring.Load().address + audio->ring_write;
    *second = 0;
  } else {
    *first_length = tail;
    *first = audio->ring.Load().address + audio->ring_write;
    *second = audio->ring.Load().address;
    *second_length = free - tail;
  }
}

void MovieAudioCommit::Body(Ptr<MovieAudio> audio, i32 bytes) {
  if (audio->state == kAudioHeader) {
    // The header takes its share first: with 16 bytes held, a commit of 100 completes it with 24
    // and leaves 76 for the ring.
    const u32 take = std::min(kMovieAudioHeaderBytes - static_cast<u32>(audio->header_bytes.Load()),
                              static_cast<u32>(bytes));
    const i32 header = audio->header_bytes += static_cast<i32>(take);
    if (static_cast<u32>(header) >= kMovieAudioHeaderBytes) audio->state = kAudioReceiving;
    bytes -= static_cast<i32>(take);
  }
  const i32 size = audio->ring_size;
  if (size == 0) Trap(0x2A4488);
  audio->ring_fill += bytes;
  audio->ring_total += bytes;
  audio->ring_write = Rem(audio->ring_write + bytes, size);
}

i32 OnVideoStreamData::Body(Ptr<MpegRecord>, Ptr<StreamCallbackRecord> packet, Ptr<void> data) {
  const Ptr<MovieFileRing> ring = data.As<MovieFileRing>();
  const u32 start = packet->data.Load().address;
  const i32 length = packet->length;
  const u32 ring_end = (&ring->data[0]).address + static_cast<u32>(ring->capacity.Load());
  const i32 first = static_cast<i32>(std::min(static_cast<u32>(length), ring_end - start));
  const Area area;
  MovieVideoGetFreeArea(&MovieVideo, area.first, area.first_length, area.second,
                        area.second_length);
  const i32 copied = StreamCopyToTwoSegments(Ptr<u8>(Uncached(*area.first)), *area.first_length,
                                             Ptr<u8>(Uncached(*area.second)), *area.second_length,
                                             Ptr<u8>(start), first, ring->data, length - first);
  // The stamp gets the address as the ring gave it, because its offset is measured from the ring's
  // own base. When the stamp is refused, the data is still committed, without its times.
  if (copied > 0 && MovieVideoAddTimeStamp(&MovieVideo, packet->pts, packet->dts,
                                           Ptr<u8>(*area.first), copied) == 0) {
    MoviePrintMessage(MovieStampsFullMessage);
  }
  MovieVideoCommit(&MovieVideo, copied);
  return copied > 0 ? 1 : 0;
}

// A packet shorter than its lead is taken as empty: its length would come out negative, and the
// copy would run over memory.
i32 OnAudioStreamData::Body(Ptr<MpegRecord>, Ptr<StreamCallbackRecord> packet, Ptr<void> data) {
  const Ptr<MovieFileRing> ring = data.As<MovieFileRing>();
  const u32 capacity = static_cast<u32>(ring->capacity.Load());
  const u32 ring_end = (&ring->data[0]).address + capacity;
  u32 source = packet->data.Load().address + kSoundPacketLead;
  // The lead can itself cross the end: a packet starting 2 bytes before it has its samples from
  // byte 2 of the ring.
  if (source >= ring_end) source -= capacity;
  const i32 length = std::max(packet->length - kSoundPacketLead, 0);
  const Area area;
  MovieAudioGetFreeArea(&MovieSound, area.first, area.first_length, area.second,
                        area.second_length);
  const i32 first = std::min(length, static_cast<i32>(ring_end - source));
  const i32 copied = StreamCopyToTwoSegments(Ptr<u8>(*area.first), *area.first_length,
                                             Ptr<u8>(*area.second), *area.second_length,
                                             Ptr<u8>(source), first, ring->data, length - first);
  MovieAudioCommit(&MovieSound, copied);
  return copied > 0 ? 1 : 0;
}

// All or nothing, like CopyToTwoSegments, with the cases taken the other way round.
i32 StreamCopyToTwoSegments::Body(Ptr<u8> first, i32 first_length, Ptr<u8> second,
                                  i32 second_length, Ptr<u8> source, i32 source_length,
                                  Ptr<u8> source2, i32 source2_length) {
  // This check lets the split do without the second length. With a first segment of 10, pieces of
  // 6 and 8 go as 6 and 4 there and 4 in the second.
  if (first_length + second_length < source_length + source2_length) return 0;
  return SplitAcrossTwoSegments(
      first, first_length, second, source, source_length, source2, source2_length,
      [](Ptr<u8> to, Ptr<u8> from, i32 length) { MemoryCopy(to, from, length); });
}

i32 MovieVideoAddTimeStamp::Body(Ptr<MovieDecoder> decoder, i64 pts, i64 dts, Ptr<u8> data,
                                 i32 length) {
  const Local<VideoTimeStamp> stamp;
  stamp->pts = pts;
  stamp->dts = dts;
  stamp->offset = static_cast<i32>(data.address - decoder->input->data.Load().address);
  stamp->length = length;
  // The offset was measured from decoder->input, so that must be the same ring as MovieVideoInput.
  return VideoTimeStampAdd(&MovieVideoInput, stamp);
}

}  // namespace lifted
