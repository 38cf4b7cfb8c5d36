// The game's controls over a sequence player: load, play, pause, stop, speed and repeats.
// EE thread.
#pragma once

#include "audio/driver/sequence_player.h"

namespace gv2::sound::rv {

class Transport {
 public:
  Transport(Synthesizer& synthesizer, u32 number);

  bool Load(u32 address);
  // Goes to the start if the song has been running, and sets the port's controllers back. The song
  // will be played `count` times in all, or for ever when that is 0.
  bool Cue(i32 count);
  bool Continue();
  void Pause();
  bool StopAndRewind();

  // Held to between 20 and 1024 beats a minute.
  void SetSpeed(u16 speed);
  void SetCentresPans(bool on) { player_.centres_pans = on; }

  bool IsPlayingOrPaused() const { return state_ == State::kPlaying || state_ == State::kPaused; }

  // For the pause of the whole driver, which the state does not show.
  void SetPlayerRunning(bool run);

  // The two steps of a tick, before and after the ports read their queues.
  void Advance() { player_.Advance(); }
  void RepeatOrStop();

 private:
  enum class State : u8 { kEmpty, kStopped, kPlaying, kPaused };
  static constexpr i32 kNoRepeats = -1;

  bool Rewind() { return player_.SelectSong(0) && player_.SeekPlayer(0); }
  bool StartPlayer() { return player_.Start(state_ == State::kPlaying); }
  MidiPort& Port() { return *synthesizer_->FindPort(number_); }

  Synthesizer* synthesizer_;
  u32 number_;
  SequencePlayer player_;
  State state_ = State::kEmpty;
  i32 plays_left_ = kNoRepeats;
};

}  // namespace gv2::sound::rv
