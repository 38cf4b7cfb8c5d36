// Choosing targets and locking them: the scores, the pick of the best record, the angle helpers,
// and the multi-target lock from its first frame to its last lock and the shots that use it.

#include <cmath>

#include "lifted/camera/fire_control/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Steps the routines that score, pick, lock and release targets, mostly with a stubbed collector
// in place of the real search. A frame's candidates lie in one shared buffer, and the updates
// carry them into the twelve entries of a lock-on block. Locks and frame counts stay in those
// entries from call to call, so the number and order of the update calls decide what a test sees.
// Scales, wrap limits and sound numbers are planted because the routines read them from guest
// memory.
constexpr double kPi = 3.14159265358979;

class LockOn : public GameTest {
 protected:
  LockOn() {
    // With both scales at 1 and a preference factor of one half, the scores are short binary
    // fractions that can be compared exactly.
    ScoreAngleScale = GuestFloat(1);
    ScoreDistanceScale = GuestFloat(1);
    PreferredFactorDistanceFirst = GuestFloat(0.5);
    PlantFloats(&AngleDifferenceWrap, {kPi, 2 * kPi, -kPi, 2 * kPi});
    PlantFloats(&AngleSumWrap, {kPi, 2 * kPi, -kPi, 2 * kPi});
    PlantFloats(&FcsAngleTurn, {2 * kPi, kPi, -kPi});
  }

  // A candidate in the shared buffer.
  Ptr<TargetCandidateEntry> Candidate(i32 i, u32 reference, double distance, double pitch,
                                      double yaw,
                                      u16 flags = TargetCandidateEntry::kInRange |
                                                  TargetCandidateEntry::kInLimits) {
    // Only these five fields are written. Anything else in the slot, such as its lock count, stays
    // as an earlier test step left it.
    const Ptr<TargetCandidateEntry> c = &TargetCandidateBuffer[i];
    c->reference = reference;
    c->distance = GuestFloat(distance);
    c->pitch_offset = GuestFloat(pitch);
    c->yaw_offset = GuestFloat(yaw);
    c->flags = flags;
    return c;
  }

  // 0x80 is the distance in bytes from one record to the next. The comparator and the score
  // routine are passed by their guest addresses, because the picker calls them through pointers.
  Ptr<TargetCandidateEntry> PickByDistance(i32 count, u32 preferred = 0) {
    return PickBestEntry(TargetCandidateBuffer, count, 0x80,
                         EntryComparator(CompareTargetScores.pc), ScoreTargetDistanceFirst.pc,
                         preferred)
        .As<TargetCandidateEntry>();
  }
};

TEST_F(LockOn, TheLowestScoreWinsAndTheFirstOfEqualsStays) {
  // Distance first: 1 * pitch + 2 * yaw + 8 * distance, a quarter inside the limits.
  Candidate(0, 0, 1, 0, 0);             // no target: never chosen
  // Yaw adds 2 * 0.5 = 1 to 8 * 2 = 16, and being inside the limits divides the 17 by 4, giving
  // 4.25.
  Candidate(1, 0x101, 2, 0, 0.5);       // 17 / 4
  Candidate(2, 0x102, 2, -0.5, -0.25);  // 17 / 4 as well: offsets count absolute
  // This is the nearest real target but gets no division by 4, so its 8 loses to the 4.25 of the
  // two targets inside the limits.
  Candidate(3, 0x103, 1, 0, 0, TargetCandidateEntry::kInRange);  // 8: outside the limits
  EXPECT_EQ(HostFloat(ScoreTargetDistanceFirst(&TargetCandidateBuffer[2], 0)), 4.25f);
  EXPECT_EQ(PickByDistance(4), &TargetCandidateBuffer[1]);
  // Preferring the second halves its score.
  EXPECT_EQ(PickByDistance(4, 0x102), &TargetCandidateBuffer[2]);
  // A negative distance is not made absolute, and is best of all.
  Candidate(4, 0x104, -1, 0, 0);
  // The score is 8 * -1 / 4 = -2, below every other candidate's.
  EXPECT_EQ(PickByDistance(5), &TargetCandidateBuffer[4]);
}

