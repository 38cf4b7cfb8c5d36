// What a pilot perceives: angles of its world, its target seen with a delay, its energy, its line
// of sight and the threats about it.

#include "lifted/collision/queries/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/pilot/perception/routines.h"
#include "lifted/records/collision.h"
#include "lifted/records/task.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks how a pilot's view of the world is computed, from the two angle helpers up to the
// per-frame update and the offering of tasks to track. The update stores the target in a history
// ring, reads back an older entry, and derives offsets, angles, energy, sight and threats from it
// and from the live records. The angle constants are made-up, distinct numbers, so a result
// reveals which correction was applied. The perception tests inherit them, which is why their
// expected angles look nothing like real ones.
class PilotAngles : public GameTest {
 public:
  PilotAngles() {
    PositiveQuadrantTurn = 100.0f;
    NegativeQuadrantTurn = 200.0f;
    AngleAlongNegative = 300.0f;
    AngleAlongPositive = 400.0f;
    AngleRangeTop = 3.0f;
    AngleRangeTopTurn = 6.0f;
    AngleRangeBottom = -3.0f;
    AngleRangeBottomTurn = 6.0f;
  }
};

// The tangent stub returns its argument, so the quotient a / b stays visible: (2, 4) gives 0.5 and
// then the -100 correction. A negative b needs no correction, and a zero b skips the tangent,
// giving 400 for a positive a and 300 otherwise. Three of the eight cases have a zero b, hence
// five calls.
TEST_F(PilotAngles, TheQuadrantOfTheComponentsPicksTheCorrection) {
  const auto& tangents = Stub(FloatArcTangent, [](F32 x) { return x; });
  struct Case {
    double a, b, angle;
  };
  for (const Case& c :
       {Case{0, 0, 300}, Case{2, 0, 400}, Case{-2, 0, 300}, Case{2, 4, 0.5 - 100}, Case{0, 4, 200},
        Case{-2, 4, -0.5 + 200}, Case{2, -4, -0.5}, Case{-2, -4, 0.5}}) {
    EXPECT_EQ(HostFloat(AngleFromComponents(GuestFloat(c.a), GuestFloat(c.b))), c.angle)
        << c.a << ", " << c.b;
  }
  EXPECT_EQ(tangents.size(), 5u);
  // A denormal second component counts as zero and calls nothing.
  EXPECT_EQ(HostFloat(AngleFromComponents(1.0f, F32::FromBits(0x00000001))), 400.0f);
  EXPECT_EQ(tangents.size(), 5u);
}

// The bounds 3 and -3 themselves are left alone. Beyond them 6 is added or subtracted a single
// time, so 10 becomes 4 and stays out of range; callers cannot rely on a normalised result for
// inputs far apart.
TEST_F(PilotAngles, ADifferenceIsCorrectedOnceAtMost) {
  struct Case {
    double x, y, difference;
  };
  for (const Case& c : {Case{1, 0.5, 0.5}, Case{3, 0, 3}, Case{-3, 0, -3}, Case{4, 0, -2},
                        Case{0, 4, 2}, Case{10, 0, 4}, Case{-10, 0, -4}}) {
    EXPECT_EQ(HostFloat(AngleDifference(GuestFloat(c.x), GuestFloat(c.y))), c.difference)
        << c.x << " - " << c.y;
  }
}

