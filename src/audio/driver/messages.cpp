// The synthesiser's reading of a port's queue: channel messages, and two of the driver's own with
// which the game steers its sound effects.

#include "audio/driver/synthesizer.h"

namespace gv2::sound::rv {
namespace {

using ps2host::ByteReader;

constexpr u8 kExclusive = 0xF0;
constexpr u8 kNextNoteCommand = 0xF9;
constexpr u8 kVoiceCommand = 0xFD;

// The byte is read from the queue straight into this type, so it can hold values without a name;
// the switches below pass over those.
enum class Action : u8 { kExpression, kPan, kBend, kNote = 16 };

// Laid out as the bytes that follow the status byte in the queue, so the order of the fields is
// the format, as it is for VoiceCommand.
struct NextNoteCommand {
  Action action;
  u8 channel;
  u8 low, high;
};

struct VoiceCommand {
  // The key is left out of account when bit 4 of the channel or bit 7 of the key is set. A command
  // for channel 0x12, for example, goes to channel 2 and to all of its keys.
  bool Matches(Note note) const {
    constexpr u8 kEveryId = 127;
    const bool every_key = (channel & 0x10) != 0 || (key & 0x80) != 0;
    return (id == kEveryId || id == note.id) && (every_key || key == note.key);
  }

  Action action;
  u8 channel;
  u8 key;
  u8 id;
  u8 low, high;
};

template <class T>
std::optional<T> If(bool valid, T value) {
  return valid ? std::optional(value) : std::nullopt;
}

// A value out of range takes the override back.
void OverrideNextNote(MidiPort& port, ByteReader& reader) {
  const auto command = reader.Read<NextNoteCommand>();
  if (!reader.ok()) return;
  NoteOverrides& next = port.channels[command.channel % kChannels].next_note;
  // The high byte counts 128 each: 64 and 0 give 0, no bend, while 128 and 0 give 8192, the first
  // value that takes the override back.
  const i32 bend = BendOf(command.high, command.low);
  switch (command.action) {
    case Action::kExpression: next.expression = If(command.low != 255, command.low); break;
    case Action::kPan: next.pan = If(command.low < 128, PanOf(command.low)); break;
    case Action::kBend: next.bend = If(bend < 8192, bend); break;
    default: break;
  }
}

void ChangeProgram(const MidiPort& port, MidiChannel& channel, u8 number) {
  // An index with no bank leaves both the bank and the program empty, so that no program stays
  // behind from another bank.
  channel.bank = channel.bank_index < port.banks.size() ? &port.banks[channel.bank_index] : nullptr;
  channel.program = channel.bank ? channel.bank->FindProgram(number) : Entry<Program>();
}

}  // namespace

// A message that the end of the queue cuts short is dropped.
void Synthesizer::ParseMessages(MidiPort& port) {
  // Each branch consumes the bytes of its own message. A byte that no branch knows, such as data
  // with no status before it, is skipped alone, so a message cannot leave out a status byte that
  // repeats the one before.
  for (ByteReader reader(port.queue.bytes()); !reader.AtEnd();) {
    const u8 status = reader.U8();
    if (status == kExclusive) {
      while (!reader.AtEnd() && reader.U8() != kEndOfExclusive) {
      }
    } else if (status == kNextNoteCommand) {
      OverrideNextNote(port, reader);
    } else if (status == kVoiceCommand) {
      PlayVoiceCommand(port, reader);
    } else if (IsStatus(status) && status < kFirstSystemStatus) {
      ChannelMessage message{status, reader.U8()};
      if (message.has_second()) message.second = reader.U8();
      if (reader.ok()) PlayMessage(port, message);
    }
  }
}

void Synthesizer::PlayMessage(MidiPort& port, ChannelMessage message) {
  MidiChannel& channel = port.channels[message.channel()];
  switch (message.kind()) {
    case MessageKind::kNoteOn:
      // By MIDI's convention a note-on with velocity 0 is a note-off.
      if (message.second != 0)
        return voices_.NoteOn(port, channel, {message.first, message.second});
      [[fallthrough]];
    case MessageKind::kNoteOff: return voices_.NoteOff(channel, message.first, Note::kAnyId);
    case MessageKind::kControlChange:
      return ControlChange(channel, static_cast<Controller>(message.first), message.second);
    case MessageKind::kProgramChange: return ChangeProgram(port, channel, message.first);
    case MessageKind::kPitchBend:
      return SetPitchBend(channel, BendOf(message.second, message.first));
    case MessageKind::kKeyPressure:
    case MessageKind::kChannelPressure: return;
  }
}

void Synthesizer::PlayVoiceCommand(MidiPort& port, ByteReader& reader) {
  const auto command = reader.Read<VoiceCommand>();
  if (!reader.ok()) return;
  MidiChannel& channel = port.channels[command.channel % kChannels];
  if (command.action == Action::kNote) {
    const u8 key = command.key & 0x7F;
    if (command.low == 0) return voices_.NoteOff(channel, key, command.id);
    return voices_.NoteOn(port, channel, {key, command.low, command.id});
  }

  // The list is a copy that also holds sustained and releasing voices, so a sound can still be
  // steered after its key is up.
  for (DriverVoice* voice : channel.AllVoices()) {
    if (!command.Matches(voice->note)) continue;
    switch (command.action) {
      case Action::kExpression: voice->SetExpression(LevelOf(command.low)); break;
      case Action::kPan: voice->SetPan(PanOf(command.low), voices_.mono); break;
      case Action::kBend: voice->SetBend(BendOf(command.high, command.low)); break;
      default: break;
    }
  }
}

}  // namespace gv2::sound::rv
