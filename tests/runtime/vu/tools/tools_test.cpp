// The tools, on run files that the snapshot sink records from small programs.
#include <gmock/gmock.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "platform/environment.h"
#include "runtime/vu/native/natives.h"
#include "runtime/vu/snapshot.h"
#include "runtime/vu/tools/run_file.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

using platform::SetEnv;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// The programs pass values on through registers and memory that outlast a run: the second reads
// the vf1 and quadword 1 of the first, and the third keeps its count in vi5. They take 4, 4, 2 and
// 44 pairs, the last being 2 + 10 x 4 + 2. The reports expected below are worked out from these
// numbers, so a changed program changes them too.
constexpr char kPrograms[] = R"(
    .org 0x00                              ; scales quadword 0 into vf1 and quadword 1
    LQ vf1, 0(vi0)
    ADD vf1, vf1, vf1
    NOP[E] | SQ vf1, 1(vi0)
    NOP
    .org 0x40                              ; uses both
    LQ vf2, 1(vi0)
    ADD vf2, vf2, vf1
    NOP[E] | SQ vf2, 2(vi0)
    NOP
    .org 0x80                              ; counts its own starts, into memory
    NOP[E] | IADDI vi5, vi5, 1
    ISW.x vi5, 3(vi0)
    .org 0xC0                              ; stores 1 to 10 times vf1 from quadword 16 on
    SUB vf20, vf0, vf0 | IADDIU vi2, vi0, 26
    IADDIU vi1, vi0, 16
  loop:
    ADD vf20, vf20, vf1
    SQI vf20, (vi1++)
    IBNE vi1, vi2, loop
    NOP
    NOP[E]
    NOP)";
// Byte addresses, equal to the .org lines above; a pair takes 8 bytes.
constexpr u32 kScale = 0x00, kUse = 0x40, kCount = 0x80, kLoop = 0xC0;

// Text output on Windows ends its lines in CR LF, while the expected strings have LF alone.
std::string WithoutReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The tools read their switches at each run, and the first one set chooses the tool: a test leaves
// them as it found them, so that none is left to choose for a test after it.
class ToolSwitchesKept {
 public:
  ToolSwitchesKept() {
    for (const char* name : kNames) kept_.emplace_back(name, platform::GetEnv(name));
  }
  // A switch that was not set is removed again, not set to an empty string, since the two can
  // differ to a reader.
  ~ToolSwitchesKept() {
    for (const auto& [name, value] : kept_) {
      if (value) {
        SetEnv(name, *value);
      } else {
        platform::UnsetEnv(name);
      }
    }
  }

 private:
  // A switch that a test here sets must be in this list, or its value stays for the tests that
  // follow.
  static constexpr const char* kNames[] = {
      "PS2HOST_VU_BY_BLOCK",       "PS2HOST_VU_BY_PROGRAM",  "PS2HOST_VU_DEPS",
      "PS2HOST_VU_DEPS_FLAGS",     "PS2HOST_VU_DEPS_OUT",    "PS2HOST_VU_FIND",
      "PS2HOST_VU_PC_COUNTS",      "PS2HOST_VU_PERTURB",     "PS2HOST_VU_SPEC",
      "PS2HOST_VU_SPEC_BACK",      "PS2HOST_VU_SPEC_PRED",   "PS2HOST_VU_SPEC_SEG",
      "PS2HOST_VU_SPEC_SIGNATURE", "PS2HOST_VU_SPEC_WRITES", "PS2HOST_VU_STEPS"};
  std::vector<std::pair<const char*, std::optional<std::string>>> kept_;
};

// Record runs the small programs with the snapshot open and so writes the run file; Bench replays
// that file and returns what was printed. The switches in the environment decide which tool Bench
// becomes, and messages go to the log capture instead of the output.
class VuTools : public testing::Test {
 protected:
  // Before each run of kScale, quadword 0 gets the next of 1, 2, 3 and so on, as if from the VIF.
  void Record(const std::vector<u32>& starts) {
    VuSnapshot().Open(path, 0, static_cast<u32>(starts.size()));
    VuSnapshot().OnFrameEnd(0);
    Vu unit(true);
    test::LoadProgram(unit, kPrograms);
    float input = 0;
    for (const u32 start : starts) {
      if (start == kScale) unit.data[0] = test::Floats(++input, 0, 0, 0);
      unit.Run(start);
    }
    // The snapshot's own lines are dropped, so that a test later compares just what the tool logs.
    log.Take();
    // The programs share one image of micro memory, so the hash of the first run stands for the
    // whole file in the expected reports.
    hash = Format("%08X", LoadVuRunFile(path)->front().program.hash);
  }

