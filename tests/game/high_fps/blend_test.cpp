/*
 * Checks how pictures between two game steps are made by rewriting guest memory. A typical test
 * plants records, captures a step, changes the records and captures again; BlendFrameSnapshots(t)
 * then overwrites guest memory with values between the two captures, and RestoreBlendedGuestMemory
 * puts the latest ones back. Two captures must come before the blend, because the first has
 * nothing to be blended from. Other tests look at the snapshots themselves: when the camera counts
 * as cut and which records a capture takes. The snapshots and the blend's state outlive a test, so
 * the fixture resets them on both sides.
 */
#include "game/high_fps/blend.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/high_fps/snapshots.h"
#include "lifted/records/camera.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"
#include "lifted/system/debug/routines.h"
#include "runtime/core/bus.h"
#include "runtime/core/guest_memory.h"
#include "support/game/game_test.h"

namespace gv2 {
namespace {

using lifted::F32;
using lifted::Ptr;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

constexpr float kHalf = 0.70710678f;  // cos 45 degrees.

// A turn by `degrees` about the vertical axis, at (x, y, z).
GuestMatrix Turned(float degrees, float x = 0, float y = 0, float z = 0) {
  // 57.29578 is the number of degrees in a radian. The rows of the matrix are the turned axes and
  // elements 12 to 14 the place, so Turned(90) has the x row (0, 0, -1) and the z row (1, 0, 0).
  const float r = degrees / 57.29578f, c = std::cos(r), s = std::sin(r);
  return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, x, y, z, 1};
}

// The view of a camera at `p` that looks along the axes turned by `degrees` about the vertical.
GuestMatrix CameraAt(float x, float y, float z, float degrees = 0) {
  GuestMatrix view = Turned(degrees);
  for (int c = 0; c < 3; ++c) {
    // The last row is minus the camera's place measured along the turned axes, so that the view
    // takes the camera's own place to the origin. CameraAt(2, 0, 0) gets -2 in element 12.
    view[12 + c] = -(x * view[c] + y * view[4 + c] + z * view[8 + c]);
  }
  return view;
}

// Guest addresses are offsets from RdramBase. The 16 floats are copied as raw bytes, so a matrix
// read back with Get can be compared exactly.
void Put(Ptr<void> at, const GuestMatrix& m) {
  std::memcpy(ps2host::RdramBase + at.address, m.data(), 64);
}
GuestMatrix Get(Ptr<void> at) {
  GuestMatrix m;
  std::memcpy(m.data(), ps2host::RdramBase + at.address, 64);
  return m;
}
float GetFloat(u32 address) {
  float value;
  std::memcpy(&value, ps2host::RdramBase + address, 4);
  return value;
}
void PutFloat(u32 address, float value) { std::memcpy(ps2host::RdramBase + address, &value, 4); }

// Copies all 32 MB, so that comparing two copies also finds a stray write far from the records of
// the test.
std::vector<u8> AllOfMemory() { return {ps2host::RdramBase, ps2host::RdramBase + 0x2000000}; }

// Starts each test with no history, a projection of identity and the camera at the origin. With
// that projection the camera matrix that a blend writes equals the scene matrix, so tests can
// expect the same values in both.
class BlendTest : public lifted::GameTest {
 protected:
  BlendTest() {
    ResetSnapshots();
    ResetBlendForTest();
    Put(lifted::ProjectionMatrix, Turned(0));
    Put(lifted::SceneMatrix, CameraAt(0, 0, 0));
  }
  ~BlendTest() override {
    ResetSnapshots();
    ResetBlendForTest();
  }

  void Capture() { CaptureSceneSnapshot(context); }

