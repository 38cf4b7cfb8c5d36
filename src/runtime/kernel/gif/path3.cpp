/*
 * Passes GIF channel data on to the graphics link, or queues it in held_ while the mask is set or
 * older words still wait. Queued segments are spans, each with an owner that keeps its words
 * alive. VIF1 events, the end of a frame and a reset drain the queue from the front, so words
 * leave in the order they came. Mask changes also go to GIF_STAT.
 */
#include "runtime/kernel/gif/path3.h"

#include <vector>

#include "base/log.h"
#include "runtime/kernel/dma/chain.h"
#include "runtime/kernel/gif/status.h"
#include "runtime/kernel/graphics_link.h"

namespace ps2host {
namespace {

// As much of a GIF tag as tells where its packet ends.
struct PacketExtent {
  enum Format : u64 { kPacked, kRegisterList };

  u64 tag;

  bool EndsPacket() const { return Bit(tag, 15); }

  // A register count of 0 means 16. Register lists fit two registers in a quadword, rounded up: 3
  // loops of 3 registers take 5 quadwords.
  u64 DataQuadwords() const {
    const u64 loops = Bits(tag, 0, 15);
    const u64 registers = Bits(tag, 60, 4) != 0 ? Bits(tag, 60, 4) : 16;
    switch (Bits(tag, 58, 2)) {
      case kPacked: return loops * registers;
      case kRegisterList: return (loops * registers + 1) / 2;
      default: return loops;  // An image.
    }
  }
};

}  // namespace

void Path3::GifPath3Sink(std::span<const u32> words, u32 source) {
  if (!MustHold()) return graphics_.SendPath3(words, source);
  // The held span points into this vector, which the shared pointer keeps alive after the caller's
  // words are gone.
  const auto copy = std::make_shared<const std::vector<u32>>(words.begin(), words.end());
  Hold(*copy, copy);
}

void Path3::ShowWaiting(u64 quadwords) { GifStat::Load().AfterTransfer(quadwords).Store(); }

void Path3::Deliver(const std::shared_ptr<const ChainCopy>& copy, u64 quadwords) {
  if (MustHold()) {
    copy->ForEachRun([&](std::span<const u32> words, u32) { Hold(words, copy); });
    ShowWaiting(quadwords);
  } else {
    copy->ForEachRun(
        [&](std::span<const u32> words, u32 source) { graphics_.SendPath3(words, source); });
  }
}

void Path3::Vif1MaskPath3(bool masked) {
  if (graphics_.Trace()) Log("[vif1] MSKPATH3 %d, %zu PATH3 words held", masked, held_.words);
  SetMask(masked);
  // Words behind that packet stay queued, and while they do, MustHold puts new data behind them
  // even with the mask off.
  if (!masked) ReleaseHeldPath3(WordsUpToEndOfPacket());
}

void Path3::Vif1Path3Event(const char* name) {
  if (std::FILE* trace = graphics_.Trace()) {
    std::fprintf(trace, "[vif1] %s, %zu PATH3 words held\n", name, held_.words);
  }
  if (!masked_) ReleaseHeldPath3(held_.words);
}

void Path3::ReleaseHeldPath3AtFrame() {
  if (!masked_) ReleaseHeldPath3(held_.words);
}

void Path3::GifReset() {
  SetMask(false);
  ReleaseHeldPath3(held_.words);
}

void Path3::Hold(std::span<const u32> words, std::shared_ptr<const void> owner) {
  if (words.empty()) return;
  held_.segments.push_back({words, std::move(owner)});
  held_.words += words.size();
}

void Path3::SetMask(bool masked) {
  masked_ = masked;
  GifStat::Load().WithMask(masked).Store();
}

// Stops short of a tag that is not all there, but takes what there is of a packet's data.
size_t Path3::WordsUpToEndOfPacket() const {
  auto segment = held_.segments.begin();
  size_t segment_start = 0;
  const auto word_at = [&](size_t position) -> u64 {  // Positions only grow.
    while (position - segment_start >= segment->words.size())
      segment_start += segment++->words.size();
    return segment->words[position - segment_start];
  };

  size_t position = 0;
  while (position + kQuadwordWords <= held_.words) {
    const u64 low = word_at(position);
    const PacketExtent packet{low | word_at(position + 1) << 32};
    // The tag itself counts too: 2 loops of 3 packed registers advance by (1 + 6) * 4 = 28 words.
    position += (1 + packet.DataQuadwords()) * kQuadwordWords;
    if (packet.EndsPacket()) break;
  }
  return std::min(position, held_.words);
}

void Path3::ReleaseHeldPath3(size_t count) {
  while (count != 0) {
    // A reference, so trimming it shortens the queued segment itself. The count must not exceed
    // held_.words, or front() would meet an empty queue.
    std::span<const u32>& words = held_.segments.front().words;
    const size_t piece = std::min(count, words.size());
    graphics_.SendPath3(words.first(piece), kNoSource);
    words = words.subspan(piece);
    held_.words -= piece;
    count -= piece;
    if (words.empty()) held_.segments.pop_front();
  }
}

}  // namespace ps2host
