// The deferred entry's three states and the cylinder test.
#include "kinds_fixture.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/tables.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using testing::_;

// Follows an entity whose entry is put off: it is sized and parked, waits for a trigger and a free
// space, then is launched and handed to its ordinary routines. Each state names the next through
// SetObjectState, but the stub only logs that, so the tests call each state themselves and compare
// the installed address. What the first state sets or clears on the object and the entity, the
// later two undo. The last test covers the cylinder check on its own.
struct Entry : KindsFixture {
  Entry() {
    states = &Stub(SetObjectState);
    PlantFloats(&EntrySizeFactors, {0.5, 1.0, 2.0});
  }
  // Needs at least one logged install, since it reads the last entry.
  u32 Installed() const { return std::get<1>(states->back()).pc; }
  const Ptr<EntityRecord> entity = Entity(0);
  const Calls<Ptr<EntityRecord>, EntityState>* states = nullptr;
};

TEST_F(Entry, TheObjectIsSizedByOneDrawAndParked) {
  i32 draw = 0;
  const auto& draws = Stub(RandomNext, [&] { return draw; });
  struct Case {
    i32 draw;
    float factor;
  };
  // The draw counts modulo 100: 29 is the last value for the first factor, 130 gives 30 and starts
  // the second, 89 ends it, and 290 gives 90 and starts the third.
  for (const Case c : {Case{29, 0.5f}, Case{130, 1.0f}, Case{89, 1.0f}, Case{290, 2.0f}}) {
    draw = c.draw;
    // Planted again for each case because the routine scales the object in place.
    PlantFloats(Object(0)->scale, {2, 4, 6, 1});
    Object(0)->radius = GuestFloat(3.0);
    Object(0)->height = GuestFloat(5.0);
    PrepareDeferredEntry(entity, Object(0));
    EXPECT_THAT(HostFloats(Object(0)->scale),
                ElementsAre(2 * c.factor, 4 * c.factor, 6 * c.factor, 1.0f));
    // The height is multiplied by the already scaled y and the radius by the scaled x. With the
    // factor 0.5 that is 5 * 2 = 10 and 3 * 1 = 3.
    EXPECT_EQ(Object(0)->height, GuestFloat(5.0 * 4 * c.factor));
    EXPECT_EQ(Object(0)->radius, GuestFloat(3.0 * 2 * c.factor));
  }
  EXPECT_EQ(draws.size(), 4u);
  // These values must all be replaced by the parking: the object goes to the level height, its
  // vertical speed stops and its animation routine is removed.
  entity->level_height = GuestFloat(-12.0);
  entity->animation_routine = Fn<void(Ptr<ObjectRecord>)>(0x175E40);
  entity->velocity->y = GuestFloat(3.0);
  PrepareDeferredEntry(entity, Object(0));
  EXPECT_EQ(Object(0)->flags, 0x0003);
  EXPECT_EQ(Object(0)->unk8E, 0x1000);
  EXPECT_EQ(Object(0)->position->y, GuestFloat(-12.0));
  EXPECT_EQ(entity->velocity->y, GuestFloat(0.0));
  EXPECT_EQ(entity->animation_routine.Load().pc, 0u);
  // StepEntryLaunch clears these same two bits later.
  EXPECT_EQ(entity->flag_bits, (u64{1} << 54) | (u64{1} << 55));
  EXPECT_EQ(Installed(), 0x1875F0u);
}

// The size is one VU0 multiply: an infinity or a pattern that is no number counts as the
// largest float.
TEST_F(Entry, TheSizeIsOneVectorUnitMultiply) {
  Stub(RandomNext, [] { return 29; });  // the half size
  PlantFloats(Object(0)->scale, {0, 0, 0.75, 1});
  // Infinity taken as 0x7F7FFFFF and halved loses one from its exponent, giving 0x7EFFFFFF.
  Object(0)->scale->x = F32::FromBits(0x7F800000);
  Object(0)->scale->y = F32::FromBits(0x7FC00000);
  PrepareDeferredEntry(entity, Object(0));
  EXPECT_THAT(FloatBits(Object(0)->scale),
              ElementsAre(0x7EFFFFFFu, 0x7EFFFFFFu, 0x3EC00000u, 0x3F800000u));
}

TEST_F(Entry, ItWaitsForItsTriggerAndAClearSpace) {
  i32 others = 1;
  const auto& counts =
      Stub(CountObjectsInCylinder, [&](Ptr<Vec4>, Ptr<ObjectRecord>, F32, F32) { return others; });
  Object(0)->flags = 0x0003;
  Object(0)->radius = GuestFloat(3.0);
  Object(0)->height = GuestFloat(5.0);
  // The script byte is still zero, so the space is not even counted.
  WaitEntryClearance(entity, Object(0));
  EXPECT_TRUE(counts.empty());
  entity->script_byte = 1;
  WaitEntryClearance(entity, Object(0));
  // The space tested is twice the object's size: 2 * 3 = 6 and 2 * 5 = 10.
  EXPECT_THAT(counts, ElementsAre(FieldsAre(Ptr<Vec4>(Object(0)->position), Object(0),
                                            GuestFloat(6.0), GuestFloat(10.0))));
  EXPECT_TRUE(states->empty());
  others = 0;
  // With nobody left in the space, bit 1 of the flags is cleared and the launch state is
  // installed.
  WaitEntryClearance(entity, Object(0));
  EXPECT_EQ(Object(0)->flags, 0x0001);
  EXPECT_EQ(Installed(), 0x1876F8u);
}

