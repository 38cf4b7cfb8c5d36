// Plays one sequence into the queues of the first four ports. EE thread.
#pragma once

#include "audio/driver/sequence_reader.h"
#include "audio/driver/synthesizer.h"

namespace gv2::sound::rv {

inline constexpr u32 kPlayers = 4;
inline constexpr u32 kTickMicros = 4167;

class SequencePlayer {
 public:
  static constexpr u16 kNormalSpeed = 256;

  // Its channels go to the port of its own number until the sequence routes them elsewhere.
  SequencePlayer(Synthesizer& synthesizer, u32 number);

  // These are false when they cannot be done.
  bool AttachSequence(u32 address);
  // Stops, and goes to the start of the song.
  bool SelectSong(u32 index);
  // Follows the controllers on the way but sounds nothing. The tempo is not wound back.
  bool SeekPlayer(u32 tick);
  // Sends the controllers as they stood, the volume only when asked, and goes on playing.
  bool Start(bool with_volume);
  // Ends the notes; the position stays.
  void Stop();

  // One tick of the driver.
  void Advance();

  bool IsPlaying() const { return playing_; }
  bool HasEnded() const { return ended_; }
  u32 tempo() const { return tempo_; }

  u16 speed = kNormalSpeed;  // in 1/256
  bool centres_pans = false;

 private:
  // The latest value of what a channel needs again after a pause.
  struct ChannelSnapshot {
    std::array<std::optional<u8>, 10> values;
    std::optional<ChannelMessage> bend;
  };

  struct Loop {
    std::optional<u8> id;
    std::optional<u8> repeats_left;  // none before the loop's end is first reached
    u32 tick = 0;
    SequenceReader reader;
  };

  // What starts afresh with the song.
  struct Position {
    SequenceReader reader;
    u32 tick = 0;
    u32 next_event_tick = 0;
    std::array<ChannelSnapshot, kChannels> snapshots;
    std::optional<u8> loop_marker;
    std::optional<u8> loop_id;
  };

  void Rewind();
  u32 TickLength() const;
  bool RunSequenceEvents(bool send);
  void PlayMessage(ChannelMessage raw, bool send);
  void FollowLoops(ChannelMessage message, bool may_jump);
  Loop* FindLoop(std::optional<u8> id);
  void SendSnapshot(u32 channel, bool with_volume);
  void SendPlayerMessage(ChannelMessage message);

  Synthesizer* synthesizer_;
  Entry<TableChunk> songs_;
  std::optional<Song> song_;
  Position position_;
  std::array<Loop, 8> loops_;
  std::array<u32, kChannels> ports_;  // by channel
  u16 used_channels_ = 0;             // since the latest silence
  bool playing_ = false;
  bool ended_ = false;
  u32 tempo_ = 0;
  u32 unplayed_time_ = 0;  // in 1/128 microsecond
  u32 events_left_ = 0;    // in this tick or seek, so that a damaged song cannot hold the game up
};

}  // namespace gv2::sound::rv
