// The system's default sound output, at 48,000 frames a second: WASAPI or waveOut on Windows, SDL
// elsewhere. A device belongs to the thread that opened it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace platform {

class SoundDevice {
 public:
  static constexpr unsigned kRate = 48000;

  // Fills whole frames of samples from -1 to 1, in the order FL, FR, FC, LFE, BL, BR, SL, SR.
  using Source = std::function<void(std::span<float> samples)>;

  virtual ~SoundDevice() = default;

  virtual const char* name() const = 0;  // of the system's interface
  virtual unsigned channels() const = 0;
  virtual unsigned buffer_frames() const = 0;

  // Waits for room, 50 ms at most, and fills it. False when the device is lost.
  virtual bool Refill(const Source& source) = 0;

  // This program's volume in the system's mixer, from 0 to 1, where there is such a thing.
  virtual std::optional<float> SystemVolume() { return std::nullopt; }
  virtual void ResetSystemVolume() {}
};

// With 2, 6 or 8 channels. Null when there is no device or it refuses them.
std::unique_ptr<SoundDevice> OpenSoundDevice(unsigned channels);

// In stereo, through the system's older interface. Null also where there is none.
std::unique_ptr<SoundDevice> OpenFallbackSoundDevice();

// Frees what the system's interface keeps for the calling thread. A thread that has opened
// devices calls it, when it has none left, before it ends.
void EndSoundThread();

}  // namespace platform