  // What the tool printed.
  std::string Bench(int expected_code = 0, bool fast = false) {
    testing::internal::CaptureStdout();
    const int code = Vu::Bench(path, 2, fast);
    const std::string output = WithoutReturns(testing::internal::GetCapturedStdout());
    EXPECT_EQ(code, expected_code) << output;
    return output;
  }

  // The recorded runs replayed with their natives, which ran every pair from `block`, and with the
  // interpreter end in the same state.
  void ExpectNativeReplayMatchesTheInterpreter(const std::string& block) {
    // Cuts off the timings in front of the word, which differ from replay to replay. A word that
    // is absent makes substr throw, so a missing hash cannot pass as equal.
    const auto from = [](const std::string& output, const char* word) {
      return output.substr(output.find(word));
    };
    SetEnv("PS2HOST_VU_BY_BLOCK", "1");
    const std::string native = Bench();
    EXPECT_THAT(native, HasSubstr("block " + block + " 100.0%"));
    SetEnv("PS2HOST_VU_BY_BLOCK", "0");
    // Counting by address makes the replay use the interpreter. The switch is removed afterwards,
    // so that it does not affect a later replay.
    SetEnv("PS2HOST_VU_PC_COUNTS", directory / "counts.txt");
    const std::string interpreted = Bench();
    platform::UnsetEnv("PS2HOST_VU_PC_COUNTS");
    EXPECT_EQ(from(native, "state hash"), from(interpreted, "state hash"));
  }

  // Declared first, so it is built before the other members and restores the environment after
  // they are gone.
  const ToolSwitchesKept switches;
  const test::ScratchDirectory directory;
  // Initialised from the directory, which therefore has to be declared before it.
  const std::string path = directory / "runs.bin";
  std::string hash;
  test::LogCapture log;
};

TEST_F(VuTools, TheSnapshotHoldsVu1RunsFromItsFrameOn) {
  Vu vu0(false), vu1(true);
  for (Vu* unit : {&vu0, &vu1}) test::LoadProgram(*unit, kPrograms);
  vu1.top = 0x77;
  vu1.data[1023][3] = 0x88;
  // Recording starts at frame 5 and stops after 2 runs, so of frames 4 to 7 just the VU1 runs of 5
  // and 6 are kept.
  VuSnapshot().Open(path, 5, 2);
  for (u64 frame = 4; frame < 8; ++frame) {
    VuSnapshot().OnFrameEnd(frame);
    vu0.Run(kCount);
    // The start is 3 bytes past a pair; the record shows it rounded down to kCount.
    vu1.Run(kCount + 3);
  }
  EXPECT_EQ(log.Take(), "[vu-snapshot] frame 5 at run 0\n[vu-snapshot] frame 6 at run 1\n");

  const std::vector<u8> file = test::ReadBytes(path);
  // A record is 684 bytes of start, registers and the like, then 16384 of micro memory and 16384
  // of data memory: 33452 in all.
  ASSERT_EQ(file.size(), 2u * 33452);
  EXPECT_EQ(file[0], kCount);
  EXPECT_EQ(file[20], 0x77);
  // VF00 begins at byte 28 and its w is 1.0, or 3F800000; byte 15 is the highest of that word.
  EXPECT_EQ(file[28 + 15], 0x3F) << "VF00.w";
  // The integer registers follow 32 vectors of 16 bytes, at 28 + 512 = 540. The unrecorded run of
  // frame 4 had counted to 1, so a record holds the state before its run.
  EXPECT_EQ(file[540 + 5 * 4], 1) << "VI05 after one run";
  EXPECT_EQ(file[684 + kCount + 7], 0x40) << "the E bit";
  EXPECT_EQ(file[33452 - 4], 0x88);
}

// A file that cannot be opened gives code 1 and a message, while one that is a byte short of a
// record is read as holding no runs. Timing accepts that and prints equal hashes, as nothing was
// added to either; the dependency tool returns 1.
TEST_F(VuTools, AFileWithoutAWholeRecordHasNoRuns) {
  EXPECT_EQ(Bench(1), "");
  EXPECT_EQ(log.Take(), "vu: cannot read " + path + "\n");
  directory.Write("runs.bin", std::string(33451, 'x'));
  EXPECT_EQ(
      Bench(),
      "vu-bench: 0 runs, 0 pairs, best pass 0.0 ms, 0.00 ns a pair; state hash 14650FB0739D0383 "
      "(but MAC and STATUS: 14650FB0739D0383)\n");
  SetEnv("PS2HOST_VU_DEPS", "1");
  EXPECT_EQ(Bench(1), "");
}

