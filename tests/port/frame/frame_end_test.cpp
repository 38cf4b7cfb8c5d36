/*
 * Checks the work done at the end of each guest frame: the order of the hooks, the statistics
 * line, the frame limit, picture and memory dumps, traces and captures. A test first fills in the
 * options and hooks, then RunFrames starts the kernel and calls its frame_done hook with rising
 * frame numbers. Results show in the captured log, in the scratch directory and in what the hooks
 * record. A run that has to stop does so by an exception thrown through the caller.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "base/files.h"
#include "base/game_identity.h"
#include "base/path.h"
#include "platform/environment.h"
#include "port/frame/capture.h"
#include "port/frame/hooks.h"
#include "port/wiring/kernel.h"
#include "runtime/core/exceptions.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/ring/frame_timing.h"
#include "runtime/kernel/hooks.h"
#include "support/files/scratch.h"
#include "support/kernel/guest_program.h"
#include "support/log/log_capture.h"

namespace ps2host {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

TEST(FrameStatistics, WordsEveryCounterThatMoved) {
  const FrameCounters before{.frame = 60, .time_ns = 1, .wrong_guesses = 1};
  // Rates come from differences over the 2 s between the times: 120 frames give 60.0 a second and
  // 241 transfers 120.5. The idle time is in nanoseconds, 500'000'000 being 25%, and the busy
  // times are in microseconds, 200'000 being 10%. Wrong guesses are the exception: the line gives
  // the total 2, not the difference 1.
  const FrameCounters after{180, 2'000'000'001, 3, 500'000'000, 200'000,   990'000, 400'000, 20'000,
                            0,   60'000,        7, 2,           1'500'000, 241};
  EXPECT_EQ(FrameStatisticsLine(before, after, {119, 16.7, 0.25, 33.4}, "EE 5%"),
            "[frames] 60-180: 2.00 s, 60.0 frames a second, 120.5 VIF1 transfers a second, 3 "
            "vertical blanks lost (the EE busy through them), EE idle 25%, VIF1's worker busy 10%, "
            "GS thread busy 50%, EE waiting: joins 1%, frames 0%, room 3%, GPU busy 20%, presents "
            "59.5/s every 16.70 ms (jitter 0.25, longest 33.4), 7 status reads guessed (2 wrong in "
            "all), 3.0 MB a second copied for VIF1's worker; CPU: EE 5%");
  // With no time between the two counts the rates read 0.0 instead of dividing by zero, and the
  // counters that did not move are left out.
  EXPECT_EQ(FrameStatisticsLine(before, before, {1}, ""),
            "[frames] 60-60: 0.00 s, 0.0 frames a second, 0.0 VIF1 transfers a second");
}

struct FrameEndTest : testing::Test {
  // Takes the number of the last frame, not a count, so later calls continue where the earlier one
  // stopped. The kernel starts at the first call only, so options must be set before it.
  void RunFrames(u64 last) {
    if (frame == 0) StartKernel(options);
    while (frame < last) GetKernelHooks().frame_done(++frame);
  }

  // Stands for the GPU front end while it draws.
  void EnableCaptures(bool pictures_fail) {
    // The folder's name is outside ASCII, so captures also prove that such paths work.
    SetGameIdentity("", "", "", "", directory / "データ", "");
    hooks.save_passes = [](const std::string& passes, u64 first, u64 last) {
      EXPECT_TRUE(IsDirectory(passes));
      EXPECT_EQ(last, first + 1);
    };
    // Copies pictures_fail, since the hook runs after this function has returned and a reference
    // would dangle.
    hooks.save_shown_frame = [=, this](const std::string& folder) {
      capture_folder = folder;
      for (const char* name : {"screen.bmp", "screen_1x.bmp"}) {
        // The hook returns its text even when it writes no picture, so the capture has to find out
        // by itself that files are missing.
        if (!pictures_fail) directory.Write(JoinPath(folder, name), "BM");
      }
      return "the shown frame";
    };
  }

  HostOptions options;
  FrameHooks& hooks = GetFrameHooks();
  u64 frame = 0;
  test::ScratchDirectory directory;
  std::string capture_folder;
  test::LogCapture log;
};

TEST_F(FrameEndTest, TheFrameLimitStopsTheGuestAfterThatFramesWork) {
  options.until_frame = 5;
  options.frame_times = 2;
  hooks.update_pad_area = [&] { ++frame; };
  StartKernel(options);
  // This guest never finishes by itself, so only the frame limit can end the run.
  const auto spin = [](lifted::Context& ctx) { test::SpinUntil(ctx, [] { return false; }); };
  EXPECT_THROW(test::RunGuest(test::Time::kVirtual, spin), lifted::Abort);
  EXPECT_EQ(frame, 5u);
  const std::string lines = log.Take();
  // Statistics come every two frames. The run stops at frame 5, before a line for 4-6 is due.
  EXPECT_THAT(lines, HasSubstr("[frames] 0-2: "));
  EXPECT_THAT(lines, HasSubstr("[frames] 2-4: "));
}

TEST_F(FrameEndTest, AClosedWindowEndsTheRun) {
  hooks.show_frame_picture = [] { return false; };
  EXPECT_THROW(RunFrames(1), GuestExit);
}

TEST_F(FrameEndTest, FramesAreHandedOnUnlessTheirFinalStateIsNeeded) {
  options.gs_dump_frame = 2;
  options.frames = directory.path();
  std::string steps;
  GsFrameHook = [&](u64) { steps += "gs "; };
  hooks.window_frame_work = [&] {
    steps += "window ";
    return frame < 3;
  };
  hooks.show_frame_picture = [&] {
    steps += "show ";
    return true;
  };
  hooks.update_pad_area = [&] { steps += "pads "; };
  EXPECT_THROW(RunFrames(4), GuestExit);
  // Frame 1 is handed on: gs, window, pads. Frame 2 is the one to dump, so it is shown here
  // instead: pads, show. In frame 3 the window's work returns false, which ends the run before the
  // pads.
  EXPECT_EQ(steps, "gs window pads pads show gs window ");
}

TEST_F(FrameEndTest, DumpsCountOnlyWhenTheirPictureWasWritten) {
  options.frames = directory.path();
  options.frames_from = 60;
  options.frames_limit = 2;
  options.gs_dump_frame = 10;
  hooks.message_picture = [](std::vector<u32>& pixels, u32& width, u32& height) {
    // The assignments inside the product also set the size that the caller reads back.
    pixels.resize((width = 640) * (height = 448));
    return true;
  };
  // A directory takes the name of frame 90's picture, so that one cannot be written and does not
  // use up the limit of two. Frame 120 becomes the second, and nothing follows although the run
  // goes on to 200.
  MakeDirectories(directory / "frame_000090.bmp");
  RunFrames(200);
  EXPECT_THAT(test::ListDirectory(directory.path()),
              ElementsAre("frame_000060.bmp", "frame_000090.bmp", "frame_000120.bmp",
                          "gsmem_10.bin", "vu1_data.bin", "vu1_micro.bin"));
  // The picture is 640 x 448 pixels of 4 bytes, 1'146'880, plus 54 bytes of BMP headers.
  for (const auto& [name, size] : {std::pair{"frame_000120.bmp", 1'146'934u},
                                   {"gsmem_10.bin", 4u << 20},
                                   {"vu1_data.bin", 0x4000u}}) {
    EXPECT_EQ(std::filesystem::file_size(ToPath(directory / name)), size);
  }
}

TEST_F(FrameEndTest, TracesSixFramesFromTheChosenOne) {
  options.gs_trace_frame = 50;
  RunFrames(60);
  const std::string lines = log.Take();
  EXPECT_THAT(lines, StartsWith("[gs] ---- frame 50\n"));
  EXPECT_THAT(lines, EndsWith("[gs] ---- frame 55\n"));
}

TEST_F(FrameEndTest, ACaptureRecordsItsFramesAndDropsRequestsMeanwhile) {
  // Recording begins with frame 4, the one after the chosen frame 3, and lasts five frames, 4 to
  // 8. That is why info.txt says frame 8.
  platform::SetEnv("PS2HOST_CAPTURE_FRAME", "3");
  platform::SetEnv("PS2HOST_CAPTURE_FRAMES", "5");
  RequestCapture();
  RunFrames(1);  // The GPU does not draw yet.
  EnableCaptures(false);
  RunFrames(4);
  // Falls within the recording, so it is dropped: the log names one capture only.
  RequestCapture();
  RunFrames(20);

  EXPECT_THAT(capture_folder, EndsWith("-frame4"));
  EXPECT_EQ(log.Take(), "[capture] frame 4 to " + capture_folder + "\n[capture] saved " +
                            capture_folder + "\n");
  const auto file = [&](const char* name) {
    return test::ReadText(JoinPath(capture_folder, name));
  };
  EXPECT_THAT(file("info.txt"),
              StartsWith("frame 8\nthe shown frame\nresolution setting: original\n"));
  EXPECT_THAT(file("trace.txt"), StartsWith("[gs] ---- frame 4 (a capture)"));
  const std::string replay = file("replay.bin");
  EXPECT_TRUE(replay.starts_with("GSRP1") && replay.ends_with('V'));
  EXPECT_FALSE(gs::GetGs().trace().enabled);
}

TEST_F(FrameEndTest, ACaptureThatLacksFilesIsNotCalledSaved) {
  EnableCaptures(true);
  RequestCapture();
  RunFrames(3);
  const std::string lines = log.Take();
  EXPECT_THAT(lines, EndsWith("is incomplete: could not write screen.bmp, screen_1x.bmp\n"));
  EXPECT_THAT(lines, Not(HasSubstr("saved")));
}

TEST_F(FrameEndTest, ACaptureWithoutAFolderDoesNotStart) {
  EnableCaptures(false);
  // A file where the captures folder belongs keeps it from being made. The empty capture_folder
  // below shows that the picture hook was not called.
  directory.Write("データ/captures", "a file in the way");
  RequestCapture();
  RunFrames(3);
  EXPECT_THAT(log.Take(), StartsWith("[capture] no directory "));
  EXPECT_EQ(capture_folder, "");
}

}  // namespace
}  // namespace ps2host
