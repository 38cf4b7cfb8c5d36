// The model of the console's sound processor, for the game's own IOP sound modules. It makes one
// frame at a time with all that IOP code can observe: the areas that the chip keeps in sound
// memory, and the interrupt on an address. Pitch modulation and noise are not modelled. EE thread.
#pragma once

#include <functional>
#include <vector>

#include "audio/dsp/frame_clock.h"
#include "audio/spu2/spu2_core.h"
#include "audio/stream_file.h"

namespace ps2host::iop {

class Spu2 {
 public:
  struct Listeners {
    std::function<void(u32 core)> interrupt;
    std::function<void(u32 core)> half_done;  // the core's input has entered a half; may be empty
  };

  explicit Spu2(Listeners listeners);

  // Returns early after a frame in which a listener was called, so that the IOP code which that
  // woke runs before more sound is made.
  void Advance(u64 until_micros);
  u64 Now() const { return clock_.Now(); }
  void SetSink(FrameSink sink) { sink_ = std::move(sink); }

  void WriteParam(audio::RegisterCode code, u16 value);
  void WriteSwitch(audio::RegisterCode code, u32 value);
  // -1 for a mode that does not exist.
  i32 SetEffect(u32 core, const EffectAttributes& effect);
  // As SoundMemory::Transfer. A write over an interrupt address fires at the next Advance.
  void Transfer(const audio::VoiceTransfer& transfer, std::span<u8> iop_bytes);

  Spu2Core& core(u32 number) { return cores_[number & 1]; }
  const Spu2Core& core(u32 number) const { return cores_[number & 1]; }

 private:
  using Frame = audio::Stereo<i32>;
  using Sums = std::array<Frame, 2>;  // by audio::Sum

  struct Range {
    u32 start, size;
  };

  void TestWrittenRanges();
  void LogEachSecond();

  Frame MixCore(Spu2Core& core, Frame external);
  Sums MixVoices(Spu2Core& core);
  void StepVoice(Spu2Core& core, u32 index, Sums& sums);
  void LeaveBlock(Spu2Core& core, u32 index);
  void FeedInput(Spu2Core& core);
  Frame ReadInput(Spu2Core& core);

  // The current frame's place in one of the areas.
  u32 Place(u32 area) const;
  void WriteArea(u32 area, i32 sample);
  void TestInterrupt(Range range);
  void NotePeak(i32& peak, Frame frame) const;

  std::array<Spu2Core, audio::kCores> cores_{Spu2Core(0), Spu2Core(1)};
  audio::SoundMemory memory_;
  audio::FrameClock clock_;
  u64 frame_ = 0;  // the one being made
  bool listener_called_ = false;
  Listeners listeners_;
  std::vector<Range> written_ranges_;
  std::vector<i16> output_;
  FrameSink sink_;

  bool logging_;
  u64 logged_second_ = ~u64{0};
  audio::StreamFile input_dump_;
};

}  // namespace ps2host::iop
