// The fixture for game code that needs the console around it. It runs on the real scheduler, in
// virtual time, with the devices, the vector units, the software GS, the SIF and the host's
// servers.
//
//   TEST_F(RuntimeTest, DrawsAFrame) {
//     InsertDisc(test::IsoBuilder().AddText("DATA/A.TXT", "..."));
//     Run([&] { ...calls of routines, and EXPECTs... });
//     EXPECT_EQ(GsPixels(0, 640, 224).At(10, 10), 0xFF0000u);
//   }
//
// Each Run starts from a GS as it was made and zeroed VU memories, so tests of drawing also pass
// one after another in one process. The card server and the IOP's modules keep what the first run
// made of them, which is why ctest gives each test a process.
#pragma once

#include "port/host_options.h"
#include "support/disc/iso_builder.h"
#include "support/files/scratch.h"
#include "support/game/game_test.h"

namespace lifted {

struct Picture {
  u32 width = 0;
  u32 height = 0;
  std::vector<u32> pixels;  // 0xRRGGBB, top row first

  u32 At(u32 x, u32 y) const { return pixels.at(y * width + x); }
  void SavePng(const std::string& path) const;
};

class RuntimeTest : public GameTest {
 public:
  RuntimeTest();

  // Runs `main` as the main guest thread, until it returns or the guest exits. Whatever else ends
  // the run fails the test. Nothing of the game has been set up, and that includes the video mode.
  void Run(const std::function<void()>& main);

  // The same, giving the text with which the run was stopped, or "".
  std::string RunUntilStopped(const std::function<void()>& main);

  // Gives `body` a guest address, for a thread, a handler or a callback.
  template <class Signature>
  Fn<Signature> NewRoutine(std::function<Signature> body) {
    const Fn<Signature> routine(next_routine_ += 4);
    Stub(routine, std::move(body));
    return routine;
  }

  static void InsertDisc(const test::IsoBuilder& disc);

  // The vertical blanks of the latest run so far.
  static u64 Frame();

  // What the display shows; empty when that is nothing.
  static Picture Screen();
  // The 32-bit buffer at a block of the GS's memory, which is `width` pixels wide.
  static Picture GsPixels(u32 block, u32 width, u32 height);

  // For changing before the run. `until_frame` ends one that hangs, `presses` works the pad in
  // frames counted from the run's start, and `memcard` is the folder `card`, or empty for no card.
  ps2host::HostOptions options;
  const test::ScratchDirectory card;

 private:
  u32 next_routine_ = 0xF0000;  // where the game has no code
  static u64 run_start_frame_;  // the console's vertical blanks before the latest run
};

}  // namespace lifted
