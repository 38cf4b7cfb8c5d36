// A capture that the host stops writing, through a file size limit.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include "audio/output/wav_capture.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"
#include "support/sound/samples.h"

namespace ps2host::audio {
namespace {

TEST(WavCapture, SaysWhenTheHostStopsTakingIt) {
  const test::ScratchDirectory directory;
  const std::string path = directory / "sound.wav";
  const test::Pcm tone = test::Sine(440, 8000, 2 * 48000);
  test::LogCapture log;
  {
    auto capture = WavCapture::Open(path, 2);
    ASSERT_NE(capture, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before;
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit limit{100'000, before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
    for (size_t at = 0; at < tone.size(); at += 960) {
      capture->Write(std::span(tone).subspan(at, 960), 2);
    }
    capture.reset();
    setrlimit(RLIMIT_FSIZE, &before);
  }
  EXPECT_EQ(log.Take().rfind("[audio] cannot write " + path + ": ", 0), 0u);
  // The header counts the whole blocks that went before, which a player can still read; the part
  // of a block that the host took lies after them.
  const std::string file = test::ReadText(path);
  ASSERT_GE(file.size(), 44u);
  u32 riff_size, data_size;
  std::memcpy(&riff_size, &file[4], 4);
  std::memcpy(&data_size, &file[40], 4);
  EXPECT_GT(data_size, 0u);
  EXPECT_EQ(data_size % 4, 0u);
  EXPECT_EQ(riff_size, data_size + 36);
  EXPECT_LE(44 + data_size, file.size());
}

}  // namespace
}  // namespace ps2host::audio
