/*
 * Captures a short GS stream and replays it, checking the saved pictures, the trace, the final
 * memory, the log text and the result code. Capture draws with the fixture's own Gs, while the
 * replay works on the process-wide one from GetGs(), so agreement means that the stream carried
 * the needed state across. Settings travel through environment variables, which a test sets with
 * Switch before it calls Run. Other cases feed hand-made streams or install GPU hooks that note
 * their calls.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "base/files.h"
#include "base/text.h"
#include "gs_test_support.h"
#include "platform/environment.h"
#include "platform/file.h"
#include "runtime/gs/replay/replay_stream.h"
#include "runtime/gs/replay/replay_tool.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"

namespace ps2host::gs {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;

class Replay : public testing::Test {
 protected:
  // The environment and both hook tables outlive a test, and the hooks refer to locals of its
  // body, which are gone by now. A name switched twice is unset twice, which does no harm.
  ~Replay() override {
    for (const char* name : switches_) platform::UnsetEnv(name);
    GetReplayGpuHooks() = {};
    GetGs().hooks = {};
  }

  // Keeps the pointer to the name, not a copy, until the destructor runs, so pass a literal.
  void Switch(const char* name, const char* value) {
    platform::SetEnv(name, value);
    switches_.push_back(name);
  }

  // Three pictures, begun in the middle of things: each has one pixel more, drawn further right.
  void Capture() {
    model_.WritePrivileged(privileged::kDispFb1, DispFb{0, 1}.Encode());
    model_.WritePrivileged(privileged::kDisplay1, Display{.dw = 63, .dh = 0}.Encode());
    // All of this precedes StartCapture, so the later packets, which hold nothing but a position,
    // rely on memory and registers that the stream must bring along. The 8 by 2 upload puts 16
    // palette entries at block 100 before Tex0_2 names them as cbp. Setting ctxt to 1 selects the
    // second context, hence the _2 registers. Column 1 is already lit when the first picture
    // begins.
    model_.GifData(
        3,
        GifBuilder()
            .Upload({100, 1, Psm::kCt32, 0, 0, 8, 2}, [](int, int) { return Rgba(0x80, 0, 0, 0); })
            .Write({{Reg::kTex0_2,
                     Tex0{.tbp0 = 200, .psm = Psm::kT4, .cbp = 100, .cld = ClutLoad::kIfNotCbp0}
                         .Encode()},
                    {Reg::kScissor_2, Scissor{0, 63, 0, 0}.Encode()},
                    {Reg::kRgbaq, 0x7F},
                    {Reg::kPrim, Prim{.tme = true, .ctxt = 1}.Encode()},
                    {Reg::kXyz2, At(1)}})
            .words());
    std::FILE* file = platform::OpenStream(file_, "wb");
    model_.StartCapture(file);
    for (const u32 x : {10, 20, 30}) {
      model_.GifData(1, GifBuilder()
                            .Tag({.nloop = 1, .nreg = 1, .regs = GifRegs({GifReg::kXyz2})})
                            .Add(PackedAt(x))
                            .words());
      model_.capture().PictureEnd();
    }
    std::fclose(file);
    model_.FinishJobs();
  }

  // Needs an earlier Capture, whose file it rewrites with the new bytes at the end. Records
  // contain zero bytes, so callers build them from s literals.
  void AppendRecords(const std::string& records) {
    directory_.Write("replay.bin", test::ReadText(file_) + records);
  }

  int Run() { return ReplayGsStream(file_, out_); }

  // The columns of a saved picture that are lit.
  std::vector<int> Lit(int picture) {
    const std::vector<u8> bmp = test::ReadBytes(JoinPath(out_, Format("replay_%d.bmp", picture)));
    std::vector<int> columns;
    for (int x = 0; x < 64; ++x) {
      // Pixels follow the 14-byte file header and the 40-byte info header, four bytes each in the
      // order blue, green, red. Red 0x7F alone thus reads as 0x7F0000. The picture is one line
      // high, so row order does not matter.
      if (LoadUnaligned<u32>(&bmp.at(54 + 4 * x)) == 0x7F0000) columns.push_back(x);
    }
    return columns;
  }

  bool MemoryMatches() {
    return std::ranges::equal(test::ReadBytes(JoinPath(out_, "gsmem.bin")),
                              model_.memory().bytes());
  }

  test::ScratchDirectory directory_;
  const std::string file_ = directory_ / "replay.bin";
  // Neither level exists at first; the replay has to create both.
  const std::string out_ = directory_ / "out/deeper";
  test::LogCapture log_;
  Gs model_;
  std::vector<const char*> switches_;
};

TEST_F(Replay, WritesEachPictureOnceAndTimesFurtherPasses) {
  Capture();
  Switch("PS2HOST_REPLAY_REPEAT", "2");
  for (const char* split : {"0", "1"}) {
    Switch("PS2HOST_GS_SPLIT", split);
    ASSERT_EQ(Run(), kReplayDone);
    EXPECT_THAT(test::ListDirectory(out_), ElementsAre("gsmem.bin", "replay_0.bmp", "replay_1.bmp",
                                                       "replay_2.bmp", "trace.txt"));
    // Column 1 comes from the captured memory and 10 from the first packet. Pixels stay lit, so
    // the third picture shows all four columns.
    EXPECT_THAT(Lit(0), ElementsAre(1, 10));
    EXPECT_THAT(Lit(2), ElementsAre(1, 10, 20, 30));
    EXPECT_TRUE(MemoryMatches());
    EXPECT_THAT(test::ReadText(JoinPath(out_, "trace.txt")),
                HasSubstr("[gs] ---- vertical blank 2"));
    // The trace goes to its own file, so no [gs] line may reach the log.
    EXPECT_THAT(log_.Take(),
                testing::AllOf(HasSubstr("gs-replay: 2 passes, "), HasSubstr("(3 pictures each)"),
                               testing::Not(HasSubstr("[gs]")),
                               testing::EndsWith("gs-replay: 3 pictures to " + out_ + "\n")));
  }
}

TEST_F(Replay, BlendModePutsAPictureBetweenEveryTwo) {
  Capture();
  const std::vector<u8> before = test::ReadBytes(file_);
  Switch("PS2HOST_REPLAY_BLEND", "0.3");
  ASSERT_EQ(Run(), kReplayDone);
  // The made vertex lies at 10 + 0.3 * (20 - 10) = 13, and the next one at 20 + 0.3 * (30 - 20) =
  // 23.
  EXPECT_THAT(Lit(1), ElementsAre(1, 10, 13));
  // Made pictures take the odd numbers, so 4 is the third captured one. They draw into the same
  // memory, which is why 13 and 23 are still lit.
  EXPECT_THAT(Lit(4), ElementsAre(1, 10, 13, 20, 23, 30));
  EXPECT_THAT(
      log_.Take(),
      HasSubstr(
          "picture 2 made between: 1 packets, 1 matched (0 jumped), 1 of 1 vertices blended"));
  EXPECT_TRUE(test::ReadBytes(file_) == before);
}

TEST_F(Replay, StopsAtAChosenPrimitive) {
  Capture();
  // The draw counter belongs to the process-wide Gs and may already be above zero, so the limit is
  // relative to it. Capture draws on model_ and does not add to it.
  Switch("PS2HOST_REPLAY_STOP_PRIM", std::to_string(GetGs().counters().draws + 2).c_str());
  ASSERT_EQ(Run(), kReplayDone);
  EXPECT_THAT(log_.Take(), HasSubstr("gs-replay: 1 pictures"));
  // The replay stops after the second picture's draw but before its end, so the pixel is looked up
  // in memory, not in a file.
  EXPECT_NE(ReadPixel(GetGs().memory(), 0, 1, 20, 0, Psm::kCt32), 0u);
  EXPECT_EQ(ReadPixel(GetGs().memory(), 0, 1, 30, 0, Psm::kCt32), 0u);
}

TEST_F(Replay, DrivesTheGpuFrontEnd) {
  Capture();
  // The M record holds a 64-bit key of 9, a count of one word and the word itself, the four bytes
  // of mesh. The N record has a count of 5 words, hence 20 bytes. Both come after the last
  // picture.
  AppendRecords("M\x09\0\0\0\0\0\0\0\1\0\0\0mesh"s + "N\5\0\0\0"s + std::string(20, '\0'));
  Switch("PS2HOST_REPLAY_GPU", "1");
  EXPECT_EQ(Run(), kReplayNoGpu);
  EXPECT_THAT(log_.Take(), testing::StartsWith("gs-replay: no GPU ("));

  std::string calls;
  GetReplayGpuHooks() = {.start =
                             [&](std::string&) {
                               // Installed inside start, early enough to see the memory image
                               // being loaded: that write ends at 16384, which in blocks of 256
                               // bytes is the whole 4 MiB.
                               GetGs().hooks.on_memory_access = [&](u32, u32 end, bool write) {
                                 calls += Format("%s(%u) ", write ? "write" : "read", end);
                               };
                               GetGs().hooks.on_clut_load = [](u64, u64) { return true; };
                               GetGs().hooks.on_native = [&](const NativeCall&) {
                                 // Notes the call and returns false in one expression, as the
                                 // string cannot be empty after the append.
                                 return (calls += "native ").empty();
                               };
                               return true;
                             },
                         .set_scale = [&](int scale) { calls += Format("scale(%d) ", scale); },
                         .upload_mesh =
                             [&](u64 key, std::span<const u32> words) {
                               calls +=
                                   Format("mesh(%d,%zu) ", static_cast<int>(key), words.size());
                             },
                         .finish_picture =
                             [&](int, const std::string* directory) {
                               calls += directory ? FileName(*directory) + " " : "finish ";
                             }};
  Switch("PS2HOST_REPLAY_SCALE", "0");
  Switch("PS2HOST_REPLAY_REPEAT", "1");
  EXPECT_EQ(Run(), kReplayDone);
  // A scale of 0 arrives as 1. The saving pass comes first, with a directory for each picture; the
  // timed pass gets null instead and prints finish. It repeats the native call but does not upload
  // the mesh again.
  EXPECT_EQ(calls,
            "scale(1) write(16384) gpu_0 gpu_1 gpu_2 mesh(9,1) native finish finish finish native "
            "read(1) read(16384) ");
}

TEST_F(Replay, RefusesWhatIsNotAWholeStream) {
  EXPECT_EQ(Run(), kReplayCannotOpen);
  EXPECT_EQ(log_.Take(), "gs-replay: cannot open " + file_ + "\n");

  // Five bytes of tag and 4194304 of memory, so the first record starts at offset 4194309.
  const std::string header = "GSRP1" + std::string(kMemoryBytes, '\0');
  const std::string cut = " (the file ends inside it)";
  // V is a record of one byte, which puts the W after it at 4194310. The length in a W counts
  // bytes: 3 is refused though all three are there, while 8 is accepted and then found cut short.
  // The N count of 0x40000001 words comes to 4 bytes if multiplied in 32 bits, so a wrapped size
  // would let it pass. Its \x40 ends a literal of its own, since a following abcd would be read as
  // more hex digits.
  const std::pair<std::string, std::string> cases[] = {
      {"GSRP2" + header.substr(5), "not a replay stream"},
      {header.substr(0, header.size() - 1), "not a replay stream"},
      {header + "X", "bad record at 4194309"},
      {header + "VW\4\0\0\0\0"s, "bad record at 4194310"},
      {header + "W\1\3\0\0\0abc"s, "bad record at 4194309"},
      {header + "R\0\1\0\0abcdefgh"s, "bad record at 4194309"},
      {header + "P1234567", "bad record at 4194309" + cut},
      {header + "W\1\x08\0\0\0abcd"s, "bad record at 4194309" + cut},
      {header + "N\1\0\0\x40"s + "abcd", "bad record at 4194309" + cut},
  };
  for (const auto& [contents, message] : cases) {
    directory_.Write("replay.bin", contents);
    EXPECT_EQ(Run(), kReplayBadStream);
    EXPECT_EQ(log_.Take(), "gs-replay: " + message + "\n");
  }
  // A refused stream leaves no output directory behind.
  EXPECT_FALSE(IsDirectory(out_));

  directory_.Write("replay.bin", header);
  // A directory cannot be made below a regular file, so the valid stream fails on its output.
  EXPECT_EQ(ReplayGsStream(file_, JoinPath(file_, "under a file")), kReplayCannotWrite);
  EXPECT_EQ(Run(), kReplayDone);
  EXPECT_TRUE(MemoryMatches());
}

TEST_F(Replay, ACaptureThatCannotBeWrittenSaysSoOnce) {
  // Writes to a stream opened for reading fail. The capture meets this more than once but may log
  // only one line.
  std::FILE* read_only = platform::OpenStream(directory_.Write("replay.bin", ""), "rb");
  model_.StartCapture(read_only);
  model_.WritePrivileged(privileged::kPmode, 1);
  EXPECT_FALSE(model_.FinishCapture());
  std::fclose(read_only);
  const std::string log = log_.Take();
  EXPECT_THAT(log, testing::StartsWith("[gs] the capture is incomplete"));
  EXPECT_EQ(std::ranges::count(log, '\n'), 1);
}

}  // namespace
}  // namespace ps2host::gs
