/*
 * Checks the repeat timing of GetRepeatedCursorButton and the argument packing of
 * PlaySoundEffectPreset. A frame is simulated by writing the first pad's held and up_before words
 * before a call, while CursorRepeatCounter carries the timing from call to call.
 */
#include "lifted/hud/message_box/routines.h"
#include "lifted/records/pad.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using CursorTest = GameTest;

constexpr u32 kUp = 0x10, kDown = 0x40, kR1 = 0x800;

TEST_F(CursorTest, AHeldButtonRepeatsAfterThirtyFramesAndThenEveryDelayPlusOne) {
  std::vector<i32> fired;
  for (i32 frame = 1; frame <= 37; ++frame) {
    PadEdgeWords[0]->held = kUp;
    PadEdgeWords[0]->up_before = frame == 1 ? ~0u : ~kUp;
    if (GetRepeatedCursorButton(5) == kUp) fired.push_back(frame);
  }
  // Frame 31 starts with the counter at 30, fires and sets it to 30 - 5 = 25. Frames 32 to 36
  // bring it back to 30, so frame 37 fires.
  EXPECT_EQ(fired, std::vector<i32>({1, 31, 37}));
  EXPECT_EQ(CursorRepeatCounter, 25);

  PadEdgeWords[0]->held = 0x1000;  // not a cursor button
  PadEdgeWords[0]->up_before = ~0u;
  EXPECT_EQ(GetRepeatedCursorButton(5), 0u);
  EXPECT_EQ(CursorRepeatCounter, 0);
}

TEST_F(CursorTest, ANewlyPressedButtonWinsOverAHeldOneOfHigherPriority) {
  CursorRepeatCounter = 30;  // fires in this frame, for R1
  PadEdgeWords[0]->held = kR1 | kDown;
  PadEdgeWords[0]->up_before = ~kR1;
  EXPECT_EQ(GetRepeatedCursorButton(2), kDown);
  // The counter is rewound to 30 - 2 = 28 even though the new press is what gets returned.
  EXPECT_EQ(CursorRepeatCounter, 28);
}

TEST_F(CursorTest, ThePresetSoundGoesWithPriority60AndFullVolume) {
  const auto& plays = Stub(PlaySoundEffect, [](i32, u32) { return 7; });
  EXPECT_EQ(PlaySoundEffectPreset(41), 7);
  EXPECT_THAT(plays, ElementsAre(FieldsAre(41, 0x003C0080u)));
}

}  // namespace
}  // namespace lifted
