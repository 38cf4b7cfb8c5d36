// The scene's projections and the camera's start, against values worked out on the host.

#include "lifted/camera/views/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/object.h"
#include "lifted/system/debug/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::Pointwise;

// Near depths or machine positions are planted, a set-up routine runs, and the matrices or camera
// state it writes are checked. The two projection setters fill the same pair of matrices, so each
// is checked before the other runs.
class Views : public GameTest {};

TEST_F(Views, TheProjectionsPutDepthZnAtOneAndZeroFarAway) {
  PlantFloats(Ptr<void>(0x4D6DA4), {0x7FFFFF, 0x1000});  // near depths: mission, wide
  for (const bool wide : {false, true}) {
    wide ? SetWideProjection() : SetMissionProjection();
    const double d = wide ? 480 : 640, zn = wide ? 0x1000 : 0x7FFFFF;
    // Depth comes out as a[0] / z + a[1]: zn at z = 1 and 0 at z = 65536. For the wide 4096 these
    // are 4096.0625 - 0.0625 and 0.0625 - 0.0625.
    const std::vector<double> a = {zn * 65536 / 65535, -zn / 65535};
    for (const auto& [matrix, sy] :
         {std::pair{&ProjectionMatrix, 0.5}, {&FlippedViewScreenMatrix, -1.0}}) {
      EXPECT_THAT(HostFloats(*matrix, 16),
                  Pointwise(FloatNear(1.0f), std::vector<double>{d, 0, 0, 0, 0, d * sy, 0, 0, 2048,
                                                                 2048, a[1], 1, 0, 0, a[0], 0}))
          << wide << " " << sy;
    }
  }
}

TEST_F(Views, TheCameraStartsBetweenTheFirstTwoMachines) {
  PlantFloats(MachineObjects[0]->position, {2, 4, 6, 1});
  // The w of 3 shows that w is set to 1 and not averaged, which would give 2.
  PlantFloats(MachineObjects[1]->position, {10, 0, -6, 3});
  // Nonzero values prove that the counter and the point are really cleared.
  MissionCamera->shot_counter = 9;
  MissionCamera->last_point = 9;
  GameModeFlags->view = 3;
  InitViewMidpoint();
  for (const Ptr<Vec4> focus : {&MissionCamera->eye, &MissionCamera->anchor, &MissionCamera->target,
                                &MissionCamera->previous_target}) {
    EXPECT_THAT(HostFloats(focus), ElementsAre(6, 2, 0, 1));
  }
  EXPECT_EQ(CameraResetFlag, 1);
  EXPECT_EQ(MissionCamera->shot_counter, 0);
  EXPECT_EQ(MissionCamera->last_point, 0);
  EXPECT_EQ(MissionCamera->last_view, 3);
}

}  // namespace
}  // namespace lifted
