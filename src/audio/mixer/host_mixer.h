// The host mixer. It takes the libsd calls that the sound driver would make of the chip, and keeps
// only what can be heard: no interrupts, no areas in sound memory, no decoding while it plays.
// EE thread.
#pragma once

#include "audio/dsp/frame_clock.h"
#include "audio/mixer/spatializer.h"

namespace gv2::sound::mixer {

// Adds to core 1's dry sums.
using MixCallback = std::function<void(std::span<i32> left, std::span<i32> right)>;

class HostAudioMixer final : public ps2host::iop::NativeAudioMixer,
                             public ps2host::iop::LibsdCalls {
 public:
  // Stops early after a transfer callback has run.
  void Render(u64 until_micros) override;
  u64 Now() const override { return clock_.Now(); }
  void SetSink(ps2host::iop::FrameSink sink) override { sink_ = std::move(sink); }
  void SetFloatSink(ps2host::iop::FloatFrameSink sink) override { float_sink_ = std::move(sink); }
  void SetCoreVolume(u32 core, i32 percent) override;

  void SdInit() override;
  void SdSetParam(u16 entry, u16 value) override;
  u32 SdGetParam(u16 entry) override;
  void SdSetSwitch(u16 entry, u32 value) override;
  u32 SdGetSwitch(u16 entry) override;
  void SdSetAddr(u16 entry, u32 address, u32 caller) override;
  void SdSetCoreAttr(u16 entry, u16 value, u32 caller) override;
  i32 SdSetEffectAttr(u32 core, const ps2host::iop::EffectAttributes& effect) override;
  u32 SdVoiceTrans(u32 channel, u32 mode, u32 iop_address, u32 spu_address, u32 size) override;
  void SdBlockTrans(u32 channel, u32 mode, u32 iop_address, u32 size) override;
  u32 SdBlockTransStatus(u32 channel) override;
  ps2host::iop::EffectAttributes Effect(u32 core) const override;

  // Called each time that the core's PCM input enters a half of its buffer.
  void SetTransferCallback(u32 core, TransferCallback callback);
  void SetMixCallback(MixCallback callback) { mix_callback_ = std::move(callback); }

 private:
  MixerCore& Core(u32 core) { return cores_[core & 1]; }

  // Both cores; `output` gets core 1's. True when a transfer callback ran.
  bool MixBlock(CoreBlock& output, u64 first_frame, bool reverb_apart);
  void AppendStereo(const CoreBlock& block);

  std::array<MixerCore, kCores> cores_{MixerCore(0), MixerCore(1)};
  SampleCache samples_;
  MixCallback mix_callback_;
  FrameClock clock_;
  VoiceSpatializer spatializer_;
  std::vector<i16> stereo_;
  ps2host::iop::FrameSink sink_;
  ps2host::iop::FloatFrameSink float_sink_;
};

HostAudioMixer& GetHostMixer();

}  // namespace gv2::sound::mixer
