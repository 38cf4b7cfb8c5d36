// The steering requests: directions toward points, turns, error bands and request modes.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/game_mode.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Turns headings, angle errors and weights into bits of an entity's request word. This bit is set
// before many of the calls so that a routine which overwrites the word instead of adding to it is
// caught. The tests plant their own limits and bands, then check both sides of an edge and often
// the edge itself. The simple turns and bands come first; the mode tests then build on them, since
// a mode is chosen by weight on some frames and its rule adds to the requests on the others.
constexpr u16 kFire = 0x8000;

struct Steering : GameTest {
  Steering() {
    entity->object = object;
    object->spawn_parameters = NewBytes(0x1C0).As<SpawnParameters>();
    entity->requests = kFire;
  }
  // Masks the preset bit out, so a test sees just what the routine under test has added.
  u16 Added() const { return entity->requests & ~kFire; }

  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<EntitySituation> situation = New<EntitySituation>();
};

TEST_F(Steering, AHeadingDifferenceRequestsTheCodeOfTheFirstBandAboveIt) {
  // The bands must rise, because the first one strictly above the difference decides. A difference
  // of -3 is not below the band -3 and falls to the next, with code 0x440. At 3 or more no band is
  // left, and the code is 0x40, the same as below -3.
  PlantFloats(HeadingBands, {-3, -2, -1, -0.1, 0.1, 1, 2, 3});
  const auto& wraps = Stub(WrapAngleFcs, [](F32 a, F32 b) { return a - b; });
  struct Case {
    double difference;
    u16 code;
  } cases[] = {{-3.5, 0x40}, {-3, 0x440},  {-1.5, 0x400}, {-0.5, 0x410}, {0, 0x10},
               {0.5, 0x810}, {1.5, 0x800}, {2.5, 0x840},  {3, 0x40},     {9, 0x40}};
  for (const Case& c : cases) {
    entity->requests = kFire;
    entity->yaw = 1.0f;
    // The entity's yaw is 1, so adding 1 to the heading leaves the listed difference.
    RequestDirectionForHeading(entity, GuestFloat(c.difference + 1));
    EXPECT_EQ(entity->requests, kFire | c.code) << c.difference;
  }
  EXPECT_EQ(std::get<1>(wraps.front()), F32(1.0f));
}

TEST_F(Steering, TurningTowardAPointStopsStrictlyInsideTheRadius) {
  PlantFloats(HeadingBands, {-3, -2, -1, -0.1, 0.1, 1, 2, 3});
  Stub(WrapAngleFcs, [](F32 a, F32 b) { return a - b; });
  const auto& arcs = Stub(FloatArcTangent2, [](F32, F32) { return F32(0.0f); });
  object->position->Set(1.0f, 50.0f, 2.0f);
  // The points are 3 and 4 apart on x and z, a distance of 5; the 50 in height is ignored. A
  // radius of 5.01 holds the point and ends the call before any angle is computed.
  TurnTowardPointXZ(entity, NewVector(4, 0, 6), 5.01f);
  EXPECT_THAT(arcs, IsEmpty());
  EXPECT_EQ(Added(), 0);
  TurnTowardPointXZ(entity, NewVector(4, 0, 6), 5.0f);  // on the edge
  EXPECT_THAT(arcs, ElementsAre(std::tuple(F32(3.0f), F32(4.0f))));
  // The stubbed angle and the yaw are both 0, and a difference of 0 falls in the band with code
  // 0x10.
  EXPECT_EQ(Added(), 0x10);
}

TEST_F(Steering, TheTurnTowardAPointWrapsItsDifferenceAndRequestsOneSideAtMost) {
  // Above 3 the difference is lowered by 6, below -3 it is raised by 6, as often as needed: 1 -
  // (-12) = 13 becomes 7 and then 1. For -2.9 - 2.9 = -5.8 one step gives 0.2, inside the limits,
  // so nothing is requested.
  PlantFloats(&TurnTowardWrap, {3, 6, -3, 6});
  TurnTowardUpper = 0.5f, TurnTowardLower = -0.5f;
  double heading = 0;
  const auto& arcs = Stub(FloatArcTangent2, [&](F32, F32) { return GuestFloat(heading); });
  object->position->Set(1.0f, 2.0f, 3.0f);
  struct Case {
    double heading, yaw;
    u16 code;
  } cases[] = {{1, 0, 0x20},   {-1, 0, 0x80},  {0.5, 0, 0},   {0, 0.4, 0},
               {1, -12, 0x20}, {-1, 12, 0x80}, {-2.9, 2.9, 0}};
  for (const Case& c : cases) {
    entity->requests = kFire;
    heading = c.heading, entity->yaw = GuestFloat(c.yaw);
    RequestTurnTowardPoint(entity, NewVector(5, 9, 10));
    EXPECT_EQ(entity->requests, kFire | c.code) << c.heading << " from " << c.yaw;
  }
  // The angle is taken from the entity to the point, 5 - 1 on x and 10 - 3 on z.
  EXPECT_EQ(arcs.front(), std::tuple(F32(4.0f), F32(7.0f)));

  // Steps that bring the difference no closer leave it where it is.
  PlantFloats(&TurnTowardWrap, {3, 0, -3, -1});
  // From 5 a step of 0 changes nothing, and from -5 adding -1 leads further away. Repeating such
  // steps would not end, so the difference is used as it stands.
  for (const double h : {5.0, -5.0}) {
    heading = h, entity->yaw = 0.0f, entity->requests = 0;
    RequestTurnTowardPoint(entity, NewVector(5, 9, 10));
    EXPECT_EQ(entity->requests, h > 0 ? 0x20 : 0x80);
  }
}