TEST_F(LockOn, OneRecordIsPickedWithoutAskingAndNoneIsNotWalked) {
  // Replacing the comparator makes any comparison visible, so an empty list proves that the short
  // counts return the first record directly.
  const auto& asked = Stub(CompareTargetScores);
  EXPECT_EQ(PickByDistance(1), &TargetCandidateBuffer[0]);
  EXPECT_EQ(PickByDistance(0), &TargetCandidateBuffer[0]);  // the game would walk 2^32 records
  EXPECT_TRUE(asked.empty());
}

TEST_F(LockOn, TheBestTargetIsTheReferenceOfTheBestCandidate) {
  const auto& collects =
      Stub(CollectTargetCandidates,
           [this](Ptr<TargetCandidateEntry>, Ptr<Vec4>, Ptr<F32>, u32, i32, i32, F32, F32, F32) {
             Candidate(0, 0x201, 5, 0, 0);
             Candidate(1, 0x202, 3, 0, 0);
             Candidate(2, 0x203, 3, 0, 0);
             return 3;
           });
  const Ptr<Vec4> at = NewVector(0, 0, 0);
  const Ptr<F32> aim = New<F32>(2);
  // Only the low sixteen bits of 0x12345 reach the collector. The second and third candidates tie
  // at distance 3, and the earlier one is returned.
  EXPECT_EQ(FindBestTarget(at, aim, 0x12345, 2, 1, GuestFloat(100), GuestFloat(1), GuestFloat(2)),
            0x202u);
  EXPECT_THAT(collects,
              ElementsAre(FieldsAre(Ptr<TargetCandidateEntry>(TargetCandidateBuffer), at, aim,
                                    0x2345u, 2, 1, GuestFloat(100), GuestFloat(1), GuestFloat(2))));
  Stub(CollectTargetCandidates);
  // The three old candidates are still in the buffer, so the 0 comes from the collector's count
  // and not from an empty buffer.
  EXPECT_EQ(FindBestTarget(at, aim, 0, 0, 0, GuestFloat(1), GuestFloat(1), GuestFloat(1)), 0u);
}

TEST_F(LockOn, FewerLocksScoreLower) {
  const Ptr<TargetCandidateEntry> e = Candidate(0, 0x301, 1, 0, 0, 0);
  e->lock_count = 10;
  // Each lock short of twelve multiplies the score by 0.75: ten locks give 0.75 * 0.75 = 0.5625,
  // eleven give 0.75 and twelve leave the 1.
  EXPECT_EQ(HostFloat(ScoreLockedTargetAngleFirst(e, 0)), 0.5625f);
  e->lock_count = 12;
  EXPECT_EQ(HostFloat(ScoreLockedTargetAngleFirst(e, 0)), 1.0f);
  e->lock_count = 11;
  const Ptr<TargetCandidateEntry> fewer = Candidate(1, 0x302, 1, 0, 0, 0);
  fewer->lock_count = 10;
  EXPECT_EQ(PickBestEntry(TargetCandidateBuffer, 2, 0x80, EntryComparator(CompareTargetScores.pc),
                          ScoreLockedTargetAngleFirst.pc, 0),
            fewer);
}

TEST_F(LockOn, AnglesTurnTheShorterWayByAtMostTheStep) {
  // A turn of 8 with a half of 4 replaces the radians, so each expected angle is exact in binary.
  PlantFloats(&FcsAngleTurn, {8, 4, -4});
  struct Case {
    float angle, target, step, result;
  };
  for (const Case& c :
       {Case{1, 3, 1, 2}, Case{1, 3, 5, 3}, Case{1, 6, 1, 0}, Case{1, 0.5f, 1, 0.5f},
        Case{1, -0.5f, 0.25f, 0.75f}, Case{7, 1, 1, 0}, Case{0, 8, 3, 0}, Case{2, 6, 1, 3},
        Case{1, -0.5f, 3, 6}, Case{1, -0.5f, 1.5f, 7.5f}}) {
    EXPECT_EQ(
        HostFloat(TurnAngleToward(GuestFloat(c.angle), GuestFloat(c.target), GuestFloat(c.step))),
        c.result)
        << c.angle << " " << c.target << " " << c.step;
  }
  PlantFloats(&AngleDifferenceWrap, {4, 8, -4, 8});
  // A difference equal to the limit is left alone. 1 - 6 = -5 gains one turn and becomes 3, while
  // 13 + 4 = 17 loses two and becomes 1.
  EXPECT_EQ(HostFloat(WrapAngleFcs(GuestFloat(4), GuestFloat(0))), 4.0f);
  EXPECT_EQ(HostFloat(WrapAngleFcs(GuestFloat(1), GuestFloat(6))), 3.0f);
  EXPECT_EQ(HostFloat(WrapAngleFcs(GuestFloat(13), GuestFloat(-4))), 1.0f);
  // Far beyond a turn, where a step no longer moves the value, the wrap ends.
  EXPECT_EQ(HostFloat(WrapAngleFcs(GuestFloat(1e30), GuestFloat(0))), 1e30f);
  OppositeAngleDown = GuestFloat(4);
  OppositeAngleUp = GuestFloat(5);
  // An angle above zero has the first value subtracted, 1 - 4 = -3. Zero, even negative zero, has
  // the second one added.
  EXPECT_EQ(HostFloat(OppositeAngle(GuestFloat(1))), -3.0f);
  EXPECT_EQ(HostFloat(OppositeAngle(GuestFloat(-0.0))), 5.0f);
}

