// Sound from the disc: streams on the cores' inputs, and clips.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/driver/install.h"
#include "base/text.h"
#include "platform/environment.h"
#include "runtime/services/disc/iso9660.h"
#include "runtime/services/rpc_message.h"
#include "support/disc/iso_builder.h"
#include "support/sound/sound_rig.h"

namespace test {
namespace {

using namespace ps2host;

// Its first sector.
u32 InsertDiscWith(const Bytes& file) {
  // Each call replaces the disc, so a test has one file at a time.
  GetDiscImage().OpenMemory(IsoBuilder().Add("SOUND/A.BIN", file).Build());
  IsoFile found;
  FindIsoFile(GetDiscImage(), "SOUND/A.BIN", found);
  return found.lba;
}

class Streams : public testing::TestWithParam<const char*> {
 protected:
  // The tests build their rig in their own body, which runs after this, so the variable is in
  // place before the driver starts.
  void SetUp() override { platform::SetEnv("GV2_SOUND_SPU2", GetParam()); }

  static void Play(SoundRig& rig, const Bytes& file, u32 core, bool loop) {
    rig.Init();
    // The start is tried too early on purpose: it answers -1 until 0x30B0 reports the load done,
    // and then the same call answers 0.
    ASSERT_EQ(rig.Call(0x30C0, {core, InsertDiscWith(file), 0x1800}), -1);
    ASSERT_EQ(rig.Call(0x30C3, {core, InsertDiscWith(file), 0x2000}), 0);
    ASSERT_EQ(rig.Call(0x3020, {core, loop}), -1);
    while (rig.Call(0x30B0) == 0) {
    }
    ASSERT_EQ(rig.Call(0x3020, {core, loop}), 0);
  }
};
INSTANTIATE_TEST_SUITE_P(Both, Streams, testing::Values("", "00"));

TEST_P(Streams, PlayEverySampleOnceAndThenStop) {
  SoundRig rig;
  // 9984 samples last 0.208 s, so the stream still plays at 0.2 s and has ended by 0.3 s. The
  // sides differ in pitch and level, so swapped channels would fail the comparison.
  const Pcm left = Sine(441, 20000, 9984), right = Sine(97, 8000, 9984);
  Play(rig, StreamFile(left, right), 0, false);
  rig.Run(0.2);
  EXPECT_EQ(rig.Call(0x3090, {0}), 1);
  rig.Run(0.1);
  EXPECT_EQ(rig.Call(0x3090, {0}), 0);

  // Four volumes on the way are each a little below 1.
  const Recording wav = rig.Finish();
  const double end = 9984 / 48000.0;
  EXPECT_THAT(wav.Channel(0, 0, end), testing::Pointwise(testing::DoubleNear(8), left));
  EXPECT_THAT(wav.Channel(1, 0, end), testing::Pointwise(testing::DoubleNear(8), right));
  EXPECT_EQ(Peak(wav.Channel(0, end)), 0);
}

TEST_P(Streams, LoopPauseAndChangeVolume) {
  SoundRig rig;
  // A wave of 750 Hz is 64 samples, so 4096 hold exactly 64 waves and the loop's seam is
  // inaudible. A block lost or played twice within the loop would show in the measured frequency.
  const Pcm tone = Sine(750, 20000, 4096);
  Play(rig, StreamFile(tone, tone), 1, true);
  rig.Run(0.3);
  EXPECT_EQ(rig.Call(0x3060, {1}), 0);
  rig.Run(0.1);
  rig.Call(0x3070, {1, 0x4000, 0});
  // The start call also resumes a paused stream. It passes 0 for the loop, yet the sound is still
  // there 0.25 s later, while one pass lasts 0.085 s: the stream keeps the looping it was started
  // with.
  EXPECT_EQ(rig.Call(0x3020, {1, 0}), 0);
  rig.Run(0.3);
  const Recording wav = rig.Finish();
  EXPECT_NEAR(Frequency(wav.Channel(0, 0, 0.3)), 750, 0.1);
  EXPECT_EQ(Peak(wav.Channel(0, 0.33, 0.4)), 0);
  // The left volume of 0x4000 halves the peak of 20000, and the right volume of 0 silences that
  // side.
  EXPECT_NEAR(Peak(wav.Channel(0, 0.65)), 10000, 5);
  EXPECT_EQ(Peak(wav.Channel(1, 0.4)), 0);
}

TEST_P(Streams, PassTheSelfCheck) {
  platform::SetEnv("GV2_SOUND_SELFCHECK", "");
  // The installer ends the process after its check, so it runs in a death test's child, whose
  // stderr is matched. The dots stand for the square brackets.
  EXPECT_EXIT(gv2::sound::InstallSoundDriver(), testing::ExitedWithCode(0),
              "^.sound. self-check: ok\n$");
}

class Clips : public testing::Test {
 protected:
  u32 Call(u32 function, u32 argument = 0) {
    // The argument travels as a single word, and the first word of the reply is the result.
    return RpcFields(rig.Request(0x1234, function, ReplyWord(argument))).Word(0);
  }