// A memory dump, a list of programs or a damaged file holds records that no run left: each is
// refused in one line, by every tool, and a recording that was cut short keeps its whole runs.
TEST_F(VuTools, WhatNoRunLeftIsRefusedInOneLine) {
  constexpr size_t kRecord = 33452, kMicro = 684;
  Record({kScale, kCount});
  const std::vector<u8> runs = test::ReadBytes(path);
  // Each call damages one word of a fresh copy, so a case has one fault and its message cannot
  // come from another.
  const auto with = [&](size_t offset, u32 word) {
    std::vector<u8> changed = runs;
    std::memcpy(&changed[offset], &word, sizeof word);
    return changed;
  };
  const std::string refused = "vu: " + path + " is no file of VU runs: ";
  const std::string no_instruction =
      refused + "the run from 0080 meets an instruction that names no operation (4A0007FF)\n";
  struct Case {
    std::vector<u8> file;
    const char* tool;  // the switch that chooses it, besides the timing
    std::string line;
  };
  // The character 0 is byte 30, hence the start 30303030. 0x84 is inside micro memory but not on a
  // multiple of 8, and 0x4000 is the first address past its end. A record of zeros has a valid
  // start and fails on VF00 instead.
  const Case cases[] = {
      {std::vector<u8>(kRecord, '0'), nullptr,
       refused + "run 0 would start at 30303030, which is no pair of micro memory\n"},
      {with(kRecord, kCount + 4), nullptr,
       refused + "run 1 would start at 00000084, which is no pair of micro memory\n"},
      {with(0, 0x4000), "PS2HOST_VU_DEPS",
       refused + "run 0 would start at 00004000, which is no pair of micro memory\n"},
      {std::vector<u8>(kRecord), nullptr,
       refused + "run 0 holds VF00 as 00000000 00000000 00000000 00000000, not as (0, 0, 0, 1)\n"},
      {with(kRecord + 28 + 4, 1), "PS2HOST_VU_FIND",
       refused + "run 1 holds VF00 as 00000000 00000001 00000000 3F800000, not as (0, 0, 0, 1)\n"},
      // The upper half of run 1's first pair names no operation: function 3F, D 1F.
      {with(kRecord + kMicro + kCount + 4, 0x7FF), nullptr, no_instruction},
      {with(kRecord + kMicro + kCount + 4, 0x7FF), "PS2HOST_VU_DEPS", no_instruction},
      {with(kRecord + kMicro + kCount + 4, 0x7FF), "PS2HOST_VU_FIND", no_instruction},
  };
  for (const auto& [file, tool, line] : cases) {
    directory.Write("runs.bin", file);
    if (tool != nullptr) SetEnv(tool, "1,2,3,4");  // the pattern of FIND; DEPS takes any value
    EXPECT_EQ(Bench(kVuToolNotRuns), "") << line;
    EXPECT_EQ(log.Take(), line);
    // A tool left chosen would also run in the next case, where the list may ask for plain timing.
    if (tool != nullptr) platform::UnsetEnv(tool);
  }

  // Despite the name, the file grows by 100 bytes, as if a third record had just been begun.
  std::vector<u8> cut_short = runs;
  cut_short.resize(runs.size() + 100);
  directory.Write("runs.bin", cut_short);
  EXPECT_THAT(Bench(), StartsWith("vu-bench: 2 runs, "));
  EXPECT_EQ(log.Take(),
            "vu: " + path + " ends in 100 bytes that are no whole run; they are left out\n");
  // An empty file is a recording without runs: it gives code 0 and no message, unlike a file that
  // is missing.
  directory.Write("runs.bin", "");
  EXPECT_THAT(Bench(), StartsWith("vu-bench: 0 runs, 0 pairs, "));
  EXPECT_EQ(log.Take(), "");
}

