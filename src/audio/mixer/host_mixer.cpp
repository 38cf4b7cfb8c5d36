/*
 * Renders the two cores in blocks and answers the libsd calls that set them up. Render asks the
 * clock how many frames are due, and MixBlock runs core 0 and then core 1 for each block. Core 1's
 * result goes to the spatializer or, in stereo, into a buffer for the sink. The libsd calls change
 * the same cores directly, so their effect is heard from the next block on.
 */
#include "audio/mixer/host_mixer.h"

#include "audio/iop_memory.h"

namespace gv2::sound::mixer {

using ps2host::iop::EffectAttributes;

void HostAudioMixer::Render(u64 until_micros) {
  const u32 owed = clock_.FramesOwed(until_micros);
  if (owed == 0) return;
  // Read once, so that a mode set from another thread cannot change the path in the middle of a
  // render.
  const AudioMode mode = CurrentAudioMode();
  const bool spatial = mode != AudioMode::kStereo;
  spatializer_.SetMode(mode);
  stereo_.clear();

  u32 done = 0;
  for (bool called_back = false; done < owed && !called_back;) {
    // A block ends at the nearest limit. With 500 frames owed, limits of 28 and 120 from the cores
    // and 200 left in the period, it has 28 frames.
    CoreBlock block{std::min({owed - done, cores_[0].LongestBlock(), cores_[1].LongestBlock(),
                              spatializer_.FramesLeftInPeriod()})};
    called_back = MixBlock(block, clock_.frames() + done, spatial);
    if (spatial) {
      spatializer_.Add(block, float_sink_, sink_);
    } else {
      AppendStereo(block);
    }
    done += block.frames;
  }
  // Counts the frames really mixed, which after a callback can be fewer than were owed.
  clock_.Produced(done);
  if (!spatial && sink_) sink_(stereo_.data(), done);
}

// The order matters: core 0 must be finished, master volume included, before core 1 takes its
// block in through AddExternal.
bool HostAudioMixer::MixBlock(CoreBlock& output, u64 first_frame, bool reverb_apart) {
  CoreBlock first{output.frames};
  bool called_back = false;
  for (MixerCore& core : cores_) {
    const bool is_last = core.number == 1;
    CoreBlock& block = is_last ? output : first;
    Stereo<Lane>& dry = block.sums[kDry];
    core.MixVoices(block);
    if (is_last) core.AddExternal(block, first);
    // `|=` does not short-circuit, so core 1's input is still added when core 0's has already
    // called back.
    called_back |= core.AddInput(block);
    if (is_last && mix_callback_) {
      mix_callback_({dry[kLeft].data(), block.frames}, {dry[kRight].data(), block.frames});
    }
    // In stereo the reverb goes straight into the dry sums; otherwise it stays in lanes of its own
    // for the spatializer.
    core.AddReverb(block, first_frame, reverb_apart ? block.reverb : dry);
    core.ApplyMasterVolume(block);
  }
  return called_back;
}

void HostAudioMixer::AppendStereo(const CoreBlock& block) {
  for (u32 i = 0; i < block.frames; ++i) {
    // Left comes before right in each frame, so the buffer holds two values per frame while the
    // sink is told the number of frames.
    for (const Lane& lane : block.sums[kDry]) stereo_.push_back(static_cast<i16>(Clamp16(lane[i])));
  }
}

void HostAudioMixer::SetCoreVolume(u32 core, i32 percent) {
  Core(core).input_gain.SetPercent(percent);
}

void HostAudioMixer::SdInit() {
  for (MixerCore& core : cores_) {
    for (const Register name : kRoutingSwitches) core.StoreSwitch(name, kAllVoices);
  }
}

// The lowest bit of an entry is its core, so Core() can take the whole code.
void HostAudioMixer::SdSetParam(u16 entry, u16 value) { Core(entry).WriteParam({entry}, value); }

u32 HostAudioMixer::SdGetParam(u16 entry) { return Core(entry).ReadParam({entry}); }

void HostAudioMixer::SdSetSwitch(u16 entry, u32 value) {
  Core(entry).WriteSwitch(RegisterCode{entry}.name(), value, samples_);
}

u32 HostAudioMixer::SdGetSwitch(u16 entry) {
  return Core(entry).Switch(RegisterCode{entry}.name());
}

void HostAudioMixer::SdSetAddr(u16 entry, u32 address, u32 /*caller*/) {
  const RegisterCode code{entry};
  if (code.name() != Register::kStartAddress) return;
  Core(code.core()).voices[code.voice()].start_address = SoundMemory::Wrap(address);
}

void HostAudioMixer::SdSetCoreAttr(u16 entry, u16 value, u32 /*caller*/) {
  const AttributeCode code{entry};
  if (code.Is(CoreAttribute::kEffectEnable)) Core(code.core()).effect_enabled = value != 0;
}

i32 HostAudioMixer::SdSetEffectAttr(u32 core, const EffectAttributes& effect) {
  const std::optional<ReverbPreset> preset = SelectReverbPreset(effect);
  // An unknown mode returns before anything is touched, so the old reverb and its depth stay.
  if (!preset) return -1;
  Core(core).reverb.Select(*preset);
  Core(core).SetEffectDepth(effect.depth_left, effect.depth_right);
  return 0;
}

// Core() is not const, so nothing masks the index here: it must be 0 or 1, as GetEffectAttr sees
// to.
EffectAttributes HostAudioMixer::Effect(u32 core) const { return cores_[core].reverb.attributes(); }

u32 HostAudioMixer::SdVoiceTrans(u32 /*channel*/, u32 mode, u32 iop_address, u32 spu_address,
                                 u32 size) {
  const VoiceTransfer transfer{{mode}, iop_address, spu_address, size};
  samples_.Transfer(transfer, IopBlock(iop_address, size));
  // The answer does not depend on the copy: 100 bytes give 128, or 0 for a mode without DMA.
  return transfer.Result();
}

void HostAudioMixer::SdBlockTrans(u32 channel, u32 mode, u32 iop_address, u32 size) {
  MixerCore& core = Core(channel);
  const u32 direction = TransferMode{mode}.direction();
  // Any request ends the running input first. A stop leaves the address and size as they were,
  // while a read records them but starts nothing.
  core.input.Stop();
  if (direction == TransferMode::kStop) return;
  core.input_address = iop_address;
  core.input_size = size;
  if (direction != TransferMode::kWrite) return;

  const std::span<const u8> buffer = IopBlock(iop_address, size);
  // An empty span differs from any size but 0, so a block of no bytes passes without a note.
  if (buffer.size() != size) NoteTransferOutsideIopMemory("block", iop_address, size);
  core.input.Start(buffer);
}

u32 HostAudioMixer::SdBlockTransStatus(u32 channel) {
  const MixerCore& core = Core(channel);
  return BlockStatus::Of(core.input.PlayingHalf(), core.input_address, core.input_size);
}

void HostAudioMixer::SetTransferCallback(u32 core, TransferCallback callback) {
  Core(core).transfer_callback = std::move(callback);
}

HostAudioMixer& GetHostMixer() {
  static HostAudioMixer mixer;
  return mixer;
}

}  // namespace gv2::sound::mixer
