// Hands the 48 voices to notes, takes them back when their sound is over, and steals them when
// there are too few. EE thread.
#pragma once

#include "audio/driver/driver_voice.h"

namespace gv2::sound::rv {

// What the game is told of the voices, as it is sent.
struct DriverStatus {
  static constexpr u32 kVoices = kCores * kVoicesPerCore;
  enum class State : u8 { kFree, kWaiting, kPlaying, kReleasing };

  u32 waiting_count = 0;
  u32 active_count = 0;
  std::array<u8, kVoices> states{};  // bit 7: has been used; bits 4-6: State; bits 0-3: the port
  std::array<u16, kVoices> envelopes{};
  std::array<u8, 8> tail{2};
};
static_assert(sizeof(DriverStatus) == 160);

class VoicePool {
 public:
  VoicePool() { Reset(); }
  VoicePool(const VoicePool&) = delete;
  VoicePool& operator=(const VoicePool&) = delete;

  // Forgets every note, and leaves the channels' lists to the caller. The status stays.
  void Reset();

  void NoteOn(MidiPort& port, MidiChannel& channel, Note note);
  void NoteOff(MidiChannel& channel, u8 key, u8 id);
  // Lets the voice fade by its envelope.
  void Release(DriverVoice& voice);
  // Silences it at once.
  void Cut(DriverVoice& voice);

  // The tick's work, after its messages.
  void Update();

  const DriverStatus& status() const { return status_; }

  bool mono = false;  // voices ignore every pan

 private:
  using State = DriverStatus::State;

  struct Core {
    std::array<DriverVoice, kVoicesPerCore> voices;
    VoiceList free;
    VoiceList waiting;  // stolen, and started once their old sound has faded
    VoiceList active;
    u32 key_off_mask = 0;  // each key-off of a tick repeats the earlier ones
  };

  bool KeepWithinLimit(MidiPort& port);
  DriverVoice* FindFreeVoice(const Tone& tone);
  DriverVoice* OldestFreeVoice(const Tone& tone);
  void Sweep();
  DriverVoice* Steal(const Tone& tone, u32 priority);
  DriverVoice* WeakestActiveVoice(const Tone& tone, u32 priority);
  DriverVoice* WeakestWaitingVoice(const Tone& tone, u32 priority);

  void Start(DriverVoice& voice);
  void KeyOff(const DriverVoice& voice);
  void LeaveChannel(DriverVoice& voice);
  void FreeVoice(DriverVoice& voice);
  void SetState(const DriverVoice& voice, State state);

  void StartWaitingVoices();
  void UpdateActiveVoices();

  std::array<Core, kCores> cores_;
  bool swept_ = false;  // a note has looked for ended voices in this tick
  DriverStatus status_;
};

}  // namespace gv2::sound::rv