TEST_F(VuTools, TimingHashesTheSameStateOnEveryEngine) {
  Record({kScale, kCount, kLoop, kCount});
  const auto from = [](const std::string& output, const char* word) {
    return output.substr(output.find(word));
  };
  const std::string compiled = Bench();
  // The four runs take 4 + 2 + 44 + 2 = 52 pairs.
  EXPECT_THAT(compiled, StartsWith("vu-bench: 4 runs, 52 pairs, best pass "));
  const std::string fast = Bench(0, /*fast=*/true);
  // Fast mode leaves different MAC and STATUS flags, which the first hash includes. The second
  // hash leaves them out and has to agree.
  EXPECT_NE(from(fast, "state hash"), from(compiled, "state hash"));
  EXPECT_EQ(from(fast, "(but MAC"), from(compiled, "(but MAC"));

  SetEnv("PS2HOST_VU_PC_COUNTS", directory / "counts.txt");
  SetEnv("PS2HOST_VU_BY_PROGRAM", "0");
  // The value 0 does not turn the report off: its heading is expected below, with 0 blocks because
  // the interpreter enters none.
  SetEnv("PS2HOST_VU_BY_BLOCK", "0");
  const std::string interpreted = Bench();
  EXPECT_EQ(from(interpreted, "state hash"), from(compiled, "state hash"));
  EXPECT_THAT(from(interpreted, (hash + ":0080: ").c_str()),
              HasSubstr("so far), 2 runs, 4 pairs, "));
  EXPECT_THAT(interpreted,
              HasSubstr("\n  0 blocks, 0 entries a pass, 0.0 pairs an entry\nvu-bench:"));
  // A line holds the program's hash, the start, a pair's address and how often it ran. The pair at
  // 00D0 opens the loop and runs 10 times in the one run from 00C0, and the pair at 0088 once in
  // each of two runs.
  EXPECT_THAT(WithoutReturns(test::ReadText(directory / "counts.txt")),
              HasSubstr(hash + " 0080 0088 2\n" + hash + " 00C0 00C0 1\n" + hash +
                        " 00C0 00C8 1\n" + hash + " 00C0 00D0 10\n"));
}

// Batches of the vertex batch program, recorded and replayed: the replay with its native blocks
// ends in the state that the interpreter's replay ends in.
TEST_F(VuTools, NativeProgramsReplayToTheInterpretersState) {
  RegisterNativeMicroprograms();
  // A switch inherited from the caller's environment could choose another engine or report for the
  // recording and the replay.
  for (const char* name : {"PS2HOST_VU_PC_COUNTS", "PS2HOST_VU_BY_PROGRAM", "PS2HOST_VU_BY_BLOCK"})
    platform::UnsetEnv(name);
  const NativeMicroprogram& batch = test::NativeRow(1, 0x3000);
  ASSERT_EQ(batch.start, 0x3000u);
  VuSnapshot().Open(path, 0, 3);
  VuSnapshot().OnFrameEnd(0);
  Vu unit(true);
  const u32* signature = batch.signature;
  // A signature holds the address of its words at index 1, their number at 2 and the words
  // themselves from 3 on.
  std::memcpy(&unit.micro[signature[1]], signature + 3, signature[2] * sizeof(u32));
  // The copy writes micro memory directly, so the change of program has to be announced by hand;
  // code prepared for the earlier contents could otherwise be taken for current.
  ++unit.micro_generation;
  for (u32 column = 0; column < 8; ++column) unit.data[column] = test::Floats(1, 0.5f, 0.25f, 1);
  for (const u32 count : {3u, 4u, 9u}) {
    unit.top = 0x80 * count;
    unit.Quadword(unit.top) = {count, 0x30000000, 0, 0};
    for (u32 vertex = 0; vertex < count; ++vertex) {
      unit.Quadword(unit.top + 2 + 4 * vertex) =
          test::Floats(1000.0f + 100.0f * static_cast<float>(vertex), 2000, 1, 1);
    }
    unit.Quadword(unit.top + 256) = test::KickTag(0, true);
    unit.Run(batch.start);
  }
  // Without this, a recording in which the native block refused every batch would go unnoticed
  // here.
  ASSERT_GT(unit.counters.native_pairs, 0u);
  log.Take();
  // Timed by block, the replay shows that the native block of the start ran every pair.
  ExpectNativeReplayMatchesTheInterpreter("3000:3000");
}

