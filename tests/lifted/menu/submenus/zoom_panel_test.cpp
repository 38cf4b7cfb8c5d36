/*
 * Checks a zoom panel that grows from its centre, rests, fades out and is drawn as a textured body
 * with a frame. Host versions of the two approach routines supply the motion, and sounds are
 * recorded instead of played. Init() fills the panel with one set of arguments, after which tests
 * call the update or draw routine and read the panel, the packets or the sounds. State, delay and
 * settled count live in the panel, so the number of updates made so far matters.
 */
#include <cmath>

#include "lifted/menu/submenus/packets.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// Moves toward the target by `step`, landing when within it.
i32 Approach(Ptr<F32> value, float target, float step) {
  const float v = HostFloat(*value);
  // A value already at the target gives -1, which a caller can tell from the 1 given on landing.
  if (v == target) return -1;
  const float d = target - v;
  const bool lands = d >= 0 ? step >= d : step >= -d;
  *value = GuestFloat(lands ? target : d >= 0 ? v + step : v - step);
  return lands ? 1 : 0;
}

class ZoomPanelTest : public SubmenuPacketTest {
 protected:
  ZoomPanelTest() {
    Stub(ApproachFloat, [](Ptr<F32> value, F32 target, F32 step) {
      return Approach(value, HostFloat(target), HostFloat(step));
    });
    Stub(ApproachFloatProportional, [](Ptr<F32> value, F32 target, F32 rate, F32 minimum) {
      // The step is a share of the distance left, but at least the minimum; without that floor the
      // value would creep toward the target in ever smaller steps.
      const float distance = std::fabs(HostFloat(target) - HostFloat(*value));
      return Approach(value, HostFloat(target),
                      std::max(distance * HostFloat(rate), HostFloat(minimum)));
    });
    sounds_ = &Stub(PlaySoundEffect);
    ZoomPanelFadeStep = GuestFloat(2.5);
  }

  // The three values left open are the ones the tests vary: opening rate, sound and delay.
  void Init(F32 rate, u32 sound, u32 delay) {
    SubmenuInitZoomPanel(panel_, 180, 112, 64, 170, 102, 54, 0x30003, 104.0f, 56.0f, 432.0f, 240.0f,
                         9.0f, rate, 0x48, 0x1122334455667788, 0x60, 0x156,
                         Ptr<SubmenuSpriteDef>(0x498600), 1, sound, delay);
  }

  const Ptr<SubmenuZoomPanel> panel_ = New<SubmenuZoomPanel>();
  const Calls<i32, i32>* sounds_ = nullptr;
};

// Initialising resets the state but leaves the settled count at 9. No alpha is passed in; both
// colours receive 128.
TEST_F(ZoomPanelTest, InitStoresEveryArgumentWhereTheDrawingReadsIt) {
  panel_->state = 7, panel_->settled = 9;
  Init(1.0f, 0x10005, 0x103);
  EXPECT_EQ(panel_->state.Load(), kSubmenuNew);
  EXPECT_EQ(panel_->settled.Load(), 9);
  // The depth is stored between the target corner and the target width, unlike the argument order.
  EXPECT_EQ(HostFloats(panel_.As<void>(0x10), 4), std::vector<float>({104, 56, 9, 432}));
  EXPECT_EQ(HostFloat(panel_->target_height), 240.0f);
  EXPECT_EQ(HostFloat(panel_->opening_rate), 1.0f);
  EXPECT_EQ(panel_->test.Load(), 0x30003u);
  EXPECT_EQ(panel_->blend.Load(), 0x48u);
  EXPECT_EQ(panel_->tex0.Load(), 0x1122334455667788u);
  EXPECT_EQ(panel_->tex1.Load(), 0x60u);
  EXPECT_EQ(panel_->prim.Load(), 0x156);
  EXPECT_EQ(panel_->sprite.Load().address, 0x498600u);
  EXPECT_EQ(panel_->framed.Load(), 1);
  EXPECT_EQ(panel_->opening_sound.Load(), 5);  // the low halfword
  EXPECT_EQ(panel_->delay.Load(), 3);          // the low byte
  const Ptr<i32> colours = panel_.As<i32>(0x60);
  EXPECT_EQ((std::vector<i32>{colours[0], colours[1], colours[2], colours[3], colours[4],
                              colours[5], colours[6], colours[7]}),
            (std::vector<i32>{180, 112, 64, 128, 170, 102, 54, 128}));
  // A panel that has not been updated yet draws nothing.
  SubmenuDrawZoomPanel(panel_);
  EXPECT_TRUE(pieces_.empty());
}