// A weapon that locks three times, each lock on the frame after the sight arrives.
class MultiLock : public LockOn {
 protected:
  MultiLock() {
    weapon->fcs->lock_capacity = 3;
    // With no lock time and a sight that moves a whole radian a frame, a lock takes two frames:
    // one to reach the target and one to lock it.
    weapon->fcs->lock_time = 0;
    weapon->fcs->sight_speed = 1;
    weapon->fcs->sound_row = 1;
    weapon->fcs->pitch_limit = GuestFloat(1);
    weapon->fcs->yaw_limit = GuestFloat(1);
    weapon->ammunition = 10;
    LockSightSpeedScale = GuestFloat(256);  // a step of a whole radian
    LockSightYawLimit = GuestFloat(kPi);
    LockSightYawStep = GuestFloat(2 * kPi);
    for (const u32 word : {0x4D7524u, 0x4D7528u, 0x4D752Cu, 0x4D7530u}) {
      *Ptr<F32>(word) = GuestFloat(0.01);
    }
    TargetScoreRoutineTable[0] = TargetScoreRoutine(ScoreLockedTargetAngleFirst.pc);
    // Three different numbers let the recorded sounds tell an ordinary lock from the one that
    // fills the weapon's capacity.
    LockOnSoundTable[1]->progress = 10;
    LockOnSoundTable[1]->locked = 11;
    LockOnSoundTable[1]->locked_full = 12;
    CurrentMachine = &PlayerRecords[0];
    BattleFrameCounter = 1;
    // An aim pitch other than 0 makes the sight's return to the aim after a lock visible.
    aim[0] = GuestFloat(0.02);
    for (i32 i = 0; i < 3; ++i) targets[i] = New<ObjectRecord>();
    Stub(CollectTargetCandidates,
         [this](Ptr<TargetCandidateEntry>, Ptr<Vec4>, Ptr<F32>, u32, i32, i32, F32, F32, F32) {
           // The candidates are written anew for each frame because matching them to entries
           // clears their references. The growing yaw puts them in the order 0, 1, 2.
           for (i32 i = 0; i < 3; ++i) Candidate(i, targets[i].address, 10, 0.05, 0.1 * (i + 1));
           return 3;
         });
    draws = &Stub(RandomNext, [] { return 0x7FFF; });
    sounds = &Stub(PlaySoundEffect);
  }

  void Frame() { UpdateMultiTargetLock(block, origin, aim, weapon); }
  // The first three entries are enough here because the collector offers three targets.
  std::vector<i16> Counts() {
    std::vector<i16> counts;
    for (i32 i = 0; i < 3; ++i) counts.push_back(block->entries[i]->lock_count);
    return counts;
  }

  const Ptr<WeaponItem> weapon = New<WeaponItem>();
  const Ptr<LockOnBlock> block = &PlayerRecords[0]->lock_on;
  const Ptr<Vec4> origin = NewVector(1, 2, 3);
  const Ptr<F32> aim = New<F32>(2);
  Ptr<ObjectRecord> targets[3];
  const Calls<>* draws = nullptr;
  const Calls<i32, i32>* sounds = nullptr;
};