// The same for batches of the lit vertex program, with and without point lights, one of them
// wholly clipped.
TEST_F(VuTools, TheLitProgramReplaysToTheInterpretersState) {
  RegisterNativeMicroprograms();
  for (const char* name : {"PS2HOST_VU_PC_COUNTS", "PS2HOST_VU_BY_PROGRAM", "PS2HOST_VU_BY_BLOCK"})
    platform::UnsetEnv(name);
  const NativeMicroprogram& lit = test::NativeRow(1, 0x1810);
  VuSnapshot().Open(path, 0, 3);
  VuSnapshot().OnFrameEnd(0);
  Vu unit(true);
  const u32* signature = lit.signature;
  std::memcpy(&unit.micro[signature[1]], signature + 3, signature[2] * sizeof(u32));
  ++unit.micro_generation;
  for (u32 column = 1; column < 12; ++column)
    unit.regs.vf[column] = test::Floats(1, 0.5f, 0.25f, 1);
  unit.regs.vf[18] = test::Floats(2048, 2048, 0, 2047);
  unit.regs.vf[19] = test::Floats(255, 255, 255, 255);
  unit.data[20] = test::Floats(0, 0, 1, 0.5f);
  unit.data[74] = test::Floats(1500, 2000, 1, 1e-6f);
  unit.data[78] = test::Floats(40, 50, 60, 0);
  for (const u32 count : {3u, 4u, 9u}) {
    unit.top = 0x80 * count;
    // The word is 1 for the batches of 3 and 9 and 0 for the batch of 4, so the lights are off in
    // just the middle one.
    unit.data[73][3] = count % 2;  // the point lights
    unit.Quadword(unit.top) = {count, 0x30000000, 0, 0};
    for (u32 vertex = 0; vertex < count; ++vertex) {
      // The batch of 4 has x = -500 at every vertex; the others run from 1000 upwards in steps of
      // 100.
      const float x = count == 4 ? -500.0f : 1000.0f + 100.0f * static_cast<float>(vertex);
      unit.Quadword(unit.top + 2 + 4 * vertex) = test::Floats(x, 2000, 1, 1);
      unit.Quadword(unit.top + 5 + 4 * vertex) = test::Floats(0.5f, 0.5f, 0.5f, 1);
    }
    unit.Quadword(unit.top + 256) = test::KickTag(0, true);
    unit.Run(lit.start);
  }
  ASSERT_GT(unit.counters.native_pairs, 0u);
  log.Take();
  ExpectNativeReplayMatchesTheInterpreter("1810:1810");
}

TEST_F(VuTools, PerturbationShowsWhatALaneReaches) {
  Record({kScale, kLoop, kLoop});
  SetEnv("PS2HOST_VU_PERTURB", "C0,D0,2,1,1,1,1");
  // The loop adds vf1 to vf20 before each store, so a change at the second arrival stays in the
  // sum. The first store, at quadword 10, is untouched, and the nine from 11 to 19 differ. These
  // numbers are hexadecimal.
  EXPECT_EQ(Bench(),
            "run 2: 10 arrivals at 00D0, vf1 lane 1 changed at arrival 2\n"
            "vi1 at arrivals: 10 11 12 13 14 15 16 17 18 19\n"
            "quadwords that differ: 11 12 13 14 15 16 17 18 19\n"
            "9 quadwords differ\n");
  SetEnv("PS2HOST_VU_PERTURB", "C0,D0,3,1,0,1");
  // The loop runs 10 times in a run, so no run arrives an eleventh time; that is code 1, an
  // answer, and not the 64 of a malformed switch.
  EXPECT_EQ(Bench(1), "no run from 00C0 reaches 00D0 11 times\n");
  // Among these are a field too few, the registers 32 and -1, and lane 4, each just outside what
  // exists.
  for (const char* bad :
       {"C0,D0,2,1,1", "C0,D0,2,32,0,1", "C0,D0,2,1,4,1", "C0,D0,2,1,0,16", "C0,D0,2,-1,0,1"}) {
    SetEnv("PS2HOST_VU_PERTURB", bad);
    EXPECT_EQ(Bench(64), "") << bad;
  }
}