// Offsets from own machine to target are (3, -2.5, 4), chosen so that the ground distance is
// exactly 5. The read position starts two entries from the write position, which makes the delay,
// and the energy of 100 out of 400 gives a plain share of 0.25.
class PilotPerception : public PilotAngles {
 public:
  PilotPerception() {
    CurrentPilot = pilot;
    CurrentPilotMachine = own;
    CurrentPilotTarget = target;
    pilot->history_read = &pilot->history[2];
    pilot->history_write = &pilot->history[0];
    ReverseFromPositive = 1000.0f;
    ReverseFromOther = 2000.0f;
    StandingStillSpeed = 0.5f;
    Stub(FloatArcTangent, [](F32 x) { return x; });
    Stub(CastSegment);
    Stub(FindNearestTask);
    own->position->Set(1.0f, -1.0f, 2.0f);
    own->spec->starting_energy = 400;
    own->energy = 100;
    target->position->Set(4.0f, -3.5f, 6.0f);
    target->position->w = 1.0f;
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<MachineRecord> own = &PlayerRecords[1];
  const Ptr<MachineRecord> target = &PlayerRecords[0];
};

TEST_F(PilotPerception, TheTargetIsSeenAsItWasTheReactionDelayAgo) {
  // The ring runs down and goes round from its first entry to its last.
  pilot->history[1]->position->Set(4.0f, -3.5f, 6.0f);
  // The old and the live position are the same except for w, so the 7 found later in to_target
  // proves that the delayed entry was used; the live target has 1.
  pilot->history[1]->position->w = 7.0f;
  pilot->history[1]->yaw = 0.25f;
  pilot->history[1]->aim_pitch = 0.125f;
  target->rotation->y = 1.5f;
  target->aim->x = 0.75f;
  own->rotation->y = 0.5f;
  own->aim->x = 0.0625f;
  UpdateAiPilotPerception();
  EXPECT_EQ(pilot->history_write.Load(), Ptr<TargetHistoryEntry>(&pilot->history[63]));
  EXPECT_EQ(pilot->history_read.Load(), Ptr<TargetHistoryEntry>(&pilot->history[1]));
  EXPECT_THAT(HostFloats(pilot->history[63]->position), ElementsAre(4.0f, -3.5f, 6.0f, 1.0f));
  EXPECT_EQ(HostFloat(pilot->history[63]->yaw), 1.5f);
  EXPECT_EQ(HostFloat(pilot->history[63]->aim_pitch), 0.75f);

  // From (1, -1, 2) to (4, -3.5, 6), with the tangent stubbed to its argument.
  EXPECT_THAT(HostFloats(pilot->to_target), ElementsAre(3.0f, -2.5f, 4.0f, 7.0f));
  EXPECT_EQ(HostFloat(pilot->target_ground_distance), 5.0f);
  EXPECT_FLOAT_EQ(HostFloat(pilot->target_distance), std::sqrt(31.25f));
  const float yaw = 0.75f - 100.0f;  // both components positive
  EXPECT_EQ(HostFloat(pilot->target_yaw), yaw);
  // The pitch pair is (-2.5, -5): the second component is negative, so no correction.
  EXPECT_EQ(HostFloat(pilot->target_pitch), 0.5f);
  EXPECT_EQ(HostFloat(pilot->target_bearing), yaw - 0.5f + 6.0f);  // below the range, corrected
  EXPECT_EQ(HostFloat(pilot->target_elevation), 0.5f - 0.0625f);
  // A heading not above 0 turns round by the second constant.
  EXPECT_EQ(HostFloat(pilot->own_bearing), (yaw + 2000.0f) - 0.25f - 6.0f);
  EXPECT_EQ(HostFloat(pilot->own_elevation), -0.5f - 0.125f);
}

// With both positions equal, the update must write the entry before reading it, or the pilot would
// see what the slot held before. The second call steps both from entry 0 to entry 63.
TEST_F(PilotPerception, TheRingGoesRoundAndADelayOfNothingSeesTheTargetNow) {
  pilot->history_read = &pilot->history[1];
  pilot->history_write = &pilot->history[1];
  UpdateAiPilotPerception();
  EXPECT_EQ(pilot->history_read.Load(), Ptr<TargetHistoryEntry>(&pilot->history[0]));
  EXPECT_THAT(HostFloats(pilot->to_target), ElementsAre(3.0f, -2.5f, 4.0f, 1.0f));
  UpdateAiPilotPerception();
  EXPECT_EQ(pilot->history_read.Load(), Ptr<TargetHistoryEntry>(&pilot->history[63]));
  EXPECT_EQ(pilot->history_write.Load(), Ptr<TargetHistoryEntry>(&pilot->history[63]));
}

// A lock wins over the free timer, whether it comes from the status bit or from a positive lock
// timer. A lock timer of -1 does not lock, so the free timer then grants everything.
TEST_F(PilotPerception, TheUsableEnergyIsNoneWhileLockedAllWhileFreeElseItsShare) {
  struct Case {
    u16 status;
    i16 lock_timer;
    i16 free_timer;
    double fraction;
  };
  for (const Case& c : {Case{0, 0, 0, 0.25}, Case{MachineRecord::kEnergyLocked, 0, 5, 0},
                        Case{0, 1, 5, 0}, Case{0, -1, 5, 1}, Case{0, 0, 1, 1}}) {
    own->status = c.status;
    own->energy_lock_timer = c.lock_timer;
    own->free_energy_timer = c.free_timer;
    UpdateAiPilotPerception();
    EXPECT_EQ(HostFloat(pilot->energy_fraction), c.fraction) << c.status << c.lock_timer;
  }
}

// An eye sits three quarters of the machine's height from its position, subtracted from y: -1 - 3
// = -4 for height 4, and -3.5 - 6 = -9.5 for height 8.
TEST_F(PilotPerception, TheSightLineRunsBetweenTheEyesAndOnlyTheExtraTargetLetsItThrough) {
  own->height = 4.0f;
  target->height = 8.0f;
  i32 hit = 0;
  std::vector<std::vector<float>> segments;
  Stub(CastSegment, [&](Ptr<Vec4> start, Ptr<Vec4> end, Ptr<Vec4>) {
    segments.push_back(HostFloats(start, 3));
    segments.push_back(HostFloats(end, 3));
    return hit;
  });
  UpdateAiPilotPerception();
  EXPECT_EQ(pilot->line_of_sight, 1u);
  EXPECT_THAT(segments,
              ElementsAre(ElementsAre(1.0f, -4.0f, 2.0f), ElementsAre(4.0f, -9.5f, 6.0f)));

  hit = 1;
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  // The stubbed cast reports a hit without naming what was struck, so the object is put into the
  // query work by hand. Sight returns once ExtraMachineRecord holds this same object while
  // FurtherMachine points at that record.
  QueryWork()->hit_object = object;
  UpdateAiPilotPerception();
  EXPECT_EQ(pilot->line_of_sight, 0u);
  FurtherMachine = &ExtraMachineRecord;
  ExtraMachineRecord->object = New<ObjectRecord>();
  UpdateAiPilotPerception();
  EXPECT_EQ(pilot->line_of_sight, 0u);
  ExtraMachineRecord->object = object;
  UpdateAiPilotPerception();
  EXPECT_EQ(pilot->line_of_sight, 1u);
}

// The tracked task is kept while its spawn_frame equals the stored stamp; a mismatch drops it and
// clears the stamp. Speed 0.5, from components 0.3 and 0.4, equals the still limit and resets the
// counter, while 0.3 lets it count up to its ceiling of 30000.
TEST_F(PilotPerception, RangesThreatsTrackedTasksAndTheStillCounter) {
  own->weapon_slot = 2;
  own->spec->weapon_items[2]->range = 120.0f;
  target->weapon_slot = 1;
  target->spec->weapon_items[1]->range = 60.0f;
  pilot->threat_radius = 300.0f;
  own->player = 3;
  const Ptr<TaskRecord> threat = New<TaskRecord>();
  const auto& scans = Stub(FindNearestTask, [&](Ptr<Vec4>, Ptr<F32>, i32, F32) { return threat; });
  const Ptr<TaskRecord> tracked = New<TaskRecord>();
  tracked->spawn_frame = 77;
  pilot->tracked = tracked;
  pilot->tracked_stamp = 77;
  target->velocity->x = 0.3f;
  target->velocity->z = 0.4f;  // 0.5: not below the still speed
  pilot->still_frames = 9;

  UpdateAiPilotPerception();
  EXPECT_EQ(HostFloat(pilot->own_range), 120.0f);
  EXPECT_EQ(HostFloat(pilot->target_range), 8.0f);  // the target has no items
  EXPECT_EQ(pilot->threat.Load(), threat);
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(std::get<0>(scans[0]), Ptr<Vec4>(own->position));
  EXPECT_EQ(std::get<2>(scans[0]), 3);
  EXPECT_EQ(HostFloat(std::get<3>(scans[0])), 300.0f);
  EXPECT_EQ(pilot->tracked.Load(), tracked);
  EXPECT_EQ(pilot->still_frames, 0);

  target->spec->weapon_slot_count = 2;
  tracked->spawn_frame = 78;  // its slot was used again
  target->velocity->z = 0.0f;
  pilot->still_frames = 29999;
  UpdateAiPilotPerception();
  EXPECT_EQ(HostFloat(pilot->target_range), 60.0f);
  EXPECT_EQ(pilot->tracked.Load(), Ptr<TaskRecord>(nullptr));
  EXPECT_EQ(pilot->tracked_stamp, 0);
  EXPECT_EQ(pilot->still_frames, 30000);
  UpdateAiPilotPerception();
  EXPECT_EQ(pilot->still_frames, 30000);
}

// Distances are measured from the pilot's machine, so task_at places each task relative to it: 400
// loses to 300, while 300 along the other axis ties and wins. An offer with the tracked stamp
// leaves the stored pointer unchanged even at distance 10.
TEST_F(PilotPerception, AnOfferedTaskIsTakenWhenNothingIsTrackedOrItIsNoFartherAway) {
  const Ptr<AiPilotRecord> other = &AiPilotRecords[2];
  other->machine = target;  // at (4, -3.5, 6)
  const auto task_at = [this](double x, double z, u16 stamp) {
    const Ptr<TaskRecord> task = New<TaskRecord>();
    task->position->Set(GuestFloat(4 + x), -3.5f, GuestFloat(6 + z));
    task->spawn_frame = stamp;
    return task;
  };
  CurrentPilot = nullptr;
  OfferPilotTarget(2, 0, Ptr<TaskRecord>(nullptr));
  EXPECT_EQ(CurrentPilot.Load(), Ptr<AiPilotRecord>(nullptr));  // nothing offered, nothing set

  const Ptr<TaskRecord> far = task_at(300, 0, 5);
  OfferPilotTarget(2, 0, far);
  EXPECT_EQ(CurrentPilot.Load(), other);
  EXPECT_EQ(CurrentPilotMachine.Load(), target);
  EXPECT_EQ(other->tracked.Load(), far);
  EXPECT_EQ(other->tracked_stamp, 5);

  OfferPilotTarget(2, 0, task_at(400, 0, 6));  // farther: refused
  EXPECT_EQ(other->tracked.Load(), far);
  OfferPilotTarget(2, 0, task_at(10, 0, 5));  // the same stamp: taken for the same task
  EXPECT_EQ(other->tracked.Load(), far);
  const Ptr<TaskRecord> level = task_at(0, -300, 7);  // as far: taken
  OfferPilotTarget(2, 0, level);
  EXPECT_EQ(other->tracked.Load(), level);
  EXPECT_EQ(other->tracked_stamp, 7);
}

}  // namespace
}  // namespace lifted
