/*
 * Turns a song's events into MIDI messages in the queues of the synthesiser's ports.
 * AttachSequence finds the songs, SelectSong picks one, SeekPlayer may move within it, and Start
 * sets it going; Advance then plays it one driver tick at a time. A seek runs the events without
 * sending them and keeps the latest controllers, program and bend of each channel in a snapshot,
 * which Start sends to set the channels up for that point. Reader, tick and snapshots live
 * together in position_, so Rewind resets them at once.
 */
#include "audio/driver/sequence_player.h"

namespace gv2::sound::rv {
namespace {

using enum Controller;

constexpr u32 kTimeUnitsPerMicro = 128;
constexpr u32 kStartTempo = 500'000;
constexpr u32 kMostEvents = 0x100000;
constexpr u8 kCentredPan = 63;

// A loop's start and its end are each the parameter controller with one of these and a data entry
// with the loop's id. The end then has the number of repeats, 0 for ever, as its low data entry.
constexpr u8 kLoopStart = 0;
constexpr u8 kLoopEnd = 1;

// In the order in which they are sent again. The program stands where there is no controller.
constexpr std::optional<Controller> kSnapshotSlots[] = {
    kBank,   std::nullopt, kModulation, kBreath,  kGlideTime,
    kVolume, kPan,         kExpression, kSustain, kGlide};

}  // namespace

SequencePlayer::SequencePlayer(Synthesizer& synthesizer, u32 number) : synthesizer_(&synthesizer) {
  ports_.fill(number);
}

bool SequencePlayer::AttachSequence(u32 address) {
  songs_ = FindSongTable(address);
  song_.reset();
  position_ = {};
  used_channels_ = 0;
  playing_ = ended_ = false;
  return static_cast<bool>(songs_);
}

bool SequencePlayer::SelectSong(u32 index) {
  Stop();
  ended_ = false;
  song_ = FindSong(songs_, index);
  if (!song_) return false;
  loops_ = {};
  tempo_ = kStartTempo;
  unplayed_time_ = 0;
  Rewind();
  return true;
}

void SequencePlayer::Rewind() {
  position_ = {.reader = song_->start};
  position_.next_event_tick = position_.reader.ReadDelta();
}

bool SequencePlayer::SeekPlayer(u32 tick) {
  if (!song_) return false;
  if (tick < position_.tick) Rewind();
  events_left_ = kMostEvents;
  while (position_.tick < tick) {
    if (ended_) return false;
    // Goes from event to event, but stops short of those at the target itself, which Advance then
    // sends. With events at 0, 96 and 192, a seek to 96 runs just the first.
    position_.tick = std::min(position_.next_event_tick, tick);
    if (position_.tick < tick && !RunSequenceEvents(false)) return false;
  }
  return true;
}

bool SequencePlayer::Start(bool with_volume) {
  if (!song_ || ended_) return false;
  for (u32 channel = 0; channel < kChannels; ++channel) SendSnapshot(channel, with_volume);
  playing_ = true;
  return true;
}

void SequencePlayer::Stop() {
  if (!std::exchange(playing_, false)) return;
  for (u32 channel = 0; channel < kChannels; ++channel) {
    if (!ps2host::Bit(used_channels_, channel)) continue;
    // The pedal goes up first; otherwise it would keep the notes sounding after their release.
    SendPlayerMessage(ChannelMessage::Of(kSustain, channel, 0));
    SendPlayerMessage(ChannelMessage::Of(kAllNotesOff, channel, 0));
  }
  // Cleared last, since sending marks the channels as used again.
  used_channels_ = 0;
}

void SequencePlayer::Advance() {
  if (!playing_) return;
  unplayed_time_ += kTickMicros * kTimeUnitsPerMicro;
  // A song that loops without any time passing would otherwise keep this call busy for ever.
  events_left_ = kMostEvents;
  while (RunSequenceEvents(true)) {
    const u32 length = TickLength();
    // The time left over is kept for the next call, so the remainders are not lost from tick to
    // tick.
    if (unplayed_time_ < length) return;
    unplayed_time_ -= length;
    ++position_.tick;
  }
  Stop();
  unplayed_time_ = 0;
}

// Of one of the song's ticks; never 0.
u32 SequencePlayer::TickLength() const {
  // At the start tempo and 480 ticks a beat this is 64000000 / 480 = 133333 units, about 1042
  // microseconds.
  const u32 at_normal_speed = tempo_ * kTimeUnitsPerMicro / std::max<u32>(song_->resolution, 1);
  return std::max<u32>(at_normal_speed * kNormalSpeed / std::max<u32>(speed, 1), 1);
}

// False when the song cannot go on.
bool SequencePlayer::RunSequenceEvents(bool send) {
  while (position_.tick >= position_.next_event_tick) {
    if (events_left_ == 0) return false;
    --events_left_;
    const SequenceEvent event = position_.reader.ReadEvent();
    switch (event.kind) {
      using enum SequenceEvent::Kind;
      case kMessage: PlayMessage(event.message, send); break;
      case kTempo: tempo_ = event.tempo; break;
      case kIgnored: break;
      case kEnd: ended_ = true; return false;
      case kDamaged: return false;
    }
    position_.next_event_tick += position_.reader.ReadDelta();
  }
  return true;
}

void SequencePlayer::PlayMessage(ChannelMessage raw, bool send) {
  const ChannelMessage message{raw.status, static_cast<u8>(raw.first & 0x7F),
                               static_cast<u8>(raw.second & 0x7F)};
  ChannelSnapshot& snapshot = position_.snapshots[message.channel()];
  for (size_t slot = 0; slot < std::size(kSnapshotSlots); ++slot) {
    if (!kSnapshotSlots[slot]) {
      if (message.kind() == MessageKind::kProgramChange) snapshot.values[slot] = message.first;
    } else if (message.Is(*kSnapshotSlots[slot])) {
      snapshot.values[slot] = message.second;
    }
  }
  if (message.kind() == MessageKind::kPitchBend) snapshot.bend = raw;
  // Set before the message is sent, so the routing message itself already goes to the new port.
  if (message.Is(kRouting)) ports_[message.channel()] = message.second & 15;
  FollowLoops(message, send);

  used_channels_ |= 1 << message.channel();
  if (send) SendPlayerMessage(message);
}

void SequencePlayer::FollowLoops(ChannelMessage message, bool may_jump) {
  const u8 value = message.second;
  if (message.Is(kParameterHigh)) {
    position_.loop_marker = value;
    position_.loop_id.reset();
  } else if (message.Is(kDataEntry)) {
    position_.loop_id = value;
    // A slot that already has this id is used again, then a free one; with neither, the loop is
    // ignored.
    Loop* const loop = FindLoop(value) ? FindLoop(value) : FindLoop(std::nullopt);
    if (position_.loop_marker != kLoopStart || loop == nullptr) return;
    *loop = {value, std::nullopt, position_.next_event_tick, position_.reader};
  } else if (message.Is(kDataEntryLow) && position_.loop_marker == kLoopEnd && position_.loop_id) {
    Loop* const loop = FindLoop(position_.loop_id);
    if (!may_jump || loop == nullptr) return;
    const u8 repeats = loop->repeats_left.value_or(value);
    // With a value of 2 the passes leave 1, then 0, and the third time the end is reached the song
    // goes on, so the section sounds three times. The count is cleared so that an outer loop can
    // run this one afresh.
    if (value != 0 && repeats == 0) return loop->repeats_left.reset();
    loop->repeats_left = value != 0 ? repeats - 1 : repeats;
    // The reader was saved just after the start's data entry and before the next delta time. So
    // the start is not run again, which would clear the count, and RunSequenceEvents goes on to
    // read the delta time that belongs there.
    position_.reader = loop->reader;
    position_.tick = position_.next_event_tick = loop->tick;
  }
}

SequencePlayer::Loop* SequencePlayer::FindLoop(std::optional<u8> id) {
  const auto found = std::ranges::find(loops_, id, &Loop::id);
  return found != loops_.end() ? &*found : nullptr;
}

void SequencePlayer::SendSnapshot(u32 channel, bool with_volume) {
  const ChannelSnapshot& snapshot = position_.snapshots[channel];
  // The bank goes out before the program, because the synthesiser looks a program up in the bank
  // chosen by then.
  for (size_t slot = 0; slot < std::size(kSnapshotSlots); ++slot) {
    const std::optional<Controller> controller = kSnapshotSlots[slot];
    const std::optional<u8> value = snapshot.values[slot];
    if (!value || (controller == kVolume && !with_volume)) continue;
    SendPlayerMessage(controller
                          ? ChannelMessage::Of(*controller, channel, *value)
                          : ChannelMessage::Of(MessageKind::kProgramChange, channel, *value));
  }
  // A bend that had no delta time after it is not sent again.
  if (snapshot.bend && !IsStatus(snapshot.bend->first | snapshot.bend->second)) {
    SendPlayerMessage(*snapshot.bend);
  }
}

void SequencePlayer::SendPlayerMessage(ChannelMessage message) {
  if (message.Is(kPan) && (centres_pans || synthesizer_->CentresPans())) {
    message.second = kCentredPan;
  }
  used_channels_ |= 1 << message.channel();
  const u32 port = ports_[message.channel()];
  // Routing can name a port past the last one, and its messages are dropped here. A message for
  // which the queue has no room is lost as well.
  if (port < kPlayers) synthesizer_->FindPort(port)->queue.Append(message);
}

}  // namespace gv2::sound::rv
