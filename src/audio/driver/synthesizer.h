// The driver's 16 ports. Messages wait in each port's queue until the tick turns them into notes
// and controller changes. EE thread.
#pragma once

#include "audio/driver/voice_pool.h"
#include "base/byte_reader.h"

namespace gv2::sound::rv {

class Synthesizer {
 public:
  static constexpr u32 kPorts = 16;

  Synthesizer() { ResetVoicesAndPorts(); }

  void ResetVoicesAndPorts();

  // Null for a number that names no port.
  MidiPort* FindPort(u32 number) { return number < kPorts ? &ports_[number] : nullptr; }

  // 1 is stereo. Every other mode is mono, and 0 also centres the sequences' pan messages.
  void SetStereoMode(u16 mode);
  bool CentresPans() const { return stereo_mode_ == 0; }

  // An address or a sample base of 0 detaches. False, with the place left empty, for what is no
  // bank.
  bool AttachBank(u32 port, u32 sample_base, u32 address, u32 index);

  void ResetPortChannels(MidiPort& port);
  void ReleasePortNotes(MidiPort& port);

  void UpdateMessagesAndVoices();

  const DriverStatus& status() const { return voices_.status(); }

 private:
  // messages.cpp
  void ParseMessages(MidiPort& port);
  void PlayMessage(MidiPort& port, ChannelMessage message);
  void PlayVoiceCommand(MidiPort& port, ps2host::ByteReader& reader);

  // controllers.cpp
  void ControlChange(MidiChannel& channel, Controller controller, u8 value);
  void ResetControllers(MidiChannel& channel);
  void SetChannelPan(MidiChannel& channel, i32 pan);
  void SetPitchBend(MidiChannel& channel, i32 bend);
  void SetSustain(MidiChannel& channel, bool down);
  void ReleaseChannelNotes(MidiChannel& channel);

  std::array<MidiPort, kPorts> ports_;
  VoicePool voices_;
  u16 stereo_mode_ = 1;
};

// For each channel, bits 0 to 2: it has held, sustained and releasing voices.
std::array<u8, kChannels> GetChannelStates(const MidiPort& port);

u32 CountVoicesById(const MidiPort& port, u8 id);

}  // namespace gv2::sound::rv
