#include "platform/sound_device/sound_device.h"
#include "platform/win32/win32.h"

// These need the system header first.
#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>
#include <wrl/client.h>

namespace platform {
namespace {

using Microsoft::WRL::ComPtr;

constexpr REFERENCE_TIME kBufferDuration = 200'000;  // 20 ms
constexpr DWORD kLongestWaitMs = 50;

// Events, and conversion to the device's own format with the resampler of default quality.
constexpr DWORD kStreamFlags = AUDCLNT_STREAMFLAGS_EVENTCALLBACK | 0x80000000 | 0x08000000;

constexpr GUID kFloatSamples = {
    WAVE_FORMAT_IEEE_FLOAT, 0, 0x10, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

WAVEFORMATEXTENSIBLE FloatFormat(unsigned channels) {
  constexpr DWORD kStereo = SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT;
  constexpr DWORD k51 = kStereo | SPEAKER_FRONT_CENTER | SPEAKER_LOW_FREQUENCY | SPEAKER_BACK_LEFT |
                        SPEAKER_BACK_RIGHT;
  constexpr DWORD k71 = k51 | SPEAKER_SIDE_LEFT | SPEAKER_SIDE_RIGHT;
  const WORD frame_size = static_cast<WORD>(channels * sizeof(float));
  return {.Format = {.wFormatTag = WAVE_FORMAT_EXTENSIBLE,
                     .nChannels = static_cast<WORD>(channels),
                     .nSamplesPerSec = SoundDevice::kRate,
                     .nAvgBytesPerSec = SoundDevice::kRate * frame_size,
                     .nBlockAlign = frame_size,
                     .wBitsPerSample = 32,
                     .cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX)},
          .Samples = {.wValidBitsPerSample = 32},
          .dwChannelMask = channels == 8   ? k71
                           : channels == 6 ? k51
                                           : kStereo,
          .SubFormat = kFloatSamples};
}

class ComScope {
 public:
  ComScope() : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
  ~ComScope() {
    if (entered_) CoUninitialize();
  }

  bool entered() const { return entered_; }

 private:
  bool entered_;
};

class WasapiDevice final : public SoundDevice {
 public:
  explicit WasapiDevice(unsigned channels) : channels_(channels) {}
  ~WasapiDevice() override {
    if (started_) client_->Stop();
  }

  bool Open() {
    if (!com_.entered() || !room_ || !ActivateClient() || !InitializeClient()) return false;
    client_->GetService(IID_PPV_ARGS(&volume_));
    BYTE* buffer = nullptr;
    if (SUCCEEDED(render_->GetBuffer(buffer_frames_, &buffer))) {
      render_->ReleaseBuffer(buffer_frames_, AUDCLNT_BUFFERFLAGS_SILENT);
    }
    // A device that does not start is there, but lost.
    started_ = SUCCEEDED(client_->Start());
    return true;
  }

  const char* name() const override { return "WASAPI"; }
  unsigned channels() const override { return channels_; }
  unsigned buffer_frames() const override { return buffer_frames_; }

  bool Refill(const Source& source) override {
    if (!started_) return false;
    WaitForSingleObject(room_.get(), kLongestWaitMs);
    UINT32 queued = 0;
    if (FAILED(client_->GetCurrentPadding(&queued))) return false;
    if (queued >= buffer_frames_) return true;

    const UINT32 frames = buffer_frames_ - queued;
    BYTE* buffer = nullptr;
    if (FAILED(render_->GetBuffer(frames, &buffer))) return false;
    source({reinterpret_cast<float*>(buffer), frames * channels_});
    return SUCCEEDED(render_->ReleaseBuffer(frames, 0));
  }

  std::optional<float> SystemVolume() override {
    if (!volume_) return std::nullopt;
    float level = 1;
    return SUCCEEDED(volume_->GetMasterVolume(&level)) ? level : 1;
  }

  void ResetSystemVolume() override {
    if (volume_) volume_->SetMasterVolume(1, nullptr);
  }

 private:
  bool ActivateClient() {
    return SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                      IID_PPV_ARGS(&enumerator_))) &&
           SUCCEEDED(enumerator_->GetDefaultAudioEndpoint(eRender, eConsole, &endpoint_)) &&
           SUCCEEDED(endpoint_->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, &client_));
  }

  bool InitializeClient() {
    const WAVEFORMATEXTENSIBLE format = FloatFormat(channels_);
    return SUCCEEDED(client_->Initialize(AUDCLNT_SHAREMODE_SHARED, kStreamFlags, kBufferDuration, 0,
                                         &format.Format, nullptr)) &&
           SUCCEEDED(client_->SetEventHandle(room_.get())) &&
           SUCCEEDED(client_->GetBufferSize(&buffer_frames_)) &&
           SUCCEEDED(client_->GetService(IID_PPV_ARGS(&render_)));
  }

  unsigned channels_;
  UINT32 buffer_frames_ = 0;
  bool started_ = false;

  // Released from the last to the first.
  ComScope com_;
  UniqueHandle room_{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  ComPtr<IMMDeviceEnumerator> enumerator_;
  ComPtr<IMMDevice> endpoint_;
  ComPtr<IAudioClient> client_;
  ComPtr<IAudioRenderClient> render_;
  ComPtr<ISimpleAudioVolume> volume_;
};

}  // namespace

std::unique_ptr<SoundDevice> OpenSoundDevice(unsigned channels) {
  auto device = std::make_unique<WasapiDevice>(channels);
  return device->Open() ? std::move(device) : nullptr;
}

}  // namespace platform
