// The one sound file that the game plays beside its driver: a VAG file from the disc, decoded whole
// and mixed into core 1. Any thread.
#pragma once

#include <mutex>
#include <span>
#include <vector>

#include "base/types.h"

namespace gv2::sound::rv {

struct VagClip {
  std::vector<i16> samples;
  u32 rate = 44100;
};

// No samples when the sector does not begin a VAG file that can be read.
VagClip LoadVagClip(u32 sector);

class PcmClip {
 public:
  // As the game is told.
  enum class State : u32 {
    kIdle = 0x1000,
    kLoaded = 0x3000,
    kPlaying = 0x4002,
    kPaused = 0x7000,
    kFinished = 0x8000,
  };

  // As at the start: nothing loaded, at full volume, at the default rate.
  void ResetPcmClip();
  void Load(VagClip clip);
  void Unload();
  void Play(bool loop);
  void Pause() { Change(State::kPlaying, State::kPaused); }
  void Resume() { Change(State::kPaused, State::kPlaying); }
  void Stop();
  void SetLoop(bool loop);
  void SetVolume(u32 volume);
  State state() const;

  void MixPcmClip(std::span<i32> left, std::span<i32> right);

 private:
  static constexpr u32 kFullVolume = 0x3FFF;

  void Change(State from, State to);
  i32 SampleAtPosition() const;

  mutable std::mutex lock_;
  State state_ = State::kIdle;
  i32 volume_ = kFullVolume;
  bool loop_ = false;
  std::vector<i16> samples_;
  u64 position_ = 0;  // in 1/65536 of a sample, as is the step
  u64 step_ = 0;
};

}  // namespace gv2::sound::rv
