#include <SDL3/SDL.h>

#include <vector>

#include "platform/sound_device/sound_device.h"
#include "platform/wait.h"

namespace platform {
namespace {

constexpr std::int64_t kLongestWaitNs = 50'000'000;
constexpr int kLeastPeriodFrames = 480;

// Once and for good, since other parts of the program use SDL too.
bool StartSdlAudio() {
  static const bool started = [] {
    // Without a window nobody would read the event that SDL makes of an interrupt.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_SAMPLE_FRAMES, "480", SDL_HINT_DEFAULT);
    return SDL_InitSubSystem(SDL_INIT_AUDIO);
  }();
  return started;
}

class SdlDevice final : public SoundDevice {
 public:
  explicit SdlDevice(unsigned channels) : channels_(channels) {}
  ~SdlDevice() override { SDL_DestroyAudioStream(stream_); }

  bool Open() {
    SDL_AudioSpec format{SDL_AUDIO_F32, static_cast<int>(channels_), kRate};
    stream_ = SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &format, OnPull, this);
    if (stream_ == nullptr) return false;
    int period = 0;
    SDL_GetAudioDeviceFormat(SDL_GetAudioStreamDevice(stream_), &format, &period);
    samples_.resize(2 * std::max(period, kLeastPeriodFrames) * channels_);
    return SDL_ResumeAudioStreamDevice(stream_);
  }

  const char* name() const override { return "SDL"; }
  unsigned channels() const override { return channels_; }
  unsigned buffer_frames() const override { return samples_.size() / channels_; }

  bool Refill(const Source& source) override {
    WaitWhileEqual(pulls_, pulls_seen_, kLongestWaitNs);
    pulls_seen_ = pulls_;
    const int queued_bytes = SDL_GetAudioStreamQueued(stream_);
    if (queued_bytes < 0) return false;
    const size_t queued = queued_bytes / sizeof(float);
    if (queued >= samples_.size()) return true;
    const std::span<float> room(samples_.data(), samples_.size() - queued);
    source(room);
    return SDL_PutAudioStreamData(stream_, room.data(), static_cast<int>(room.size_bytes()));
  }

 private:
  // On SDL's thread, which holds the stream until it has taken its share.
  static void OnPull(void* self, SDL_AudioStream*, int, int) {
    std::atomic<std::uint32_t>& pulls = static_cast<SdlDevice*>(self)->pulls_;
    ++pulls;
    WakeOne(pulls);
  }

  unsigned channels_;
  SDL_AudioStream* stream_ = nullptr;
  std::vector<float> samples_;
  std::atomic<std::uint32_t> pulls_{0};
  std::uint32_t pulls_seen_ = 0;
};

}  // namespace

std::unique_ptr<SoundDevice> OpenSoundDevice(unsigned channels) {
  if (!StartSdlAudio()) return nullptr;
  auto device = std::make_unique<SdlDevice>(channels);
  return device->Open() ? std::move(device) : nullptr;
}

std::unique_ptr<SoundDevice> OpenFallbackSoundDevice() { return nullptr; }

// SDL frees it by itself only for its own threads.
void EndSoundThread() { SDL_CleanupTLS(); }

}  // namespace platform