// The width leads and the rest follows from it. At width 216, half of 432, the height is 240 * 216
// / 432 = 120, x is 104 + (432 - 216) / 2 = 212 and y is 56 + (240 - 120) / 2 = 116.
TEST_F(ZoomPanelTest, APanelWaitsOutItsDelayThenGrowsFromItsCentreKeepingItsShape) {
  Init(GuestFloat(0.5), 0x44, 1);
  SubmenuUpdateZoomPanel(panel_);  // leaves state 0 with its sound; the delay runs out
  EXPECT_THAT(*sounds_, ElementsAre(FieldsAre(0x44, 127)));
  EXPECT_EQ(HostFloat(panel_->width), 0.0f);

  SubmenuUpdateZoomPanel(panel_);  // half of 432
  EXPECT_EQ(HostFloats(panel_, 4), std::vector<float>({212, 116, 216, 120}));
  EXPECT_EQ(panel_->settled.Load(), 0);
  SubmenuUpdateZoomPanel(panel_);
  EXPECT_EQ(HostFloats(panel_, 4), std::vector<float>({158, 86, 324, 180}));
  std::vector<float> widths;
  // Halving the gap gives 378, 405, 418.5 and 425.25. Half of the remaining 6.75 is below 4, so
  // the next step is 4, to 429.25, and the last 2.75 is within one step.
  for (int i = 0; i < 6; ++i) {
    SubmenuUpdateZoomPanel(panel_);
    widths.push_back(HostFloat(panel_->width));
  }
  // At least four units a step, the last landing on the target.
  EXPECT_EQ(widths, std::vector<float>({378, 405, 418.5, 425.25, 429.25, 432}));
  EXPECT_EQ(HostFloats(panel_, 4), std::vector<float>({104, 56, 432, 240}));
  EXPECT_EQ(panel_->settled.Load(), 1);
  SubmenuUpdateZoomPanel(panel_);
  EXPECT_EQ(panel_->settled.Load(), 2);
  // A full count must stay at 255 rather than wrap to 0, which would read as still moving.
  panel_->settled = 255;
  SubmenuUpdateZoomPanel(panel_);
  EXPECT_EQ(panel_->settled.Load(), 255);
  EXPECT_EQ(sounds_->size(), 1u);
}

// The sound value 0xFFFF means silence, and a rate of 1 covers the whole distance in the first
// update. Closing changes the alphas and the count but leaves the rectangle at its target.
TEST_F(ZoomPanelTest, AClosingPanelFadesBothColoursTogetherAndThenCounts) {
  Init(1.0f, 0xFFFF, 0);
  SubmenuUpdateZoomPanel(panel_);
  EXPECT_TRUE(sounds_->empty());
  EXPECT_EQ(panel_->settled.Load(), 1);
  panel_->state = kSubmenuClosing;
  // 125 - 2.5 = 122.5 is stored as 122, and the frame's alpha takes the same value. The settled
  // count drops to 0 while the fade runs.
  panel_->colour->a = 125;
  SubmenuUpdateZoomPanel(panel_);
  EXPECT_EQ(panel_->colour->a.Load(), 122);  // truncated after the step
  EXPECT_EQ(panel_->frame_colour->a.Load(), 122);
  EXPECT_EQ(panel_->settled.Load(), 0);
  // 2 is less than the step of 2.5, so the fade lands on 0 instead of going negative, and counting
  // starts again at 1.
  panel_->colour->a = 2;
  SubmenuUpdateZoomPanel(panel_);
  EXPECT_EQ(panel_->frame_colour->a.Load(), 0);
  EXPECT_EQ(panel_->settled.Load(), 1);
  SubmenuUpdateZoomPanel(panel_);
  EXPECT_EQ(panel_->settled.Load(), 2);
  EXPECT_EQ(HostFloats(panel_, 4), std::vector<float>({104, 56, 432, 240}));

  panel_->state = kZoomPanelHidden;
  // Both routines run between the two copies, so a hidden panel must come through update and draw
  // unchanged.
  const std::vector<u8> before = HostBytes(panel_, 128);
  SubmenuUpdateZoomPanel(panel_);
  SubmenuDrawZoomPanel(panel_);
  EXPECT_EQ(HostBytes(panel_, 128), before);
  EXPECT_TRUE(pieces_.empty());
}

