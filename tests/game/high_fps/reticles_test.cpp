#include "game/high_fps/reticles.h"

#include <gmock/gmock.h>

#include <array>
#include <cstring>
#include <vector>

#include "base/settings.h"
#include "game/high_fps/blend.h"
#include "game/high_fps/driver.h"
#include "game/high_fps/pacing.h"
#include "game/high_fps/snapshots.h"
#include "lifted/records/camera.h"
#include "runtime/core/bus.h"
#include "runtime/core/guest_memory.h"
#include "support/game/game_test.h"

namespace gv2 {
namespace {

constexpr u32 kHoldWord = lifted::GuestTest::kGlobalPointer - 0x5864;
constexpr u32 kFromType0Projection = 0x00163688;
constexpr i32 kCentre = 0x8000;  // Where the test's camera puts every target.

u32 Word(u32 address) { return static_cast<u32>(ps2host::GetBus().Read(address, 4)); }
void SetWord(u32 address, u32 value) { ps2host::GetBus().Write(address, value, 4); }
void SetFloats(u32 address, const std::vector<float>& values) {
  std::memcpy(ps2host::RdramBase + address, values.data(), 4 * values.size());
}

// What the reticle routine saw: the hold word, and where each of its reticles was drawn.
struct RoutineRun {
  u32 hold = 0;
  std::vector<std::array<u32, 2>> drawn;
};
RoutineRun run;
u32 projection_result = 0;

// The game's reticle routine as far as the easing sees it: it projects each entry's target, which
// lands on the centre, and the projection's result is then where the reticle is drawn.
void ReticleRoutine(lifted::Context& ctx) {
  run.hold = Word(kHoldWord);
  const u32 block = ctx.Word(lifted::reg::a0);
  for (u32 i = 0; i < ctx.Word(lifted::reg::a1); ++i) {
    SetWord(projection_result, kCentre);
    SetWord(projection_result + 4, kCentre);
    SetWord(projection_result + 8, 100);
    InterpolateReticleProjection(kFromType0Projection, block + i * 128 + 0x30, projection_result);
    run.drawn.push_back({Word(projection_result), Word(projection_result + 4)});
  }
}

class ReticlesTest : public lifted::GameTest {
 protected:
  ReticlesTest() {
    ResetHighFpsForTest();
    ResetHighFpsLoopStateForTest();
    ps2host::Settings::SetUnsaved("frame_rate", "120");
    for (u32 step = 1; step < 4; ++step) {
      HighFpsBeginPicture(step, 1);
      HighFpsDrivePicture();
    }
    HighFpsLoopState& loop = GetHighFpsLoopState();
    loop.loop_active = true;
    loop.step_picture = true;
    loop.t = 0.5f;
    // World to screen: x and y in pixels from the origin of the GS's 4096 x 4096 space.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(ps2host::RdramBase + (&lifted::CameraMatrix).address, identity, 64);
    projection_result = NewBytes(16).address;
    run = {};
  }
  ~ReticlesTest() override {
    ps2host::Settings::SetUnsaved("frame_rate", "60");
    ResetHighFpsLoopStateForTest();
    ResetHighFpsForTest();
  }

  // A block of `count` lock-on target entries, each locked on a target at the centre, its
  // reticle at (x, centre).
  u32 Block(std::vector<i32> reticle_x) {
    const u32 block = NewBytes(static_cast<u32>(reticle_x.size()) * 128).address;
    for (size_t i = 0; i < reticle_x.size(); ++i) {
      const u32 entry = block + static_cast<u32>(i) * 128;
      SetWord(entry, 0x00400000 + static_cast<u32>(i));
      ps2host::GetBus().Write(entry + 0x0E, 2, 2);  // Locking on.
      SetFloats(entry + 0x30, {2048, 2048, 1, 1});
      SetWord(entry + 0x70, static_cast<u32>(reticle_x[i]));
      SetWord(entry + 0x74, kCentre);
    }
    return block;
  }

