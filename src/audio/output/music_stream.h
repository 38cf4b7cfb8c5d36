// An MP3 file in memory, decoded as it is played and resampled to 48,000 Hz. One thread at a time.
#pragma once

#include <minimp3.h>

#include <optional>
#include <vector>

#include "audio/dsp/sample.h"

namespace ps2host::audio {

class MusicStream {
 public:
  explicit MusicStream(std::vector<u8> file);

  bool HasSound() const { return has_sound_; }

  // Nothing at the end.
  std::optional<Stereo<float>> NextFrame();

  // Lets time pass without decoding. False when that reaches the end.
  bool Pass(double seconds);

 private:
  // The next frame with sound: its samples for each channel; nothing at the end. `pcm` may be null.
  std::optional<int> DecodeAt(size_t& offset, i16* pcm, mp3dec_frame_info_t& info);
  bool DecodeMusicFrame();

  std::vector<u8> file_;
  size_t offset_;
  mp3dec_t decoder_{};
  bool has_sound_ = false;
  double rate_ = 0;  // of the latest frame

  std::vector<Stereo<float>> queue_;
  size_t index_ = 0;
  double phase_ = 0;

  double elapsed_samples_ = 0;
  double total_samples_ = 0;
};

}  // namespace ps2host::audio