// The frame reaches 5 units beyond the body on all sides, starting at 100 - 5 = 95, with corners
// 16 units square. The strips between them are 200 + 10 - 32 = 178 wide and 100 + 10 - 32 = 78
// high.
TEST_F(ZoomPanelTest, TheBodyAndItsFrameAreTwoPackets) {
  Init(1.0f, 0xFFFF, 0);
  panel_->state = kSubmenuClosing;
  panel_->delay = 5;  // a closing panel is drawn through its delay
  panel_->x = 100.0f, panel_->y = 50.0f, panel_->width = 200.0f, panel_->height = 100.0f;
  SubmenuDrawZoomPanel(panel_);

  // The second word of the sprite tag carries the panel's prim value: 0x156 shifted left by 15
  // bits gives 0xAB0000, seen inside 0x30AB4000.
  const Ptr<u32> body = start().As<u32>();
  EXPECT_EQ((std::vector<u32>{body[0], body[1], body[2], body[20], body[21], body[22]}),
            (std::vector<u32>{4, 0x10000000, 0xE, 0x8002, 0x30AB4000, 0x513}));
  EXPECT_EQ(body.As<u64>(16)[0], 0x30003u);
  EXPECT_EQ(body.As<u64>(32)[0], 0x48u);
  EXPECT_EQ(body.As<u64>(48)[0], 0x60u);
  EXPECT_EQ(body.As<u64>(64)[0], 0x1122334455667788u);
  // The frame sets two registers instead of four, so its sprite tag comes at byte 48, word 12, and
  // its first sprite at byte 64.
  const Ptr<u32> frame_head = buffers_.As<u32>();  // the other half
  EXPECT_EQ((std::vector<u32>{frame_head[0], frame_head[1], frame_head[2], frame_head[12],
                              frame_head[13], frame_head[14]}),
            (std::vector<u32>{2, 0x10000000, 0xE, 0x8010, 0x30AB4000, 0x513}));
  EXPECT_EQ(buffers_.As<u64>(16)[0], 0u);
  EXPECT_EQ(buffers_.As<u64>(32)[0], 0x8007910621312B40u);

  const std::vector<i32> frame{170, 102, 54, 128};
  EXPECT_THAT(pieces_, ElementsAre(Piece{96, 0x498600, {180, 112, 64, 128}, {100, 50, 200, 100, 9}},
                                   Piece{64, 0x4984C0, frame, {95, 45, 16, 16, 9}},
                                   Piece{160, 0x4984E0, frame, {111, 45, 178, 16, 9}},
                                   Piece{256, 0x498500, frame, {289, 45, 16, 16, 9}},
                                   Piece{352, 0x498520, frame, {95, 139, 16, 16, 9}},
                                   Piece{448, 0x498540, frame, {111, 139, 178, 16, 9}},
                                   Piece{544, 0x498560, frame, {289, 139, 16, 16, 9}},
                                   Piece{640, 0x498580, frame, {95, 61, 16, 78, 9}},
                                   Piece{736, 0x4985A0, frame, {289, 61, 16, 78, 9}}));
  ASSERT_EQ(sends_->size(), 2u);
  // The body ends at 96 + 96 = 192, or 0xC0, and the frame at 64 + 8 * 96 = 832 in its own half.
  EXPECT_EQ(std::get<0>((*sends_)[0]), start().As<void>(0xC0));
  EXPECT_EQ(std::get<0>((*sends_)[1]), buffers_.As<void>(832));
  // Two packets switch halves twice, which brings the index back to where it began.
  EXPECT_EQ(Packet2dBufferIndex.Load(), 1);
}

}  // namespace
}  // namespace lifted
