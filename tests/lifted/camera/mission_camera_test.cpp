// The mission camera's view matrices, its camera points, its shots and the two-machine camera,
// against values worked out on the host.

#include <cmath>

#include "lifted/camera/views/routines.h"
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/tables.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/debug/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::Pointwise;

// Positions and constants are planted in guest memory, a camera routine runs, and the records it
// leaves are read back. The Camera fixture supplies identity matrices, host arc functions and a
// zone for camera points, and Shots adds a machine to follow, one point and a sine table. The shot
// tests rest on state that MissionCamera keeps between updates: last_view, shot_counter and
// shot_length decide whether an update starts a shot or continues one, while a set CameraResetFlag
// forces a jump and is cleared by that update.
constexpr double kPi = 3.141592653589793;

class Camera : public GameTest {
 protected:
  Camera() {
    PlantFloats(IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    PlantFloats(ProjectionMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // Host functions stand in for the guest's arc routines, so the angles can be compared with
    // exact values. The argument order is y first, then x.
    Stub(FloatArcTangent2,
         [](F32 y, F32 x) { return GuestFloat(std::atan2(HostFloat(y), HostFloat(x))); });
    Stub(FloatArcSine, [](F32 x) { return GuestFloat(std::asin(HostFloat(x))); });
    const Ptr<MissionHeader> mission = NewBytes(0x80000).As<MissionHeader>();
    CurrentMission = mission;
    points = mission.As<u8>(0x74710);
  }

  // Records are 0x40 bytes apart, with the position in the first 16 bytes and the presence byte
  // straight after it at 0x10. A position planted without that byte is not a candidate for the
  // search.
  void AddPoint(i32 i, std::vector<double> at) {
    PlantFloats(points.As<void>(0x40 * i), at);
    points[0x40 * i + 0x10] = 1;
  }

  Ptr<u8> points;
  const Ptr<Matrix4> view = New<Matrix4>();
};

TEST_F(Camera, TheViewLooksFromTheEyeAlongPlusZ) {
  // The offset to the target is (0, -5, 5): no sideways part gives yaw 0, and equal drop and
  // advance give a pitch of 45 degrees, positive when looking down. The distance is sqrt(50),
  // about 7.07.
  const Ptr<Vec4> eye = NewVector(10, 20, 30, 1), target = NewVector(10, 20 - 5, 30 + 5, 1);
  BuildCameraView(&CameraRecords[kReplayCamera], eye, target, view);
  const Ptr<CameraRecord> record = &CameraRecords[kReplayCamera];
  EXPECT_NEAR(HostFloat(record->yaw), 0, 1e-6);
  EXPECT_NEAR(HostFloat(record->pitch), kPi / 4, 1e-5);  // looking down
  // The target lands straight ahead at its distance; the eye at the origin.
  const auto apply = [&](Ptr<Vec4> p) {
    const Ptr<Vec4> out = New<Vec4>();
    MatrixApply(out, view, p);
    return HostFloats(out);
  };
  EXPECT_THAT(apply(target), Pointwise(FloatNear(2e-3f),
                                       {0.0f, 0.0f, static_cast<float>(5 * std::sqrt(2.0)), 1.0f}));
  EXPECT_THAT(apply(eye), Pointwise(FloatNear(2e-3f), {0.0f, 0.0f, 0.0f, 1.0f}));
  // The inverse rotation undoes the view's.
  const std::vector<float> inverse = HostFloats(InverseCameraRotation, 16);
  // The inverse of a rotation is its transpose, so element 1 of one matrix must equal element 4 of
  // the other.
  EXPECT_NEAR(inverse[1], HostFloats(SceneMatrix, 16)[4], 1e-6);
  EXPECT_THAT(std::vector<float>(inverse.begin() + 12, inverse.end()), ElementsAre(0, 0, 0, 1));
}

TEST_F(Camera, TheNearestPresentPointBelowTheBoundIsCopied) {
  // The bound is on the squared distance: 10000 admits points nearer than 100, so point 9 at 200
  // (40000) is out, while point 5 (25) beats point 3 (100).
  PlantFloats(Ptr<void>(0x4D6D78), {10000});
  AddPoint(3, {10, 0, 0, 1});
  AddPoint(5, {0, 0, 5, 1});
  // At distance 1 this would win if the search ignored the presence byte.
  PlantFloats(points.As<void>(0x40 * 7), {0, 0, 1, 1});  // not present
  AddPoint(9, {0, 200, 0, 1});                           // beyond the bound
  const Ptr<Vec4> nearest = NewVector(-1, -1, -1, -1);
  EXPECT_EQ(FindNearestCameraPoint(NewVector(0, 0, 0), nearest), 5);
  EXPECT_THAT(HostFloats(nearest), ElementsAre(0, 0, 5, 1));
  const Ptr<Vec4> untouched = NewVector(-1, -1, -1, -1);
  // Even the closest point, 9, is 800 away here, so the search returns 0 and must leave the output
  // vector as it was.
  EXPECT_EQ(FindNearestCameraPoint(NewVector(0, 1000, 0), untouched), 0);
  EXPECT_THAT(HostFloats(untouched), ElementsAre(-1, -1, -1, -1));
}

class Shots : public Camera {
 protected:
  Shots() {
    // The first value is the bound of the point search, wide enough here for the point planted
    // below, and the last is the share of the way a fixed shot eases in each update.
    PlantFloats(Ptr<void>(0x4D6D78), {1e6, 3.141592653589793, 2 * kPi, -kPi, 2 * kPi, 0.5, 0.25});
    GameModeFlags->view = 2;
    machine = &PlayerRecords[0];
    PlantFloats(machine->position, {100, 50, 0, 1});
    AddPoint(2, {100, 60, 20, 1});
    for (i32 i = 0; i < 4096; ++i) SineTable[i] = GuestFloat(std::sin(i * 2 * kPi / 4096));
    // With the sweep stubbed, the expected eyes follow from the machine, the point and the tables
    // alone.
    Stub(SweepSegmentAgainstObjects);
  }

  Ptr<MachineRecord> machine;
};

TEST_F(Shots, AResetJumpsToTheNearestPointAndAFixedShotEasesTowardItsPoint) {
  CameraResetFlag = 1;
  UpdateMissionCamera(view);
  EXPECT_THAT(HostFloats(MissionCamera->eye), ElementsAre(100, 60, 20, 1));
  EXPECT_THAT(HostFloats(MissionCamera->anchor), ElementsAre(100, 60, 20, 1));
  EXPECT_EQ(MissionCamera->last_point, 2);
  EXPECT_EQ(CameraResetFlag, 0);
  EXPECT_EQ(MissionCamera->last_view, 2);

  // A fixed shot under way: the eye goes a quarter of the way to the anchor, the counter by 2.
  MissionCamera->shot_length = 200;
  MissionCamera->shot_counter = 10;
  // Only z differs from the anchor: 60 + (20 - 60) * 0.25 = 50. The target sits 4 below the
  // machine, 50 - 4 = 46.
  PlantFloats(MissionCamera->eye, {100, 60, 60, 1});
  UpdateMissionCamera(view);
  EXPECT_THAT(HostFloats(MissionCamera->eye), ElementsAre(100, 60, 50, 1));
  EXPECT_THAT(HostFloats(MissionCamera->target), ElementsAre(100, 46, 0, 1));
  EXPECT_EQ(MissionCamera->shot_counter, 12);
  EXPECT_EQ(HostFloat(CameraRecords[kReplayCamera]->position->z), 50);
}

TEST_F(Shots, AChangeOfMachineStartsANewShotOfTheKindTheTableChooses) {
  // This differs from the view of 2 set by the fixture, which ends the running shot although its
  // counter is far from 200.
  MissionCamera->last_view = 3;
  MissionCamera->shot_length = 200;
  // Frame 1029 reads entry 5, so the table index wraps, while the angle below still uses the full
  // 1029 steps.
  BattleFrameCounter = 1024 + 5;
  RandomFloatTable[5] = 0.9f;  // 90: a fly-by
  UpdateMissionCamera(view);
  EXPECT_EQ(MissionCamera->shot_kind, 1);
  EXPECT_EQ(MissionCamera->shot_length, 240);
  EXPECT_EQ(MissionCamera->shot_counter, 0);
  EXPECT_EQ(MissionCamera->last_point, 255);
  // Frame 1029: sine and cosine of 1029 steps, 30 out from the machine and 10 down.
  const double s = std::sin(1029 * 2 * kPi / 4096), c = std::cos(1029 * 2 * kPi / 4096);
  // 1029 steps are just past a quarter turn of 4096, which puts the eye near (130, 40, -0.23).
  EXPECT_THAT(HostFloats(MissionCamera->eye),
              Pointwise(FloatNear(1e-4f), {static_cast<float>(100 + 30 * s), 40.0f,
                                           static_cast<float>(30 * c), 0.0f}));
  EXPECT_THAT(HostFloats(MissionCamera->target), ElementsAre(100, 40, 0, 1));

  RandomFloatTable[6] = 0.5f;  // 50: a fixed shot at the nearest point
  BattleFrameCounter = 6;
  // A counter that has reached the shot's length of 240 makes the next update choose again.
  MissionCamera->shot_counter = 240;
  UpdateMissionCamera(view);
  EXPECT_EQ(MissionCamera->shot_kind, 0);
  EXPECT_EQ(MissionCamera->last_point, 2);
  EXPECT_THAT(HostFloats(MissionCamera->anchor), ElementsAre(100, 60, 20, 1));
  // The eye bobs round the point's height by up to 10; 518 steps are about 45.5 degrees, so y is
  // near 67.1.
  EXPECT_NEAR(HostFloats(MissionCamera->eye)[1], 60 + 10 * std::sin((6 + 512) * 2 * kPi / 4096),
              1e-4);
}

TEST_F(Camera, TheTwoMachineCameraLooksAcrossTheirLineFromAboveAndEasesIn) {
  PlantFloats(Ptr<void>(0x4D6D94), {0.0, 2.0, 0.5, 0.5});  // rise, distance, keep, take
  // The up vector: crossed with the line between the machines, it gives the sideways direction in
  // which the camera stands.
  PlantFloats(Ptr<void>(0x4C9AA0), {0, 1, 0, 0});
  PlantFloats(MachineObjects[0]->position, {20, 0, 0, 1});
  PlantFloats(MachineObjects[1]->position, {-20, 0, 0, 1});
  Stub(ClipSegmentToObjectMeshes);
  CameraResetFlag = 1;
  UpdateTwoMachineCamera(view);
  // 40 apart: 80 away, across the line (along z), at the target 7 down.
  EXPECT_THAT(HostFloats(MissionCamera->target), ElementsAre(0, -7, 0, 1));
  const std::vector<float> eye = HostFloats(MissionCamera->eye);
  EXPECT_NEAR(eye[0], 0, 1e-4);
  // The separation of 40 times the planted distance of 2. Either side of the line is accepted,
  // hence the absolute value.
  EXPECT_NEAR(std::abs(eye[2]), 80, 1e-3);
  EXPECT_NEAR(eye[1], -7, 1e-4);
  // Half way from the midpoint to the new eye.
  EXPECT_NEAR(HostFloats(MissionCamera->anchor)[2], eye[2] / 2, 1e-3);
  EXPECT_EQ(CameraResetFlag, 0);
}

}  // namespace
}  // namespace lifted
