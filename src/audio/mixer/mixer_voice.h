// A voice of the host mixer, which plays a decoded sample a block at a time. EE thread.
#pragma once

#include "audio/dsp/registers.h"
#include "audio/mixer/sample_cache.h"

namespace gv2::sound::mixer {

class MixerVoice : public VoiceRegisters {
 public:
  void KeyOn(SampleCache& samples);

  bool IsSounding() const { return envelope.IsOn() && pitch != 0; }

  // Fills `out` with the voice's sound before its volume. True when it passed its sample's end.
  bool Render(std::span<i32> out);

 private:
  std::shared_ptr<const DecodedSample> sample_;
  bool in_loop_ = false;
  u64 position_ = 0;  // within the main part or the loop
};

}  // namespace gv2::sound::mixer