TEST_F(MultiLock, ThreeLocksGoToThreeTargetsAndTheCountsNeverGoNegative) {
  Frame();  // the sight reaches the first target
  EXPECT_EQ(block->state, LockOnBlock::kSightTracking);
  EXPECT_EQ(block->primary, &block->entries[0]);
  EXPECT_EQ(block->entries[0]->screen_x, 0x8000);
  EXPECT_EQ(draws->size(), 3u);  // one for each entry in use
  // Seven frames in all: the sight arrives on frames 1, 3 and 5, the locks fall on 2, 4 and 6, and
  // the last frame shows that nothing more happens with no locks left.
  for (i32 frame = 0; frame < 6; ++frame) Frame();
  EXPECT_THAT(Counts(), ElementsAre(1, 1, 1));
  EXPECT_EQ(block->lock_total, 3);
  EXPECT_EQ(block->locks_left, 0);
  EXPECT_EQ(block->state, 0);
  EXPECT_EQ(block->fcs, &weapon->fcs);
  // The third lock uses up the capacity of 3, so it gets the sound for a full set.
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(11, 128), FieldsAre(11, 128), FieldsAre(12, 128)));
  // A number is drawn for each of the three entries on each of the seven frames, whether or not it
  // holds a lock.
  EXPECT_EQ(draws->size(), 7u * 3);
  EXPECT_EQ(HostFloat(block->sight_pitch), 0.02f);  // back to the aim after a lock

  // The shots find each locked entry once.
  const Ptr<TargetIterator> it = New<TargetIterator>();
  // The iteration starts with all twelve entries to visit, though only three are locked; the walk
  // itself skips the rest.
  EXPECT_EQ(BeginTargetIteration(it, block), 12);
  std::vector<u32> found;
  while (NextTargetEntry(it) != 0) found.push_back(it->target.Load().address);
  EXPECT_EQ(found, (std::vector<u32>{targets[0].address, targets[1].address, targets[2].address}));
  EXPECT_EQ(it->remaining, -1);
  EXPECT_EQ(NextTargetEntry(it), 0);  // exhausted: the game's walk would run on past the block
  // The cursor rests just past the twelfth entry, and asking again after the end does not move it.
  EXPECT_EQ(it->cursor.Load(), Ptr<void>(&block->entries[0] + 12));

  EXPECT_EQ(ClearTargetLocks(block), 0);
  EXPECT_THAT(Counts(), ElementsAre(0, 0, 0));
  EXPECT_EQ(block->entries[0]->flags & TargetCandidateEntry::kLocked, 0);
  // A second clearing finds nothing to release and must leave the counts at 0 instead of taking
  // them to -1.
  ClearTargetLocks(block);
  EXPECT_THAT(Counts(), ElementsAre(0, 0, 0));
  Frame();
  // The total is worked out again from the entries, so clearing them is enough to free the
  // weapon's locks and start the sight again.
  EXPECT_EQ(block->lock_total, 0);
  EXPECT_EQ(block->state, LockOnBlock::kSightTracking);
}

TEST_F(MultiLock, ALockOnABreakableTargetBreaksOnALowDraw) {
  for (i32 frame = 0; frame < 2; ++frame) Frame();
  ASSERT_THAT(Counts(), ElementsAre(1, 0, 0));
  // This bit is what opens the target's lock to being broken by a draw.
  targets[0]->unk8E = 0x0800;
  // The value counts as low although it is above 0x8000, so the bits from 0x8000 up play no part
  // in the test and 546 is what is compared.
  Stub(RandomNext, [] { return 0x8000 + 546; });
  Frame();
  EXPECT_THAT(Counts(), ElementsAre(0, 0, 0));
  EXPECT_EQ(block->lock_total, 0);
}

TEST_F(MultiLock, NoCandidateFreesTheEntriesButKeepsTheirCounts) {
  for (i32 frame = 0; frame < 2; ++frame) Frame();
  Stub(CollectTargetCandidates);
  Frame();
  // Without a reference the entry no longer counts as a target, so the lock count left in it is
  // not a live lock.
  EXPECT_EQ(block->entries[0]->reference, 0u);
  EXPECT_EQ(block->entries[0]->lock_count, 1);
  EXPECT_EQ(block->fcs, &weapon->fcs);
  EXPECT_EQ(TargetCandidateCount, 0);
  // A weapon that cannot lock still has to pass the player's aim through, which the yaw of 0.5
  // shows.
  weapon->fcs->lock_capacity = 0;
  aim[1] = GuestFloat(0.5);
  Frame();
  EXPECT_EQ(HostFloat(block->aim_yaw), 0.5f);
}

