/*
 * Mixes the sound of both cores one frame at a time and hands it to the sink as 16-bit samples.
 * Advance takes the number of frames due from the clock, and each frame runs core 0 first, whose
 * output is core 1's external input. Voices, input and output pass through their areas in memory_
 * at the place that frame_ gives, and these accesses are tested against both interrupt addresses.
 * A listener called while a frame is made sets listener_called_, which ends the batch after that
 * frame.
 */
#include "audio/spu2/spu2.h"

#include <utility>

#include "base/switches.h"
#include "platform/file.h"

namespace ps2host::iop {

using namespace audio;

namespace {

// The areas at the bottom of sound memory, each a ring of the latest 512 samples.
constexpr u32 kAreaBytes = 0x400;

struct CoreAreas {
  u32 voice1, voice3;
  std::array<Stereo<u32>, 2> sums;  // by Sum
  Stereo<u32> input;
};

constexpr CoreAreas kAreas[kCores] = {
    {0x0800, 0x0C00, {{{0x2000, 0x2400}, {0x2800, 0x2C00}}}, {0x4000, 0x4400}},
    {0x1800, 0x1C00, {{{0x3000, 0x3400}, {0x3800, 0x3C00}}}, {0x4800, 0x4C00}},
};
constexpr Stereo<u32> kCore0OutputArea = {0x1000, 0x1400};

// Volume words are signed: 0xC000 counts as -16384, which turns the wave over.
Stereo<i32> Scaled(Stereo<i32> frame, Stereo<u16> volume) {
  return {Scale(frame[kLeft], static_cast<i16>(volume[kLeft])),
          Scale(frame[kRight], static_cast<i16>(volume[kRight]))};
}

}  // namespace

Spu2::Spu2(Listeners listeners)
    : listeners_(std::move(listeners)), logging_(SwitchPresent("PS2HOST_SPU_LOG")) {
  if (const auto path = SwitchText("PS2HOST_SPU_INPUT_DUMP")) {
    input_dump_.reset(platform::OpenStream(*path, "wb"));
  }
}

void Spu2::WriteParam(RegisterCode code, u16 value) { core(code.core()).WriteParam(code, value); }

void Spu2::WriteSwitch(RegisterCode code, u32 value) {
  core(code.core()).WriteSwitch(code.name(), value, memory_);
}

// The preset is looked up before anything is changed, so an unknown mode leaves the depth and the
// reverb as they were.
i32 Spu2::SetEffect(u32 number, const EffectAttributes& effect) {
  const std::optional<ReverbPreset> preset = SelectReverbPreset(effect);
  if (!preset) return -1;
  core(number).SetEffectDepth(effect.depth_left, effect.depth_right);
  core(number).reverb.Select(*preset, memory_);
  return 0;
}

void Spu2::Transfer(const VoiceTransfer& transfer, std::span<u8> iop_bytes) {
  if (!memory_.Transfer(transfer, iop_bytes)) return;
  const u32 start = SoundMemory::Wrap(transfer.sound_address);
  // Of a transfer that reaches the end of memory only the first byte is tested.
  const bool wraps = start + transfer.size >= SoundMemory::kSize;
  // A transfer that ends exactly at the end of memory counts as reaching it: 0x40 bytes at kSize -
  // 0x40 give a range of size 1.
  written_ranges_.push_back({start, wraps ? 1 : transfer.size});
}

void Spu2::Advance(u64 until_micros) {
  // Comes before the check for owed frames, so that a finished write can fire even when no frame
  // is due.
  TestWrittenRanges();
  const u32 owed = clock_.FramesOwed(until_micros);
  if (owed == 0) return;
  LogEachSecond();

  output_.clear();
  listener_called_ = false;
  u32 done = 0;
  // The frame that called a listener still counts. With 48 frames owed and a call in the third,
  // done is 3, and the clock and the sink get just those 3.
  for (; done < owed && !listener_called_; ++done) {
    frame_ = clock_.frames() + done;
    const Frame frame = MixCore(cores_[1], MixCore(cores_[0], {}));
    for (const i32 sample : frame) output_.push_back(static_cast<i16>(Clamp16(sample)));
  }
  clock_.Produced(done);
  if (sink_) sink_(output_.data(), done);
}

// An interrupt handler may start the next transfer, which then waits for the next call.
void Spu2::TestWrittenRanges() {
  // The list is taken out first, since a handler that calls Transfer would otherwise add to the
  // vector while the loop walks it.
  for (const Range range : std::exchange(written_ranges_, {})) TestInterrupt(range);
}

void Spu2::LogEachSecond() {
  const u64 second = clock_.frames() / kSampleRate;
  // logged_second_ starts at a value no real second has, so the first call with logging on prints
  // at once. A gap of several seconds gives one line, not several.
  if (!logging_ || std::exchange(logged_second_, second) == second) return;
  for (Spu2Core& core : cores_) core.LogStatistics();
}

// Gathers a dry and a wet sum from the voices, the external input and the core's own input, as the
// mix switches allow. The wet sum reaches the output only through the reverb, whose return is
// added to the dry one.
Spu2::Frame Spu2::MixCore(Spu2Core& core, Frame external) {
  Sums sums{};
  const auto add = [&](MixSwitches::Source source, const Sums& from) {
    for (const Sum sum : kSums) {
      for (const Side side : kSides) {
        if (core.mix.Passes(source, sum, side)) sums[sum][side] += from[sum][side];
      }
    }
  };
  add(MixSwitches::kVoices, MixVoices(core));
  external = Scaled(external, core.external_volume);
  add(MixSwitches::kExternal, {external, external});
  const Frame input = ReadInput(core);
  add(MixSwitches::kInput, {input, input});

  Frame& out = sums[kDry];
  // With the effect off Process is not called, so the reverb's state and work area stand still.
  if (core.IsEffectEnabled() && !ReverbIsSwitchedOff()) {
    const Frame returned = core.reverb.Process(frame_, sums[kWet], memory_);
    NotePeak(core.statistics.reverb_peak, returned);
    for (const Side side : kSides) out[side] += Scale(returned[side], core.EffectReturnLevel(side));
  }

  // The clamp comes before the master volume, which therefore scales a 16-bit value and not an
  // overflowing sum.
  for (const Side side : kSides) out[side] = Scale(Clamp16(out[side]), core.master[side].Advance());
  if (core.number == 0) {
    for (const Side side : kSides) WriteArea(kCore0OutputArea[side], out[side]);
  }
  return out;
}

Spu2::Sums Spu2::MixVoices(Spu2Core& core) {
  Sums sums{};
  for (u32 index = 0; index < kVoicesPerCore; ++index) StepVoice(core, index, sums);
  // Noted before the clamp, so the log shows by how much the voices overflow: two at 30000 give a
  // peak of 60000, though 32767 is passed on.
  NotePeak(core.statistics.voices_peak, sums[kDry]);
  for (const Sum sum : kSums) {
    for (const Side side : kSides) {
      sums[sum][side] = Clamp16(sums[sum][side]);
      WriteArea(kAreas[core.number].sums[sum][side], sums[sum][side]);
    }
  }
  return sums;
}

inline void Spu2::StepVoice(Spu2Core& core, u32 index, Sums& sums) {
  Spu2Voice& voice = core.voices[index];
  // The volumes advance for a silent voice too, so a sweep keeps its timing.
  const Frame level{voice.volume[kLeft].Advance(), voice.volume[kRight].Advance()};
  i32 sample = 0;
  if (voice.IsSounding()) {
    sample = voice.NextSample();
    const Frame frame{Scale(sample, level[kLeft]), Scale(sample, level[kRight])};
    NotePeak(core.statistics.voice_peaks[index], frame);
    if (core.Routes(index, kDry, kLeft)) sums[kDry][kLeft] += frame[kLeft];
    if (core.Routes(index, kDry, kRight)) sums[kDry][kRight] += frame[kRight];
    if (core.Routes(index, kWet, kLeft)) sums[kWet][kLeft] += frame[kLeft];
    if (core.Routes(index, kWet, kRight)) sums[kWet][kRight] += frame[kRight];
  }
  // These areas get the sample after the envelope but before the voice's volume, and 0 while the
  // voice is silent.
  if (index == 1) WriteArea(kAreas[core.number].voice1, sample);
  if (index == 3) WriteArea(kAreas[core.number].voice3, sample);
  if (voice.Move()) LeaveBlock(core, index);
}

// The interrupt and the end flag belong to the block just finished, as next_address still names it
// here. Its flags are copied before a listener can run.
void Spu2::LeaveBlock(Spu2Core& core, u32 index) {
  Spu2Voice& voice = core.voices[index];
  const u32 address = SoundMemory::BlockAddress(voice.next_address);
  const AdpcmBlock block = memory_.Block(address);
  TestInterrupt({address, AdpcmBlock::kSize});
  if (block.ends()) core.SetEndFlag(index, true);
  voice.LeaveBlock(address, block, memory_);
}

// The input goes through its area, which the game may also write itself.
void Spu2::FeedInput(Spu2Core& core) {
  const Frame frame = core.input.NextFrame();
  for (const Side side : kSides) {
    // Stored without an interrupt test, because ReadInput tests the same address right afterwards.
    memory_.SetSample(Place(kAreas[core.number].input[side]), frame[side]);
  }
  if (!core.input.AtStartOfHalf()) return;
  // Counted before the listener runs, which may refill or restart the input.
  if (logging_) core.CountHalf();
  if (!listeners_.half_done) return;
  listeners_.half_done(core.number);
  listener_called_ = true;
}

// The area is read even with the input off, so samples that the game writes there itself are
// heard.
Spu2::Frame Spu2::ReadInput(Spu2Core& core) {
  if (core.input.IsOn()) FeedInput(core);
  Stereo<i16> samples;
  for (const Side side : kSides) {
    const u32 address = Place(kAreas[core.number].input[side]);
    TestInterrupt({address, sizeof(i16)});
    samples[side] = memory_.Sample(address);
  }
  if (input_dump_ && core.input.IsOn()) std::fwrite(&samples, sizeof samples, 1, input_dump_.get());

  const Frame frame = Scaled({samples[kLeft], samples[kRight]}, core.input_volume);
  NotePeak(core.statistics.input_peak, frame);
  return frame;
}

// A sample takes two bytes, so the place wraps after 512 frames: frame 513 in the area at 0x4000
// gives 0x4002.
u32 Spu2::Place(u32 area) const { return area + static_cast<u32>(frame_ * 2 % kAreaBytes); }

void Spu2::WriteArea(u32 area, i32 sample) {
  memory_.SetSample(Place(area), sample);
  TestInterrupt({Place(area), sizeof(i16)});
}

// Any access fires either core's interrupt, whichever core makes it.
void Spu2::TestInterrupt(Range range) {
  for (Spu2Core& core : cores_) {
    // The unsigned difference checks both ends at once. For a range of 16 bytes at 0x1000, address
    // 0x1004 gives 4 and fires, while 0x0FFE wraps to 0xFFFFFFFE and does not.
    if (!core.interrupt_armed || core.interrupt_address - range.start >= range.size) continue;
    // Disarmed before the call, so that a handler can arm it again without that being undone here.
    core.interrupt_armed = false;
    listeners_.interrupt(core.number);
    listener_called_ = true;
  }
}

void Spu2::NotePeak(i32& peak, Frame frame) const {
  if (logging_) peak = std::max({peak, std::abs(frame[kLeft]), std::abs(frame[kRight])});
}

}  // namespace ps2host::iop
