// Plays one MP3 file, once, over the game's sound. Any thread.
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "base/types.h"

namespace ps2host::audio {

class MusicStream;

class MusicPlayer {
 public:
  MusicPlayer();
  ~MusicPlayer();

  // Replaces what is playing, with silence if the file has no sound; the log then says so.
  bool LoadMusic(const std::string& path);
  // The file that PS2HOST_MUSIC_TEST names, if it names one.
  void PlayTestMusic();

  bool IsMusicPlaying() const;

  // Adds to interleaved stereo frames.
  void MixMusic(std::span<i16> stereo);
  // While nothing mixes: one of the game's frames has passed.
  void PassFrame();

 private:
  mutable std::mutex lock_;
  std::unique_ptr<MusicStream> stream_;  // null when idle
  u32 faded_in_ = 0;                     // frames
};

}  // namespace ps2host::audio