TEST_F(VuTools, FindNamesTheStoringPairAndStepsShowTheRegisters) {
  Record({kScale, kCount, kLoop});
  // The pattern is given in hexadecimal, lane by lane, and FFFFFFFF matches any value: the lane
  // found there is 0. The first run leaves vf1.x = 2, so the loop stores 2, 4 and 6 in quadwords
  // 16, 17 and 18.
  SetEnv("PS2HOST_VU_FIND", "40C00000,FFFFFFFF,0,0");  // 6.0, the third product
  const std::string found = Bench();
  EXPECT_THAT(found, StartsWith("run 2 (pc 00C0, 44 pairs) stores it at quadword 18\n"
                                "  the storing pair: after 11 pairs\n"
                                "  before the storing pair (pc 00D8):\n"));
  EXPECT_THAT(found, HasSubstr("    vf20            6            0            0            0   "
                               "[40C00000 00000000 00000000 00000000]\n"));
  EXPECT_THAT(
      found,
      EndsWith("    vi: 0 13 1A 0 0 1 0 0 0 0 0 0 0 0 0 0\n    Q 0  I 00000000  ACC 0 0 0 0\n"));
  // The integer 1 that the counting program stores, not 1.0, whose word is 3F800000.
  SetEnv("PS2HOST_VU_FIND", "1,0,0,0");
  EXPECT_THAT(Bench(), StartsWith("run 1 (pc 0080, 2 pairs) stores it at quadword 3\n"));
  SetEnv("PS2HOST_VU_FIND", "101,0,0,0");
  EXPECT_EQ(Bench(1), "no run stores it\n");
  // A pattern needs all four lanes; with three the switch is malformed.
  SetEnv("PS2HOST_VU_FIND", "1,2,3");
  Bench(64);

  // Run 2, steps 2 to 3. Each line shows the registers before its pair: vf20.x is 0 at the ADD of
  // 00D0 and 2 at the store of 00D8.
  SetEnv("PS2HOST_VU_STEPS", "2,2,3");
  const std::string steps = Bench();
  EXPECT_THAT(steps, StartsWith("2 pc 00D0 ACC 0 0 0 0 | vf18 0 0 0 0 | vf20 0 0 0 0 | vf21 "));
  EXPECT_THAT(steps,
              HasSubstr(" | vf31 0 0 0 0\n3 pc 00D8 ACC 0 0 0 0 | vf18 0 0 0 0 | vf20 2 0 0 0 |"));
}

TEST_F(VuTools, DependenciesFollowMemoryAndRegisters) {
  Record({kScale, kUse, kCount, kScale, kCount, kCount, kUse, kUse});
  SetEnv("PS2HOST_VU_DEPS", "1");
  SetEnv("PS2HOST_VU_DEPS_OUT", directory / "runs.txt");
  const std::string report = Bench();
  // A line gives the run, its start, its pairs and the earlier run it reads from, with the
  // registers or memory read. The mark ! is on an edge that was not predicted. Run 3 has no edge,
  // because quadword 0 was written between the runs and not by one of them. Run 5 is predicted
  // since vi5 had gone from 0 to 1 and went on to 2.
  EXPECT_EQ(WithoutReturns(test::ReadText(directory / "runs.txt")),
            "0 0 4\n"
            "1 40 4 !0:VF01+memory\n"
            "2 80 2\n"
            "3 0 4\n"
            "4 80 2 !2:VI05\n"
            "5 80 2 4:VI05\n"  // by its step
            "6 40 4 !3:VF01+memory\n"
            "7 40 4 3:VF01+memory\n");  // as at the start before
  // Runs 0, 2 and 3 depend on nothing: 4 + 2 + 4 = 10 of 26 pairs, or 38.5%. The longest chain is
  // a scaling run and a run that uses it, 8 pairs, and 26 / 8 = 3.25.
  EXPECT_THAT(
      report,
      StartsWith("vu-deps: registers changed between runs, by register:\n"
                 "vu-deps: edges predicted (the program's previous start, or its step):"
                 " VF01 1/3 VI05 1/2 memory 1/3\n"
                 "vu-deps: 8 runs, 26 pairs; 3 runs (38.5% of the pairs) depend on no earlier run\n"
                 "vu-deps: the longest chain 8 pairs: at most 3.25x side by side\n"
                 "vu-deps: 2 workers: 1.62x\n"));
  // With the predicted edges gone, runs 5 and 7 are free as well: 16 of 26 pairs, or 61.5%.
  EXPECT_THAT(report,
              HasSubstr("gone ---\nvu-deps: 8 runs, 26 pairs; 5 runs (61.5% of the pairs)"));
  EXPECT_THAT(report,
              EndsWith("before: 2; registers changed between runs: 0; replays at their limit: 0\n"
                       "vu-deps: edges by what was read: VF01 3 memory 3 VI05 2\n"));
  EXPECT_EQ(log.Take(), "");
}