  SoundRig rig;
};

TEST_F(Clips, PlayAtTheirRatePauseAndFinish) {
  // 4410 samples at 22050 Hz last 0.2 s. The clip plays for 0.1 s, pauses for 0.1 s, then plays
  // on: after 0.19 s of sound it is still going, and after 0.21 s it has finished.
  InsertDiscWith(VagFile(EncodeAdpcm(Sine(500, 16000, 4410, 22050), Ending::kStop, 2), 22050));
  const std::span<const u8> path = AsBytes("cdrom0:\\SOUND\\A.BIN;1");
  rig.Request(0x1234, 0x8600, {path.begin(), path.end()});
  // Pausing before the start does no harm: 0x8100 still starts the clip from its beginning.
  Call(0x8200);
  EXPECT_EQ(Call(0x8400), 0x3000u);
  Call(0x8100);
  rig.Run(0.1);
  Call(0x8200);
  rig.Run(0.1);
  Call(0x8800, 0x2000);
  Call(0x8A00);
  rig.Run(0.09);
  EXPECT_EQ(Call(0x8400), 0x4002u);
  rig.Run(0.02);
  EXPECT_EQ(Call(0x8400), 0x8000u);

  const Recording wav = rig.Finish();
  EXPECT_NEAR(Frequency(wav.Channel(0, 0.01, 0.1)), 500, 0.5);
  EXPECT_EQ(Peak(wav.Channel(0, 0.1, 0.2)), 0);
  EXPECT_NEAR(Peak(wav.Channel(1, 0.2)), 8000, 100);
}

TEST_F(Clips, ASteepEdgeIsInterpolatedWithoutOverflow) {
  // The step from -32768 to 28672 is 61440, more than a signed 16-bit difference can hold. A
  // wrapped difference would make the output fall somewhere, which the sorted check catches.
  Pcm edge(28, -32768);
  std::fill(edge.begin() + 14, edge.end(), 28672);
  Call(0x8500, InsertDiscWith(VagFile(EncodeAdpcm(edge, Ending::kStop), 4000)));
  Call(0x8100);
  // At 4000 Hz each sample spreads over 12 output frames and the clip lasts 7 ms, so 6 ms ends on
  // the upper level, before the clip stops.
  rig.Run(0.006);
  const Pcm heard = rig.Finish().Channel(0);
  EXPECT_TRUE(std::ranges::is_sorted(heard));
  EXPECT_NEAR(heard.back(), 28672, 8);
}

TEST_F(Clips, WhatCannotBeReadIsEmpty) {
  const Bytes good = VagFile(ToneSample(), 44100);
  // Each file differs from the good one in a single byte. No time runs between start and query, so
  // 0x8000, the answer of a finished clip, means that there was nothing to play.
  for (const auto& [offset, byte] : {std::pair{0, 'X'}, {12, '\x7F'}, {15, '\x0F'}, {65, '\7'}}) {
    Bytes file = good;
    file[offset] = byte;
    Call(0x8500, InsertDiscWith(file));
    Call(0x8100, 1);
    EXPECT_EQ(Call(0x8400), 0x8000u) << offset;
  }
}

}  // namespace
}  // namespace test
