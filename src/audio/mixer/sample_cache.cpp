/*
 * Decodes a sample from sound memory when it is first asked for, and shares the result under its
 * block address. A transfer writes the memory first and then drops each decoded sample whose
 * address range it overlaps, so the next Fetch decodes the new bytes.
 */
#include "audio/mixer/sample_cache.h"

#include "audio/dsp/gaussian.h"

namespace gv2::sound::mixer {
namespace {

constexpr u32 kBlocksInMemory = SoundMemory::kSize / AdpcmBlock::kSize;

u32 NextBlock(u32 address) { return SoundMemory::Wrap(address + AdpcmBlock::kSize); }

}  // namespace

std::shared_ptr<const DecodedSample> SampleCache::Fetch(u32 start_address) {
  const u32 start = SoundMemory::BlockAddress(start_address);
  std::shared_ptr<const DecodedSample>& sample = samples_[start];
  if (!sample) sample = std::make_shared<DecodedSample>(Decode(start));
  return sample;
}

// Memory that was never written is zero, so it gives one silent block.
DecodedSample SampleCache::Decode(u32 start) const {
  // The zeros in front give the interpolation silence to look back at for the first samples.
  DecodedSample sample{std::vector<i16>(kInterpolationHistory), {}, start, start};
  AdpcmDecoder decoder;
  u32 loop_start = start;
  u32 address = start;
  AdpcmBlock block;
  for (u32 blocks = 1;; ++blocks, address = NextBlock(address)) {
    block = memory_.Block(address);
    decoder.Append(block, sample.main);
    sample.lowest_address = std::min(sample.lowest_address, address);
    sample.highest_address = std::max(sample.highest_address, address + AdpcmBlock::kSize);
    if (block.starts_loop()) loop_start = address;
    // The walk ends at memory that was never written, and the block count bounds it when no block
    // carries an end flag, since addresses wrap.
    const bool next_is_written = address < high_water_ && NextBlock(address) < high_water_;
    if (block.ends() || !next_is_written || blocks == kBlocksInMemory) break;
  }
  if (!block.ends() || !block.repeats()) return sample;

  // The loop is decoded anew, since its prediction now starts from the sample's end.
  sample.loop.assign(sample.main.end() - kInterpolationHistory, sample.main.end());
  for (u32 at = loop_start;; at = NextBlock(at)) {
    decoder.Append(memory_.Block(at), sample.loop);
    if (at == address) return sample;
  }
}

void SampleCache::Transfer(const VoiceTransfer& transfer, std::span<u8> iop_bytes) {
  if (!memory_.Transfer(transfer, iop_bytes)) return;
  const u32 start = SoundMemory::Wrap(transfer.sound_address);
  const u32 end = start + transfer.size;
  // A transfer may run past the end of memory and go on at 0. With 0x200 bytes from kSize - 0x100,
  // the mark stops at kSize and the second call below drops what overlaps [0, 0x100).
  high_water_ = std::max(high_water_, std::min(end, SoundMemory::kSize));
  InvalidateDecodedSamples(start, end);
  if (end > SoundMemory::kSize) InvalidateDecodedSamples(0, end - SoundMemory::kSize);
}

void SampleCache::InvalidateDecodedSamples(u32 start, u32 end) {
  std::erase_if(samples_, [&](const auto& entry) {
    return entry.second->lowest_address < end && start < entry.second->highest_address;
  });
}

}  // namespace gv2::sound::mixer