class VuSpeculation : public VuTools {
 protected:
  // The switch takes the path of the live-in list, with the optional numbers appended to it, so
  // those begin with a comma.
  std::string Speculate(const std::string& live_ins, const char* numbers, int expected_code) {
    SetEnv("PS2HOST_VU_SPEC", directory.Write("live.txt", live_ins) + numbers);
    return Bench(expected_code);
  }
};

TEST_F(VuSpeculation, IndependentSegmentsRunSideBySide) {
  std::vector<u32> starts;
  for (int i = 0; i < 8; ++i) starts.insert(starts.end(), {kScale, kUse});
  Record(starts);
  // Two runs a segment put each kUse behind the kScale that it reads from, so no segment needs a
  // value from another and 4 workers reach 4.00x.
  SetEnv("PS2HOST_VU_SPEC_SEG", "2");
  const std::string report =
      Speculate("# programs\n" + hash + " 0\n" + hash + " 40 vf1x vf1w other\n", ",2,16,0", 0);
  EXPECT_THAT(
      report,
      StartsWith("vu-spec: 16 runs, 64 pairs; the VIF wrote 0.4 quadwords between runs on average; "
                 "0 pairs a unit's cost\n"
                 "vu-spec: 4 workers,  64-run window, segments of   2 (2.0 runs): 100.0% right "
                 "( 0.0% unpredicted), 4.00x\n"));
  EXPECT_THAT(
      report,
      HasSubstr("8 workers, 128-run window, segments at VIF >=  64 (16.0 runs): 100.0% right"));
  EXPECT_THAT(report,
              HasSubstr("2 workers,  16-run window, segments of   2 (2.0 runs): 100.0% right "
                        "( 0.0% unpredicted), 2.00x\n"));
  EXPECT_THAT(
      report,
      EndsWith("8 segments judged right run from their predictions: 0 gave a different result\n"));

  // One run in a segment: each kUse needs what the unfinished kScale before it writes.
  SetEnv("PS2HOST_VU_SPEC_SEG", "1");
  EXPECT_THAT(
      Speculate(hash + " 0\n" + hash + " 40\n", "", 0),
      HasSubstr(
          "that differed: memory 8\nvu-spec: first wrong memory read, by program and field: " +
          hash + ":0040@001.x 8\n"));
  SetEnv("PS2HOST_VU_SPEC_BACK", "2");
  EXPECT_THAT(Speculate("", "", 0), testing::AllOf(HasSubstr(" (oracle predictor)\n"),
                                                   HasSubstr("  0.0% right (25.0% unpredicted)"),
                                                   HasSubstr(" no live-ins 6\n")));
}

TEST_F(VuSpeculation, VerificationCatchesAMissingLiveIn) {
  Record({kCount, kCount});
  SetEnv("PS2HOST_VU_SPEC_SEG", "1");
  // The second run needs the 1 that the first left in vi5. With vi5 listed, the judgement itself
  // sees the wrong value, and the tool ends with code 0.
  EXPECT_THAT(Speculate(hash + " 80 vi5", "", 0), HasSubstr("that differed: vi5 1\n"));
  // Without vi5 in the list the segment is judged right, and running it from its predictions
  // exposes the difference: code 2, with one data field wrong, the count in quadword 3.
  EXPECT_THAT(Speculate(hash + " 80", "", 2),
              HasSubstr("vu-spec: segment 1-1 (from 0) differs at run 1 (" + hash +
                        ":0080), data written; predicted registers other than the true start: vi5; "
                        "1 data fields\n"));
}

TEST_F(VuSpeculation, RefusesRegistersThatDoNotExistAndAPoolWithoutWorkers) {
  Record({kCount});
  // There are 32 vector and 16 integer registers, so the first two names are one past the end. The
  // others are a negative number and one too large for 32 bits. Q, in front of them, is accepted.
  for (const char* name : {"vf32x", "vi16", "vf-1y", "vi99999999999"}) {
    EXPECT_EQ(Speculate(hash + " 80 Q " + name, "", 1), "");
    EXPECT_THAT(log.Take(),
                EndsWith(Format("live.txt names a register that does not exist: %s\n", name)));
  }
  // A pool of 0 workers is a malformed switch, hence 64 and not the 1 of a bad list.
  EXPECT_EQ(Speculate("", ",0", 64), "");
}

}  // namespace
}  // namespace ps2host
