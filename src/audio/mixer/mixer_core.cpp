/*
 * Mixes one core's block in integers: the voices are rendered, scaled and summed into a dry and a
 * wet sum, an input and another core's output can join them, the wet sum feeds the reverb, and the
 * master volume finishes the dry sum and the return. MixVoices clamps or zeroes what the sums
 * hold, so it has to run before the steps that add to them, and AddReverb after those that add to
 * the wet sum. Volumes and gains move by one step for each frame, so a step that runs twice for a
 * block would also hurry its sweep.
 */
#include "audio/mixer/mixer_core.h"

namespace gv2::sound::mixer {
namespace {

// Lanes are worked on whole, which vectorises; beyond a block's frames they hold zeros.

void Add(Lane& sum, const Lane& lane) {
  for (u32 i = 0; i < kBlockFrames; ++i) sum[i] += lane[i];
}

Lane Scaled(const Lane& lane, i32 level) {
  Lane result;
  for (u32 i = 0; i < kBlockFrames; ++i) result[i] = Scale(lane[i], level);
  return result;
}

// Advances the volume by `frames`.
Lane Scaled(const Lane& lane, Volume& volume, u32 frames) {
  if (!volume.moves()) return Scaled(lane, volume.level());
  Lane result{};
  for (u32 i = 0; i < frames; ++i) result[i] = Scale(lane[i], volume.Advance());
  return result;
}

}  // namespace

void InputGain::SetPercent(i32 percent) {
  constexpr u32 kMostPercent = 200;
  constexpr i32 kRampFrames = 240;
  const i32 target = static_cast<i32>(std::min<u32>(percent, kMostPercent)) * kUnity / 100;
  // The same percent again must not restart a ramp that is under way.
  if (target == target_) return;
  target_ = target;
  // InputGain::Advance divides the distance left by the steps left, so the last step, divided by
  // 1, lands exactly on the target. From 100 to 150 percent, 65536 to 98304, the first step is
  // 32768 / 240 = 136.
  steps_left_ = kRampFrames;
}

u32 MixerCore::LongestBlock() const {
  if (!input.IsOn() || !transfer_callback) return kBlockFrames;
  return std::min(kBlockFrames, input.FramesLeftInHalf());
}

void MixerCore::MixVoices(CoreBlock& block) {
  for (u32 index = 0; index < kVoicesPerCore; ++index) MixVoice(index, block);
  // The clamp waits until all voices are in, so their order does not matter: 30000 + 10000 - 15000
  // gives 25000, where a clamp on the way would give 17767. Voices whose switch is closed are
  // rendered all the same, which keeps their positions and envelopes moving.
  for (const Sum sum : kSums) {
    for (const Side side : kSides) {
      const bool passes = mix.Passes(MixSwitches::kVoices, sum, side);
      for (i32& sample : block.sums[sum][side]) sample = passes ? Clamp16(sample) : 0;
    }
  }
}

void MixerCore::MixVoice(u32 index, CoreBlock& block) {
  MixerVoice& voice = voices[index];
  // A sweep goes on while the voice is silent.
  if (!voice.IsSounding() && !voice.volume[kLeft].moves() && !voice.volume[kRight].moves()) return;

  Lane sound{};
  if (voice.IsSounding() && voice.Render({sound.data(), block.frames})) SetEndFlag(index, true);
  for (const Side side : kSides) {
    // Scaled advances the volume, so it runs once for each side and both sums share the lane.
    const Lane lane = Scaled(sound, voice.volume[side], block.frames);
    for (const Sum sum : kSums) {
      if (Routes(index, sum, side)) Add(block.sums[sum][side], lane);
    }
  }
}

void MixerCore::AddExternal(CoreBlock& block, const CoreBlock& external) const {
  for (const Side side : kSides) {
    const Lane dry = Scaled(external.sums[kDry][side], external_volume[side]);
    const Lane returned = Scaled(external.reverb[side], external_volume[side]);
    if (mix.Passes(MixSwitches::kExternal, kDry, side)) {
      Add(block.sums[kDry][side], dry);
      Add(block.reverb[side], returned);
    }
    // The wet sum takes the other core's return as well, because this core's reverb reads nothing
    // but that sum.
    if (mix.Passes(MixSwitches::kExternal, kWet, side)) {
      Add(block.sums[kWet][side], dry);
      Add(block.sums[kWet][side], returned);
    }
  }
}

bool MixerCore::AddInput(CoreBlock& block) {
  bool called_back = false;
  for (u32 i = 0; i < block.frames; ++i) {
    // The gain moves even while the input is off, so a ramp does not wait for the sound to come
    // back.
    input_gain.Advance();
    if (!input.IsOn()) continue;
    const Stereo<i32> frame = input.NextFrame();
    // The frame has been copied out by now, so a refill in the callback cannot change it. IsOn is
    // asked again for the next frame, in case the callback switched the input off.
    if (input.AtStartOfHalf() && transfer_callback) {
      // A copy, since the callback may replace itself.
      TransferCallback{transfer_callback}(number);
      called_back = true;
    }
    for (const Side side : kSides) {
      const i32 sample = input_gain.Apply(Scale(frame[side], input_volume[side]));
      for (const Sum sum : kSums) {
        if (mix.Passes(MixSwitches::kInput, sum, side)) block.sums[sum][side][i] += sample;
      }
    }
  }
  return called_back;
}

void MixerCore::AddReverb(const CoreBlock& block, u64 first_frame, Stereo<Lane>& target) {
  if (!effect_enabled || !reverb.HasPreset() || ReverbIsSwitchedOff()) return;
  const Stereo<Lane>& wet = block.sums[kWet];
  for (u32 i = 0; i < block.frames; ++i) {
    const Stereo<i32> out = reverb.Process(first_frame + i, {wet[kLeft][i], wet[kRight][i]});
    for (const Side side : kSides) target[side][i] += Scale(out[side], EffectReturnLevel(side));
  }
}

void MixerCore::ApplyMasterVolume(CoreBlock& block) {
  for (const Side side : kSides) {
    Lane& dry = block.sums[kDry][side];
    Lane& returned = block.reverb[side];
    for (u32 i = 0; i < block.frames; ++i) {
      // One level serves both lanes, since a second Advance would run the sweep at twice its
      // speed.
      const i32 level = master[side].Advance();
      dry[i] = Scale(Clamp16(dry[i]), level);
      returned[i] = Scale(Clamp16(returned[i]), level);
    }
  }
}

}  // namespace gv2::sound::mixer
