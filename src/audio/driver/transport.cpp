/*
 * Carries out the game's orders for one sequence player and counts the plays that are left. The
 * state is what the game asked for, so it can be kPlaying while the whole driver is paused and the
 * player is stopped.
 */
#include "audio/driver/transport.h"

namespace gv2::sound::rv {

Transport::Transport(Synthesizer& synthesizer, u32 number)
    : synthesizer_(&synthesizer), number_(number), player_(synthesizer, number) {}

bool Transport::Load(u32 address) {
  // Messages of the old song must not sound in the new one. They are dropped even when the load
  // fails.
  Port().queue.Clear();
  if (!player_.AttachSequence(address) || !Rewind()) return false;
  state_ = State::kStopped;
  player_.centres_pans = synthesizer_->CentresPans();
  return true;
}

bool Transport::Cue(i32 count) {
  plays_left_ = count;
  // A paused or newly loaded song is not rewound and goes on from its position.
  if ((player_.IsPlaying() || player_.HasEnded()) && !Rewind()) return false;
  synthesizer_->ResetPortChannels(Port());
  return true;
}

bool Transport::Continue() {
  const bool started = StartPlayer();
  state_ = State::kPlaying;
  return started;
}

void Transport::Pause() {
  player_.Stop();
  state_ = State::kPaused;
}

bool Transport::StopAndRewind() {
  if (!Rewind()) return false;
  state_ = State::kStopped;
  return true;
}

void Transport::SetSpeed(u16 speed) {
  constexpr u32 kMicrosPerMinute = 60'000'000;
  constexpr u32 kSlowest = 20, kFastest = 1024;
  const u32 tempo = player_.tempo();
  const u32 beats = tempo == 0 ? kSlowest : std::min(kMicrosPerMinute / tempo, 255u);
  const auto speed_for = [&](u32 wanted) { return wanted * SequencePlayer::kNormalSpeed / beats; };
  // The limits keep the song between 20 and 1024 beats a minute. At a tempo of 500000 it has 120
  // beats, so the speed is held between 42 and 2184, in 1/256.
  player_.speed =
      static_cast<u16>(std::clamp<u32>(speed, speed_for(kSlowest), speed_for(kFastest)));
}

void Transport::SetPlayerRunning(bool run) {
  if (state_ != State::kPlaying) return;
  if (run) {
    StartPlayer();
  } else {
    player_.Stop();
  }
}

void Transport::RepeatOrStop() {
  if (!player_.HasEnded()) return;
  // With a count of 3, the first two ends leave 2 and then 1, and the third stops. A count below 1
  // other than kNoRepeats repeats without being counted down.
  if (plays_left_ == 1) {
    state_ = State::kStopped;
    plays_left_ = kNoRepeats;
  } else if (plays_left_ == kNoRepeats) {
    if (state_ == State::kPlaying) state_ = State::kStopped;
  } else {
    if (Rewind()) StartPlayer();
    if (plays_left_ > 1) --plays_left_;
  }
}

}  // namespace gv2::sound::rv