TEST_F(Steering, TheAngleErrorsLessTheEntitysRatesSetOneBitOfEachPair) {
  YawErrorUpper = 0.5f, YawErrorLower = -0.5f;
  PitchErrorUpper = 0.25f, PitchErrorLower = -0.25f;
  // The errors listed are those left after the rates are taken off, which is why the loop adds the
  // rates back in. A value exactly on a limit sets no bit.
  struct Case {
    double yaw_error, pitch_error;
    u16 bits;
  } cases[] = {{1, 0, 0x20},   {-1, 0, 0x80},  {0.5, 0.25, 0},  {0, 1, 0x100},
               {0, -1, 0x200}, {2, -2, 0x220}, {-0.5, -0.25, 0}};
  for (const Case& c : cases) {
    entity->requests = kFire;
    entity->yaw_rate = 0.5f, entity->pitch_rate = -0.25f;
    situation->yaw_error = GuestFloat(c.yaw_error + 0.5);
    situation->pitch_error = GuestFloat(c.pitch_error - 0.25);
    ClassifyTargetOffset(entity, situation);
    EXPECT_EQ(entity->requests, kFire | c.bits) << c.yaw_error << ", " << c.pitch_error;
  }
}

TEST_F(Steering, AClimbWhileMovingNeedsADirectionAClimbingClassAndAModeOtherThan3) {
  // The word must already hold a direction bit, such as 0x10, 0x400 or 0x800; the turn bit 0x20
  // does not count. Classes 0 and 3 get the climb bit here and class 1 does not.
  struct Case {
    u8 entity_class;
    i8 mode;
    u16 before, after;
  } cases[] = {{0, 0, 0x10, 0x4010}, {3, 2, 0x800, 0x4800}, {1, 0, 0x10, 0x10},
               {0, 3, 0x10, 0x10},   {0, 0, 0x20, 0x20},    {0, 0, 0x0C40, 0x4C40}};
  for (const Case& c : cases) {
    object->spawn_parameters.Load()->entity_class = c.entity_class;
    entity->action_mode = c.mode;
    entity->requests = c.before;
    RequestBit4000WhileMoving(entity);
    EXPECT_EQ(entity->requests, c.after);
  }
}

TEST_F(Steering, AClimbTowardAHigherTargetIsTrimmedByTheActionMode) {
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  situation->target = target;
  situation->height_above_target = 10.0f;
  object->position->y = 0.0f;
  // The wanted height is the target's y less 10, and up is toward -y. A target at 5 wants -5,
  // above the entity at 0, so it climbs; one at 10 wants 0 and is level. Trimming removes the bits
  // of 0x0CF0 and leaves 0x8000 and 0x100 alone.
  struct Case {
    double target_y;
    u8 entity_class;
    i8 mode;
    u16 previous, after;
  } cases[] = {
      {5, 0, 0, 0, 0x4000 | 0x8000 | 0x100},  // higher: climbs, directions trimmed
      {10, 0, 0, 0, 0x8CF0 | 0x100},          // level: nothing at all
      {5, 0, 1, 0x4000, 0x8CF0 | 0x100},      // mode 1 drops the climb held before
      {5, 0, 1, 0, 0xCCF0 | 0x100},           // and keeps a new one
      {5, 0, 3, 0x4000, 0xCCF0 | 0x100},      // mode 3 keeps everything
      {5, 2, 0, 0, 0xCCF0 | 0x100},           // another class climbs untrimmed
  };
  for (const Case& c : cases) {
    target->position->y = GuestFloat(c.target_y);
    object->spawn_parameters.Load()->entity_class = c.entity_class;
    entity->action_mode = c.mode;
    entity->previous_requests = c.previous;
    entity->requests = 0x8CF0 | 0x100;
    RequestBit4000ByTargetHeight(entity, situation);
    EXPECT_EQ(entity->requests, c.after) << c.target_y << " mode " << int{c.mode};
  }
  situation->target = nullptr;
  entity->requests = 0x0CF0;
  RequestBit4000ByTargetHeight(entity, situation);
  EXPECT_EQ(entity->requests, 0x0CF0);

  // The fixed margin trims even without a climb.
  situation->target = target;
  target->position->y = 0.0f;
  entity->action_mode = 0;
  object->spawn_parameters.Load()->entity_class = 0;
  // This variant uses a margin of 64 and not the situation's 10. At -63 the entity is still below
  // -64 and climbs; at -65 it is high enough, but its direction bits are removed all the same.
  for (const double y : {-63.0, -65.0}) {
    object->position->y = GuestFloat(y);
    entity->requests = 0x0CF0;
    RequestBit4000ByTargetHeight64(entity, situation);
    EXPECT_EQ(entity->requests, y > -64 ? 0x4000 : 0) << y;
  }
}

