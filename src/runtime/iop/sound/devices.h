// What the IOP side needs of the sound layer above it: the SPU2 model behind libsd, and the host
// mixer that stands in for it. EE thread.
#pragma once

#include <functional>

#include "base/types.h"

namespace ps2host::iop {

// Interleaved frames at 48,000 a second. An empty sink drops them.
using FrameSink = std::function<void(const i16* stereo_frames, u32 count)>;
using FloatFrameSink = std::function<void(const float* frames, u32 count, u32 channels)>;

struct EffectAttributes {
  u32 mode = 0;
  i16 depth_left = 0;
  i16 depth_right = 0;
  u32 delay = 0;
  u32 feedback = 0;
};

// The libsd calls, with their arguments as the module gave them. `caller` is its return address.
class LibsdCalls {
 public:
  virtual ~LibsdCalls() = default;

  virtual void SdInit() = 0;
  virtual void SdSetParam(u16 entry, u16 value) = 0;
  virtual u32 SdGetParam(u16 entry) = 0;
  virtual void SdSetSwitch(u16 entry, u32 value) = 0;
  virtual u32 SdGetSwitch(u16 entry) = 0;
  virtual void SdSetAddr(u16 entry, u32 address, u32 caller) = 0;
  virtual void SdSetCoreAttr(u16 entry, u16 value, u32 caller) = 0;
  virtual i32 SdSetEffectAttr(u32 core, const EffectAttributes& effect) = 0;
  virtual u32 SdVoiceTrans(u32 channel, u32 mode, u32 iop_address, u32 spu_address, u32 size) = 0;
  virtual void SdBlockTrans(u32 channel, u32 mode, u32 iop_address, u32 size) = 0;
  virtual u32 SdBlockTransStatus(u32 channel) = 0;
  virtual EffectAttributes Effect(u32 core) const = 0;  // of core 0 or 1
};

class SoundProcessor : public LibsdCalls {
 public:
  // Mixes up to an IOP time, delivering interrupts and half-buffer events as they occur.
  virtual void Advance(u64 until_micros) = 0;
  // The IOP time that has been mixed; 0 before the first advance.
  virtual u64 AudioTime() const = 0;
  virtual void SetSink(FrameSink sink) = 0;

  // Whether the model itself plays a block transfer's buffer, and so reports its halves.
  virtual bool IsStreaming(u32 core) const = 0;
  virtual void StopStreaming(u32 core) = 0;

  // Registers that libsd reads back. The core is 0 or 1 and the voice below 24.
  virtual u32 CoreAddress(u32 core, u32 index) const = 0;              // ESA, EEA, TSA, IRQA
  virtual u32 VoiceAddress(u32 core, u32 voice, u32 index) const = 0;  // SSA, LSAX, NAX
  virtual u32 AttributeBits(u32 core) const = 0;
  virtual bool IsIrqArmed(u32 core) const = 0;
};

class NativeAudioMixer {
 public:
  virtual ~NativeAudioMixer() = default;

  // Mixes up to an IOP time, or less when there is nothing to mix.
  virtual void Render(u64 until_micros) = 0;
  // The IOP time that has been mixed.
  virtual u64 Now() const = 0;
  virtual void SetSink(FrameSink sink) = 0;
  virtual void SetFloatSink(FloatFrameSink sink) = 0;
  virtual void SetCoreVolume(u32 core, i32 percent) = 0;
};

}  // namespace ps2host::iop
