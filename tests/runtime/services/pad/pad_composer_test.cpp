/*
 * Checks how a PadComposer turns keys, controllers, the input script and the tape into the 18
 * bytes of a pad report. The fixture shares its fake devices, script and tape with the composer,
 * so a test changes them and asks for the report of a chosen frame. Buttons are active low, sticks
 * rest at 80, and twelve buttons have a pressure byte each. Hooks can alter the input on its way,
 * and a replayed tape takes its place. The InputScript tests need no composer.
 */
#include "runtime/services/pad/pad_composer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>

#include "base/text.h"
#include "runtime/services/pad/fake_devices.h"
#include "support/files/scratch.h"

namespace ps2host {
namespace {

constexpr char kIdle[] = "ffff 80808080 000000000000000000000000";

class Composer : public testing::Test {
 protected:
  // The buttons, the sticks and the pressures.
  std::string Report(u64 frame = 1) {
    return ToHex(std::bit_cast<PadReportBytes>(composer_->Compose(0, frame)))
        .insert(12, " ")
        .insert(4, " ");
  }

  test::FakeDevices devices_;
  InputScript script_;
  InputTape tape_;
  std::optional<PadComposer> composer_{std::in_place, devices_, script_, tape_, false};
};

TEST_F(Composer, ReadsBoundKeysOnlyWithFocus) {
  // X is cross and 0x25 is left; 0 is what an unbound button holds, and it must press nothing.
  devices_.keys = {'X', 0x25, 0};
  EXPECT_EQ(Report(), "7fbf 80808080 00ff00000000ff0000000000");
  EXPECT_EQ(composer_->Compose(1, 1), PadReport());
  devices_.focus = false;
  EXPECT_EQ(Report(), kIdle);

  ASSERT_TRUE(script_.AddKey("enter", {2, 2}));
  EXPECT_EQ(Report(2), "f7ff 80808080 000000000000000000000000");
  devices_.focus = true;
  // The keys are still held and the focus is back, yet nothing shows: a script with keys takes the
  // keyboard's place, even in frames where it holds none.
  EXPECT_EQ(Report(3), kIdle);

  KeyboardPadHook = [] { return PadButtonBit(kPadR1); };
  EXPECT_EQ(Report(2), "fff7 80808080 000000000000000000ff0000");
}

TEST_F(Composer, PutsEachScriptedPressInItsPlace) {
  u8 pressure = 0;
  for (const char* name : {"right", "left", "up", "down", "triangle", "circle", "cross", "square",
                           "l1", "r1", "l2", "r2", "rs_right", "rs_up", "ls_left", "ls_down"}) {
    // The first twelve pressures, 1 to 12, follow the order of the report, so each byte shows
    // which name it came from; the stick names push to the end, 00 or ff, whatever their pressure.
    ASSERT_TRUE(script_.AddPress(name, {10, 15}, ++pressure));
  }
  EXPECT_EQ(Report(9), kIdle);
  EXPECT_EQ(Report(10), "0f00 ff0000ff 0102030405060708090a0b0c");
  devices_.keys = {'X'};
  EXPECT_EQ(Report(15), "0f00 ff0000ff 010203040506ff08090a0b0c");
  devices_.keys = {};
  EXPECT_EQ(Report(16), kIdle);
}

TEST_F(Composer, LetsTheScriptActAsControllers) {
  composer_.emplace(devices_, script_, tape_, true);
  script_.AddPress("cross", {1, 9}, 40);
  script_.AddPress("pad2:r2", {1, 9}, 0x33);
  EXPECT_EQ(Report(), "ffbd 80808080 000000000000ff0000000033");
  EXPECT_EQ(LastInputSource.kind, InputSource::kController);
  // A real controller takes the place of the script's first one; the press of pad2 stays.
  devices_.controllers = {{}};
  EXPECT_EQ(Report(), "fffd 80808080 000000000000000000000033");
}

TEST_F(Composer, MergesControllers) {
  // 112 and 144 are 16 from the centre and count as rest, so the sticks come from the second
  // controller. L2 without a trigger value gives pressure 1.
  devices_.controllers = {{.buttons = PadButtonBit(kPadL2), .sticks = {112, 144, 0x80, 0x80}},
                          {.buttons = PadButtonBit(kPadUp), .sticks = {0x80, 0x80, 0x10, 0x80}}};
  EXPECT_EQ(Report(), "effe 80801080 0000ff000000000000000100");
  // At 17 from the centre the first controller's sticks count, and all four values come from it:
  // 144 shows as 90 and the other's 10 is gone.
  devices_.controllers[0].sticks[0] = 111;
  ControllerStateHook = [](ControllerState* state) { state->buttons &= ~PadButtonBit(kPadUp); };
  EXPECT_EQ(Report(), "fffe 6f908080 000000000000000000000100");
}

TEST_F(Composer, WithholdsInputFromTheGameButStillSeesItsSource) {
  PcMenuOpen = true;
  script_.AddPress("ls_up", {3, 3}, 255);
  const auto source = [] { return std::pair(LastInputSource.kind, LastInputSource.frame); };

  devices_.keys = {'X'};
  devices_.controllers = {{.sticks = {48, 208, 0x80, 0x80}}};
  EXPECT_EQ(Report(1), kIdle);
  EXPECT_EQ(source(), std::pair(InputSource::kKeyboard, u64{1}));
  devices_.keys = {'X', 'Z'};
  // At 81 from the centre the stick becomes a source, where 80 was not enough, and it comes before
  // the new key Z.
  devices_.controllers[0].sticks[1] = 209;
  EXPECT_EQ(Report(2), kIdle);
  EXPECT_EQ(Report(3), "ffff 80808000 000000000000000000000000");
  EXPECT_EQ(source(), std::pair(InputSource::kController, u64{2}));

  InputBlockedHook = [] { return false; };
  EXPECT_NE(Report(4), kIdle);
}

TEST_F(Composer, ReplaysARecordingToTheSameReports) {
  const test::ScratchDirectory directory;
  // Not seeded again for the second play, whose input thus differs: equal reports can only come
  // from the tape.
  std::mt19937 random(1);
  const auto play = [&] {
    std::vector<std::string> reports;
    for (u64 frame = 1; frame <= 500; ++frame) {
      const auto byte = [&] { return static_cast<u8>(random()); };
      if (frame > 3 && random() % 4 == 0) {
        devices_.controllers = {
            {static_cast<u16>(random()), {byte(), byte(), byte(), byte()}, byte(), byte()}};
      }
      reports.push_back(Report(frame));
    }
    return reports;
  };
  ASSERT_TRUE(tape_.StartRecording(directory / "first.txt"));
  const std::vector<std::string> recorded = play();

  // A fresh tape ends the recording, so that its file is complete before it is read.
  tape_ = InputTape();
  ASSERT_TRUE(tape_.LoadReplay(directory / "first.txt"));
  ASSERT_TRUE(tape_.StartRecording(directory / "second.txt"));
  EXPECT_EQ(play(), recorded);
  tape_ = InputTape();

  const std::string text = test::ReadText(directory / "first.txt");
  EXPECT_EQ(test::ReadText(directory / "second.txt"), text);
  EXPECT_TRUE(text.starts_with("1 FF FF 80 80 80 80 00 00 00 00 00 00 00 00 00 00 00 00"));
  EXPECT_LT(std::ranges::count(text, '\n'), 200);
}

TEST_F(Composer, ReplaysOnlyWholeLines) {
  const test::ScratchDirectory directory;
  devices_.keys = {'X'};
  EXPECT_FALSE(tape_.LoadReplay(directory / "absent.txt"));
  EXPECT_NE(Report(), kIdle);
  // A file without a whole line is refused, yet the live input stays off: the held X no longer
  // shows.
  EXPECT_FALSE(tape_.LoadReplay(directory.Write("short.txt", "5 00 00 80\nnonsense\n")));
  EXPECT_EQ(Report(5), kIdle);
  // The frame is decimal and the 18 values are hexadecimal, of which the low byte counts: 1fe
  // gives fe. The line still holds after its frame.
  EXPECT_TRUE(tape_.LoadReplay(
      directory.Write("one.txt", "100 1fe 2 3 4 5 6 7 8 9 A b c d e f 10 11 12\r\n")));
  EXPECT_EQ(Report(99), kIdle);
  EXPECT_EQ(Report(101), "fe02 03040506 0708090a0b0c0d0e0f101112");
}

TEST(InputScript, RefusesNamesThatItDoesNotKnow) {
  InputScript script;
  for (const char* name :
       {"Cross", "pad0:circle", "pad65536:circle", "pad:up", "pad2:ls_up", "pad2x:up", ""}) {
    EXPECT_FALSE(script.AddPress(name, {1, 1}, 1)) << name;
  }
  for (const char* name : {"Shift", "0x0", "0x1FF", "0x", "0x78zz", "?", ""}) {
    EXPECT_FALSE(script.AddKey(name, {1, 1})) << name;
  }
  for (const char* text : {"7:0.5", " 7:0.5,0.5", "7:-5,0.5", "7:0.5,1e309"}) {
    EXPECT_FALSE(script.AddMouse(text)) << text;
  }
  EXPECT_TRUE(script.Presses().empty() && !script.HasKeys() && !script.MouseAt(7));

  for (const auto& [name, code] : {std::pair{"a", 0x41}, {"7", 0x37}, {"0X7b", 0x7B}}) {
    EXPECT_TRUE(script.AddKey(name, {1, 1}) && script.IsKeyDown(code, 1)) << name;
  }
}

TEST(InputScript, MouseKeepsItsPlaceButActsOnce) {
  // Events may come out of order, and those of one frame add up: the two U give a wheel of 2, and
  // R gives button 4.
  for (const char* event : {"9:0,0,L", "7:0.5,0.25,U", "7:0.5,0.25,U", "7:0.5,0.25,R"}) {
    ASSERT_TRUE(AddScriptedMouse(event));
  }
  const auto at = [](u64 frame) {
    PadFrameCounter = frame;
    ScriptedMouse mouse;
    EXPECT_TRUE(TakeScriptedMouse(mouse));
    return std::tuple(mouse.valid, mouse.x, mouse.y, int{mouse.buttons}, mouse.wheel, mouse.event);
  };
  EXPECT_EQ(at(6), std::tuple(false, 0.f, 0.f, 0, 0.f, false));
  EXPECT_EQ(at(7), std::tuple(true, .5f, .25f, 4, 2.f, true));
  EXPECT_EQ(at(8), std::tuple(true, .5f, .25f, 0, 0.f, false));
  EXPECT_EQ(at(9), std::tuple(true, 0.f, 0.f, 1, 0.f, true));
}

}  // namespace
}  // namespace ps2host