// Adds what choosing a mode needs: scripted draws, a fixed reserve fraction of 0.75 and round
// constants. The initial request 0x10 is a direction, so a mode that adds a climb has something to
// act on.
struct RequestModes : Steering {
  RequestModes() {
    ModeRandomDivisor = 65536.0f;
    ModeOffsetFactor = 0.5f;
    draws = &Stub(RandomNext, [this] { return drawn.at(draws->size() - 1); });
    ratios = &Stub(GetEntityReserveFraction, [](Ptr<EntityRecord>) { return F32(0.75f); });
    entity->requests = 0x10;
    entity->action_mode = 0;
  }
  void Weights(double w0, double w1, double w2, double w3) {
    PlantFloats(situation->mode_weights, {w0, w1, w2, w3});
  }
  std::vector<i32> drawn = {0, 0};
  const Calls<>* draws;
  const Calls<Ptr<EntityRecord>>* ratios;
};

TEST_F(RequestModes, EveryTenthFrameTheLargestWeightChoosesTheModeWithTwoDraws) {
  // The first draw belongs to weight 1 and the second to weight 2. Each adds up to 0.25, so 0x4000
  // is worth 0.25 x 0.25 = 0.0625 on top of 0.2. Weights 0 and 3 are compared as they are.
  struct Case {
    double w0, w1, w2, w3;
    i32 first, second;
    u8 mode;
  } cases[] = {
      {0.5, 0.3, 0.0, 0.0, 0x8000, 0, 0},   // 0.3 + 0.5 x 0.25 = 0.425: not over 0.5
      {0.4, 0.3, 0.0, 0.0, 0x18000, 0, 1},  // only the low 16 bits count: 0.425
      {0.0, 0.0, 0.2, 0.1, 0, 0x4000, 2},   // 0.2625
      {0.0, 0.0, 0.0, 0.3, 0, 0, 3},
      {1.0, 1.0, 0.0, 1.0, 0, 0, 0},  // ties keep the lower mode
      {-1.0, -1.0, -1.0, -1.0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Weights(c.w0, c.w1, c.w2, c.w3);
    drawn = {c.first, c.second};
    ForgetStubCalls();
    // The draw stub uses the number of recorded calls as its index, so the record has to be empty
    // before each case or the new numbers would be read past their end.
    const_cast<Calls<>*>(draws)->clear();
    BattleFrameCounter = 30;
    StepRequestMode(entity, situation);
    EXPECT_EQ(entity->request_mode, c.mode) << c.w0 << " " << c.w1 << " " << c.w2 << " " << c.w3;
    // Both numbers are drawn even when neither can change the outcome. Skipping one would shift
    // the random sequence for whatever draws next.
    EXPECT_EQ(draws->size(), 2u);
  }
  EXPECT_THAT(*ratios, IsEmpty());
}

TEST_F(RequestModes, OtherFramesKeepTheModeAndApplyItsRule) {
  entity->request_mode = 1;
  // None of these is a multiple of ten; the largest leaves 5 when taken as unsigned. Mode 1 then
  // adds the climb bit to the direction already requested.
  for (const u32 frame : {11u, 19u, 0xFFFFFFFFu}) {
    BattleFrameCounter = frame;
    entity->requests = 0x10;
    StepRequestMode(entity, situation);
    EXPECT_EQ(entity->request_mode, 1);
    EXPECT_EQ(entity->requests, 0x4010);
  }
  EXPECT_THAT(*draws, IsEmpty());
}

TEST_F(RequestModes, AReserveScalesTheRandomWeightsByTheFractionAndTheOffset) {
  // Reserve units bring the fraction into the weights; without them the test above expects no call
  // for it.
  object->spawn_parameters.Load()->reserve_units = 1;
  BattleFrameCounter = 0;
  drawn = {0, 0, 0, 0};
  situation->offset_angle = -1.0f;  // g = -0.5: k = 0.5
  Weights(0.4, 1.0, 0.0, 0.0);      // w1 = (0.75 + 0.25) x 0.5 x 1.0 = 0.5
  StepRequestMode(entity, situation);
  EXPECT_EQ(entity->request_mode, 1);
  // Unscaled, the weight of 1 would still beat 0.6. Scaled to 0.5 it loses, and mode 0 is chosen.
  Weights(0.6, 1.0, 0.0, 0.0);
  StepRequestMode(entity, situation);
  EXPECT_EQ(entity->request_mode, 0);
  EXPECT_THAT(*ratios, ElementsAre(std::tuple(entity), std::tuple(entity)));
}

TEST_F(Steering, TheOffsetBandsAreMirroredAndComeAfterTheErrorBands) {
  // The sign of the offset picks the table, and negative zero counts as ahead. On the other side
  // 0x400 and 0x800 change places: 0 gives 0x400 and -0.1 gives 0x800. At or beyond the last band
  // no direction is added.
  PlantFloats(OffsetBandsAhead, {0.5, 1, 1.5, 2, 2.5});
  PlantFloats(OffsetBandsBehind, {-0.5, -1, -1.5, -2, -2.5});
  // Limits this wide keep the error bits out of the way until the last check raises the yaw error
  // to 200.
  YawErrorUpper = 100.0f, YawErrorLower = -100.0f;
  PitchErrorUpper = 100.0f, PitchErrorLower = -100.0f;
  struct Case {
    double offset;
    u16 code;
  } cases[] = {{0, 0x400},    {-0.0, 0x400}, {0.75, 0x410}, {2.25, 0x800}, {3, 0},
               {-0.1, 0x800}, {-1.2, 0x10},  {-2.4, 0x400}, {-2.5, 0}};
  for (const Case& c : cases) {
    entity->requests = kFire;
    situation->offset_angle = GuestFloat(c.offset);
    RequestDirectionBands(entity, situation);
    EXPECT_EQ(entity->requests, kFire | c.code) << c.offset;
  }
  situation->yaw_error = 200.0f;
  // An offset of 3 is past the last band, so the error's bit 0x20 is all that is left in the word.
  situation->offset_angle = 3.0f;
  entity->requests = 0;
  StepDirectionBandsAndMode(entity, situation);
  EXPECT_EQ(entity->requests, 0x20);
}

TEST_F(Steering, CentredOffsetScoresFallToZeroAtEachSidesLimitAndOnBeyond) {
  // The first limit is for offsets of zero and above, the second for those below. The score is 1
  // less the size of the offset over the limit: for A, -2 gives 1 - 2/4 = 0.5, and for B it gives
  // 1 - 2/0.5 = -3. Nothing holds it at 0.
  PlantFloats(CentredOffsetLimitsA, {2, 4});
  PlantFloats(CentredOffsetLimitsB, {1, 0.5});
  EXPECT_EQ(HostFloat(ScoreCentredOffsetA(entity, situation)), 0.0f);  // no target
  // Any object will do as the target here, since the score needs one to be present but takes the
  // offset from the situation.
  situation->target = object;
  struct Case {
    double offset, a, b;
  } cases[] = {{0, 1, 1}, {-0.0, 1, 1}, {1, 0.5, 0}, {-2, 0.5, -3}, {4, -1, -3}};
  for (const Case& c : cases) {
    situation->offset_angle = GuestFloat(c.offset);
    EXPECT_EQ(HostFloat(ScoreCentredOffsetA(entity, situation)), c.a) << c.offset;
    EXPECT_EQ(HostFloat(ScoreCentredOffsetB(entity, situation)), c.b) << c.offset;
  }
}

TEST_F(Steering, ClearingTheScratchWorksThroughEachOfItsAddresses) {
  // The three routines must behave alike, so a change to one has to be made in the others as well.
  for (const auto routine :
       {ClearActionScratch, ClearActionScratchAt187C38, ClearActionScratchAt1881A0}) {
    entity->action_scratch_a = 5, entity->action_scratch_b = 6;
    routine(entity);
    EXPECT_EQ(entity->action_scratch_a, 0);
    EXPECT_EQ(entity->action_scratch_b, 0);
  }
}

}  // namespace
}  // namespace lifted
