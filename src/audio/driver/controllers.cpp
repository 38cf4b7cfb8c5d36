// What the controllers, the pitch wheel and the sustain pedal do to a channel and its voices.

#include "audio/driver/synthesizer.h"
#include "audio/dsp/reverb_preset.h"
#include "audio/mixer/commands.h"

namespace gv2::sound::rv {
namespace {

// The non-registered parameters, by their upper byte. The lower one is core << 4 | item.
constexpr u8 kReverbType = 2;
constexpr u8 kReverbSetting = 3;
// The values are the item bits of the lower byte: 0x12 means core 1, item 2, the delay.
enum class ReverbItem : u8 { kDepth, kInvertedDepth, kDelay, kFeedback };

void SetReverbType(u32 core, u8 type) {
  // The present attributes are read first, so depth, delay and feedback go back as they were.
  mixer::EffectAttributes effect = mixer::GetEffectAttr(core);
  effect.mode = type | kClearReverb;
  mixer::SetEffectAttr(core, effect);
}

void SetReverbItem(u32 core, ReverbItem item, u8 value) {
  mixer::EffectAttributes effect = mixer::GetEffectAttr(core);
  const auto set_depth = [&](i32 depth) {
    // Both sides get the same depth. A seven-bit value fits the 16 bits: 127 gives 32512, or
    // -32512 when inverted.
    effect.depth_left = effect.depth_right = static_cast<i16>(depth * 256);
  };
  // Items 4 to 15 match no case, and the attributes are written back unchanged.
  switch (item) {
    case ReverbItem::kDepth: set_depth(value); break;
    case ReverbItem::kInvertedDepth: set_depth(-value); break;
    case ReverbItem::kDelay: effect.delay = value; break;
    case ReverbItem::kFeedback: effect.feedback = value; break;
  }
  mixer::SetEffectAttr(core, effect);
}

void EnterData(MidiChannel& channel, u8 value) {
  // Both halves are used up even when the entry is then ignored, so each data entry needs its
  // parameter chosen anew.
  const std::optional<u8> high = std::exchange(channel.parameter_high, std::nullopt);
  const std::optional<u8> low = std::exchange(channel.parameter_low, std::nullopt);
  if (!low || *low >> 4 >= static_cast<i32>(kCores)) return;
  const u32 core = *low >> 4;
  const u8 item = *low & 15;
  if (high == kReverbType && item == 0) SetReverbType(core, value);
  if (high == kReverbSetting) SetReverbItem(core, static_cast<ReverbItem>(item), value);
}

// A value that does not change leaves alone what the game has set for single voices.

void SetVolume(MidiChannel& channel, u8 volume) {
  // The new volume must be stored first, because RecomputeVolume reads it from the channel. The
  // mixer hears of it at the voice's next UpdateVolume.
  if (std::exchange(channel.volume, volume) == volume) return;
  for (DriverVoice* voice : channel.AllVoices()) voice->RecomputeVolume();
}

void SetExpression(MidiChannel& channel, u8 expression) {
  if (std::exchange(channel.expression, expression) == expression) return;
  for (DriverVoice* voice : channel.AllVoices()) voice->SetExpression(expression);
}

// Switching on twice keeps a note that is already there to glide from. Only a channel that was off
// starts without one.
void SetGlide(MidiChannel& channel, bool on) {
  if (!on) {
    channel.glide_note = MidiChannel::kGlideOff;
  } else if (channel.glide_note == MidiChannel::kGlideOff) {
    channel.glide_note = MidiChannel::kGlideWithoutNote;
  }
}

}  // namespace

void Synthesizer::ControlChange(MidiChannel& channel, Controller controller, u8 value) {
  switch (controller) {
    using enum Controller;
    case kBank: channel.bank_index = value; break;
    // In steps of 20 milliseconds: 5 gives the 100 that BeginGlide divides by.
    case kGlideTime: channel.glide_time = value * 20; break;
    case kDataEntry: EnterData(channel, value); break;
    case kVolume: SetVolume(channel, LevelOf(value)); break;
    case kPan: SetChannelPan(channel, PanOf(value)); break;
    case kExpression: SetExpression(channel, LevelOf(value)); break;
    case kSustain: SetSustain(channel, value != 0); break;
    case kGlide: SetGlide(channel, value != 0); break;
    case kParameterLow: channel.parameter_low = value; break;
    // A new upper half drops the lower one, so the order must be upper, lower, data. With the
    // lower half first, EnterData finds none and does nothing.
    case kParameterHigh:
      channel.parameter_high = value;
      channel.parameter_low.reset();
      break;
    case kAllSoundOff:
      for (DriverVoice* voice : channel.AllVoices()) voices_.Cut(*voice);
      break;
    case kResetControllers: ResetControllers(channel); break;
    case kAllNotesOff: ReleaseChannelNotes(channel); break;
    default: break;
  }
}

// Going through the setters means a value already at its default leaves the voices alone. Bank,
// glide time and a half-chosen parameter are kept.
void Synthesizer::ResetControllers(MidiChannel& channel) {
  SetSustain(channel, false);
  SetPitchBend(channel, 0);
  SetVolume(channel, MidiChannel::kFull);
  SetExpression(channel, MidiChannel::kFull);
  SetChannelPan(channel, 0);
  SetGlide(channel, false);
}

void Synthesizer::SetChannelPan(MidiChannel& channel, i32 pan) {
  if (std::exchange(channel.pan, pan) == pan) return;
  for (DriverVoice* voice : channel.AllVoices()) voice->SetPan(pan, voices_.mono);
}

void Synthesizer::SetPitchBend(MidiChannel& channel, i32 bend) {
  if (std::exchange(channel.bend, bend) == bend) return;
  for (DriverVoice* voice : channel.AllVoices()) voice->SetBend(bend);
}

// Release has to take the voice off the sustained list, or the loop would not end. The same holds
// for both lists in ReleaseChannelNotes.
void Synthesizer::SetSustain(MidiChannel& channel, bool down) {
  channel.sustain = down;
  while (!down && !channel.sustained.empty()) voices_.Release(*channel.sustained.back());
}

// The pedal itself stays as it is. The held list is emptied first, so a voice that moved to the
// sustained list meanwhile would still be met.
void Synthesizer::ReleaseChannelNotes(MidiChannel& channel) {
  for (VoiceList* list : {&channel.held, &channel.sustained}) {
    while (!list->empty()) voices_.Release(*list->front());
  }
}

}  // namespace gv2::sound::rv
