// The game's own mission loop at a high frame rate, with the pacing's overrides in place.
#include <gmock/gmock.h>

#include <cstring>
#include <vector>

#include "base/settings.h"
#include "base/timing.h"
#include "game/high_fps/driver.h"
#include "game/high_fps/pacing.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/match/input_log.h"
#include "lifted/flow/match/routines.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/entries/routines.h"
#include "lifted/render/scene/records.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/files/routines.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/guest_memory.h"
#include "support/game/game_test.h"

namespace gv2 {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

// Half a game step between two blanks: 120 pictures a second.
constexpr u64 kHalfStepNs = 8'341'500;

class HighFpsMissionLoopTest : public lifted::GameTest {
 protected:
  HighFpsMissionLoopTest() {
    ResetHighFpsForTest();
    ResetHighFpsLoopStateForTest();
    ps2host::Settings::SetUnsaved("frame_rate", "120");
    RegisterHighFpsOverrides();

    lifted::WorkPool = New<u8>(0x80).As<lifted::WorkPoolRecord>();
    lifted::WorkPool->input_log = New<u16>(64);
    lifted::CurrentMission = New<u8>(0x40).As<lifted::MissionHeader>();
    lifted::MachineCount = 1;
    lifted::InputLogStep = 4;
    MoveCamera(0);
    // No VIF1 and no blank timer here: the kicks and the blank wait only return.
    Stub(lifted::KickVif1Chain);
    Stub(lifted::GsWaitVerticalBlank);
    // Drawing routines that are not written yet.
    Stub(lifted::DrawWorldMarkers);
    Stub(lifted::DrawFcsReticles);
    Stub(lifted::HudDrawMission);
    // The world's step: the camera moves 4 along x.
    Stub(lifted::RunTasks, [this] {
      ++steps_taken;
      MoveCamera(4.0f * static_cast<float>(steps_taken));
    });
    Stub(lifted::UpdateSceneEntryMatrices,
         [this] { drawn_at.push_back(-lifted::HostFloats(lifted::SceneMatrix, 16)[12]); });
    // The end of each pass: a blank half a step after the last, and the mission over at the end.
    Stub(lifted::PollDiscLoad, [this] {
      ps2host::GetTimingControls().taken_blank_ns += kHalfStepNs;
      if (++passes == kPasses) throw ps2host::Unimplemented{"mission over"};
      return 0;
    });
    ps2host::GetTimingControls().taken_blank_ns = 1'000'000'000;
    StubAllBut(lifted::MissionLoop);
  }
  ~HighFpsMissionLoopTest() override {
    ps2host::Settings::SetUnsaved("frame_rate", "60");
    ResetHighFpsLoopStateForTest();
    ResetHighFpsForTest();
    ps2host::GetTimingControls().taken_blank_ns = 0;
  }

  static void MoveCamera(float x) {
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, 0, 0, 1};
    std::memcpy(ps2host::RdramBase + (&lifted::SceneMatrix).address, view, 64);
  }

  static constexpr int kPasses = 8;
  int passes = 0;
  int steps_taken = 0;
  std::vector<float> drawn_at;
};

TEST_F(HighFpsMissionLoopTest, EveryOtherPassOnlyDrawsAndEveryPictureShowsTheCameraBetweenSteps) {
  lifted::WorldHoldCount = 0;
  EXPECT_EQ(StopTextOf([] { lifted::MissionLoop(0); }), "mission over");

  // The first pass steps at the base rate; from the second the driver runs at 120 and every
  // other pass only draws.
  EXPECT_EQ(steps_taken, 5);
  // The pass counter counts steps only; the last pass ends before it counts itself.
  EXPECT_EQ(lifted::GameModeFlags->frame_count, steps_taken - 1);
  EXPECT_EQ(lifted::WorldHoldCount, 0);
  // Paced by the clock, a picture right after a step is placed at the step before (t = 0) and the
  // one between at the middle; the first at 120 has no step before it.
  EXPECT_THAT(drawn_at,
              Pointwise(FloatNear(1e-4f), std::vector<float>{4, 4, 6, 8, 10, 12, 14, 16}));
  EXPECT_EQ(-lifted::HostFloats(lifted::SceneMatrix, 16)[12], 20.0f);
}

}  // namespace
}  // namespace gv2
