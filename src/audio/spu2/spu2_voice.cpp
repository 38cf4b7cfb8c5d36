/*
 * Walks a voice from block to block, keeping the last samples of the old block ahead of the new
 * ones for interpolation.
 */
#include "audio/spu2/spu2_voice.h"

namespace ps2host::iop {

using namespace audio;

void Spu2Voice::KeyOn(const SoundMemory& memory) {
  decoder_ = {};
  counter_ = 0;
  samples_ = {};
  // Must precede EnterBlock, which decodes only while the envelope is on.
  envelope.KeyOn();
  EnterBlock(SoundMemory::BlockAddress(start_address), memory);
}

void Spu2Voice::LeaveBlock(u32 address, const AdpcmBlock& left, const SoundMemory& memory) {
  std::copy(samples_.end() - kInterpolationHistory, samples_.end(), samples_.begin());
  // A voice stopped here still moves to its loop address, but decodes nothing there.
  if (left.ends() && !left.repeats()) envelope.Stop();
  EnterBlock(left.ends() ? loop_address : SoundMemory::Wrap(address + AdpcmBlock::kSize), memory);
}

void Spu2Voice::EnterBlock(u32 address, const SoundMemory& memory) {
  next_address = address;
  const AdpcmBlock block = memory.Block(address);
  if (block.starts_loop()) loop_address = SoundMemory::BlockAddress(address);
  if (envelope.IsOn()) decoder_.Decode(block, std::span(samples_).last<AdpcmBlock::kSamples>());
}

}  // namespace ps2host::iop
