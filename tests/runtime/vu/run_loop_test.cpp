// A run as a whole: its limits, its kicks, and the diagnostics that watch it.
#include <gmock/gmock.h>

#include "base/text.h"
#include "base/timing.h"
#include "platform/environment.h"
#include "runtime/core/vu_upper.h"
#include "runtime/vu/profile.h"
#include "runtime/vu/recorder.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"
#include "support/process/own_process.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

// Small assembled programs run on a Vu, and its counters, registers, hooks and log lines are
// compared with exact values. The VuRun cases pin down start address, pair limit, rounding,
// long-run log lines and observed accesses; the later cases follow kicked packets and the text
// written by the recorder and the profile. Units, log captures and span lists carry state from one
// call to the next within a case, so reordering calls changes what is expected.
TEST(VuRun, StartsAtThePairOfItsAddressAndStopsAtTheLimit) {
  Vu unit(false);
  test::LoadProgram(unit, ".org 0x20 \n B 0x100 \n IADDI vi1, vi1, 1 \n NOP[E] \n NOP");
  // 0x1025 wraps at VU0's 4 KB of code to 0x25 and drops to the eight-byte pair at 0x20. The limit
  // of 0 executes nothing, yet the start is still counted, which is one of the two counts expected
  // for 0x20.
  EXPECT_EQ(unit.Run(0x1025, 0), 0u);
  EXPECT_EQ(unit.end_address, 0x20u);
  EXPECT_EQ(unit.Run(0x20, 1), 1u);
  // The branch that was pending at the limit is dropped.
  EXPECT_EQ(unit.Run(unit.end_address), 3u);
  // IADDI, the E-bit pair and its delay pair give 0x28 + 3 * 8 = 0x40; a surviving branch would
  // have led to 0x100.
  EXPECT_EQ(unit.end_address, 0x40u);
  EXPECT_THAT(unit.StartCounts(), ElementsAre(Pair(0x20, 2), Pair(0x28, 1)));
}

TEST(VuRun, RoundsTowardZeroEvenWhenMacroModeDoesNot) {
  Cop2RoundNearest = true;
  Vu unit(true);
  test::LoadProgram(unit, "NOP[E] | DIV Q, vf0.w, vf1.x \n NOP");
  unit.regs.vf[1] = test::Floats(3, 0, 0, 0);
  unit.Run(0);
  // The quotient is 1 / 3, as vf0.w is the constant 1. Rounding to nearest would give 0x3EAAAAAB,
  // so the last bit tells the two modes apart.
  EXPECT_EQ(unit.regs.vi[lifted::kVuQ], 0x3EAAAAAAu);
}

TEST(VuRun, LogsOnlyTheFirstTwentyLongRuns) {
  Vu unit(true);
  test::LoadProgram(unit, ".org 0x10 \n loop: B loop \n NOP");
  test::LogCapture log;
  // One pair short of 0x200000, so this run leaves no line; the next is one pair over and does.
  unit.Run(0x10, 0x1FFFFF);
  unit.Run(0x10, 0x200001);
  // An odd number of pairs stops between the branch at 0x10 and its delay pair, hence the end at
  // 0x18.
  EXPECT_EQ(log.Take(),
            "[vu] VU1 run from 0x10: 2097153 pairs (1 interpreted), ended at 0x18 - its limit\n");
  for (int run = 0; run < 25; ++run) unit.Run(0x10, 0x200000);
  // One of the twenty lines was used above, so 25 runs of exactly 0x200000 pairs add 19.
  EXPECT_EQ(std::ranges::count(log.Take(), '\n'), 19);
}

// Keeps accesses as text in the order they occur, so one comparison checks order, quadword and
// field mask (x is 8, y 4, z 2, w 1).
struct AccessLog final : Vu::Accesses {
  void Read(u32 quadword, u32 fields) override { text += Format("r%u/%X ", quadword, fields); }
  void Write(u32 quadword, u32 fields) override { text += Format("w%u/%X ", quadword, fields); }
  std::string text;
};

TEST(VuRun, AnObserverSeesEveryAccessAndKeepsTheJitOut) {
  Vu unit(true);
  test::LoadProgram(unit, R"(
      LQ.xz vf1, -1(vi0)
      ILW.yw vi1, 7(vi0)
      ISW.zw vi1, 8(vi0)
      SQI.x vf1, (vi1++)
      NOP[E] | XGKICK vi1
      NOP)");
  unit.data[1] = test::KickTag(1, true);
  AccessLog accesses;
  unit.observer = &accesses;
  unit.Run(0);
  // Address -1 wraps to 1023 and .xz is 8 + 2 = A. ILW.yw reports just y, while ISW.zw reports
  // both fields. The loaded vi1 is 0, so SQI writes quadword 0 and leaves 1 for the kick, which
  // reads the tag and its one data quadword.
  EXPECT_EQ(accesses.text, "r1023/A r7/4 w8/3 w0/8 r1/F r2/F ");
  EXPECT_EQ(unit.counters.jit_pairs, 0u);
}

