// The players' camera records: the per-frame update through the mode table, the set-up, the pose
// blend and the entity chase, against values worked out by hand.

#include <cmath>

#include "lifted/camera/control/routines.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/model.h"
#include "lifted/records/object.h"
#include "lifted/records/pad.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/debug/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatEq;
using testing::FloatNear;
using testing::Pointwise;

// Runs the camera routines on records planted in guest memory and compares them with values small
// enough to check by hand. The routines outside the camera that matter, such as trigonometry and
// the object sweep, are replaced by stubs that also log their arguments. One group of tests goes
// through the per-player calls: update, set-up, blend and mode changes. The others call a single
// mode routine directly, which reads the camera record and writes an eye and a target point. State
// flag 2 links many of them: while it is set, a chase puts its points straight in place, and then
// clears it.
constexpr u32 kRecords = 0x2FC800;

// These readers go by raw address instead of by field name, so a field that moved inside the
// record would make the first test fail even if its name still compiled.
u32 WordAt(u32 address) { return *Ptr<u32>(address); }
float FloatAt(u32 address) { return HostFloat(*Ptr<F32>(address)); }
u8 ByteAt(u32 address) { return *Ptr<u8>(address); }

class CameraUpdate : public GameTest {
 protected:
  // Both matrices are identities, so the view comes out unchanged by any projection. The follow
  // extras are 7 and 8 for one screen and 3 and 4 for a split one: four different numbers, so a
  // wrong pick shows in the record.
  CameraUpdate() {
    PlantFloats(IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    PlantFloats(ProjectionMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    Stub(FloatArcTangent2,
         [](F32 y, F32 x) { return GuestFloat(std::atan2(HostFloat(y), HostFloat(x))); });
    Stub(FloatArcSine, [](F32 x) { return GuestFloat(std::asin(HostFloat(x))); });
    InitialEasingStep = GuestFloat(0.125);
    FollowExtra0 = GuestFloat(7);
    FollowExtra1 = GuestFloat(8);
    SplitFollowExtra0 = GuestFloat(3);
    SplitFollowExtra1 = GuestFloat(4);
  }

  // A mode routine of our own in the table's slot: it puts the eye 10 behind the target.
  void InstallMode(i32 mode) {
    // The address only has to be the same in the table and in the stub: the update fetches it from
    // the slot for the mode and the call lands in the lambda below.
    const CameraModeRoutine routine(0x15F600);
    CameraModeTable[mode] = routine;
    // Keeps the address of the stub's call log, so a test can count the mode calls. It is null
    // until InstallMode has run, and a test that reads the log must call that first.
    modes = &Stub(routine, [](Ptr<Vec4> eye, Ptr<Vec4> target, Ptr<CameraRecord>) {
      target->Set(GuestFloat(1), GuestFloat(2), GuestFloat(13), GuestFloat(1));
      eye->Set(GuestFloat(1), GuestFloat(2), GuestFloat(3), GuestFloat(1));
    });
  }

  const Calls<Ptr<Vec4>, Ptr<Vec4>, Ptr<CameraRecord>>* modes = nullptr;
  const Ptr<Matrix4> view = New<Matrix4>();
};

// The update returns the frame count after adding to it, so a fresh record gives 1. CurrentPlayer
// has to equal the player passed in, or nothing runs at all.
TEST_F(CameraUpdate, TheFirstUpdateSetsTheRecordUpRunsItsModeAndCountsTheFrame) {
  CurrentPlayer = 1;
  InstallMode(0);
  const Ptr<CameraRecord> camera = &CameraRecords[1];

  EXPECT_EQ(UpdatePlayerCamera(1, view), 1);

  ASSERT_EQ(modes->size(), 1u);
  EXPECT_EQ(std::get<2>((*modes)[0]), camera);
  // The fields that the port's mouse camera reads, by their offsets in the record.
  const u32 at = kRecords + 0x100;
  EXPECT_EQ(ByteAt(at + 0x00), 0);           // mode
  // The set-up puts this count at 0 and the same update then adds one, so the set-up has to come
  // before the counting.
  EXPECT_EQ(WordAt(at + 0x08), 1u);          // frame count
  EXPECT_EQ(FloatAt(at + 0x10 + 8), 3.0f);   // last eye z
  EXPECT_EQ(FloatAt(at + 0x30 + 8), 13.0f);  // last target z
  EXPECT_EQ(FloatAt(at + 0x54), 1.0f);       // eye lift
  // Bit 1 records that the set-up was done and bit 2 asks the next chase for direct placement. The
  // stub mode does not touch bit 2, so it is still there after the update.
  EXPECT_EQ(*Ptr<u16>(at + 0x04), 3);        // set up, and to be placed directly
  EXPECT_EQ(FloatAt(at + 0x50), 21.0f);
  EXPECT_EQ(FloatAt(at + 0x58), 7.0f);
  EXPECT_EQ(FloatAt(at + 0x5C), 8.0f);
  EXPECT_EQ(FloatAt(at + 0x60), 0.125f);
  EXPECT_EQ(FloatAt(at + 0x64), 0.5f);
  EXPECT_EQ(ByteAt(at + 0x02), 1);
  // Looking straight along +z: no pitch, no yaw, and the view takes the eye to the origin.
  EXPECT_EQ(FloatAt(at + 0x20), 0.0f);
  EXPECT_EQ(FloatAt(at + 0x24), 0.0f);
  // With no rotation the last row is simply the eye negated: (1, 2, 3) becomes (-1, -2, -3).
  EXPECT_THAT(HostFloats(&view->rows[3]), Pointwise(FloatEq(), {-1.0f, -2.0f, -3.0f, 1.0f}));

  // A count of 2 also shows that the set-up was not repeated, since that would have put the count
  // back to 0 and given 1 again.
  EXPECT_EQ(UpdatePlayerCamera(1, view), 2);
  EXPECT_EQ(modes->size(), 2u);
}

// Even the set-up is skipped for a player who is not the current one: the state flags stay 0, so
// bit 1 is not set and the record can still be set up later.
TEST_F(CameraUpdate, AnotherPlayersUpdateLeavesTheRecordAlone) {
  CurrentPlayer = 0;
  InstallMode(0);
  EXPECT_EQ(UpdatePlayerCamera(1, view), 0);
  EXPECT_TRUE(modes->empty());
  EXPECT_EQ(CameraRecords[1]->state_flags, 0);
}

// The first update is there to get the set-up out of the way before the mode is changed to 4. The
// second finds no routine in the slot, so the mode log stays at one call, yet the view is still
// applied and the count goes on to 2.
TEST_F(CameraUpdate, AnEmptyTableSlotStillBuildsTheViewAndCounts) {
  CurrentPlayer = 0;
  InstallMode(0);
  UpdatePlayerCamera(0, view);
  CameraRecords[0]->mode = 4;  // its slot holds 0
  const auto& views = Stub(ApplyCameraView);
  EXPECT_EQ(UpdatePlayerCamera(0, view), 2);
  EXPECT_EQ(modes->size(), 1u);
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(std::get<3>(views[0]), view);
}

// The second argument forces the set-up. Without it, a record already set up returns 1 and keeps
// the mode 3 written here. With it, mode and frame count both go back to 0. In split screen the
// extra at unk58 is 3, from SplitFollowExtra0, where one screen gave 7.
TEST_F(CameraUpdate, SetUpRunsOnceUnlessForcedAndSitsCloserInSplitScreen) {
  GameModeFlags->mode = GameMode::kSplitVersus;
  InitPlayerCamera(0, 0);
  EXPECT_EQ(HostFloat(CameraRecords[0]->follow_distance), 30.0f);
  EXPECT_EQ(HostFloat(CameraRecords[0]->unk58), 3.0f);
  CameraRecords[0]->mode = 3;
  CameraRecords[0]->frame_count = 9;
  EXPECT_EQ(InitPlayerCamera(0, 0), 1u);
  EXPECT_EQ(CameraRecords[0]->mode, 3);
  InitPlayerCamera(0, 1);
  EXPECT_EQ(CameraRecords[0]->mode, 0);
  EXPECT_EQ(CameraRecords[0]->frame_count, 0u);
}

// Each feed first adds one to the count and then reports whether the blend is over. For 4 frames
// the count goes 1, 2, 3 and the third feed returns 1, as 3 is 4 less one. For 1 frame the first
// feed already ends it, while for 0 frames two feeds bring no end. The count is 16 bits wide: from
// 0xFFFF it wraps to 0, so 3 frames then take three feeds instead of two.
TEST_F(CameraUpdate, ABlendFinishesWhenTheCountReachesTheLengthLessOne) {
  struct Case {
    i32 frames;
    u16 start_count;
    // Holds one expected return per feed, so its size also decides how many feeds the case makes.
    std::vector<i32> results;
  };
  for (const Case& c : {Case{1, 0, {1}}, Case{2, 0, {1}}, Case{3, 0, {0, 1}}, Case{4, 0, {0, 0, 1}},
                        Case{0, 0, {0, 0}}, Case{3, 0xFFFF, {0, 0, 1}}}) {
    const Ptr<CameraRecord> camera = &CameraRecords[0];
    SetCameraEyeTarget(0, GuestFloat(1), GuestFloat(2), GuestFloat(3), GuestFloat(4), GuestFloat(5),
                       GuestFloat(6));
    SetCameraBlendFrames(0, c.frames);
    camera->blend_count = c.start_count;
    std::vector<i32> results;
    // A null target leaves the poses as they were set and only moves the count on.
    for (size_t i = 0; i < c.results.size(); ++i) results.push_back(FeedCameraTarget(0, nullptr));
    EXPECT_EQ(results, c.results) << c.frames;
  }
  // The last case asked for 3 frames and the record holds 2, which is the count at which that case
  // ended.
  EXPECT_EQ(CameraRecords[0]->blend_length, 2);
  // On completion the end pose became the start pose.
  EXPECT_THAT(HostFloats(&CameraRecords[0]->blend_vectors[0]), ElementsAre(1, 2, 3, 1));
  // Vectors 0 and 1 are the eye's start and end, 2 and 3 the target's. After the end was copied
  // over the start, a further blend begins where this one stopped.
  EXPECT_THAT(HostFloats(&CameraRecords[0]->blend_vectors[2]), ElementsAre(4, 5, 6, 1));
}

// The point is copied whole, its w of 6 included. With start and end equal the target stands still
// however far the blend has come, while the eye may go on moving.
TEST_F(CameraUpdate, AFedTargetBecomesBothTargetPoses) {
  const Ptr<Vec4> point = NewVector(9, 8, 7, 6);
  SetCameraBlendFrames(0, 5);
  EXPECT_EQ(FeedCameraTarget(0, point), 0);
  EXPECT_THAT(HostFloats(&CameraRecords[0]->blend_vectors[2]), ElementsAre(9, 8, 7, 6));
  EXPECT_THAT(HostFloats(&CameraRecords[0]->blend_vectors[3]), ElementsAre(9, 8, 7, 6));
  EXPECT_EQ(CameraRecords[0]->blend_count, 1);
}

TEST_F(CameraUpdate, TheBlendModeMovesAlongALineOrTheSmoothStep) {
  const Ptr<CameraRecord> camera = &CameraRecords[0];
  SetCameraStartPose(0, GuestFloat(0), GuestFloat(0), GuestFloat(0), GuestFloat(10), GuestFloat(0),
                     GuestFloat(0));
  SetCameraEyeTarget(0, GuestFloat(8), GuestFloat(4), GuestFloat(0), GuestFloat(10), GuestFloat(8),
                     GuestFloat(0));
  // The start has a w of 1, so an end w of 2 shows which pose the result took its w from.
  camera->blend_vectors[1]->w = GuestFloat(2);
  const Ptr<Vec4> eye = New<Vec4>(), target = New<Vec4>();

  camera->blend_length = 4;
  BlendCameraMode(eye, target, camera);  // count 0: the start pose
  // The w is 1 here, though the straight blend below takes the end's 2. Count 0 therefore hands
  // out the start pose as it is, not a blend with t at 0.
  EXPECT_THAT(HostFloats(eye), ElementsAre(0, 0, 0, 1));

  camera->blend_count = 1;
  BlendCameraMode(eye, target, camera);  // t = 1/4, straight: the end's w
  // A quarter of the way from (0, 0, 0) to (8, 4, 0) is (2, 1, 0). The target goes from (10, 0, 0)
  // toward (10, 8, 0), which gives (10, 2, 0).
  EXPECT_THAT(HostFloats(eye), ElementsAre(2, 1, 0, 2));
  EXPECT_THAT(HostFloats(target), ElementsAre(10, 2, 0, 1));

  SetCameraFlags(0, 1);
  camera->blend_count = 2;
  BlendCameraMode(eye, target, camera);  // t = 1/2 on the smooth step: the midpoint, start's w
  // The smooth step is 3t² - 2t³, and at t = 1/2 that is 3/4 - 1/4 = 1/2, the same place as on the
  // line. Only the w tells the two paths apart here, so the next step repeats the check at t =
  // 1/4.
  EXPECT_THAT(HostFloats(eye), ElementsAre(4, 2, 0, 1));

  camera->blend_count = 1;
  BlendCameraMode(eye, target, camera);  // 3/16 - 2/64 = 5/32 of the way
  EXPECT_THAT(HostFloats(eye), ElementsAre(1.25f, 0.625f, 0, 1));

  camera->blend_length = 0;  // t is the largest float
  SetCameraFlags(0, 0);
  BlendCameraMode(eye, target, camera);
  // The sum stays at the largest finite float and does not become infinity, as host arithmetic
  // would make it.
  EXPECT_EQ(HostFloats(eye)[0], 3.4028234663852886e38f);
}

TEST_F(CameraUpdate, TheEntityChaseIsPlacedDirectlyOnceThenSweptAndSmoothed) {
  Stub(FloatSine, [](F32 x) { return GuestFloat(std::sin(HostFloat(x))); });
  Stub(FloatCosine, [](F32 x) { return GuestFloat(std::cos(HostFloat(x))); });
  // The sweep moves its end point to a place far from the ideal eye, so the result shows whether
  // the eye was taken from the sweep. It returns 0, and the end point is used all the same.
  const auto& sweeps = Stub(SweepObjectList, [](Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4> end, F32) {
    end->Set(GuestFloat(100), GuestFloat(100), GuestFloat(100));
    return 0;
  });
  const Ptr<EntityRecord> entities = New<EntityRecord>(3);
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  MissionEntities = entities;
  entities[2]->object = object;
  object->position->Set(GuestFloat(5), GuestFloat(6), GuestFloat(7));
  object->height = GuestFloat(2);
  object->radius = GuestFloat(1);
  const Ptr<CameraRecord> camera = &CameraRecords[0];
  camera->follow_distance = GuestFloat(3);
  camera->eye_lift = GuestFloat(0.5);
  camera->state_flags = 0x11;
  camera->mode = 3;
  // The call adds bit 2 to the flags 0x11 and returns the sum, 0x13. The other bits must survive,
  // both here and when the chase clears bit 2 again.
  EXPECT_EQ(SetCameraFollowEntity(0, 2), 0x13);
  EXPECT_EQ(camera->previous_mode, 3);
  EXPECT_EQ(camera->follow_entity, &entities[2]);

  const Ptr<Vec4> eye = New<Vec4>(), target = New<Vec4>();
  EntityChaseCameraMode(eye, target, camera);
  // Aim 0, 0: the eye is 4 behind along z, half a unit lower.
  EXPECT_THAT(HostFloats(target), ElementsAre(5, 4, 7, 1));
  // The target's y is the object's 6 less its height of 2. The distance of 4 is the follow
  // distance 3 plus the radius 1, so z is 7 - 4 = 3, and the lift of 0.5 takes y from 4 to 3.5.
  EXPECT_THAT(HostFloats(eye), ElementsAre(5, 3.5f, 3, 1));
  EXPECT_EQ(camera->state_flags, 0x11);
  EXPECT_TRUE(sweeps.empty());

  // Smoothing starts from the points kept in the record, so they are planted here. The eye goes a
  // quarter of the way from 0 to the swept 100, which is 25, and the target's x goes half way from
  // 1 to 5, which is 3.
  camera->position->Set(GuestFloat(0), GuestFloat(0), GuestFloat(0));
  camera->target->Set(GuestFloat(1), GuestFloat(4), GuestFloat(7));
  EntityChaseEyeSmoothing = GuestFloat(0.25);
  EntityChaseTargetSmoothing = GuestFloat(0.5);
  EntityChaseCameraMode(eye, target, camera);
  ASSERT_EQ(sweeps.size(), 1u);
  EXPECT_EQ(std::get<0>(sweeps[0]), target);
  // From the target toward the eye (0, -0.5, -4), at unit length, over that length.
  EXPECT_THAT(HostFloats(std::get<1>(sweeps[0])),
              Pointwise(FloatNear(1e-6), {0.0f, -0.124034734f, -0.992277876f, 0.0f}));
  EXPECT_NEAR(HostFloat(std::get<3>(sweeps[0])), std::sqrt(16.25), 1e-6);
  EXPECT_THAT(HostFloats(eye), ElementsAre(25, 25, 25, 1));
  EXPECT_THAT(HostFloats(target), ElementsAre(3, 4, 7, 1));
}

// The first call has no entity and the second has one without an object. Both must leave flag 2
// set, so that the camera is still placed directly once there is something to follow.
TEST_F(CameraUpdate, NothingToFollowLeavesThePointsAndThePendingPlacement) {
  const Ptr<CameraRecord> camera = &CameraRecords[0];
  camera->state_flags = 2;
  const Ptr<Vec4> eye = NewVector(1, 1, 1), target = NewVector(2, 2, 2);
  EntityChaseCameraMode(eye, target, camera);
  camera->follow_entity = New<EntityRecord>();
  EntityChaseCameraMode(eye, target, camera);
  EXPECT_THAT(HostFloats(eye), ElementsAre(1, 1, 1, 1));
  EXPECT_EQ(camera->state_flags, 2);
}

// SetCameraMode returns the mode held before the call. Setting the same mode again must not
// overwrite the previous mode, or the 0 that was remembered would be lost.
TEST_F(CameraUpdate, ModeChangesRememberThePreviousMode) {
  const Ptr<CameraRecord> camera = &CameraRecords[1];
  EXPECT_EQ(SetCameraMode(1, 3), 0);
  EXPECT_EQ(SetCameraMode(1, 3), 3);
  EXPECT_EQ(camera->previous_mode, 0);
  // A hold value of -1 flips the flag, while 5 turns it on and leaves it on when repeated.
  SetCameraEyeHold(1, -1);
  EXPECT_EQ(camera->hold_flags, 1);
  EXPECT_EQ(GetCameraMode(1), 0);
  EXPECT_EQ(SetCameraMode(1, -1), 3);
  SetCameraEyeHold(1, -1);
  EXPECT_EQ(camera->hold_flags, 0);
  EXPECT_EQ(camera->previous_mode, 3);
  SetCameraEyeHold(1, 5);
  SetCameraEyeHold(1, 5);
  EXPECT_EQ(camera->hold_flags, 1);
  // There are records for players 0 and 1 to set here; a call for player 2 must write nothing.
  SetCameraFlags(2, 1);
  EXPECT_EQ(CameraRecords[2]->blend_flags, 0);
  SetCameraFlags(1, 1);
  SetCameraFlags(1, 5);
  // The field is not the argument stored as it stands: after the values 1 and 5 it holds 2.
  EXPECT_EQ(camera->blend_flags, 2);
  RequestCameraCut(1);
  EXPECT_EQ(camera->state_flags, 2);
}

// Results lie from 0 up to but not including the period: 8 itself becomes 0, -0.5 becomes 7.5, and
// 17 has two whole periods taken off to give 1.
TEST_F(CameraUpdate, AnglesWrapIntoOnePeriod) {
  CameraAnglePeriod = GuestFloat(8);
  for (const auto& [in, out] :
       std::vector<std::pair<float, float>>{{8, 0}, {-8, 0}, {-0.5f, 7.5f}, {17, 1}, {3, 3}}) {
    EXPECT_EQ(HostFloat(WrapCameraAngle(GuestFloat(in))), out) << in;
  }
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

TEST_F(CameraUpdate, ALookAtMatrixFromTheOriginAlongZIsTheIdentity) {
  const Ptr<Matrix4> m = New<Matrix4>();
  BuildLookAtMatrix(m, GuestFloat(0), GuestFloat(0), GuestFloat(0), GuestFloat(0), GuestFloat(0),
                    GuestFloat(1), GuestFloat(0), GuestFloat(1), GuestFloat(0));
  EXPECT_THAT(HostFloats(m, 16),
              Pointwise(FloatEq(), {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                    1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}));
  // From (0, 0, -5), the eye's translation moves the world by 5 along the view's z.
  BuildLookAtMatrix(m, GuestFloat(0), GuestFloat(0), GuestFloat(-5), GuestFloat(0), GuestFloat(0),
                    GuestFloat(3), GuestFloat(0), GuestFloat(2), GuestFloat(0));
  EXPECT_FLOAT_EQ(HostFloat(m->rows[3]->z), 5.0f);
  // The up vector passed in has length 2, so a 1 here shows that it was brought to unit length.
  EXPECT_FLOAT_EQ(HostFloat(m->rows[1]->y), 1.0f);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// Puts a machine at (10, 5, 20) with no rotation and a camera that follows it at a distance of 10.
// The limits are plain numbers such as 4 and -4, so that turns and totals can be followed by hand.
class Chase : public CameraUpdate {
 protected:
  Chase() {
    Stub(FloatSine, [](F32 x) { return GuestFloat(std::sin(HostFloat(x))); });
    Stub(FloatCosine, [](F32 x) { return GuestFloat(std::cos(HostFloat(x))); });
    for (const auto& turn : {&ChasePitchTurn, &ChaseYawTurn, &FixedPitchTurn, &FixedYawTurn}) {
      PlantFloats(turn, {8, 4, -4});
    }
    ChaseOffsetLimit = GuestFloat(4);
    FixedOffsetLimit = GuestFloat(4);
    ChaseYawLower = GuestFloat(-4);
    FixedYawLower = GuestFloat(-4);
    FixedPitchHighest = GuestFloat(1);
    FixedPitchLowest = GuestFloat(-1);
    machine->position->Set(GuestFloat(10), GuestFloat(5), GuestFloat(20), GuestFloat(1));
    machine->eye_height = GuestFloat(2);
    camera->follow_distance = GuestFloat(10);
    camera->eye_lift = GuestFloat(1);
    camera->state_flags = CameraRecord::kPlaceDirectly;
  }

  // These members are initialised before the constructor's body runs, which is why the body can
  // already write through them although they are declared below it.
  const Ptr<MachineRecord> machine = &PlayerRecords[0];
  const Ptr<CameraRecord> camera = &CameraRecords[0];
  const Ptr<Vec4> eye = New<Vec4>(), target = New<Vec4>();
};

TEST_F(Chase, TheChaseIsPlacedOnceThenSweptPushedAheadAndSmoothed) {
  const auto& sweeps = Stub(SweepObjectList, [](Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4> end, F32) {
    end->Set(GuestFloat(10), GuestFloat(2), GuestFloat(12), GuestFloat(0));
    return 1;
  });
  ChaseCameraMode(eye, target, camera);
  // The y is the machine's 5 less its eye height of 2.
  EXPECT_THAT(HostFloats(target), ElementsAre(10, 3, 20, 1));
  EXPECT_THAT(HostFloats(eye), ElementsAre(10, 2, 10, 1));  // 10 back, lifted by -1
  EXPECT_EQ(camera->state_flags, 0);
  EXPECT_TRUE(sweeps.empty());

  ChaseEyeSmoothing = GuestFloat(0.5);
  ChaseTargetSmoothing = GuestFloat(1);
  ChaseCameraMode(eye, target, camera);
  ASSERT_EQ(sweeps.size(), 1u);
  EXPECT_FLOAT_EQ(HostFloat(std::get<3>(sweeps[0])), std::sqrt(101.0f));  // to (0, -1, -10)
  // The first call gave an eye of (10, 2, 10), yet smoothing starts from (0, 0, 0): the mode
  // routine does not store its result in the record's position. The swept end (10, 2, 12) halved
  // gives (5, 1, 6), and w is 1 in spite of the sweep's 0.
  EXPECT_THAT(HostFloats(eye), ElementsAre(5, 1, 6, 1));                  // half way from (0, 0, 0)
  EXPECT_THAT(HostFloats(target), ElementsAre(10, 3, 27, 1));  // 7 further along the view

  camera->position->Set(GuestFloat(-1), GuestFloat(-2), GuestFloat(-3), GuestFloat(-4));
  // While the eye is held it is the stored position exactly, w included, with neither sweep nor
  // smoothing applied to it.
  camera->hold_flags = CameraRecord::kHoldEye;
  ChaseCameraMode(eye, target, camera);
  EXPECT_THAT(HostFloats(eye), ElementsAre(-1, -2, -3, -4));
}

TEST_F(Chase, TheOffsetsTurnTowardAShareOfTheLockTarget) {
  Stub(SweepObjectList);
  const Ptr<LockOnTargetEntry> e = &machine->lock_on->entries[0];
  machine->lock_on->primary = e;
  e->reference = 0x900;
  e->flags = TargetCandidateEntry::kInLimits;
  e->yaw_offset = GuestFloat(2);
  // The goal is the entry's yaw offset times this share, 2 * 0.5 = 1. At 0.25 a call it is reached
  // on the fourth call, and the two after that must not pass it.
  camera->lock_share = GuestFloat(0.5);
  camera->easing_step = GuestFloat(0.25);
  ChaseCameraMode(eye, target, camera);
  EXPECT_EQ(HostFloat(camera->yaw_offset), 0.25f);
  for (i32 i = 0; i < 5; ++i) ChaseCameraMode(eye, target, camera);
  EXPECT_EQ(HostFloat(camera->yaw_offset), 1.0f);  // the goal, and no further
  EXPECT_EQ(HostFloat(camera->pitch_offset), 0.0f);
}

TEST_F(Chase, TheFixedChaseSitsBehindTheModelsAnchor) {
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<ModelPart> parts = New<ModelPart>(13);
  machine->object = object;
  object->parts = parts;
  // The anchor is the last of the 13 parts, so the array must be that long. Its w of 9 must not
  // reach the eye, whose w is 1.
  parts[12]->node_matrix->rows[3]->Set(GuestFloat(1), GuestFloat(2), GuestFloat(3), GuestFloat(9));
  FixedChaseCameraMode(eye, target, camera);
  EXPECT_THAT(HostFloats(eye), ElementsAre(1, -10, -1, 1));  // 4 back, 14 less the eye height up
  // The yaw total has the limit added: 4 radians.
  EXPECT_FLOAT_EQ(HostFloats(target)[0], 1 + std::sin(4.0f));
  EXPECT_FLOAT_EQ(HostFloats(target)[2], -1 + std::cos(4.0f));

  // A yaw total above the limit with a step of 0 in the data would wrap for ever.
  machine->rotation->y = GuestFloat(1);
  // The total is now 1 + 4 = 5, above the limit of 4. Taking off 0 changes nothing, so the wrap
  // has to stop there and leave 5.
  FixedYawTotalStep = GuestFloat(0);
  FixedChaseCameraMode(eye, target, camera);
  EXPECT_FLOAT_EQ(HostFloats(target)[0] - HostFloats(eye)[0], std::sin(5.0f));
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// Each held button has a count of the frames it has been down. The count sets how fast a turn runs
// and when a move changes from slow to fast, and it returns to 0 when the button is let go.
TEST_F(Chase, TheFreeFlyCameraRampsItsTurnsAndSpeedsUpItsMoves) {
  PlantFloats(Ptr<void>(0x4D743C), {1.5, 3, 6, -3, 6});  // yaw by 0x20, its range
  FreePitchHighest = GuestFloat(1);
  FreePitchLowest = GuestFloat(-1);
  FreeCameraUpAxis->Set(GuestFloat(0), GuestFloat(1), GuestFloat(0), GuestFloat(0));
  camera->position->Set(GuestFloat(0), GuestFloat(0), GuestFloat(0), GuestFloat(1));
  camera->pitch = GuestFloat(2);  // beyond the limit
  PadEdgeWords[1]->held = 0x20 | 0x10 | 0x8000;
  UpdateFreeFlyCamera(eye, target, camera);
  EXPECT_EQ(FreeCameraHoldCounters[0], 1);
  EXPECT_EQ(FreeCameraHoldCounters[3], 1);
  EXPECT_EQ(FreeCameraHoldCounters[6], 1);
  EXPECT_FLOAT_EQ(HostFloat(camera->yaw), 0.1f);  // a fifteenth of the rate on the first frame
  EXPECT_EQ(HostFloat(camera->pitch), 1.0f);
  // One forward along the heading, on the ground plane.
  EXPECT_FLOAT_EQ(HostFloats(eye)[0], std::sin(0.1f));
  // The pitch of 1 tilts the look but not the move, so the eye's height stays at 0.
  EXPECT_EQ(HostFloats(eye)[1], 0.0f);
  // The target is 100 along the look, which is pitched down by 1.
  EXPECT_FLOAT_EQ(HostFloats(target)[1], -100 * std::sin(1.0f));

  PadEdgeWords[1]->held = 0x10;  // the turn is let go; the move keeps its count
  // Starts one short of 60, so the two updates that follow fall on either side of the change in
  // speed.
  FreeCameraHoldCounters[0] = 59;
  camera->yaw = GuestFloat(0);
  camera->position->Set(GuestFloat(0), GuestFloat(0), GuestFloat(0), GuestFloat(1));
  UpdateFreeFlyCamera(eye, target, camera);
  EXPECT_EQ(HostFloats(eye)[2], 1.0f);  // 60: still slow
  EXPECT_EQ(FreeCameraHoldCounters[3], 0);
  UpdateFreeFlyCamera(eye, target, camera);
  EXPECT_EQ(HostFloats(eye)[2], 5.0f);  // 61: fast

  // A yaw above its range is stepped back into it.
  camera->yaw = GuestFloat(2.95);
  PadEdgeWords[1]->held = 0x20;
  // A count of 20 is past the ramp, so the turn runs at its full 1.5: 2.95 + 1.5 = 4.45 is above
  // 3, and one step of 6 brings it to -1.55.
  FreeCameraHoldCounters[3] = 20;
  UpdateFreeFlyCamera(eye, target, camera);
  EXPECT_FLOAT_EQ(HostFloat(camera->yaw), 2.95f + 1.5f - 6);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// The yaw goes to 2.5 + 1.5 = 4, above the upper bound of 3. The wrap must notice that a step of 0
// leaves the value the same and give up, with the yaw left out of range.
TEST_F(Chase, AFreeTurnWhoseStepMakesNoProgressEnds) {
  PlantFloats(Ptr<void>(0x4D743C), {1.5, 3, 0, -3, 0});  // steps of 0 in the data
  FreePitchHighest = GuestFloat(1);
  FreePitchLowest = GuestFloat(-1);
  camera->yaw = GuestFloat(2.5);
  PadEdgeWords[1]->held = 0x20;
  FreeCameraHoldCounters[3] = 20;
  UpdateFreeFlyCamera(eye, target, camera);
  EXPECT_EQ(HostFloat(camera->yaw), 4.0f);  // the game would step by 0 for ever
}

}  // namespace
}  // namespace lifted
