// The time stamps of the video input ring: each covers the ring bytes that came with it, and goes
// when the producer writes over its data.
#include <algorithm>

#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/movie/routines.h"

namespace lifted {

namespace {

Ptr<VideoTimeStamp> Oldest(Ptr<VideoInputRing> ring, i32 k) {
  const i32 index = Rem(ring->stamp_write - ring->stamp_count + ring->stamp_capacity + k,
                        ring->stamp_capacity, 0x2A6BCC);
  return ring->stamps.Load() + index;
}

// Empties a stamp that still holds its times, with a message; the count falls in any case.
void Retire(Ptr<VideoInputRing> ring, Ptr<VideoTimeStamp> stamp, Ptr<char> message) {
  if (stamp->pts >= 0) {
    MoviePrintMessage(message);
    stamp->length = 0;
    stamp->pts = -1;
    stamp->dts = -1;
    stamp->offset = 0;
  }
  ring->stamp_count = std::max(ring->stamp_count - 1, 0);
}

}  // namespace

// How far `offset` lies after a stamp's start decides.
i32 VideoTimeStampCovers::Body(Ptr<VideoInputRing> ring, i32 offset) {
  const i32 units = ring->units;
  const i32 count = ring->stamp_count;
  if (count <= 0) return 0;
  const i32 size = static_cast<i32>(static_cast<u32>(units) << 11);
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    const Ptr<VideoTimeStamp> stamp = Oldest(ring, i);
    i32 distance = offset + size - stamp->offset;
    if (size != 0) distance = Rem(distance, size);
    if (distance < stamp->length) return 1;
  }
  return 0;
}

// Walks from the oldest stamp. While the new range starts inside a held stamp, the oldest is
// retired, whichever holds it; a stamp whose start the range overwrites is cut to what is left,
// even to a negative length.
i32 VideoTimeStampDropOverwritten::Body(Ptr<VideoInputRing> ring, Ptr<VideoTimeStamp> stamp) {
  const i32 count = ring->stamp_count;
  const i32 capacity = ring->stamp_capacity;
  const i32 write = ring->stamp_write;
  i32 index = Rem(write + capacity - count, capacity, 0x2A6C78);
  const i32 size = static_cast<i32>(static_cast<u32>(ring->units.Load()) << 11);
  if (count <= 0) return 0;
  Ptr<VideoTimeStamp> held = ring->stamps.Load() + index;
  if (held->length == 0 || stamp->length == 0) return 0;
  i32 start = stamp->offset;
  for (;;) {
    LoopHead();
    bool ending = false;
    if (VideoTimeStampCovers(ring, start) == 1) {
      Retire(ring, held, MovieStampRetiredMessage);
    } else {
      if (size == 0) Trap(0x2A6CF0);
      const i32 held_start = held->offset;
      const i32 length = stamp->length;
      const i32 distance = Rem(size - start + held_start, size);
      if (distance < length) {
        held->offset = start + length;
        const i32 left = held->length + held_start - (start + length);
        held->length = left;
        if (left == 0) Retire(ring, held, MovieStampOverwrittenMessage);
      } else {
        ending = true;
      }
    }
    index = Rem(index + 1, ring->stamp_capacity, 0x2A6D80);
    if (ending) return 0;
    held = ring->stamps.Load() + index;
    if (held->length == 0 || stamp->length == 0) return 0;
    start = stamp->offset;
  }
}

i32 VideoTimeStampAdd::Body(Ptr<VideoInputRing> ring, Ptr<VideoTimeStamp> stamp) {
  WaitSema(ring->semaphore);
  i32 added = 0;
  if (ring->stamp_count < ring->stamp_capacity) {
    VideoTimeStampDropOverwritten(ring, stamp);
    const Ptr<VideoTimeStamp> entry = ring->stamps.Load() + ring->stamp_write;
    entry->offset = stamp->offset;
    entry->pts = stamp->pts;
    const Ptr<VideoTimeStamp> same = ring->stamps.Load() + ring->stamp_write;
    same->length = stamp->length;
    same->dts = stamp->dts;
    ring->stamp_count += 1;
    ring->stamp_write = Rem(ring->stamp_write + 1, ring->stamp_capacity, 0x2A6E98);
    added = 1;
  }
  SignalSema(ring->semaphore);
  return added;
}

}  // namespace lifted
