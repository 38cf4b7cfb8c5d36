// The system's sound devices, heard through the test sound server's recorded null sink.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>
#include <vector>

#include "base/files.h"
#include "base/text.h"
#include "platform/process.h"
#include "platform/sound_device/sound_device.h"
#include "platform/wait.h"
#include "support/sound/samples.h"

namespace test {
namespace {

using platform::SoundDevice;

constexpr double kHertz = 1000;
constexpr int kRecordSeconds = 3;

// Raw stereo frames from the sink's monitor, for as long as asked.
class SinkRecorder {
 public:
  SinkRecorder() {
    // Under Wine the recorder is a Linux program: it is found, and finds its file, through the
    // drive that holds the Linux root.
    const std::string unix_path = ps2host::Format("/tmp/gv2-sink-%u.raw", platform::ProcessId());
#ifdef _WIN32
    path_ = "Z:" + unix_path;
#else
    path_ = unix_path;
#endif
    // Wine cannot end a Linux program, so the recorder ends itself, as a stopped one would.
    std::string error;
    recorder_ = platform::Process::Start(
        "/usr/bin/timeout",
        {"-s", "INT", std::to_string(kRecordSeconds), "/usr/bin/parec", "-d", "gv2.monitor",
         "--raw", "--format=s16le", "--rate=48000", "--channels=2", "--latency-msec=20", unix_path},
        {.output = platform::ChildOutput::kDiscard}, error);
    if (!recorder_) throw std::runtime_error("cannot record: " + error);
  }
  ~SinkRecorder() { ps2host::RemoveEntry(path_); }

  // The left channel, once the recorder has stopped.
  Pcm Record() {
    platform::SleepNs(kRecordSeconds * 1'000'000'000LL + 500'000'000);
    if (!recorder_->Wait(0)) recorder_->Kill();
    std::string error;
    const std::vector<u8> raw =
        ps2host::ReadWholeFile(path_, 1 << 26, error).value_or(std::vector<u8>{});
    Pcm left(raw.size() / 4);
    for (size_t i = 0; i < left.size(); ++i) std::memcpy(&left[i], &raw[4 * i], 2);
    return left;
  }

 private:
  std::string path_;
  std::unique_ptr<platform::Process> recorder_;
};

// Plays a tone on the left until told to stop, and nothing on the right.
void PlayTone(SoundDevice& device, const std::atomic<bool>& stop, bool& healthy) {
  u64 frame = 0;
  const SoundDevice::Source tone = [&](std::span<float> out) {
    for (size_t i = 0; i < out.size(); i += device.channels(), ++frame) {
      out[i] = 0.5f * static_cast<float>(
                          std::sin(2 * std::numbers::pi * kHertz * frame / SoundDevice::kRate));
      for (size_t c = 1; c < device.channels(); ++c) out[i + c] = 0;
    }
  };
  while (!stop && healthy) healthy = device.Refill(tone);
}

// From the rising zero crossings.
double MedianWaveHertz(const Pcm& pcm) {
  std::vector<double> crossings, waves;
  for (size_t i = 1; i < pcm.size(); ++i) {
    if (pcm[i - 1] < 0 && pcm[i] >= 0)
      crossings.push_back(i - 1.0 * pcm[i] / (pcm[i] - pcm[i - 1]));
  }
  for (size_t i = 1; i < crossings.size(); ++i) waves.push_back(crossings[i] - crossings[i - 1]);
  if (waves.empty()) return 0;
  std::ranges::nth_element(waves, waves.begin() + waves.size() / 2);
  return SoundDevice::kRate / waves[waves.size() / 2];
}

// Of the stretches of 10 ms.
double LoudShare(const Pcm& pcm) {
  constexpr size_t kStretch = 480;
  size_t loud = 0, stretches = 0;
  for (size_t at = 0; at + kStretch <= pcm.size(); at += kStretch, ++stretches) {
    loud += Peak(Pcm(pcm.begin() + at, pcm.begin() + at + kStretch)) > 5000;
  }
  return stretches == 0 ? 0 : 1.0 * loud / stretches;
}

void ExpectToneHeard(std::unique_ptr<SoundDevice> device) {
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->channels(), 2u);
  SinkRecorder recorder;
  std::atomic<bool> stop{false};
  bool healthy = true;
  std::thread player([&] { PlayTone(*device, stop, healthy); });
  const Pcm heard = recorder.Record();
  stop = true;
  player.join();

  EXPECT_TRUE(healthy);
  ASSERT_GT(heard.size(), 48000u);
  // The last second, when the device has surely started. Wine's older interface may let the sink
  // run dry for a few milliseconds at a time, and so may a player thread that a loaded machine
  // keeps waiting (a sanitizer's build on a busy machine fills barely half of it), so the tone's
  // pitch is that of its waves, and it need only fill a good part of the second: this shows that
  // the sound arrives and goes on arriving, not how smoothly.
  const Pcm last(heard.end() - 48000, heard.end());
  EXPECT_GT(Peak(last), 10000);
  EXPECT_NEAR(MedianWaveHertz(last), kHertz, 2);
  EXPECT_GT(LoudShare(last), 0.3);
}

TEST(SoundDevice, PlaysAToneThroughTheSystemsOutput) {
  ExpectToneHeard(platform::OpenSoundDevice(2));
}

TEST(SoundDevice, PlaysAToneThroughTheOlderInterface) {
  std::unique_ptr<SoundDevice> device = platform::OpenFallbackSoundDevice();
#ifndef _WIN32
  ASSERT_EQ(device, nullptr);
  GTEST_SKIP() << "only Windows has another interface";
#endif
  ExpectToneHeard(std::move(device));
}

}  // namespace
}  // namespace test
