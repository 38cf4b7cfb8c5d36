// The video input ring: its tag chain, the producers' free area and commit, the feeding of the IPU
// input channel, and the time stamps that the decoder takes for each picture. Everything but the
// creation and the reset holds the ring's semaphore.
#include <algorithm>

#include "lifted/kit/hardware.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/movie/routines.h"

namespace lifted {

namespace {

enum DmaTagId : u32 { kRefEnd = 0, kNext = 2, kRef = 3 };
constexpr u32 kUnitQuadwords = kVideoUnitBytes / 16;
constexpr u32 kTagBytes = 16;
constexpr u32 kHoldAllChannels = 0x10000;
// From memory, in chain mode, not started.
constexpr u32 kChainFromMemory = hw::kFromMemory | hw::kChainMode;
constexpr u32 kTagIdBits = 0x0FFFFFFF, kTagIdRef = 0x30000000;
// In IPU_CTRL.
constexpr u32 kOutputFifoCount = 0xF0, kIpuBusy = 0x80000000;

u32 Physical(u32 address) { return address & 0x0FFFFFFF; }

Ptr<u64> TagOf(u32 tags, i32 unit) { return Ptr<u64>(tags + unit * kTagBytes); }

// One REF tag for each unit, then the NEXT tag back to the first.
void WriteChain(Ptr<VideoInputRing> ring) {
  i32 k = 0;
  for (; k < ring->units; ++k) {
    WriteDmaTag(TagOf(ring->tags.Load().address, k),
                ring->data.Load().address + k * kVideoUnitBytes, kRef, kUnitQuadwords);
  }
  const u32 tags = ring->tags.Load().address;
  WriteDmaTag(TagOf(tags, k), Physical(tags), kNext, 0);
}

void ArmChannel(Ptr<VideoInputRing> ring) {
  hw::ToIpuChannel->madr = Physical(ring->data.Load().address);
  hw::ToIpuChannel->tadr = Physical(ring->tags.Load().address);
  SetIpuToDmaControl(kChainFromMemory);
}

void SetChannelControl(Ptr<hw::DmaChannel> channel, u32 control) {
  hw::DmaEnableWrite = hw::DmaEnableRead | kHoldAllChannels;
  channel->chcr = control;
  hw::DmaEnableWrite = hw::DmaEnableRead & ~kHoldAllChannels;
}

}  // namespace

i32 RingDmaUnitIndex::Body(Ptr<VideoInputRing> ring, u32 address) {
  // Where MADR points after the channel has taken the NEXT tag and before it reads tag 0.
  const u32 end = Physical(ring->tags.Load().address + kTagBytes * (ring->units + 1));
  if (address == end) return 0;
  return static_cast<i32>((address - ring->data.Load().address) >> 11);
}

void SetIpuFromDmaControl::Body(u32 control) { SetChannelControl(&hw::FromIpuChannel, control); }

void SetIpuToDmaControl::Body(u32 control) { SetChannelControl(&hw::ToIpuChannel, control); }

void WriteDmaTag::Body(Ptr<u64> tag, u32 address, u32 id, u32 quadwords) {
  *tag = u64{address} << 32 | u64{id} << 28 | quadwords;
}

i32 VideoInputRingCreate::Body(Ptr<VideoInputRing> ring, Ptr<u8> data, Ptr<u8> tags, i32 units,
                               Ptr<void> stamps, i32 stamp_capacity) {
  ring->tags = Ptr<u8>(Physical(tags.address) | 0x20000000);
  ring->size = static_cast<i32>(static_cast<u32>(units) << 11);
  ring->active = 1;
  ring->data = data;
  ring->units = units;
  ring->dma_start = 0;
  ring->dma_units = 0;
  ring->pending = 0;
  ring->total = 0;
  ring->stamps = stamps.As<VideoTimeStamp>();
  ring->stamp_capacity = stamp_capacity;
  ring->stamp_count = 0;
  ring->stamp_write = 0;
  for (i32 i = 0; i < stamp_capacity; ++i) {
    const Ptr<VideoTimeStamp> stamp = stamps.As<VideoTimeStamp>() + i;
    stamp->pts = -1;
    stamp->dts = -1;
    stamp->offset = 0;
    stamp->length = 0;
  }
  const Local<SemaphoreParameters> binary;
  binary->max_count = 1;
  binary->initial_count = 1;
  ring->semaphore = CreateSema(binary);
  // The chain is written through the tag area as it was passed.
  i32 k = 0;
  for (; k < ring->units; ++k) {
    WriteDmaTag(TagOf(tags.address, k), data.address + k * kVideoUnitBytes, kRef, kUnitQuadwords);
  }
  WriteDmaTag(TagOf(tags.address, k), Physical(tags.address), kNext, 0);
  ArmChannel(ring);
  return 1;
}

// Leaves the time stamps and the saved IPU words as they are.
i32 VideoInputRingReset::Body(Ptr<VideoInputRing> ring) {
  ring->active = 1;
  ring->dma_start = 0;
  ring->dma_units = 0;
  ring->pending = 0;
  ring->total = 0;
  ring->saved_to_madr = 0;
  ring->saved_to_tadr = 0;
  ring->saved_to_qwc = 0;
  ring->saved_to_chcr = 0;
  WriteChain(ring);
  ArmChannel(ring);
  return 1;
}

// Two units always stay free between the producer and the DMA region.
void VideoInputRingGetFreeArea::Body(Ptr<VideoInputRing> ring, Ptr<u32> first,
                                     Ptr<i32> first_length, Ptr<u32> second,
                                     Ptr<i32> second_length) {
  WaitSema(ring->semaphore);
  const i32 dma_units = ring->dma_units;
  const i32 pending = ring->pending;
  const i32 size = ring->size;
  const i32 start = ring->dma_start;
  const i32 units = ring->units;
  if (size == 0) Trap(0x2A6368);
  const i32 position = Rem((start + dma_units) * i32{kVideoUnitBytes} + pending, size);
  const i32 free = (units - dma_units - 2) * i32{kVideoUnitBytes} - pending;
  if (size - position >= free) {
    *first_length = free;
    *second_length = 0;
    *first = ring->data.Load().address + position;
    *second = 0;
  } else {
    *first_length = size - position;
    *first = ring->data.Load().address + position;
    *second = ring->data.Load().address;
    *second_length = free - (ring->size - position);
  }
  SignalSema(ring->semaphore);
}

// The caller commits no more than it was offered.
void VideoInputRingCommit::Body(Ptr<VideoInputRing> ring, i32 bytes) {
  WaitSema(ring->semaphore);
  ring->pending += bytes;
  ring->total += bytes;
  SignalSema(ring->semaphore);
}

namespace {

// Retires the units that the channel has read. Gives the unit right after the DMA region, not
// reduced.
i32 RetireReadUnits(Ptr<VideoInputRing> ring, u32 madr) {
  const i32 current = RingDmaUnitIndex(ring, madr);
  const i32 units = ring->units;
  const i32 start = ring->dma_start;
  if (units == 0) Trap(0x2A64D0);
  const i32 consumed = Rem(current + units - start, units);
  const i32 new_start = Rem(start + consumed, units);
  const i32 remaining = ring->dma_units - consumed;
  ring->dma_units = remaining;
  ring->dma_start = new_start;
  return new_start + remaining;
}

// Turns the last tag of the region back into REF and tags `count` new units from `first`, the
// newest REFE.
void TagNewUnits(Ptr<VideoInputRing> ring, i32 end, i32 count) {
  const i32 units = ring->units;
  const i32 last = Rem(end + units - 1, units);
  WriteDmaTag(TagOf(ring->tags.Load().address, last),
              ring->data.Load().address + last * kVideoUnitBytes, kRef, kUnitQuadwords);
  i32 unit = Rem(end, units);
  for (i32 i = 0; i < count; ++i) {
    WriteDmaTag(TagOf(ring->tags.Load().address, unit),
                ring->data.Load().address + unit * kVideoUnitBytes, i == count - 1 ? kRefEnd : kRef,
                kUnitQuadwords);
    const i32 wrap = ring->units;
    if (wrap == 0) Trap(0x2A65C4);
    unit = Rem(unit + 1, wrap);
  }
}

}  // namespace

i32 VideoInputRingFeedDma::Body(Ptr<VideoInputRing> ring) {
  WaitSema(ring->semaphore);
  if (ring->active == 0) {
    MoviePrintMessage(MovieRingStoppedMessage);
    SignalSema(ring->semaphore);
    return 0;
  }
  SetIpuToDmaControl(kChainFromMemory);
  // Read after the stop, the TAG field holds the upper half of the last tag the channel read.
  const u32 control = hw::ToIpuChannel->chcr;
  const u32 madr = hw::ToIpuChannel->madr;
  const i32 end = RetireReadUnits(ring, madr);
  const i32 pending = ring->pending;
  const i32 whole = pending / i32{kVideoUnitBytes};
  ring->pending = pending - whole * i32{kVideoUnitBytes};
  if (whole > 0) TagNewUnits(ring, end, whole);
  const i32 total = ring->dma_units += whole;
  if (total != 0) {
    // With new units the TAG field's ID becomes REF, so the channel goes on to the next tag.
    SetIpuToDmaControl(whole > 0 ? ((control & kTagIdBits) + kTagIdRef) | hw::kStart
                                 : control | hw::kStart);
  }
  SignalSema(ring->semaphore);
  return 1;
}

// The MPEG library's own IPU commands come between a stop and the restart.
i32 VideoInputRingStopDma::Body(Ptr<VideoInputRing> ring) {
  WaitSema(ring->semaphore);
  ring->active = 0;
  SetIpuToDmaControl(kChainFromMemory);
  ring->saved_to_madr = hw::ToIpuChannel->madr;
  ring->saved_to_tadr = hw::ToIpuChannel->tadr;
  ring->saved_to_qwc = hw::ToIpuChannel->qwc;
  ring->saved_to_chcr = hw::ToIpuChannel->chcr;
  // Until the output FIFO is empty.
  while ((hw::IpuControl & kOutputFifoCount) != 0) LoopHead(0x2A66B0);
  SetIpuFromDmaControl(0);
  ring->saved_from_madr = hw::FromIpuChannel->madr;
  ring->saved_from_qwc = hw::FromIpuChannel->qwc;
  ring->saved_from_chcr = hw::FromIpuChannel->chcr;
  ring->saved_bit_position = hw::IpuBitPosition;
  ring->saved_ipu_control = hw::IpuControl;
  SignalSema(ring->semaphore);
  return 1;
}

namespace {

struct ChannelWords {
  u32 madr, qwc, tadr, chcr;
};

// The step back crosses the start of the data, into the last unit.
ChannelWords RestartAcrossTheStart(Ptr<VideoInputRing> ring, u32 m, u32 data) {
  const i32 units = ring->units;
  const u32 m0 = ring->saved_to_madr;
  const u32 size = static_cast<u32>(units) << 11;
  const u32 id = (m0 == data || m0 == data + size) ? 0 : kTagIdRef;
  const i32 start = ring->dma_start;
  const u32 control = ring->saved_to_chcr;
  if (units == 0) Trap(0x2A6808);
  const ChannelWords words{m + size, (data - m) >> 4, Physical(ring->tags.Load().address),
                           (control & kTagIdBits) | id};
  const i32 q = Rem(units - start, units);
  if (q < 0 || q >= ring->dma_units) {
    ring->dma_start = units - 1;
    ring->dma_units = ring->dma_units + 1;
  }
  return words;
}

// The step back crosses into unit `earlier` from unit `unit`: the rest of the earlier unit is
// sent, then the whole of `unit` again.
ChannelWords RestartAcrossAUnit(Ptr<VideoInputRing> ring, u32 m, i32 unit, i32 earlier) {
  const i32 units = ring->units;
  const u32 data = ring->data.Load().address;
  const u32 m0 = ring->saved_to_madr;
  const u32 size = static_cast<u32>(units) << 11;
  if (size == 0) Trap(0x2A6894);
  const i32 start = ring->dma_start;
  const u32 offset = (m0 - data) % size;
  const i32 dma_units = ring->dma_units;
  const u32 control = ring->saved_to_chcr;
  const u32 tags = ring->tags.Load().address;
  const u32 qwc = (data + unit * kVideoUnitBytes - m) >> 4;
  const i32 d = Rem(units + earlier - start, units);
  const i32 e = Rem(start + dma_units, units);
  // REFE when the channel had stopped exactly at the end of the DMA region.
  const u32 id = offset == static_cast<u32>(e) * kVideoUnitBytes ? 0 : kTagIdRef;
  const ChannelWords words{m, qwc, Physical(tags + unit * kTagBytes), (control & kTagIdBits) | id};
  if (d < 0 || d >= dma_units) {
    ring->dma_start = earlier;
    ring->dma_units = dma_units + 1;
  }
  return words;
}

void WaitWhileIpuBusy(u32 loop) {
  while ((hw::IpuControl & kIpuBusy) != 0) LoopHead(loop);
}

}  // namespace

// The library's commands threw away what the IPU held of the bit stream: the input channel goes
// back by as many quadwords and sends them again.
i32 VideoInputRingRestartDma::Body(Ptr<VideoInputRing> ring) {
  const u32 bit_position = ring->saved_bit_position;
  const u32 saved_madr = ring->saved_to_madr;
  const u32 saved_tadr = ring->saved_to_tadr;
  const u32 saved_qwc = ring->saved_to_qwc;
  const u32 saved_chcr = ring->saved_to_chcr;
  const u32 held = ((bit_position >> 8) & 0xF) + ((bit_position >> 16) & 3);
  const u32 m = saved_madr - held * 16;
  WaitSema(ring->semaphore);
  const u32 data = ring->data.Load().address;
  ChannelWords words;
  if (m < data) {
    words = RestartAcrossTheStart(ring, m, data);
  } else {
    const i32 unit = RingDmaUnitIndex(ring, ring->saved_to_madr);
    const i32 earlier = RingDmaUnitIndex(ring, m);
    if (unit == earlier) {
      words = {m, saved_qwc + held, saved_tadr, saved_chcr};
    } else {
      words = RestartAcrossAUnit(ring, m, unit, earlier);
    }
  }
  const u32 from_madr = ring->saved_from_madr;
  if (from_madr != 0 && ring->saved_from_qwc != 0) {
    hw::FromIpuChannel->madr = ring->saved_from_madr;
    hw::FromIpuChannel->qwc = ring->saved_from_qwc;
    SetIpuFromDmaControl(ring->saved_from_chcr | hw::kStart);
  }
  if (ring->dma_units != 0) {
    WaitWhileIpuBusy(0x2A6988);
    // Command 0 empties the input FIFO and sets the bit position.
    hw::IpuCommand = bit_position & 0x7F;
    WaitWhileIpuBusy(0x2A69B8);
  }
  hw::ToIpuChannel->madr = words.madr;
  hw::ToIpuChannel->tadr = words.tadr;
  hw::ToIpuChannel->qwc = words.qwc;
  if (ring->dma_units != 0) SetIpuToDmaControl(words.chcr | hw::kStart);
  hw::IpuControl = ring->saved_ipu_control;
  ring->active = 1;
  SignalSema(ring->semaphore);
  return 1;
}

i32 DeleteVideoInputBuffer::Body(Ptr<VideoInputRing> ring) {
  SetIpuToDmaControl(kChainFromMemory);
  hw::ToIpuChannel->madr = 0;
  hw::ToIpuChannel->tadr = 0;
  DeleteSema(ring->semaphore);
  return 1;
}

i32 VideoInputRingIsActive::Body(Ptr<VideoInputRing> ring) {
  WaitSema(ring->semaphore);
  const i32 active = ring->active;
  SignalSema(ring->semaphore);
  return active;
}

// As the last feed of the channel left it.
i32 VideoInputRingHeldBytes::Body(Ptr<VideoInputRing> ring) {
  WaitSema(ring->semaphore);
  const i32 held = ring->pending + ring->dma_units * i32{kVideoUnitBytes};
  SignalSema(ring->semaphore);
  return held;
}

void VideoInputRingPadToUnit::Body(Ptr<VideoInputRing> ring) {
  WaitSema(ring->semaphore);
  ring->pending = (ring->pending + 2047) / i32{kVideoUnitBytes} * i32{kVideoUnitBytes};
  SignalSema(ring->semaphore);
}

// The registers are sampled before the semaphore is taken.
i32 TakeVideoTimestamp::Body(Ptr<VideoInputRing> ring, Ptr<PictureTimes> times) {
  const u32 bit_position = hw::IpuBitPosition;
  const i32 units = ring->units;
  const i32 semaphore = ring->semaphore;
  const u32 saved_position = ring->saved_bit_position;
  const u32 madr = hw::ToIpuChannel->madr;
  // The bytes that the IPU has fetched and not yet used.
  const u32 fifo = (((bit_position >> 8) & 0xF) + ((bit_position >> 16) & 3)) * 16;
  WaitSema(semaphore);
  times->dts = -1;
  times->pts = -1;
  const u32 base = ring->data.Load().address;
  const u32 size = static_cast<u32>(units) << 11;
  const u32 read =
      RemUnsigned(madr + (((saved_position >> 3) & 0xF) | (size - fifo)) - base, size, 0x2A6F68);
  const i32 count = ring->stamp_count;
  const i32 write = ring->stamp_write;
  if (count >= 1) {
    const i32 capacity = ring->stamp_capacity;
    const Ptr<VideoTimeStamp> stamps = ring->stamps;
    i32 consumed = 0;
    for (i32 k = 0; k < count; ++k) {
      const Ptr<VideoTimeStamp> entry =
          stamps + Rem(write - count + capacity + k, capacity, 0x2A6FB4);
      const i32 distance =
          Rem(static_cast<i32>(read + size) - entry->offset, static_cast<i32>(size));
      if (distance >= entry->length) {
        ++consumed;
        continue;
      }
      if (entry->pts >= 0) {
        times->pts = entry->pts;
        times->dts = entry->dts;
        entry->dts = -1;
        entry->pts = -1;
      }
      break;
    }
    ring->stamp_count = count - std::min(count, consumed);
  }
  SignalSema(ring->semaphore);
  return 1;
}

}  // namespace lifted
