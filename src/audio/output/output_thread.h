// The thread that feeds the sound device, and opens it again when it is lost or another number of
// channels is wanted. Its owner starts and stops it; SetChannels is for any thread.
#pragma once

#include <future>
#include <thread>

#include "audio/output/ring_reader.h"
#include "platform/sound_device/sound_device.h"

namespace ps2host::audio {

struct SoundBackends {
  using Open = std::function<std::unique_ptr<platform::SoundDevice>(u32 channels)>;

  // The fallback serves, in stereo, for the whole run if the preferred one fails at the start.
  Open preferred;
  Open fallback;
};

class AudioOutputThread {
 public:
  explicit AudioOutputThread(RingReader& reader) : reader_(reader) {}
  ~AudioOutputThread() { Stop(); }

  // Returns when a device plays, or false when none could be opened. A backend may be empty.
  bool Start(SoundBackends backends);
  void Stop();

  void SetChannels(u32 channels) { channels_ = NormalChannels(channels); }
  u32 channels() const { return channels_; }

 private:
  using Device = std::unique_ptr<platform::SoundDevice>;

  void Run(std::promise<bool> started);
  Device Connect();
  Device ConnectPreferred();
  bool Play(platform::SoundDevice& device);
  void WaitBeforeRetry();

  RingReader& reader_;
  std::atomic<u32> channels_{2};
  std::atomic<u32> stop_{0};
  std::thread thread_;

  // The thread's own.
  SoundBackends backends_;
  bool on_fallback_ = false;
  u32 connected_for_ = 0;  // the channels that were wanted then
};

}  // namespace ps2host::audio
