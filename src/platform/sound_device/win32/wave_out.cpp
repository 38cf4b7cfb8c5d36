#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/sound_device/sound_device.h"
#include "platform/win32/win32.h"

// This needs the system header first.
#include <mmsystem.h>

namespace platform {
namespace {

constexpr unsigned kChannels = 2;
constexpr unsigned kBuffers = 4;
constexpr unsigned kBufferFrames = 480;
constexpr DWORD kLongestWaitMs = 20;

class WaveOutDevice final : public SoundDevice {
 public:
  ~WaveOutDevice() override {
    if (device_ == nullptr) return;
    waveOutReset(device_);
    for (Buffer& buffer : buffers_) Unprepare(buffer.header);
    waveOutClose(device_);
  }

  bool Open() {
    constexpr WORD kFrameSize = kChannels * sizeof(std::int16_t);
    const WAVEFORMATEX format{WAVE_FORMAT_PCM,    kChannels,  kRate,
                              kRate * kFrameSize, kFrameSize, 16};
    return done_ &&
           waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done_.get()), 0,
                       CALLBACK_EVENT) == MMSYSERR_NOERROR;
  }

  const char* name() const override { return "waveOut"; }
  unsigned channels() const override { return kChannels; }
  unsigned buffer_frames() const override { return kBuffers * kBufferFrames; }

  bool Refill(const Source& source) override {
    for (Buffer& buffer : buffers_) {
      if ((buffer.header.dwFlags & WHDR_DONE) != 0 && !Queue(buffer, source)) return false;
    }
    WaitForSingleObject(done_.get(), kLongestWaitMs);
    return true;
  }

 private:
  struct Buffer {
    WAVEHDR header{.dwFlags = WHDR_DONE};
    std::array<std::int16_t, kBufferFrames * kChannels> samples;
  };

  bool Queue(Buffer& buffer, const Source& source) {
    WAVEHDR& header = buffer.header;
    Unprepare(header);
    std::array<float, kBufferFrames * kChannels> samples;
    source(samples);
    std::ranges::transform(samples, buffer.samples.begin(), [](float sample) {
      return static_cast<std::int16_t>(std::lrint(std::clamp(sample, -1.0f, 1.0f) * INT16_MAX));
    });
    header = {.lpData = reinterpret_cast<LPSTR>(buffer.samples.data()),
              .dwBufferLength = sizeof buffer.samples};
    return waveOutPrepareHeader(device_, &header, sizeof header) == MMSYSERR_NOERROR &&
           waveOutWrite(device_, &header, sizeof header) == MMSYSERR_NOERROR;
  }

  void Unprepare(WAVEHDR& header) {
    if (header.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(device_, &header, sizeof header);
  }

  UniqueHandle done_{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  HWAVEOUT device_ = nullptr;
  std::array<Buffer, kBuffers> buffers_;
};

}  // namespace

std::unique_ptr<SoundDevice> OpenFallbackSoundDevice() {
  auto device = std::make_unique<WaveOutDevice>();
  return device->Open() ? std::move(device) : nullptr;
}

// Each device releases what it took of the thread.
void EndSoundThread() {}

}  // namespace platform
