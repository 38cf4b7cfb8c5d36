/*
 * Turns a patch, a note and the channel's settings into mixer commands for one hardware voice.
 * Assign only records what to play; StartVoice computes volume, pan and pitch, sends them and keys
 * the voice on. After that the setters just store values, and Update moves the glide and sends
 * what has changed since the last time. ProbeEnvelope tells whether the voice is still sounding.
 */
#include "audio/driver/driver_voice.h"

#include <cstdlib>

#include "audio/driver/pitch.h"
#include "audio/dsp/volume.h"
#include "audio/mixer/commands.h"

namespace gv2::sound::rv {
namespace {

using ps2host::Bit;

constexpr i32 kPanCentre = 64;
constexpr i32 kPanRight = 127;
constexpr u32 kFullGain = 128;

// For so long an end flag may be left over from the voice's previous sound.
constexpr u8 kGraceTicks = 3;

i32 StaticPan(const Program& program, const Split& split, const Tone& tone, u8 key) {
  const i32 follow = (split.pan_follow.Twelfths(key) + program.pan_follow.Twelfths(key)) / 12;
  // Signs are dropped, and 64 is the middle of each pan: three of them give 192 - 128 = 64, the
  // centre.
  const i32 sum = std::abs(program.pan) + std::abs(split.pan) + std::abs(tone.pan);
  return std::clamp(sum - 2 * kPanCentre + follow, 0, kPanRight);
}

// The far side fades; the near one stays at its full gain.
Stereo<u32> PanGains(i32 position) {
  // Starting at 1 makes the far gain run from 0 to 126/127 in even steps of 1/63 of full, without
  // a negative pan - 1.
  const u32 pan = std::clamp(position, 1, kPanRight);
  if (pan < kPanCentre) return {kFullGain, (pan - 1) * kFullGain / 63};
  // Multiplying by 16645 and shifting by 20 divides by 63: at pan 95 the left gain is 32 * 128 /
  // 63 = 65.
  if (pan > kPanCentre) return {(kPanRight - pan) * kFullGain * 16645 >> 20, kFullGain};
  return {kFullGain, kFullGain};
}

Adsr ScaledEnvelope(const Tone& tone, u8 key) {
  Adsr adsr = tone.adsr;
  // The division rounds towards zero: an amount of 6, seven notes above its centre, adds 42 / 12 =
  // 3. Only the copy changes, not the bank.
  adsr.Add(Adsr::kAttackRate, tone.attack.Twelfths(key) / 12);
  adsr.Add(Adsr::kDecayRate, tone.decay.Twelfths(key) / 12);
  adsr.Add(Adsr::kSustainLevel, tone.sustain_level.Twelfths(key) / 12);
  adsr.Add(Adsr::kSustainRate, tone.sustain.Twelfths(key) / 12);
  adsr.Add(Adsr::kReleaseRate, tone.release.Twelfths(key) / 12);
  return adsr;
}

}  // namespace

void DriverVoice::Assign(MidiPort& to_port, MidiChannel& to_channel, const Patch& with_patch,
                         Note new_note) {
  port = &to_port;
  channel = &to_channel;
  patch_ = with_patch;
  note = new_note;
  overrides_ = channel->next_note;
  stage = Stage::kKeyDown;
  swept_envelope = 0;
  priority = patch_.tone.Read().priority + port->priority;
  // Must come last, as it reads the channel and note set above.
  BeginGlide();
}

void DriverVoice::BeginGlide() {
  glide_offset_ = 0;
  if (channel->glide_note >= MidiChannel::kGlideWithoutNote || channel->glide_time == 0) return;
  glide_offset_ = (channel->glide_note - note.key) * kFinePerSemitone;
  // The time is in milliseconds, and a tick lasts 1066/256 of them.
  glide_step_ = std::abs(glide_offset_) * 1066 / channel->glide_time >> 8;
}

void DriverVoice::StartVoice(bool mono) {
  const Program program = patch_.program.Read();
  const Split split = patch_.split.Read();
  const Tone tone = patch_.tone.Read();
  const Sample sample = patch_.sample.Read();

  // Four factors of 128 make 2^28, which the shift brings down to 16384.
  base_volume_ =
      static_cast<u16>(u32{program.volume} * split.volume * tone.volume * note.velocity >> 14);
  static_pan_ = StaticPan(program, split, tone, note.key);
  SetPan(overrides_.pan.value_or(channel->pan), mono);
  SetExpression(overrides_.expression.value_or(channel->expression));
  // Forgetting the last volume sent forces a send, even if the voice's previous sound had the same
  // one. The pitch offset is reset below for the same reason.
  sent_volume_.reset();
  UpdateVolume();

  sample_rate_ = sample.rate;
  SetBend(overrides_.bend.value_or(channel->bend));
  sent_pitch_offset_.reset();
  UpdateVoicePitch();

  mixer::SetVoiceStartAddress(core, number, patch_.sample_base + sample.offset);
  mixer::SetVoiceAdsr(core, number, ScaledEnvelope(tone, note.key));
  mixer::SwitchNoiseOff(core);
  mixer::SetVoiceMix(
      core, number,
      {Bit(tone.flags, 0), Bit(tone.flags, 1), Bit(tone.flags, 2), Bit(tone.flags, 3)});
  // Key-on follows the address, envelope and levels, so the sound does not begin with those of the
  // previous one.
  mixer::KeyOnVoice(core, number);
  grace_ticks_ = kGraceTicks;
}

void DriverVoice::SetExpression(u8 value) {
  expression_ = value;
  RecomputeVolume();
}

void DriverVoice::RecomputeVolume() {
  effective_volume_ = static_cast<u16>(u32{base_volume_} * expression_ * channel->volume >> 14);
}

void DriverVoice::SetPan(i32 pan, bool mono) {
  pan_gain_ = PanGains(mono ? kPanCentre : static_pan_ + pan);
}

void DriverVoice::SetBend(i32 bend) {
  const Split split = patch_.split.Read();
  // A bend of 8192 is the split's whole range: 4096 with bend_up 256 gives 128, one semitone.
  bend_offset_ = bend * (bend >= 0 ? split.bend_up : split.bend_down) / 8192;
}

void DriverVoice::Update() {
  // The clamp lets the last step land exactly on 0: from -512 by 21, the offset is -8 after 24
  // ticks and 0 after 25.
  glide_offset_ -= std::clamp(glide_offset_, -glide_step_, glide_step_);
  UpdateVoicePitch();
  UpdateVolume();
}

void DriverVoice::UpdateVoicePitch() {
  const i32 offset = glide_offset_ + bend_offset_;
  // Only the offset is compared, so a tuning edited in the bank is heard once the offset changes.
  if (std::exchange(sent_pitch_offset_, offset) == offset) return;
  const Program program = patch_.program.Read();
  const Split split = patch_.split.Read();
  const Tone tone = patch_.tone.Read();
  const i32 semitones = note.key + program.transpose + split.transpose - tone.root_note;
  const i32 fine = offset + program.fine_tune + split.fine_tune + tone.fine_tune;
  mixer::SetVoicePitch(core, number, PitchOf(sample_rate_, semitones * kFinePerSemitone + fine));
}

void DriverVoice::UpdateVolume() {
  // The cap comes before panning, so neither side can exceed full volume.
  const u32 level = std::min<u32>(u32{port->volume} * effective_volume_ / 256, kFullVolume);
  const Stereo<u16> volume{static_cast<u16>(pan_gain_[kLeft] * level / kFullGain),
                           static_cast<u16>(pan_gain_[kRight] * level / kFullGain)};
  if (std::exchange(sent_volume_, volume) == volume) return;
  mixer::SetVoiceVolume(core, number, volume[kLeft], volume[kRight]);
}

std::optional<u16> DriverVoice::ProbeEnvelope(u32 end_flags) {
  const u16 level = mixer::GetVoiceEnvelope(core, number);
  const bool released = stage == Stage::kReleased;
  const bool sample_ended = Bit(end_flags, number);
  if (!released && grace_ticks_ > 0) {
    // A clear end flag ends the grace at once, since a later one must belong to this sound. Until
    // then full level is reported, so a stale flag with an envelope still at 0 does not end the
    // voice.
    grace_ticks_ = sample_ended ? grace_ticks_ - 1 : 0;
    return kFullLevel;
  }
  // Silence alone is not the end: a held voice at level 0 stays while its sample runs.
  if (level == 0 && (released || sample_ended)) return std::nullopt;
  return level;
}

}  // namespace gv2::sound::rv
