// The driver's dialect of MIDI, in which the game and the sequence players talk to the ports.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "base/types.h"

namespace gv2::sound::rv {

inline constexpr u32 kChannels = 16;

enum class MessageKind : u8 {
  kNoteOff = 0x8,
  kNoteOn,
  kKeyPressure,
  kControlChange,
  kProgramChange,
  kChannelPressure,
  kPitchBend,
};

enum class Controller : u8 {
  kBank = 0,
  kModulation = 1,
  kBreath = 2,
  kGlideTime = 5,
  kDataEntry = 6,
  kVolume = 7,
  kPan = 10,
  kExpression = 11,
  kRouting = 32,
  kDataEntryLow = 38,
  kSustain = 64,
  kGlide = 65,
  kParameterLow = 98,
  kParameterHigh = 99,
  kAllSoundOff = 120,
  kResetControllers = 121,
  kAllNotesOff = 123,
};

// Bit 7 tells a status byte from data; from this one on they concern no channel.
inline constexpr u8 kFirstSystemStatus = 0xF0;
inline constexpr u8 kEndOfExclusive = 0xF7;
constexpr bool IsStatus(u8 byte) { return byte >= 0x80; }

struct ChannelMessage {
  static ChannelMessage Of(MessageKind kind, u32 channel, u8 first, u8 second = 0) {
    return {static_cast<u8>(static_cast<u32>(kind) << 4 | channel), first, second};
  }
  static ChannelMessage Of(Controller controller, u32 channel, u8 value) {
    return Of(MessageKind::kControlChange, channel, static_cast<u8>(controller), value);
  }

  MessageKind kind() const { return static_cast<MessageKind>(status >> 4); }
  u32 channel() const { return status & 15; }
  // A note-off has no velocity here.
  bool has_second() const {
    using enum MessageKind;
    return kind() != kNoteOff && kind() != kProgramChange && kind() != kChannelPressure;
  }
  bool Is(Controller controller) const {
    return kind() == MessageKind::kControlChange && first == static_cast<u8>(controller);
  }

  u8 status;
  u8 first = 0;
  u8 second = 0;
};

// What a port has been sent since the latest tick.
class MessageQueue {
 public:
  // All of the bytes or, when there is no room, none.
  bool Append(std::span<const u8> bytes) {
    if (bytes_.size() + bytes.size() > kCapacity) return false;
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return true;
  }

  void Append(ChannelMessage message) {
    const u8 bytes[] = {message.status, message.first, message.second};
    Append(std::span(bytes).first(message.has_second() ? 3 : 2));
  }

  std::span<const u8> bytes() const { return bytes_; }
  void Clear() { bytes_.clear(); }

 private:
  static constexpr size_t kCapacity = 1024;

  std::vector<u8> bytes_;
};

}  // namespace gv2::sound::rv