TEST_F(MultiLock, MoreLocksThanEntriesMarkOnlyTheMachinesOfTheTwelveEntries) {
  weapon->fcs->lock_capacity = 20;
  weapon->ammunition = 20;
  Frame();
  // 12 + 1 = 13 locks on two entries put the total above the number of entries, so a loop over
  // entries bounded by that total would run one too far.
  for (i32 i = 0; i < 2; ++i) {
    block->entries[i]->flags |= TargetCandidateEntry::kLocked;
    block->entries[i]->lock_count = i == 0 ? 12 : 1;
  }
  // Whatever follows the block, read as a thirteenth entry, names a player's machine.
  const Ptr<ObjectRecord> stray = New<ObjectRecord>();
  // A target of kind 4 leads to a player's machine, so reading the stray as an entry would set bit
  // 0x0040 in player 1's status.
  stray->kind = 4;
  stray->player = 1;
  *(block + 1).As<u32>() = stray.address;
  Frame();
  EXPECT_EQ(block->lock_total, 13);
  EXPECT_EQ(PlayerRecords[1]->status & 0x0040, 0);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

TEST_F(LockOn, AShotSpendsOneLockAndNeverGoesBelowNone) {
  const Ptr<LockOnBlock> block = New<LockOnBlock>();
  const Ptr<LockOnTargetEntry> e = &block->entries[3];
  // The search has to pass over this entry although it comes first and its count is 2.
  block->entries[1]->lock_count = 2;  // no reference: not a locked target
  e->reference = 0x400;
  e->lock_count = 2;
  e->flags = TargetCandidateEntry::kLocked | TargetCandidateEntry::kInLimits;
  EXPECT_EQ(FindFirstLockedTarget(block->entries), e);
  ReleaseOneTargetLock(e);
  EXPECT_EQ(e->lock_count, 1);
  // The flag for being locked stays while one lock is left. It goes with the last one, leaving
  // 0x02, the flag for being inside the limits.
  EXPECT_EQ(e->flags, 0x0A);
  ReleaseOneTargetLock(e);
  ReleaseOneTargetLock(e);
  EXPECT_EQ(e->lock_count, 0);
  // The third release finds a count of 0 and changes nothing.
  EXPECT_EQ(e->flags, 0x02);
  EXPECT_EQ(FindFirstLockedTarget(block->entries), nullptr);
}

TEST_F(LockOn, TargetsLeaveTheConeBeyondItsLimitsAndFollowTheirCandidates) {
  const Ptr<LockOnBlock> block = New<LockOnBlock>();
  const Ptr<FcsData> limits = NewBytes(32).As<FcsData>();
  limits->pitch_limit = GuestFloat(0.5);
  limits->yaw_limit = GuestFloat(0.25);
  for (i32 i = 0; i < 3; ++i) {
    block->entries[i]->reference = 0x500;
    block->entries[i]->lock_count = 1;
    block->entries[i]->flags = TargetCandidateEntry::kLocked;
    block->entries[i]->lockable_frames = 4;
  }
  // Offsets are compared without their sign, and a value equal to the limit counts as inside.
  block->entries[0]->pitch_offset = GuestFloat(-0.5);  // on the limit: stays
  block->entries[1]->yaw_offset = GuestFloat(0.2500001);
  block->entries[2]->yaw_offset = GuestFloat(0.25);
  DropTargetsOutsideCone(block, limits);
  EXPECT_EQ(block->entries[0]->reference, 0x500u);
  EXPECT_EQ(block->entries[1]->reference, 0u);
  EXPECT_EQ(block->entries[1]->lock_count, 0);
  // Dropping an entry clears its reference and count but not its flags, so the flag for being
  // locked means nothing without a reference.
  EXPECT_EQ(block->entries[1]->flags, TargetCandidateEntry::kLocked);

  // Two entries of one target: the first uses up the candidate, the second is freed.
  TargetCandidateCount = 1;
  // The candidate is in range but outside the limits, so the entry it matches takes that flag,
  // keeps its lock and starts its lockable frames again from 0.
  Candidate(0, 0x500, 9, 0.125, 0, TargetCandidateEntry::kInRange);
  UpdateLockOnTargetsFromCandidates(block);
  EXPECT_EQ(HostFloat(block->entries[0]->distance), 9.0f);
  EXPECT_EQ(block->entries[0]->flags, TargetCandidateEntry::kLocked | 1);
  EXPECT_EQ(block->entries[0]->lockable_frames, 0);
  EXPECT_EQ(block->entries[2]->reference, 0u);
  // The cleared reference marks the candidate as used, which is why the second entry of the same
  // target finds no match.
  EXPECT_EQ(TargetCandidateBuffer[0]->reference, 0u);
}

TEST_F(LockOn, TheLeadMeetsAMovingTargetAtTheShotsSpeed) {
  Stub(FloatSquareRoot, [](F32 x) { return GuestFloat(std::sqrt(HostFloat(x))); });
  const auto& rotations = Stub(VectorToRotation);
  const Ptr<Vec4> point = New<Vec4>(), rotation = New<Vec4>();
  const Ptr<Vec4> target = NewVector(0, 0, 30, 5), velocity = NewVector(4, 0, 0);
  const Ptr<Vec4> shooter = NewVector(0, 0, 0);
  // 30 away at speed 10: 3 time units, so 12 along x; then sqrt(30^2 + 12^2) / 10.
  PredictIntercept(point, rotation, target, velocity, shooter, 1, GuestFloat(10));
  EXPECT_THAT(HostFloats(point), ElementsAre(12, 0, 30, 5));
  ASSERT_EQ(rotations.size(), 1u);
  EXPECT_EQ(std::get<0>(rotations[0]), rotation);
  EXPECT_THAT(HostFloats(std::get<1>(rotations[0])), ElementsAre(12, 0, 30, 5));  // the offset
  // The second round takes the distance to the first guess, sqrt(900 + 144), and applies the new
  // time to the target's own place, so the times are replaced and not added up. With a null
  // rotation no angles are worked out.
  PredictIntercept(point, nullptr, target, velocity, shooter, 2, GuestFloat(10));
  EXPECT_FLOAT_EQ(HostFloats(point)[0], 4 * std::sqrt(30.0f * 30 + 12 * 12) / 10);
  // A count below 1 runs no round and gives back the target's place unchanged, w included.
  PredictIntercept(point, nullptr, target, velocity, shooter, -1, GuestFloat(10));
  EXPECT_THAT(HostFloats(point), ElementsAre(0, 0, 30, 5));
  EXPECT_EQ(rotations.size(), 1u);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// A weapon that locks one target once it is held inside its cone.
class SingleLock : public LockOn {
 protected:
  SingleLock() {
    const Ptr<FcsData> fcs = weapon->fcs;
    fcs->lock_capacity = 1;
    fcs->acquisition_pitch = GuestFloat(0.5);
    fcs->acquisition_yaw = GuestFloat(0.5);
    fcs->sight_speed = 2;  // in-cone frames per lead iteration
    fcs->sound_row = 1;
    weapon->lead_iterations = 1;
    weapon->shot_speed = GuestFloat(10);
    ShotSpeedScale = GuestDouble(1);
    // The table row is written as plain words here: the first is the search sound and the second
    // the lock sound.
    LockOnSoundTable[1].As<i32>()[0] = 20;  // search
    LockOnSoundTable[1].As<i32>()[1] = 21;  // locked
    TargetScoreRoutineTable[0] = TargetScoreRoutine(ScoreTargetDistanceFirst.pc);
    CurrentMachine = &PlayerRecords[0];
    // The search sound depends on this counter, and 3 keeps it silent during the first frames.
    BattleFrameCounter = 3;
    // Kind 4 with player 1 ties the target to player 1's machine, whose status then shows that it
    // is locked.
    target->kind = 4;
    target->player = 1;
    // The stub reads pitch and x at each call, so a test moves the target simply by changing those
    // members between frames.
    Stub(CollectTargetCandidates,
         [this](Ptr<TargetCandidateEntry>, Ptr<Vec4>, Ptr<F32>, u32, i32, i32, F32, F32, F32) {
           const Ptr<TargetCandidateEntry> c = Candidate(0, target.address, 20, pitch, 0.1);
           c->point->Set(GuestFloat(x), GuestFloat(0), GuestFloat(20), GuestFloat(1));
           return 1;
         });
    Stub(VectorToRotation, [](Ptr<Vec4> r, Ptr<Vec4> d) {
      r->Set(GuestFloat(0), GuestFloat(std::atan2(HostFloat(d->x), HostFloat(d->z))), GuestFloat(0),
             GuestFloat(0));
    });
    sounds = &Stub(PlaySoundEffect);
    aim[0] = GuestFloat(0.25);
  }

  void Frame() { UpdateSingleTargetLock(block, origin, aim, weapon); }

  const Ptr<WeaponItem> weapon = New<WeaponItem>();
  const Ptr<LockOnBlock> block = &PlayerRecords[0]->lock_on;
  const Ptr<LockOnTargetEntry> e = &block->entries[0];
  const Ptr<Vec4> origin = NewVector(0, 0, 0);
  const Ptr<F32> aim = New<F32>(2);
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  double pitch = 0.125, x = 0;
  const Calls<i32, i32>* sounds = nullptr;
};

TEST_F(SingleLock, ATargetHeldInTheConeLocksOnceAndIsLed) {
  Frame();  // taken: aimed at, neither tested against the cone nor locked
  EXPECT_EQ(e->reference, target.address);
  EXPECT_EQ(e->screen_x, 0x8000);
  // The output is the aim plus the target's offset: 0.25 + 0.125 = 0.375.
  EXPECT_EQ(HostFloat(block->aim_pitch_out), 0.375f);
  EXPECT_EQ(e->flags & TargetCandidateEntry::kLocked, 0);
  EXPECT_TRUE(sounds->empty());

  Frame();  // held in the cone: locked at once, with its sound
  EXPECT_EQ(e->flags, TargetCandidateEntry::kInRange | TargetCandidateEntry::kInLimits |
                          TargetCandidateEntry::kInCone | TargetCandidateEntry::kLocked);
  EXPECT_EQ(e->cone_frames, 1);
  EXPECT_EQ(e->held_frames, 1);
  EXPECT_EQ(PlayerRecords[1]->status & 0x0040, 0x0040);
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(21, 128)));

  // The target moves 2 a frame along x; after two frames in the cone the lead runs once: from
  // (4, 0, 20) a shot of 10 a frame takes sqrt(416) / 10 frames.
  x = 2;
  Frame();
  x = 4;
  // The counter reaches the value at which the search would sound, but the entry is still locked
  // and the search stays silent. It keeps this value for the frame after the lock is lost.
  BattleFrameCounter = 10;
  Frame();
  EXPECT_EQ(e->cone_frames, 3);
  EXPECT_FLOAT_EQ(HostFloat(e->lead_point->x), 4 + 2 * std::sqrt(416.0f) / 10);
  EXPECT_EQ(HostFloat(e->lead_point->z), 20.0f);
  // The displacement is the change since the frame before, 4 - 2 = 2 along x, and it serves as the
  // target's speed in the lead.
  EXPECT_THAT(HostFloats(&TargetCandidateBuffer[0]->displacement), ElementsAre(2, 0, 0, 0));
  EXPECT_EQ(sounds->size(), 1u);  // still locked: neither a new lock sound nor the search

  // 0.75 is above the cone's pitch of 0.5. One frame outside is enough to clear both the cone
  // count and the lock.
  pitch = 0.75;  // out of the cone: the lock is gone and the search sounds on the tenth frame
  Frame();
  EXPECT_EQ(e->cone_frames, 0);
  EXPECT_EQ(e->flags & TargetCandidateEntry::kLocked, 0);
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(21, 128), FieldsAre(20, 128)));
}

