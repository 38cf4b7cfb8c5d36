// sceMpegDemuxPss and sceMpegDemuxPssRing: a piece of the program stream from guest memory through
// the instance's demultiplexer.
#include <vector>

#include "runtime/core/bus.h"
#include "runtime/core/dispatch.h"
#include "video/mpeg/mpeg_library.h"

namespace ps2host {
namespace {

using lifted::reg::a0;
using lifted::reg::a1;
using lifted::reg::a2;
using lifted::reg::a3;
using lifted::reg::t0;
using lifted::reg::v0;

// Leaves room for at least 256 payload bytes behind the 64-byte header.
constexpr u32 kSmallestWorkArea = 0x140;
constexpr u32 kBlockHeader = 64;

// Leaves the output untouched when the range has no host memory, so the caller's zeros stand in
// for it.
void CopyFromGuest(u32 address, u8* out, u32 size) {
  if (size == 0) return;
  if (const u8* bytes = GetBus().Translate(address, size)) std::copy(bytes, bytes + size, out);
}

}  // namespace

void DemuxStreamSink(lifted::Context& ctx, MpegInstance& instance, u8 sub_stream, const u8* data,
                     u64 size, u64 time_stamp, bool has_time_stamp) {
  const u32 channel = sub_stream & 0x0F;
  // A callback of type 2 for the channel wins over one of type 1. The channel is the low nibble of
  // the sub-stream, so 0x82 is channel 2.
  auto entry = instance.stream_callbacks.find({2, channel});
  if (entry == instance.stream_callbacks.end())
    entry = instance.stream_callbacks.find({1, channel});
  if (entry == instance.stream_callbacks.end() || entry->second.function == 0) return;
  const u32 area = instance.work_area, area_size = instance.work_area_size;
  if (area == 0 || area_size < kSmallestWorkArea || size == 0) return;
  // Copied, so a callback that registers another one for this channel does not change who gets the
  // rest of this payload.
  const MpegCallback callback = entry->second;
  Bus& bus = GetBus();
  const u64 chunk_size = area_size - kBlockHeader;
  // Each round reuses the work area for one piece and one guest call: an area of 0x140 bytes
  // splits 600 bytes into 256, 256 and 88. Every piece carries the same time stamp, or all ones if
  // there is none.
  for (u64 at = 0; at < size; at += chunk_size) {
    const u64 chunk = std::min(chunk_size, size - at);
    bus.WriteBlock(area + kBlockHeader, data + at, chunk);
    bus.Write(area, 5, 4);
    bus.Write(area + 4, 0, 4);
    bus.Write(area + 8, area + kBlockHeader, 4);
    bus.Write(area + 12, chunk, 4);
    bus.Write(area + 16, has_time_stamp ? time_stamp : ~u64{0}, 8);
    bus.Write(area + 24, ~u64{0}, 8);
    const lifted::Context saved = ctx;
    ctx.gpr[a0] = instance.record;
    ctx.gpr[a1] = area;
    ctx.gpr[a2] = callback.data;
    CallGuestFunction(ctx, callback.function);
    // The callback's registers are discarded, but the time it used and a pending preemption must
    // outlast the restore.
    const i64 budget = ctx.budget;
    const u32 preempt = ctx.preempt_request;
    ctx = saved;
    ctx.budget = budget;
    ctx.preempt_request = preempt;
  }
}

void DemuxImpl(lifted::Context& ctx, bool ring) {
  const u32 record = ctx.Word(a0), data = ctx.Word(a1), count = ctx.Word(a2);
  const u32 ring_start = ring ? ctx.Word(a3) : data;
  const u32 ring_size = ring ? ctx.Word(t0) : count;
  MpegInstance* instance = FindMpegInstance(record);
  if (!instance || count == 0) {
    ctx.gpr[v0] = 0;
    return;
  }
  std::vector<u8> bytes(count, 0);
  const u32 ring_end = ring_start + ring_size;
  if (!ring || ring_size == 0 || data < ring_start || data >= ring_end) {
    CopyFromGuest(data, bytes.data(), count);
  } else {
    // Splits a piece that wraps: with a ring of 0x400 bytes at 0x1000, reading 0x200 from 0x1300
    // takes 0x100 there and 0x100 from 0x1000.
    const u32 first = std::min(count, ring_end - data);
    CopyFromGuest(data, bytes.data(), first);
    CopyFromGuest(ring_start, bytes.data() + first, count - first);
  }
  PssDemuxer& demuxer = *instance->demuxer;
  // Set anew on each call, because it refers to this call's context; the Run below is what uses
  // it.
  demuxer.stream_sink = [&ctx, instance](u8 sub_stream, const u8* payload, u64 size, u64 stamp,
                                         bool has) {
    DemuxStreamSink(ctx, *instance, sub_stream, payload, size, stamp, has);
  };
  demuxer.Append(bytes.data(), bytes.size());
  demuxer.Run();
  if (demuxer.end) instance->end = true;
  // The whole count is reported as consumed, since the demultiplexer holds its own copy, including
  // a unit that is cut off.
  ctx.SetWord(v0, count);
}

}  // namespace ps2host
