// Where all sound leaves the program. What an engine pushes gets the test music mixed in, goes to
// the WAV capture as it is, and is queued for the device.
//
// The EE thread starts, stops and pushes. The channels, the volume and the resync are for any
// thread.
#pragma once

#include <string>

#include "audio/output/music_player.h"
#include "audio/output/output_thread.h"
#include "audio/output/wav_capture.h"

namespace ps2host {

class AudioOutput {
 public:
  // False when there is no sound device. The first form takes the system's.
  bool StartAudioOutput();
  bool StartAudioOutput(audio::SoundBackends backends);
  // False when the file cannot be written. It records with or without a device.
  bool OpenAudioWav(const std::string& path);
  // Also completes the capture.
  void StopAudioOutput();

  void PushAudioS16(const i16* stereo_frames, u32 count);
  void PushAudioFloat(const float* frames, u32 count, u32 channels);

  // At each of the game's frames: keeps the music's time while nothing is pushed.
  void AdvanceMusicClock();

  void SetOutputChannels(u32 channels) { thread_.SetChannels(channels); }
  void SetGain(float gain) { reader_.SetGain(gain); }
  // The game has been running faster than real time.
  void RequestResync() { reader_.RequestResync(); }

 private:
  // PS2HOST_AUDIO_TEST_STALL=frame:milliseconds holds the producer up, once.
  struct StallTest {
    u64 frame;
    i32 milliseconds;
  };

  static std::optional<StallTest> ReadAudioStallTest();
  void WriteAudioRing(std::span<const float> samples, u32 channels);

  audio::AudioRing ring_;
  audio::OutputStatistics statistics_;
  audio::RingReader reader_{ring_, statistics_};
  audio::AudioOutputThread thread_{reader_};
  bool running_ = false;
  std::optional<StallTest> stall_test_;

  std::unique_ptr<audio::WavCapture> capture_;
  audio::MusicPlayer music_;
  bool pcm_has_come_ = false;  // the first block of each kind starts the test music
  bool float_has_come_ = false;
  std::vector<i16> pcm_;
  std::vector<float> floats_;
};

AudioOutput& GetAudioOutput();

// The setting "master_volume", 0 to 100. The gain is its square.
i32 GetMasterVolume();
void SetMasterVolume(i32 volume);

}  // namespace ps2host
