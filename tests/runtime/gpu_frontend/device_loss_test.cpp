#include "runtime/gpu_frontend/device_loss.h"

#include "runtime/gpu_frontend/draws/draw_translation.h"
#include "runtime/gpu_frontend/front_end_fixture.h"

namespace ps2host::gpu_frontend {
namespace {

using testing::ElementsAre;

constexpr u64 kSecond = 1'000'000'000;

class DeviceLossTest : public FrontEndTest {
 protected:
  ~DeviceLossTest() override { ps2gpu::ClearDeviceLost(); }

  DeviceLossRecovery Recovery(int failures = 0) {
    return DeviceLossRecovery(
        [this, failures](GpuFrontEndState&,
                         std::string& reason) mutable -> std::unique_ptr<ps2gpu::GsRenderer> {
          ++made;
          if (failures-- > 0) {
            reason = "no device today";
            return nullptr;
          }
          ps2gpu::ClearDeviceLost();
          return std::make_unique<test::RecordingRenderer>();
        },
        [this](u32 ms) { slept.push_back(ms); }, false);
  }

  int made = 0;
  std::vector<u32> slept;
};

TEST_F(DeviceLossTest, ANewRendererIsFilledFromMemoryAgainAtItsScale) {
  gpu().scale = 3;
  TranslateDraw(fe, Sprite(0, 0, 64, 32), 0);
  DeviceLossRecovery recovery = Recovery(2);
  recovery.Check(fe, 7, 0);  // not lost: nothing happens
  EXPECT_EQ(made, 0);

  ps2gpu::MarkDeviceLost();
  recovery.Check(fe, 8, 0);
  EXPECT_EQ(made, 3);
  EXPECT_THAT(slept, ElementsAre(1000, 2000));
  EXPECT_EQ(gpu().scale, 3u);
  EXPECT_EQ(fe.blocks.state[0], BlockState::kCpuNewer);

  // The same draw again finds a target that must be filled, and memory that must be sent first.
  ++generation;
  TranslateDraw(fe, Sprite(0, 0, 64, 32), 0);
  EXPECT_THAT(gpu().Calls("Reload"), ElementsAre("ReloadTarget 0/10/0"));
  ASSERT_FALSE(gpu().Calls("MemoryWrite").empty());
  EXPECT_EQ(gpu().Calls("MemoryWrite")[0], "MemoryWrite 0-1400");  // all of the target
  EXPECT_EQ(gpu().draws.size(), 1u);
}

// With pictures between frames, the game's own picture waits in a display slot; after a loss that
// slot belongs to a display that is gone, and the next frame end must not present it.
TEST_F(DeviceLossTest, APictureQueuedBeforeTheLossIsForgotten) {
  DeviceLossRecovery recovery = Recovery();
  fe.queued_presentation = 2;
  fe.frame_pending = true;
  ps2gpu::MarkDeviceLost();
  recovery.Check(fe, 3, 0);
  EXPECT_EQ(fe.queued_presentation, -1);
  EXPECT_FALSE(fe.frame_pending);
}

TEST_F(DeviceLossTest, TheFifthLossWithinAMinuteEndsTheRun) {
  DeviceLossRecovery recovery = Recovery();
  const u64 start = 100 * kSecond;
  for (const u64 at : {start - 2 * kSecond, start + 20 * kSecond, start + 40 * kSecond,
                       start + 55 * kSecond, start + 59 * kSecond}) {
    ps2gpu::MarkDeviceLost();
    recovery.Check(fe, 1, at);  // the first has left the minute when the fifth comes
  }
  ps2gpu::MarkDeviceLost();
  EXPECT_THROW(recovery.Check(fe, 2, start + 60 * kSecond), std::runtime_error);
  EXPECT_FALSE(fe.renderer);
}

TEST_F(DeviceLossTest, ThreeFailedAttemptsEndTheRun) {
  DeviceLossRecovery recovery = Recovery(3);
  ps2gpu::MarkDeviceLost();
  EXPECT_THROW(recovery.Check(fe, 1, 0), std::runtime_error);
  EXPECT_EQ(made, 3);
}

}  // namespace
}  // namespace ps2host::gpu_frontend
