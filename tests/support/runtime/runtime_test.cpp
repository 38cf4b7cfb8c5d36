#include "support/runtime/runtime_test.h"

#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <utility>

#include "base/clock.h"
#include "base/game_identity.h"
#include "base/path.h"
#include "base/timing.h"
#include "lifted/sdk/gs/routines.h"
#include "port/wiring/gs.h"
#include "port/wiring/iop.h"
#include "port/wiring/kernel.h"
#include "port/wiring/services.h"
#include "port/wiring/vu.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/sdk_routines.h"
#include "runtime/gs/display.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/ring/producers.h"
#include "runtime/kernel/scheduler.h"
#include "runtime/services/disc/disc_image.h"
#include "runtime/services/pad/input_script.h"
#include "runtime/vu/vu.h"

namespace lifted {
namespace {

constexpr u64 kMostFrames = 3600;

void StartConsole(const ps2host::HostOptions& options) {
  ps2host::GetEmulationClock().Start(options.virtual_time);
  ps2host::SetMemcardFolder(options.memcard);
  ps2host::StartIop(options);
  ps2host::StartVectorUnits(options);
  ps2host::ConfigureGs(options);
  ps2host::StartKernel(options);
  ps2host::StartIopServices(options);
  if (!options.gs_inline) ps2host::StartGsThreads();
  ps2host::AddIdlePc(kBlankPollPc);
}

// The GS model, the vector units, the frame counts and the input script outlive a run, and would
// carry one test's pictures, microprograms, frames and presses into the next test of the same
// process (GuestTest clears only main memory and the scratchpad): each run starts from the GS as it
// was made, from zeroed VU memories, with no scripted input but its own and at frame 0, where
// `Frame()` and the presses of `options` count from.
void ForgetEarlierRuns() {
  static const std::unique_ptr<gs::Gs::State> made = gs::GetGs().SaveState();
  gs::GetGs().RestoreState(*made);
  ps2host::GetTimingControls().vblank_count = 0;
  ps2host::PadFrameCounter = 0;
  ps2host::GetInputScript() = {};
  for (ps2host::Vu* unit : {&ps2host::Vu0(), &ps2host::Vu1()}) {
    std::ranges::fill(unit->Data(), ps2host::VuVector{});
    std::ranges::fill(unit->micro, u8{0});
    ++unit->micro_generation;
  }
}

gs::Gs& FinishedGs() {
  ps2host::SyncGs("test");
  gs::GetGs().FinishJobs();
  return gs::GetGs();
}

Picture WithoutAlpha(Picture picture) {
  for (u32& pixel : picture.pixels) pixel &= 0xFFFFFF;
  return picture;
}

}  // namespace

void Picture::SavePng(const std::string& path) const {
  std::vector<u8> rgb;
  for (const u32 pixel : pixels) {
    for (const u32 shift : {16, 8, 0}) rgb.push_back(static_cast<u8>(pixel >> shift));
  }
  std::ofstream file(ps2host::ToPath(path), std::ios::binary);
  const auto write = [](void* stream, void* bytes, int size) {
    static_cast<std::ofstream*>(stream)->write(static_cast<const char*>(bytes), size);
  };
  EXPECT_TRUE(stbi_write_png_to_func(write, &file, width, height, 3, rgb.data(), 0) && file)
      << path;
}

RuntimeTest::RuntimeTest() {
  options.virtual_time = true;
  options.gs_inline = true;
  options.until_frame = kMostFrames;
  options.memcard = card.path();
  ps2host::InstallSdkOverrides(GameFunctionTable());
}

void RuntimeTest::Run(const std::function<void()>& main) {
  const std::string stop = RunUntilStopped(main);
  if (!stop.empty()) ADD_FAILURE() << "stopped in frame " << Frame() << ": " << stop;
}

std::string RuntimeTest::RunUntilStopped(const std::function<void()>& main) {
  ForgetEarlierRuns();
  // The console's frame counters go on from the process's earlier runs: the run counts its frames
  // and times its presses from where they stand now.
  run_start_frame_ = ps2host::VblankCount();
  ps2host::HostOptions run_options = options;
  const u64 pad_frames = ps2host::PadFrameCounter;
  for (ps2host::PressScript& press : run_options.presses) {
    press.from += pad_frames;
    press.to += pad_frames;
  }
  StartConsole(run_options);

  const auto entry = NewRoutine<void()>([&] {
    ForgetStubCalls();
    main();
    throw ps2host::GuestExit{};
  });
  const RunOn afterwards(context);
  const std::string stop = StopTextOf([&] {
    try {
      ps2host::ScheduleGuestThreads(context, entry.pc, options.budget);
    } catch (const ps2host::GuestExit&) {
    }
  });
  ps2host::FinishVectorUnits();
  ps2host::StopGsThreads();
  return stop;
}

void RuntimeTest::InsertDisc(const test::IsoBuilder& disc) {
  ps2host::GetDiscImage().OpenMemory(disc.Build());
}

u64 RuntimeTest::run_start_frame_ = 0;

u64 RuntimeTest::Frame() { return ps2host::VblankCount() - run_start_frame_; }

Picture RuntimeTest::Screen() {
  Picture picture;
  if (!FinishedGs().ReadDisplay(picture.pixels, picture.width, picture.height)) return {};
  return WithoutAlpha(std::move(picture));
}

Picture RuntimeTest::GsPixels(u32 block, u32 width, u32 height) {
  Picture picture{width, height};
  const gs::Region region{
      .base = block, .buffer_width = (width + 63) / 64, .width = width, .height = height};
  gs::ReadPicture(FinishedGs().memory(), region, height, picture.pixels);
  return WithoutAlpha(std::move(picture));
}

}  // namespace lifted
