/*
 * Runs the thread that opens a sound device and keeps refilling it from the ring reader. Start
 * blocks on a promise that Run fulfils after its first attempts to connect, so the caller learns
 * whether a device opened. After that the thread looks after itself: it reopens the device when it
 * fails or the wanted channels change, until stop_ is set.
 */
#include "audio/output/output_thread.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/switches.h"
#include "base/threads.h"
#include "platform/scheduling.h"
#include "platform/wait.h"

namespace ps2host::audio {
namespace {

constexpr i64 kRetryNs = 500 * kNsPerMs;

}  // namespace

bool AudioOutputThread::Start(SoundBackends backends) {
  // Joins an earlier thread first, since backends_ has no lock and may change only while no thread
  // runs.
  Stop();
  stop_ = 0;
  backends_ = std::move(backends);
  std::promise<bool> started;
  std::future<bool> playing = started.get_future();
  thread_ = std::thread(&AudioOutputThread::Run, this, std::move(started));
  if (playing.get()) return true;
  Stop();
  return false;
}

void AudioOutputThread::Stop() {
  // Set before the wake, so that a thread woken from its retry wait finds it and leaves.
  stop_ = 1;
  platform::WakeAll(stop_);
  if (thread_.joinable()) thread_.join();
}

void AudioOutputThread::Run(std::promise<bool> started) {
  RegisterThread("audio");
  platform::SetThisThreadPriority(platform::ThreadPriority::kTimeCritical);

  // The choice of backend is made once for each run; later reconnections keep to it.
  on_fallback_ = false;
  Device device = Connect();
  if (!device) {
    on_fallback_ = true;
    device = Connect();
  }
  started.set_value(device != nullptr);

  while (true) {
    // Play returns true for a stop or a change of channels, and then the next device is opened
    // without a pause. A failed or missing device waits first.
    const bool healthy = device && Play(*device);
    device.reset();
    if (!healthy) WaitBeforeRetry();
    if (stop_) break;
    device = Connect();
  }
  platform::EndSoundThread();
}

AudioOutputThread::Device AudioOutputThread::Connect() {
  if (!on_fallback_) return backends_.preferred ? ConnectPreferred() : nullptr;
  Device device = backends_.fallback ? backends_.fallback(2) : nullptr;
  if (device) {
    Log("[audio] playing (%s 2ch, %u ms target)", device->name(),
        reader_.target_fill() / kFramesPerMs);
  }
  return device;
}

AudioOutputThread::Device AudioOutputThread::ConnectPreferred() {
  // Holds the number wanted, not the number granted. If 6 are wanted and only stereo opens, this
  // stays 6, so Play does not see a change and reopen the device over and over.
  connected_for_ = channels_;
  Device device = backends_.preferred(connected_for_);
  if (!device && connected_for_ != 2) {
    device = backends_.preferred(2);
    if (device) {
      Log("[audio] %s rejected %uch, falling back to stereo", device->name(), connected_for_);
    }
  }
  if (!device) return nullptr;

  if (SwitchPresent("PS2HOST_AUDIO_RESET_VOLUME")) device->ResetSystemVolume();
  if (const std::optional<float> volume = device->SystemVolume()) {
    Log("[audio] playing (%s %uch, %.0f ms buffer, %u ms target); this program's volume in the "
        "system's mixer %.0f%%",
        device->name(), device->channels(),
        static_cast<double>(device->buffer_frames()) / kFramesPerMs,
        reader_.target_fill() / kFramesPerMs, *volume * 100.0);
  }
  return device;
}

// False when the device failed.
bool AudioOutputThread::Play(platform::SoundDevice& device) {
  const platform::SoundDevice::Source source = [&](std::span<float> out) {
    reader_.ReadAudioRing(out, device.channels());
  };
  while (!stop_ && (on_fallback_ || channels_ == connected_for_)) {
    if (!device.Refill(source)) return false;
  }
  return true;
}

void AudioOutputThread::WaitBeforeRetry() {
  const i64 deadline = platform::MonotonicNs() + kRetryNs;
  // A wait may end early, so the time left is worked out again from the deadline.
  for (i64 left = kRetryNs; left > 0 && !stop_; left = deadline - platform::MonotonicNs()) {
    platform::WaitWhileEqual(stop_, 0, left);
  }
}

}  // namespace ps2host::audio
