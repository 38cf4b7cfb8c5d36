/*
 * Takes blocks of sound from an engine, mixes the music in, writes them to the capture and queues
 * them as floats for the output thread. The capture comes before the check for a running device,
 * so it works without one. Both push methods use pcm_ and floats_ as scratch space, so two pushes
 * must not overlap.
 */
#include "audio/output/audio_output.h"

#include <cstdlib>
#include <utility>

#include "base/clock.h"
#include "base/settings.h"
#include "base/switches.h"
#include "base/text.h"
#include "base/timing.h"

namespace ps2host {

using namespace audio;

namespace {

constexpr char kMasterVolumeKey[] = "master_volume";
constexpr i32 kLoudest = 100;

// Text that does not begin with a number is 0.
i32 LeadingNumber(const std::string& text, long lowest, long highest) {
  // The clamp works on the long, before it is narrowed, so a huge number ends at the limit. "50%"
  // reads as 50.
  return static_cast<i32>(std::clamp(std::strtol(text.c_str(), nullptr, 10), lowest, highest));
}

float GainOf(i32 volume) {
  const float share = static_cast<float>(volume) / kLoudest;
  // Squaring gives finer steps at the quiet end: volume 50 gives a gain of 0.25, and 10 gives
  // 0.01.
  return share * share;
}

}  // namespace

bool AudioOutput::StartAudioOutput() {
  SoundBackends backends{platform::OpenSoundDevice,
                         [](u32) { return platform::OpenFallbackSoundDevice(); }};
  // Without a preferred device, only the fallback is left to open.
  if (SwitchPresent("PS2HOST_AUDIO_WAVEOUT")) backends.preferred = nullptr;
  return StartAudioOutput(std::move(backends));
}

bool AudioOutput::StartAudioOutput(SoundBackends backends) {
  reader_.SetMuted(SwitchPresent("PS2HOST_AUDIO_MUTE"));
  statistics_.logging = SwitchPresent("PS2HOST_AUDIO_LOG");
  stall_test_ = ReadAudioStallTest();
  SetGain(GainOf(GetMasterVolume()));
  if (const std::optional<std::string> latency = SwitchText("PS2HOST_AUDIO_LATENCY_MS")) {
    // A latency of 5 is raised to 20 ms. Without the switch, the reader keeps its own target.
    reader_.SetTargetFill(LeadingNumber(*latency, 20, 250) * kFramesPerMs);
  }
  // The reader is fully set up by now, so the thread's first read already has the right gain, mute
  // and fill.
  running_ = thread_.Start(std::move(backends));
  return running_;
}

bool AudioOutput::OpenAudioWav(const std::string& path) {
  capture_ = WavCapture::Open(path, thread_.channels());
  return capture_ != nullptr;
}

void AudioOutput::StopAudioOutput() {
  thread_.Stop();
  running_ = false;
  capture_.reset();
}

void AudioOutput::PushAudioS16(const i16* stereo_frames, u32 count) {
  if (!std::exchange(pcm_has_come_, true)) music_.PlayTestMusic();
  // A copy, since the music is mixed in place and the caller's frames are const. Each frame holds
  // two samples.
  pcm_.assign(stereo_frames, stereo_frames + 2 * size_t{count});
  music_.MixMusic(pcm_);
  if (capture_) capture_->Write(pcm_, 2);
  if (!running_) return;
  floats_.resize(pcm_.size());
  std::ranges::transform(pcm_, floats_.begin(), FromPcm16);
  WriteAudioRing(floats_, 2);
}

void AudioOutput::PushAudioFloat(const float* frames, u32 count, u32 channels) {
  if (!std::exchange(float_has_come_, true)) music_.PlayTestMusic();
  channels = NormalChannels(channels);
  floats_.assign(frames, frames + size_t{count} * channels);
  if (music_.IsMusicPlaying()) {
    // Mixing into silence yields the music alone, which is then added to the first two channels of
    // each frame. With 6 channels, pcm_[3], the right side of frame 1, goes to floats_[1 * 6 + 1].
    pcm_.assign(2 * size_t{count}, 0);
    music_.MixMusic(pcm_);
    for (size_t i = 0; i < pcm_.size(); ++i)
      floats_[i / 2 * channels + i % 2] += FromPcm16(pcm_[i]);
  }
  if (capture_) {
    // The capture gets 16-bit copies, while the ring receives the floats themselves.
    pcm_.resize(floats_.size());
    std::ranges::transform(floats_, pcm_.begin(), ToPcm16);
    capture_->Write(pcm_, channels);
  }
  if (running_) WriteAudioRing(floats_, channels);
}

void AudioOutput::WriteAudioRing(std::span<const float> samples, u32 channels) {
  if (samples.empty()) return;
  if (stall_test_ && VblankCount() >= stall_test_->frame) {
    // The exchange empties stall_test_ as it reads it, so the producer is held up just once.
    PreciseSleepMs(std::exchange(stall_test_, std::nullopt)->milliseconds);
  }
  statistics_.NoteBatch(MonotonicNanoseconds(), reader_.target_fill());
  statistics_.NoteDropped(ring_.Write(samples, channels));
}

std::optional<AudioOutput::StallTest> AudioOutput::ReadAudioStallTest() {
  const std::string text = SwitchText("PS2HOST_AUDIO_TEST_STALL").value_or("");
  const std::vector<std::string_view> fields = Split(text, ':');
  // "600:250" stalls for 250 ms from frame 600 on. Further fields are ignored, and a field that
  // does not parse turns the test off.
  if (fields.size() < 2) return std::nullopt;
  const std::optional<u64> frame = ParseNumber<u64>(Trim(fields[0]));
  const std::optional<i32> milliseconds = ParseNumber<i32>(Trim(fields[1]));
  if (!frame || !milliseconds) return std::nullopt;
  return StallTest{*frame, *milliseconds};
}

void AudioOutput::AdvanceMusicClock() {
  if (!running_ && !capture_) music_.PassFrame();
}

AudioOutput& GetAudioOutput() {
  static AudioOutput output;
  return output;
}

i32 GetMasterVolume() { return LeadingNumber(Settings::Get(kMasterVolumeKey, "50"), 0, kLoudest); }

void SetMasterVolume(i32 volume) {
  volume = std::clamp(volume, 0, kLoudest);
  // The setting is written only when it changes, but the gain is applied every time.
  if (volume != GetMasterVolume()) Settings::Set(kMasterVolumeKey, std::to_string(volume));
  GetAudioOutput().SetGain(GainOf(volume));
}

}  // namespace ps2host