TEST_F(SingleLock, AZeroLeadDivisorRunsNoLeadInsteadOfTrapping) {
  weapon->fcs->sight_speed = 0;
  // The first frame only takes the target, so four frames make three in the cone.
  for (i32 i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(e->cone_frames, 3);
  EXPECT_EQ(e->flags & TargetCandidateEntry::kLocked, TargetCandidateEntry::kLocked);
}

TEST_F(SingleLock, SelectionTakesTheBestCandidateOnlyInsideTheLimits) {
  const Ptr<FcsData> parameters = NewBytes(32).As<FcsData>();
  SelectLockOnTarget(block, origin, aim, parameters);
  EXPECT_EQ(e->reference, target.address);
  EXPECT_EQ(block->primary, e);
  EXPECT_EQ(block->fcs, nullptr);
  EXPECT_EQ(HostFloat(e->point->z), 20.0f);
  Stub(CollectTargetCandidates,
       [this](Ptr<TargetCandidateEntry>, Ptr<Vec4>, Ptr<F32>, u32, i32, i32, F32, F32, F32) {
         // This candidate scores 8 against 10 and wins the pick, but it may not be taken. The
         // runner-up is not tried in its place, and the earlier selection is dropped as well.
         Candidate(0, 0x700, 1, 0, 0, TargetCandidateEntry::kInRange);  // best, but outside
         Candidate(1, 0x701, 5, 0, 0);                                  // 40 / 4 = 10 against 8
         return 2;
       });
  SelectLockOnTarget(block, origin, aim, parameters);
  EXPECT_EQ(e->reference, 0u);
  EXPECT_EQ(TargetCandidateCount, 2);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

TEST_F(LockOn, TheCameraTurnsItsOffsetsTowardAShareOfTheTargetsOrBackToNone) {
  // As in the angle tests, a turn of 8 with a half of 4 keeps the sums exact.
  PlantFloats(&CameraPitchTurn, {8, 4, -4});
  PlantFloats(&CameraYawTurn, {8, 4, -4});
  PlantFloats(&CameraOffsetLimit, {4, 8, 8});
  const Ptr<CameraRecord> camera = New<CameraRecord>();
  const Ptr<MachineRecord> machine = &PlayerRecords[0];
  camera->pitch_offset = GuestFloat(1);
  camera->yaw_offset = GuestFloat(-0.5);
  camera->easing_step = GuestFloat(0.25);
  camera->lock_share = GuestFloat(0.5);
  TurnCameraTowardLockTarget(camera, machine);  // no target: back toward 0
  EXPECT_EQ(HostFloat(camera->pitch_offset), 0.75f);
  EXPECT_EQ(HostFloat(camera->yaw_offset), -0.25f);  // 7.75 of the turn, in the signed range

  const Ptr<LockOnTargetEntry> e = &machine->lock_on->entries[0];
  machine->lock_on->primary = e;
  e->reference = 0x900;
  e->flags = TargetCandidateEntry::kInLimits;
  e->pitch_offset = GuestFloat(2);
  e->yaw_offset = GuestFloat(-1);
  TurnCameraTowardLockTarget(camera, machine);
  // The goal is half of the target's offset, 2 * 0.5 = 1, and one step of 0.25 from 0.75 just
  // reaches it.
  EXPECT_EQ(HostFloat(camera->pitch_offset), 1.0f);
  EXPECT_EQ(HostFloat(camera->yaw_offset), -0.5f);
  camera->easing_step = GuestFloat(4);  // half a turn: at the goal at once
  e->yaw_offset = GuestFloat(3);
  TurnCameraTowardLockTarget(camera, machine);
  // The goal 3 * 0.5 = 1.5 is less than the step of 4 away, so the offset lands on it without
  // passing it.
  EXPECT_EQ(HostFloat(camera->yaw_offset), 1.5f);
  e->flags = 0;  // outside the limits: no goal
  TurnCameraTowardLockTarget(camera, machine);
  // The entry is still the primary target, but being outside the limits is treated like having
  // none, so the goal is 0 again.
  EXPECT_EQ(HostFloat(camera->pitch_offset), 0.0f);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

TEST_F(LockOn, CountsThatNoLockOnRoutineStoresEndInsteadOfLoopingOn) {
  // Above twelve locks the game's loop would run some 2^32 times; the score ends at 0.
  const Ptr<TargetCandidateEntry> e = Candidate(0, 0x301, 1, 0, 0, 0);
  e->lock_count = 13;
  // The factor is applied until the count reaches twelve, which a count of 13 can never do by
  // rising. The limit of that endless product is 0.
  EXPECT_EQ(HostFloat(ScoreLockedTargetAngleFirst(e, 0)), 0.0f);
  // A negative count would be found again for ever by the clearing of the locks.
  const Ptr<LockOnBlock> block = New<LockOnBlock>();
  block->entries[0]->reference = 0x302;
  // The negative count stands ahead of a normal one, so the clearing has to get past it to release
  // the second entry.
  block->entries[0]->lock_count = -2;
  block->entries[1]->reference = 0x303;
  block->entries[1]->lock_count = 2;
  EXPECT_EQ(ClearTargetLocks(block), 0);
  EXPECT_EQ(block->entries[0]->lock_count, 0);
  EXPECT_EQ(block->entries[1]->lock_count, 0);
}

}  // namespace
}  // namespace lifted
