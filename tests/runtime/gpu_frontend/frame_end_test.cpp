/*
 * Checks when a finished frame stops waiting, what a new internal resolution does to the targets,
 * and what a frame end submits and records. The tests call TranslateDraw, SetInternalResolution
 * and GpuFrameDone on the fixture's state, then read that state, the renderer's call list and the
 * model's recorder. A raised generation tells the next draw that the registers or targets have to
 * be looked at again.
 */
#include "runtime/gpu_frontend/frame_end.h"

#include "runtime/gpu_frontend/draws/draw_translation.h"
#include "runtime/gpu_frontend/front_end_fixture.h"
#include "runtime/gs/registers.h"
#include "support/gs/gif_builder.h"

namespace ps2host::gpu_frontend {
namespace {

using testing::ElementsAre;

TEST_F(FrontEndTest, AFinishedFrameWaitsUntilAnotherBufferIsDrawn) {
  model.WritePrivileged(gs::privileged::kPmode, gs::Pmode{.en1 = true}.Encode());
  model.WritePrivileged(gs::privileged::kDispFb1, gs::DispFb{.fbp = 0, .fbw = 10}.Encode());
  fe.frame_pending = true;
  TranslateDraw(fe, Sprite(0, 0, 8, 8), 0);  // into the shown buffer
  EXPECT_TRUE(fe.frame_pending);
  // Frame base 0x40 differs from the displayed base 0, so this draw starts another buffer.
  context.frame = gs::Frame{.fbp = 0x40, .fbw = 10}.Encode();
  ++generation;
  TranslateDraw(fe, Sprite(0, 0, 8, 8), 0);
  EXPECT_FALSE(fe.frame_pending);
}

TEST_F(FrontEndTest, AnotherInternalResolutionFillsEveryTargetAgain) {
  TranslateDraw(fe, Sprite(0, 0, 64, 32), 0);
  gpu().calls.clear();
  SetInternalResolution(fe, 3);
  EXPECT_EQ(gpu().scale, 3u);
  // The area drawn so far, 64 x 32, is saved to GS memory, from which the next draw reloads the
  // target.
  EXPECT_THAT(gpu().Calls("TargetToMemory"),
              ElementsAre("TargetToMemory 0/10/0 rows 0-32 cols 0-64"));
  ++generation;
  TranslateDraw(fe, Sprite(0, 0, 64, 32), 0);
  EXPECT_THAT(gpu().Calls("Reload"), ElementsAre("ReloadTarget 0/10/0"));
}

TEST_F(FrontEndTest, TheFrameEndSubmitsTheFrameAndLeavesItWaiting) {
  GpuFrameDone(fe, 5);
  EXPECT_THAT(gpu().Calls("EndFrame"), ElementsAre("EndFrame"));
  EXPECT_EQ(fe.frame_being_drawn, 6u);
  EXPECT_FALSE(fe.frame_pending);  // without a window it is shown to nobody at once
}

TEST_F(FrontEndTest, EachFrameEndRecordsTheNextFrameIntoTheOtherBuffer) {
  StartPicturesBetween(fe);
  const auto frame = [&](u64 texa) {
    const gs::Quadword write[] = {gs::AddressData{gs::Reg::kTexa, texa}.Encode()};
    model.GifData(1, test::GifBuilder().Packed({}, {gs::GifReg::kAddressData}, write).words());
  };
  frame(1);
  GpuFrameDone(fe, 1);
  EXPECT_EQ(model.recorder(), &fe.between.recordings[1]);
  frame(2);
  frame(3);
  GpuFrameDone(fe, 2);  // Without a window no picture is made between them.
  EXPECT_EQ(model.recorder(), &fe.between.recordings[0]);
  // The first frame's write was recorded here and is gone, while the two writes of the second
  // frame stay in the other buffer.
  EXPECT_TRUE(fe.between.recordings[0].records.empty());
  EXPECT_EQ(fe.between.recordings[1].records.size(), 2u);
  EXPECT_EQ(model.registers().texa, 3u);
  // The recorder points into fe, which is destroyed before model, so it is detached first.
  model.SetRecorder(nullptr);
}

}  // namespace
}  // namespace ps2host::gpu_frontend
