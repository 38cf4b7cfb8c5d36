/*
 * Keeps the ports and the voice pool and, on each tick, turns the queued messages into changes of
 * the voices. Queues are filled from outside between updates, by the game's messages and the
 * sequence players. The functions at the end only report on a port's voices.
 */
#include "audio/driver/synthesizer.h"

#include "audio/mixer/commands.h"

namespace gv2::sound::rv {

void Synthesizer::ResetVoicesAndPorts() {
  for (u8 number = 0; number < kPorts; ++number) ports_[number] = {.number = number};
  voices_.Reset();
  mixer::ForgetVoiceMix();
  // A reset also drops the mode the game chose and returns to stereo.
  SetStereoMode(1);
}

void Synthesizer::SetStereoMode(u16 mode) {
  stereo_mode_ = mode;
  voices_.mono = mode != 1;
}

bool Synthesizer::AttachBank(u32 number, u32 sample_base, u32 address, u32 index) {
  MidiPort* const port = FindPort(number);
  // The port is tested first because its bank count is needed for the second test.
  if (port == nullptr || index >= port->banks.size()) return false;
  port->banks[index] = {};
  if (sample_base == 0 || address == 0) return true;
  const std::optional<BankRef> bank = BankRef::Attach(address, sample_base);
  if (bank) port->banks[index] = *bank;
  return bank.has_value();
}

void Synthesizer::ResetPortChannels(MidiPort& port) {
  for (MidiChannel& channel : port.channels) ResetControllers(channel);
}

void Synthesizer::ReleasePortNotes(MidiPort& port) {
  for (MidiChannel& channel : port.channels) ReleaseChannelNotes(channel);
}

void Synthesizer::UpdateMessagesAndVoices() {
  for (MidiPort& port : ports_) {
    ParseMessages(port);
    // The queue is emptied however far the parsing got, so nothing is left over to sound in the
    // next tick.
    port.queue.Clear();
  }
  // The voices are updated once, after all ports, so that messages of one tick take effect
  // together.
  voices_.Update();
}

std::array<u8, kChannels> GetChannelStates(const MidiPort& port) {
  std::array<u8, kChannels> states;
  std::ranges::transform(port.channels, states.begin(), [](const MidiChannel& channel) {
    // A channel with held and releasing voices but no sustained ones gives 1 | 4, which is 5.
    return static_cast<u8>((channel.held.empty() ? 0 : 1) | (channel.sustained.empty() ? 0 : 2) |
                           (channel.releasing.empty() ? 0 : 4));
  });
  return states;
}

u32 CountVoicesById(const MidiPort& port, u8 id) {
  u32 count = 0;
  for (const MidiChannel& channel : port.channels) {
    for (const DriverVoice* voice : channel.AllVoices()) count += voice->note.id == id;
  }
  return count;
}

}  // namespace gv2::sound::rv