TEST_F(Entry, TheLaunchBurstsComesToLifeAndHandsOver) {
  // Three draws a burst: step 100 of the turn, then half of the size each way.
  u32 draws = 0;
  // 4096 + 100 wraps to step 100 of a 4096-step turn.
  Stub(RandomNext, [&] { return draws++ % 3 == 0 ? 4096 + 100 : 0x18000; });
  SineTable[100] = GuestFloat(0.5);
  // Entry 1124 is 100 + 1024, a quarter turn further on, and supplies the z direction.
  SineTable[1124] = GuestFloat(-1.0);
  Stub(VectorAdd, [](Ptr<Vec4> sum, Ptr<Vec4> a, Ptr<Vec4> b) {
    sum->x = a->x + b->x;
    sum->y = a->y + b->y;
    sum->z = a->z + b->z;
  });
  std::vector<float> burst;
  const auto& effects = Stub(SpawnEffect, [&](i32, i32, i32, Ptr<void>, Ptr<Vec4> at, Ptr<Vec4>,
                                              Ptr<Vec4>, Ptr<Vec4>, i32) {
    // Copied during the call, since the log keeps only the pointer.
    burst = HostFloats(at, 3);
    return Ptr<void>();
  });
  const auto& animations = Stub(PlayAnimation);
  const auto& sounds = Stub(PlaySoundSpec);
  Object(0)->radius = GuestFloat(8.0);
  PlantFloats(Object(0)->position, {100, 50, 200, 1});
  Object(0)->flags = 0x0001;
  Object(0)->unk8E = 0x1003;
  entity->flag_bits = (u64{1} << 54) | (u64{1} << 55) | 1;
  Spawn(0)->launch_speed = GuestFloat(6.0);

  std::vector<i16> bursting;
  for (i16 t = 0; t < 120; ++t) {
    entity->state_timer = t;
    const size_t before = effects.size();
    StepEntryLaunch(entity, Object(0));
    // Bursts come while bit 3 of the timer is set, so eight frames with them follow eight without.
    if (effects.size() != before) bursting.push_back(t);
    if (t == 90) break;
  }
  EXPECT_EQ(bursting.size(), 8u * 5 + 3);  // 8-15, ..., 72-79 and 88-90
  EXPECT_THAT(effects[0], FieldsAre(12, 0, 0, Ptr<void>(), _, Ptr<Vec4>(Object(0)->angles),
                                    Ptr<Vec4>(), Ptr<Vec4>(), 0));
  // x = 0.5 x (0.5 x 8) and z = -1 x (0.5 x 8) around the position.
  EXPECT_THAT(burst, ElementsAre(102.0f, 50.0f, 196.0f));
  // The 0x1000 set by the parking is gone, while the unrelated low bits 0x0003 survive.
  EXPECT_EQ(Object(0)->unk8E, 0x0003);
  EXPECT_EQ(Object(0)->flags, 0x0000);
  EXPECT_EQ(entity->animation_routine.Load().pc, 0x175E40u);
  EXPECT_EQ(entity->flag_bits, 1u);
  // A launch speed of 6 gives -3: half of it, with a negative y pointing up.
  EXPECT_EQ(entity->velocity->y, GuestFloat(-3.0));
  EXPECT_THAT(animations, ElementsAre(FieldsAre(Object(0), 15, 0, 0)));
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(Ptr<u16>(&Spawn(0)->opening_sound).As<SoundSpec>(),
                                            Ptr<Vec4>(Object(0)->position), 0u, GuestFloat(1.0))));
  EXPECT_TRUE(states->empty());
  // Once it falls again.
  entity->state_timer = 130;
  // A positive vertical speed means the object is on its way down, which is what triggers the
  // hand-over.
  entity->velocity->y = GuestFloat(0.5);
  StepEntryLaunch(entity, Object(0));
  EXPECT_EQ(entity->attack_routine.Load().pc, 0x18D0D8u);
  EXPECT_EQ(entity->drive_routine.Load().pc, 0x18A8C0u);
  EXPECT_EQ(entity->finaliser.Load().pc, 0x1819A0u);
  EXPECT_EQ(Installed(), 0x18CA28u);
  EXPECT_EQ(effects.size(), bursting.size());
  // No draw is made outside a burst, so the random sequence moves on by exactly three for each
  // one.
  EXPECT_EQ(draws, 3 * bursting.size());
}

TEST_F(Entry, APointIsOutsideTheCylinderOnlyBeyondItsWallOrFaces) {
  const Ptr<Vec4> centre = NewVector(10, 20, 30);
  struct Case {
    double x, y, z, radius, half;
    i32 outside;
  };
  // The offset (3, 4) is exactly 5 from the axis, so a point on the wall is inside, and so is one
  // on a face. A negative half height or radius acts like its positive value: -1 still admits 19
  // and rejects 21.5 around 20.
  for (const Case c :
       {Case{13, 20, 34, 5, 1, 0}, Case{13.1, 20, 34, 5, 1, 1}, Case{10, 21, 30, 5, 1, 0},
        Case{10, 19, 30, 5, -1, 0}, Case{10, 21.5, 30, 5, -1, 1}, Case{10, 18.5, 30, 5, 1, 1},
        Case{10, 20, 30, 0, 0, 0}, Case{10.5, 20, 30, -1, 0, 0}}) {
    EXPECT_EQ(IsOutsideCylinder(NewVector(c.x, c.y, c.z), centre, GuestFloat(c.radius),
                                GuestFloat(c.half)),
              c.outside)
        << c.x << " " << c.y << " " << c.z;
  }
}

}  // namespace
}  // namespace lifted