  // The guest address of a field of the first player's record, given by its byte offset.
  u32 Machine(u32 offset) const { return (&lifted::PlayerRecords[0]).address + offset; }
};

TEST(RigidMatrixBlend, HalfWayBetweenTwoTurnsIsTheTurnBetweenThemAtTheMidpoint) {
  // From the axes at the origin to a quarter turn about z at (10, -4, 2).
  const GuestMatrix previous = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const GuestMatrix latest = {0, 1, 0, 0.25f, -1, 0, 0, 0.5f, 0, 0, 1, 0.75f, 10, -4, 2, 2};
  GuestMatrix out;
  InterpolateRigidMatrix(out, previous, latest, 0.5f);
  // The rows average to (.5, .5, 0) and (-.5, .5, 0): an eighth of a turn once made unit again.
  // The w components and the last element are the latest ones.
  EXPECT_THAT(out, Pointwise(FloatNear(1e-6f),
                             std::array<float, 16>{kHalf, kHalf, 0, 0.25f, -kHalf, kHalf, 0, 0.5f,
                                                   0, 0, 1, 0.75f, 5, -2, 1, 2}));

  // A quarter of the way the basis turns by a quarter of the angle as well, in the y-z plane.
  InterpolateRigidMatrix(out, Turned(0), Turned(80), 0.25f);
  // The z row of a turn is (sin, 0, cos), so this recovers the angle. Mixing the rows of 0 and 80
  // degrees as 3 to 1 gives (0.246, 0.793), which is about 17.2 degrees.
  const float along = std::atan2(out[8], out[10]) * 57.29578f;
  EXPECT_GT(along, 15.0f);  // The average of the rows turns a little less than 20 degrees.
  EXPECT_LT(along, 20.0f);
  // The x row must still have length 1 and, below, stand at a right angle to the z row; a plain
  // average of the rows would be too short.
  EXPECT_NEAR(out[0] * out[0] + out[2] * out[2], 1.0f, 1e-6f);
  EXPECT_NEAR(out[0] * out[8] + out[2] * out[10], 0.0f, 1e-6f);
}

// Covers one record of each kind in a single blend: the camera, an object with a part, a machine's
// position and angle, a lock-on target and a scene entry. At t = 0.5 each expected value is the
// middle of the two planted ones, such as 100 and 104 giving 102.
TEST_F(BlendTest, TheSceneIsDrawnHalfWayBetweenTwoStepsAndTheGamesBytesComeBackExactly) {
  lifted::MachineCount = 1;
  const Ptr<lifted::ObjectRecord> object = lifted::MachineObjects[0];
  const Ptr<void> part = NewBytes(0x100);
  object->part_count = 1;
  object->parts = part.As<lifted::ModelPart>();
  Put(object->matrix, Turned(0));
  Put(part, Turned(0, 1, 2, 3));
  PlantFloats(object->position, {0, 0, 0});
  PlantFloats(Ptr<void>(Machine(0x50)), {100, 0, 50});
  PutFloat(Machine(0x64), 0.5f);
  const u32 target = Machine(0x130);  // The first lock-on target entry.
  ps2host::GetBus().Write(target, 7, 4);
  PlantFloats(Ptr<void>(target + 0x30), {0, 10, 0, 1});
  const Ptr<lifted::TaskRecord> task = lifted::TaskPool[3];
  task->slot_number = 4;
  PlantFloats(task->position, {20, 0, 0});
  // The pool entry takes part only because the active list points at it and the count covers it.
  lifted::activeTaskList[0] = task;
  lifted::activeTaskCount = 1;
  Capture();

  Put(lifted::SceneMatrix, CameraAt(2, 0, 0));
  Put(object->matrix, Turned(90, 10));
  Put(part, Turned(90, 11, 2, 3));
  PlantFloats(object->position, {10, 0, 0});
  PlantFloats(Ptr<void>(Machine(0x50)), {104, 0, 50});
  PutFloat(Machine(0x64), 1.0f);
  PlantFloats(Ptr<void>(target + 0x30), {0, 12, 0, 1});
  PlantFloats(task->position, {26, 0, 0});
  Capture();
  // A cut would leave the records at their latest values, and the expectations of half-way values
  // below would fail for that reason.
  EXPECT_FALSE(GetSceneSnapshots().camera.cut);

  // Taken after the second capture and before the blend, so it holds exactly the bytes that the
  // restore has to bring back.
  const std::vector<u8> game = AllOfMemory();
  BlendFrameSnapshots(0.5f);
  const GuestMatrix camera = CameraAt(1, 0, 0);
  EXPECT_THAT(Get(lifted::SceneMatrix), Pointwise(FloatNear(1e-6f), camera));
  // The view is kept in more than one place, and the blend has to write the same camera to each,
  // or parts of one picture would be drawn from different views.
  EXPECT_THAT(Get(lifted::SceneMatrixOfPass), Pointwise(FloatNear(1e-6f), camera));
  EXPECT_THAT(Get(lifted::CameraMatrix), Pointwise(FloatNear(1e-6f), camera));  // Projection 1.
  EXPECT_THAT(Get(object->matrix), Pointwise(FloatNear(1e-5f), Turned(45, 5)));
  EXPECT_THAT(Get(part), Pointwise(FloatNear(1e-5f), Turned(45, 6, 2, 3)));
  EXPECT_THAT(lifted::HostFloats(object->position, 3), ElementsAre(5, 0, 0));
  EXPECT_THAT(lifted::HostFloats(Ptr<void>(Machine(0x50)), 3), ElementsAre(102, 0, 50));
  EXPECT_FLOAT_EQ(GetFloat(Machine(0x64)), 0.75f);
  EXPECT_THAT(lifted::HostFloats(Ptr<void>(target + 0x30), 3), ElementsAre(0, 11, 0));
  EXPECT_THAT(lifted::HostFloats(task->position, 3), ElementsAre(23, 0, 0));

  RestoreBlendedGuestMemory();
  EXPECT_TRUE(AllOfMemory() == game);
}

// A matrix with rows of length 2 is not rigid, so it needs a blend that treats length and turn
// apart: scale 2 to 3 gives 2.5, 0 to 90 degrees gives 45, and x from 0 to 4 gives 2.
TEST_F(BlendTest, AScaledSceneMatrixTurnsAndGrowsBetweenTheSteps) {
  const auto scaled = [](float scale, float degrees, float x) {
    GuestMatrix m = Turned(degrees, x);
    // Scales the three axis rows only; the place in elements 12 to 14 stays as given.
    for (int i = 0; i < 12; ++i) m[i] *= scale;
    return m;
  };
  const Ptr<void> matrix = NewBytes(64);
  const Ptr<lifted::TaskRecord> task = lifted::TaskPool[0];
  task->attach_mode = 0x40;
  task->attach_target = matrix.As<lifted::Matrix4>();
  lifted::activeTaskList[0] = task;
  lifted::activeTaskCount = 1;
  Put(matrix, scaled(2, 0, 0));
  Capture();
  Put(matrix, scaled(3, 90, 4));
  Put(lifted::SceneMatrix, CameraAt(1, 0, 0));
  Capture();

  BlendFrameSnapshots(0.5f);
  EXPECT_THAT(Get(matrix), Pointwise(FloatNear(1e-5f), scaled(2.5f, 45, 2)));
  RestoreBlendedGuestMemory();
  EXPECT_EQ(Get(matrix), scaled(3, 90, 4));
}

// Both cases show the latest step unchanged: 0.9999 is so near 1 that nothing is blended, and a
// camera jump of 61 is a cut, across which half-way records would be wrong.
TEST_F(BlendTest, NearTheLatestStepOrAfterACameraCutOnlyTheCameraCopiesAreWritten) {
  const Ptr<lifted::ObjectRecord> object = lifted::MachineObjects[0];
  lifted::MachineCount = 1;
  struct Case {
    const char* name;
    float t;
    float second_camera_x;
  };
  for (const Case& c : {Case{"t at 0.9999", 0.9999f, 2}, Case{"a cut", 0.5f, 61}}) {
    // Forgets the camera of the case before, which would otherwise count as the step before this
    // one.
    ResetSnapshots();
    Put(lifted::SceneMatrix, CameraAt(0, 0, 0));
    Put(object->matrix, Turned(0));
    Capture();
    Put(lifted::SceneMatrix, CameraAt(c.second_camera_x, 0, 0));
    Put(lifted::CameraMatrix, Turned(10, 1));
    // The two copies start out different from the matrices they are copied from, so the equalities
    // after the blend hold only if the blend wrote them.
    Put(lifted::SceneMatrixOfPass, Turned(0));
    Put(lifted::CameraMatrixOfFrame, Turned(0));
    Put(object->matrix, Turned(90, 10));
    Capture();

    BlendFrameSnapshots(c.t);
    EXPECT_EQ(Get(lifted::SceneMatrixOfPass), Get(lifted::SceneMatrix)) << c.name;
    EXPECT_EQ(Get(lifted::CameraMatrixOfFrame), Get(lifted::CameraMatrix)) << c.name;
    EXPECT_EQ(Get(lifted::SceneMatrix), CameraAt(c.second_camera_x, 0, 0)) << c.name;
    EXPECT_EQ(Get(object->matrix), Turned(90, 10)) << c.name;
    RestoreBlendedGuestMemory();
    // The restore brings back the stale values that the copies held before the blend, not the ones
    // the blend gave them.
    EXPECT_EQ(Get(lifted::SceneMatrixOfPass), Turned(0)) << c.name;
    EXPECT_EQ(Get(lifted::CameraMatrixOfFrame), Turned(0)) << c.name;
  }
}

TEST_F(BlendTest, AnglesTakeTheShortWayAndJumpsAreShownAtTheLatestStep) {
  // With no player the capture takes no machine values, and none of these fields would be blended.
  lifted::MachineCount = 1;
  struct Case {
    const char* name;
    u32 address;
    float previous, latest, drawn;  // At t = 0.25.
  };
  // From 3.1 to -3.1 the short way across pi is 0.083, so a quarter of it gives about 3.121
  // instead of a swing back through 0. A turn of 1.6 is beyond a quarter turn (1.571), a plain
  // value may change by 1 but not by 2, and a position by 50 but not by 50.5; what goes beyond is
  // drawn at its latest value.
  const std::vector<Case> cases = {
      {"an angle across pi", Machine(0x64), 3.1f, -3.1f, 3.1f + 0.25f * (6.2831855f - 6.2f)},
      {"a turn beyond a quarter", Machine(0x108), 0, 1.6f, 1.6f},
      {"a plain value", Machine(0x10C), 0, 1, 0.25f},
      {"a plain value that leaps", Machine(0x30), 0, 2, 2},
      {"a move of 50", Machine(0x50), 0, 50, 12.5f},
      {"a move beyond 50", Machine(0x120), 0, 50.5f, 50.5f},
  };
  for (const Case& c : cases) PutFloat(c.address, c.previous);
  Capture();
  for (const Case& c : cases) PutFloat(c.address, c.latest);
  Capture();

  BlendFrameSnapshots(0.25f);
  for (const Case& c : cases) EXPECT_NEAR(GetFloat(c.address), c.drawn, 1e-5f) << c.name;
  RestoreBlendedGuestMemory();
  for (const Case& c : cases) EXPECT_EQ(GetFloat(c.address), c.latest) << c.name;
}

// Scene entries have limits of their own: 40 is the largest move here that is blended, where a
// machine's position still moves at 50. A move of five millionths is drawn at its latest value.
TEST_F(BlendTest, SceneEntriesMoveBetweenTheStepsOnlyForMovesAboveAHundredThousandthUpTo40) {
  struct Case {
    const char* name;
    float latest, drawn;  // From 0, at t = 0.25.
  };
  const std::vector<Case> cases = {
      {"a move of five millionths", 0.000005f, 0.000005f},
      {"a move of 40", 40, 10},
      {"a move beyond 40", 40.5f, 40.5f},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    lifted::activeTaskList[i] = lifted::TaskPool[i];
    PlantFloats(lifted::TaskPool[i]->position, {0, 0, 0});
  }
  lifted::activeTaskCount = static_cast<i32>(cases.size());
  Capture();
  for (size_t i = 0; i < cases.size(); ++i) {
    PlantFloats(lifted::TaskPool[i]->position, {cases[i].latest, 0, 0});
  }
  Capture();

  BlendFrameSnapshots(0.25f);
  for (size_t i = 0; i < cases.size(); ++i) {
    // The comparison is exact because a tolerance of 1e-5 would not tell 0.000005 from its
    // quarter, 0.00000125.
    EXPECT_EQ(lifted::HostFloats(lifted::TaskPool[i]->position, 1)[0], cases[i].drawn)
        << cases[i].name;
  }
}

// The restore may undo only values that are still the blend's own. Putting the captured bytes back
// regardless would turn the object from (30 degrees, x 7) back to (20 degrees, x 4) and lose what
// the game wrote.
TEST_F(BlendTest, WhatTheGameWritesBetweenTheBlendAndTheRestoreStays) {
  lifted::MachineCount = 1;
  const Ptr<lifted::ObjectRecord> object = lifted::MachineObjects[0];
  Put(object->matrix, Turned(0));
  Capture();
  Put(object->matrix, Turned(20, 4));
  Put(lifted::SceneMatrix, CameraAt(1, 0, 0));
  Capture();
  BlendFrameSnapshots(0.5f);
  // Stands for game code that writes its records while a blended picture is in memory.
  Put(object->matrix, Turned(30, 7));
  Put(lifted::SceneMatrix, CameraAt(9, 0, 0));
  RestoreBlendedGuestMemory();
  EXPECT_EQ(Get(object->matrix), Turned(30, 7));
  EXPECT_EQ(Get(lifted::SceneMatrix), CameraAt(9, 0, 0));
}

// A cut is judged by the last step against the one before it, not by size alone: 30 after 5 is a
// cut and 30 after 10 is not, and 70 degrees is a cut after 10 but not after 20. A turn back of 21
// after 11 forward is one as well, though a shorter move than 30.
TEST_F(BlendTest, TheCameraIsCutWhenItJumpsReversesOrTurnsSuddenly) {
  struct Case {
    const char* name;
    std::array<float, 3> x;  // Three steps of the camera along x.
    // An empty list in a case gives three zeros: a camera that stays in place or does not turn.
    std::array<float, 3> turn;
    bool cut;
  };
  const std::vector<Case> cases = {
      {"61 in one step", {0, 0, 61}, {}, true},
      {"30 after 5", {0, 5, 35}, {}, true},
      {"30 after 10", {0, 10, 40}, {}, false},
      {"back 21 after 11 forward", {0, 11, -10}, {}, true},
      {"a turn of 70 after 10", {}, {0, 10, 80}, true},
      {"a turn of 70 after 20", {}, {0, 20, 90}, false},
  };
  for (const Case& c : cases) {
    ResetSnapshots();
    for (int step = 0; step < 3; ++step) {
      Put(lifted::SceneMatrix, CameraAt(c.x[step], 0, 0, c.turn[step]));
      Capture();
    }
    EXPECT_EQ(GetSceneSnapshots().camera.cut, c.cut) << c.name;
  }
  // The first step has nothing to compare with; an unreadable or bent view starts afresh.
  ResetSnapshots();
  Capture();
  EXPECT_TRUE(GetSceneSnapshots().camera.cut);
  Capture();
  EXPECT_FALSE(GetSceneSnapshots().camera.cut);
  GuestMatrix bent = CameraAt(0, 0, 0);
  // Makes the first row two long, so the view is no longer rigid. Such a capture also drops the
  // camera's latest view.
  bent[0] = 2;
  Put(lifted::SceneMatrix, bent);
  Capture();
  EXPECT_TRUE(GetSceneSnapshots().camera.cut);
  EXPECT_FALSE(GetSceneSnapshots().camera.have_latest);
}

TEST_F(BlendTest, ACaptureTakesOnlyWhatTheRecordsSayIsThere) {
  // No players: no machine, target or player object, but the pools and the scene entries.
  lifted::MachineCount = 0;
  // A rigid matrix that the capture would take if there were a player; its absence from the list
  // below shows that the count is obeyed.
  Put(lifted::MachineObjects[0]->matrix, Turned(0));
  const Ptr<lifted::ObjectRecord> pool = NewBytes(3 * 0x180).As<lifted::ObjectRecord>();
  lifted::ObjectPools[1] = pool;
  const Ptr<lifted::MissionHeader> header = NewBytes(0x10).As<lifted::MissionHeader>();
  // The count at index 1 belongs to the pool at index 1; the capture takes the length of a pool
  // from the mission header.
  header->object_counts[1] = 3;
  lifted::CurrentMission = header;
  // Record 0: a rigid matrix. Record 1: a bent matrix but parts, 1 of them rigid. Record 2: a
  // bent matrix and 129 parts, which is no part list.
  const Ptr<void> parts = NewBytes(2 * 0x100);
  Put(pool[0]->matrix, Turned(10, 1));
  Put(pool[1]->matrix, Turned(10, 1));
  ps2host::GetBus().Write((&pool[1]->matrix).address, 0x40000000, 4);  // 2.0
  pool[1]->part_count = 2;
  pool[1]->parts = parts.As<lifted::ModelPart>();
  Put(parts, Turned(0, 5));
  pool[2]->part_count = 129;
  pool[2]->parts = parts.As<lifted::ModelPart>();

  // Scene entries: one drawn only by its matrix (flag 0x80), one with positions and a matrix.
  const Ptr<void> scaled = NewBytes(64);
  GuestMatrix doubled = Turned(0, 3);
  for (int i = 0; i < 12; ++i) doubled[i] *= 2;
  Put(scaled, doubled);
  const Ptr<lifted::TaskRecord> matrix_only = lifted::TaskPool[0];
  const Ptr<lifted::TaskRecord> moving = lifted::TaskPool[1];
  matrix_only->attach_mode = 0x80;
  matrix_only->attach_target = scaled.As<lifted::Matrix4>();
  PlantFloats(matrix_only->position, {1, 2, 3});
  moving->attach_mode = 0x40;
  // Both entries point at the same matrix, which must appear once in the table of scaled matrices.
  moving->attach_target = scaled.As<lifted::Matrix4>();
  PlantFloats(moving->position, {4, 5, 6});
  lifted::activeTaskList[0] = matrix_only;
  lifted::activeTaskList[1] = moving;
  lifted::activeTaskList[2] = Ptr<lifted::TaskRecord>(0x00372851);  // Its fields leave the pool.
  lifted::activeTaskCount = 3;
  Capture();

  const SnapshotTables& latest = GetSceneSnapshots().latest;
  std::vector<u32> rigid, positions;
  for (const auto& [address, entry] : latest.rigid) rigid.push_back(address);
  for (const auto& [address, entry] : latest.positions) positions.push_back(address);
  // Sorting frees the check from the order in which the tables are walked. The expected list is
  // therefore in rising addresses, with the pool below the parts.
  std::ranges::sort(rigid);
  std::ranges::sort(positions);
  EXPECT_THAT(rigid, ElementsAre((&pool[0]->matrix).address, parts.address));
  // Record 1 has its position taken for the sake of its rigid part, though its own matrix is
  // refused. Record 2 has neither and leaves nothing.
  EXPECT_THAT(positions, ElementsAre((&pool[0]->position).address, (&pool[1]->position).address));
  EXPECT_TRUE(latest.scalars.empty());
  EXPECT_TRUE(latest.lock_targets.empty());
  EXPECT_EQ(latest.scaled.size(), 1u);
  EXPECT_TRUE(latest.scaled.contains(scaled.address));
  ASSERT_EQ(latest.scene_entries.size(), 1u);
  // The entry drawn only by its matrix is not here although it has a position; the table is keyed
  // by the address of the task.
  const SceneEntrySnapshot& entry = latest.scene_entries.at(moving.address);
  EXPECT_TRUE(entry.pos_80_valid);
  EXPECT_THAT(entry.pos_80, ElementsAre(4, 5, 6));
}

}  // namespace
}  // namespace gv2