TEST(XgKick, HandsOnEachSectionUpToTheEndOfThePacket) {
  constexpr u32 kEop = 0x8000, kReglist = 1 << 26, kImage = 2 << 26;
  Vu unit(true);
  unit.data[1022] = test::KickTag(3, false);  // wraps
  unit.data[2] = {3, kReglist | 3u << 28};    // 9 registers in 5 quadwords
  unit.data[8] = {1, 0};                      // NREG 0 is 16
  unit.data[25] = {kEop | 2, kImage | 7u << 28, 0x11, 0x22};

  std::vector<std::pair<u64, u64>> halves;
  unit.kick_hook = [&](u64 low, u64 high) { halves.emplace_back(low, high); };
  unit.XgKick(25);
  // The hook gets the packet as 64-bit halves, tag first: the second word, 2 << 26 | 7 << 28 =
  // 0x78000000, is the upper part of the first half.
  EXPECT_THAT(halves, ElementsAre(Pair(0x7800000000008002, 0x2200000011), Pair(0, 0), Pair(0, 0)));

  std::vector<std::pair<u32, u32>> spans;  // in quadwords
  unit.kick_sink = [&](const u32* words, u32 count) {
    spans.emplace_back((words - &unit.data[0][0]) / 4, count / 4);
  };
  unit.XgKick(1024 + 1022);
  // The kick address wraps to 1022. Each span is a tag plus its data, and the first is cut in two
  // at the end of memory: 1022-1023, then 0-1. The image section counts its 2 quadwords and
  // ignores NREG, giving 3.
  EXPECT_THAT(spans, ElementsAre(Pair(1022, 2), Pair(0, 2), Pair(2, 6), Pair(8, 17), Pair(25, 3)));
  // Still the three from the first kick: with a sink set, the hook is not called.
  EXPECT_EQ(halves.size(), 3u);

  spans.clear();
  std::ranges::fill(unit.Data(), VuVector{});
  unit.XgKick(0);
  // Zeroed memory reads as tags with no data and no end bit, one quadword each, so the walk goes
  // four times round the 1024 quadwords before it gives up.
  EXPECT_EQ(spans.size(), 4096u) << "a packet without an end";
}

TEST(VuRecorder, WritesEachProgramAndEachJumpTargetOnce) {
  const test::ScratchDirectory directory;
  VuRecorder().Open(directory.Write("programs.txt", "earlier\n"));
  Vu unit(true);
  unit.accelerated_allowed = false;
  // JR counts in pairs, so 0x20 leads to byte address 0x20 * 8 = 0x100.
  unit.regs.vi[1] = 0x20;
  test::LoadProgram(unit, R"(
      .org 0x10
      B 0x40
      NOP
      IADDI vi1, vi1, 1
      .org 0x40
      JR vi1
      NOP
      .org 0x100
      NOP[E]
      NOP)");
  unit.Run(0x10);
  unit.Run(0x10);
  std::string text = test::ReadText(directory / "programs.txt");
  std::erase(text, '\r');
  // Each pair is written lower word first. The first line follows the branch from 0x10 to 0x40 and
  // leaves out the unreachable IADDI at 0x20; the JR target, known only at run time, gets its own
  // line. The second run adds nothing, and the earlier text is kept.
  EXPECT_EQ(text,
            "earlier\n"
            "vu1 10 10:40000005,2FF,8000033C,2FF;40:48000800,2FF,8000033C,2FF\n"
            "vu1 100 100:8000033C,400002FF,8000033C,2FF\n");

  test::LogCapture log;
  // A directory cannot be opened as a file, which forces the failure message.
  VuRecorder().Open(directory.path());
  EXPECT_EQ(log.Take(), "vu: cannot write " + directory.path() + "\n");
}

// The switches are read at the first run, as a player's are at the start, and the profile keeps
// what it has counted: the case is made in a process of its own, which sets them before any run.
void ProfileVu1Runs() {
  platform::SetEnv("PS2HOST_VU_PROFILE", "1");
  platform::SetEnv("PS2HOST_VU_PROFILE_FROM", "100");
  Vu vu0(false), vu1(true);
  for (Vu* unit : {&vu0, &vu1}) test::LoadProgram(*unit, ".org 0x40 \n NOP \n NOP[E] \n NOP");
  test::LogCapture log;
  vu1.Run(0x40);
  ReportVuProfile();
  EXPECT_EQ(log.Take(), "");

  // Reaches the frame set in PS2HOST_VU_PROFILE_FROM; the run made before it must not appear in
  // the totals.
  GetTimingControls().vblank_count = 100;
  ASSERT_NE(ActiveVuProfile(), nullptr) << "the profile's switches were read before they were set";
  vu0.Run(0x40);
  vu1.Run(0x40);
  vu1.jit_allowed = false;
  // 0x44 drops to the pair at 0x40, so this interpreted run joins the group of the JIT run before
  // it.
  vu1.Run(0x44);
  for (u32 words = 1; words < 45; ++words) {
    g_unpackWordsAtZero = words;
    vu1.Run(0x40);
  }
  // A hundred seconds of added time puts the 0-word group first in the report without adding a
  // run.
  ActiveVuProfile()->Add({.nanoseconds = 100'000'000'000,
                          .start = 0x40,
                          .code_hash = DescribeVuRun(vu1.Code(), 0x40).code_hash});
  ReportVuProfile();
  const std::string report = log.Take();
  const auto lines = Split(report, '\n');
  // A heading, the 40 groups listed out of 45, and the empty piece after the last newline.
  ASSERT_EQ(lines.size(), 1u + 40 + 1);
  // 2 runs with 0 words and 44 with sizes 1 to 44 make 46 runs in 45 groups; the VU0 run is not
  // counted.
  EXPECT_THAT(lines[0], HasSubstr(" ms in 46 runs, 45 microprograms (by their code at the start)"));
  EXPECT_THAT(lines[1], HasSubstr(" at 0x0040, things of   0 words: "));
  EXPECT_THAT(lines[1],
              HasSubstr(" ms,        2 runs,           6 pairs (3 a run), 50% interpreted"));
}

TEST(VuProfile, GroupsVu1RunsByCodeAndInputSizeFromItsFirstFrame) {
  test::RunInAProcessOfItsOwn(ProfileVu1Runs);
}

}  // namespace
}  // namespace ps2host
