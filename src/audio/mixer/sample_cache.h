// The host mixer's sound memory. A sample is decoded whole when a voice first plays it, and kept
// until a transfer overwrites it. EE thread.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "audio/dsp/sound_memory.h"

namespace gv2::sound::mixer {

using namespace ps2host::audio;

// Each part begins with the samples that the interpolation looks back at.
struct DecodedSample {
  std::vector<i16> main;
  std::vector<i16> loop;  // empty when the sample does not repeat
  // The sound memory that it was made from: [lowest_address, highest_address).
  u32 lowest_address;
  u32 highest_address;
};

class SampleCache {
 public:
  std::shared_ptr<const DecodedSample> Fetch(u32 start_address);

  // As SoundMemory::Transfer. Voices that play an overwritten sample keep what they have.
  void Transfer(const VoiceTransfer& transfer, std::span<u8> iop_bytes);

 private:
  DecodedSample Decode(u32 start) const;
  void InvalidateDecodedSamples(u32 start, u32 end);

  SoundMemory memory_;
  u32 high_water_ = 0;  // nothing has been written from here on
  std::unordered_map<u32, std::shared_ptr<const DecodedSample>> samples_;
};

}  // namespace gv2::sound::mixer
