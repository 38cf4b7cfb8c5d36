// The text entry screen on the console, with its buttons pressed on the pad.
#include <string>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/image_editor/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "screens_fixture.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using RuntimeScreens = ScreensFixture<RuntimeTest>;

// The pad bits of the sixteen counters, as the 2D screens' input reads them.
constexpr u32 kCounterBits[16] = {0x0010, 0x0040, 0x0080, 0x0020, 0x1000, 0x4000, 0x8000, 0x2000,
                                  0x0400, 0x0100, 0x0002, 0x0800, 0x0200, 0x0004, 0x0008, 0x0001};

TEST_F(RuntimeScreens, TheTextEntryScreensFrameLoopEditsTheProfileTextFromThePad) {
  // Cross every eight frames: the message, the panel, then one character after another; start
  // near the end asks whether the entry is done, and the next cross answers yes.
  for (u64 frame = 40; frame < 400; frame += 8) {
    options.presses.push_back({.button = "cross", .from = frame, .to = frame});
  }
  options.presses.push_back({.button = "start", .from = 404, .to = 404});
  for (u64 frame = 412; frame < 600; frame += 8) {
    options.presses.push_back({.button = "cross", .from = frame, .to = frame});
  }
  PlantString(PickerKeys0, "\x82\x60\x82\x61\x82\x62\x82\x63\x82\x64\x82\x65");
  const Ptr<u8> work = New<u8>(0x40000);
  const Ptr<char> profile_text = PlayerProfiles[0].As<char>() + 0x10;
  const Ptr<char> record_text = NewString("BRINE");
  PlantString(profile_text, "GORV");
  MenuWorkAreaTable[kMenu2DScreenArea] = work;
  for (const auto pass :
       {SetupMenuViewMatrix, RunMenuScreenTasks, RunMenuSlotUpdates, RunMenuSlotDraws,
        RunDeferredCalls, RunLateDeferredCalls, RunMenuSlotFinals, RunMenuScreenPostTasks,
        MenuVif1Kick1, MenuVif1Kick2}) {
    Stub(pass);
  }
  Stub(MenuFrameStart);
  Stub(SoundTick);
  // The display step waits for the vertical blank, which is what paces the frames.
  Stub(FlipMenu2DDisplayBuffers, [] { return GsWaitVerticalBlank(0); });
  // The counters, as the 2D screens keep them, from the first pad's buttons.
  Stub(Menu2DReadInput, [] {
    PadPoll();
    const u32 buttons = PadGetButtons(0, 0);
    for (i32 n = 0; n < 16; ++n) {
      const i32 count = (buttons & kCounterBits[n]) != 0 ? Menu2DButtons[n] + 1 : 0;
      Menu2DButtons[n] = static_cast<u8>(count >= 255 ? 249 : count);
    }
  });
  i32 result = 1;
  RuntimeTest::Run([&] {
    ASSERT_EQ(PadSystemInit(0), 1);
    PadOpen(0, 0);
    result = Menu2DScreenLoop(1, profile_text, record_text, 48);
  });
  EXPECT_EQ(result, 0);
  const std::string text = HostString(profile_text);
  ASSERT_GE(text.size(), 6u);
  EXPECT_EQ(text.substr(0, 4), "GORV");
  EXPECT_EQ(text.substr(4, 2), "\x82\x60");
  EXPECT_EQ(HostString(record_text), "BRINE");
  EXPECT_LT(Frame(), 900u);
}

}  // namespace
}  // namespace lifted