  bool Ease(u32 block, u32 count) {
    context.SetWord(lifted::reg::a0, block);
    context.SetWord(lifted::reg::a1, count);
    return EaseLockOnReticles(context, ReticleRoutine);
  }
};

TEST_F(ReticlesTest, AtAStepAReticleGlidesAQuarterOfTheWayAndIsDrawnInProportionToT) {
  struct Case {
    const char* name;
    i32 old_x, eased_x, drawn_x;  // drawn at t = 0.5, to the 16th below
  };
  const std::vector<Case> cases = {
      {"100 pixels left", kCentre - 0x640, kCentre - 0x640 + 0x190, 0x7A80},
      {"3 units left", kCentre - 3, kCentre, kCentre - 0x10},
      {"3 units right", kCentre + 3, kCentre + 2, kCentre},
  };
  std::vector<i32> old_x;
  for (const Case& c : cases) old_x.push_back(c.old_x);
  const u32 block = Block(old_x);
  SetWord(kHoldWord, 0);

  ASSERT_TRUE(Ease(block, static_cast<u32>(cases.size())));
  EXPECT_EQ(run.hold, 1u);  // The routine itself does not glide.
  EXPECT_EQ(Word(kHoldWord), 0u);
  ASSERT_EQ(run.drawn.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(static_cast<i32>(Word(block + static_cast<u32>(i) * 128 + 0x70)), c.eased_x)
        << c.name;
    EXPECT_EQ(run.drawn[i][0], static_cast<u32>(c.drawn_x)) << c.name;
    EXPECT_EQ(run.drawn[i][1], static_cast<u32>(kCentre)) << c.name;
  }

  // Between the steps the glide stands still and only the drawn place follows t.
  HighFpsLoopState& loop = GetHighFpsLoopState();
  loop.step_picture = false;
  loop.t = 0.25f;
  run = {};
  ASSERT_TRUE(Ease(block, 1));
  EXPECT_EQ(static_cast<i32>(Word(block + 0x70)), cases[0].eased_x);
  EXPECT_EQ(run.drawn[0][0], static_cast<u32>(kCentre - 0x640 + 0x60));  // 0x64 to the 16th

  // After a camera cut the reticle is drawn where it glided to.
  CaptureSceneSnapshot(context);  // The view matrix is no camera: a cut.
  ASSERT_TRUE(GetSceneSnapshots().camera.cut);
  run = {};
  ASSERT_TRUE(Ease(block, 1));
  EXPECT_EQ(run.drawn[0][0], static_cast<u32>(cases[0].eased_x) & ~0xFu);
}

TEST_F(ReticlesTest, OnlyFourBlocksAPictureAreRememberedAsEased) {
  std::vector<u32> blocks;
  for (int i = 0; i < 5; ++i) blocks.push_back(Block({kCentre - 0x640}));
  for (const u32 block : blocks) ASSERT_TRUE(Ease(block, 1));
  ASSERT_TRUE(Ease(blocks[0], 1));
  ASSERT_TRUE(Ease(blocks[4], 1));
  EXPECT_EQ(static_cast<i32>(Word(blocks[0] + 0x70)), kCentre - 0x640 + 0x190);
  EXPECT_EQ(static_cast<i32>(Word(blocks[4] + 0x70)), kCentre - 0x640 + 0x190 + 0x12C);

  // The next picture starts a new list.
  ClearReticleBlocks();
  ASSERT_TRUE(Ease(blocks[0], 1));
  EXPECT_EQ(static_cast<i32>(Word(blocks[0] + 0x70)), kCentre - 0x640 + 0x190 + 0x12C);
}

TEST_F(ReticlesTest, ATargetBehindTheCameraOrTheGamesOwnHoldLeavesTheGameAlone) {
  const u32 block = Block({kCentre - 0x640});
  ASSERT_TRUE(Ease(block, 1));
  ClearReticleBlocks();
  SetFloats(block + 0x30, {-2048, -2048, 1, -1});  // Behind: w is -1, the depth below 0.
  run = {};
  ASSERT_TRUE(Ease(block, 1));
  EXPECT_EQ(static_cast<i32>(Word(block + 0x70)), kCentre - 0x640 + 0x190);
  EXPECT_EQ(run.drawn[0][0], static_cast<u32>(kCentre));  // The game's projection.

  // The game's own hold: the routine runs as the game's, and the glide starts afresh.
  SetFloats(block + 0x30, {2048, 2048, 1, 1});
  ClearReticleBlocks();
  SetWord(kHoldWord, 2);
  run = {};
  EXPECT_FALSE(Ease(block, 1));
  EXPECT_TRUE(run.drawn.empty());
  EXPECT_EQ(Word(kHoldWord), 2u);

  // At the base rate nothing is eased either.
  SetWord(kHoldWord, 0);
  StopHighFps("a test");
  EXPECT_FALSE(Ease(block, 1));
}

}  // namespace
}  // namespace gv2
