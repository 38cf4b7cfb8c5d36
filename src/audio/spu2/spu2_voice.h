// A voice of the SPU2 model, which walks through sound memory and decodes it as it goes. EE thread.
#pragma once

#include "audio/dsp/gaussian.h"
#include "audio/dsp/registers.h"
#include "audio/dsp/sound_memory.h"

namespace ps2host::iop {

class Spu2Voice : public audio::VoiceRegisters {
 public:
  void KeyOn(const audio::SoundMemory& memory);

  bool IsSounding() const { return pitch != 0 && envelope.IsOn(); }

  // The frame's sample before the volume, of a voice that is sounding. Moves the envelope on.
  i32 NextSample() {
    const i32 sample =
        audio::Scale(audio::Interpolate(samples_.data(), counter_), envelope.level());
    envelope.AdvanceEnvelope();
    return sample;
  }

  // Moves on by the pitch, which a silent voice does too. True when that leaves the block.
  bool Move() {
    counter_ += pitch;
    if (counter_ < kBlockLength) return false;
    counter_ -= kBlockLength;
    return true;
  }

  // Goes on to where the flags of `left`, the block at `address`, lead.
  void LeaveBlock(u32 address, const audio::AdpcmBlock& left, const audio::SoundMemory& memory);

  u32 loop_address = 0;  // LSAX
  u32 next_address = 0;  // NAX: the block that plays

 private:
  static constexpr u32 kBlockLength = audio::AdpcmBlock::kSamples << audio::kPitchFractionBits;

  void EnterBlock(u32 address, const audio::SoundMemory& memory);

  u32 counter_ = 0;  // the position in the block
  std::array<i16, audio::kInterpolationHistory + audio::AdpcmBlock::kSamples> samples_{};
  audio::AdpcmDecoder decoder_;
};

}  // namespace ps2host::iop
