// The script's entity references, and key tracks.
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/render/animation/routines.h"
#include "lifted/script/interpreter/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks how entities are tied to other objects, and which keys a key track blends for a frame.
// The first fixture builds four entities and four objects in guest memory, links entity i to
// object i, and replaces the lookups, so that an entity index outside 0 to 3 or an object kind
// other than 1 gives null. Its tests call a routine and read the changed fields back. The second
// fixture replaces the blend itself, so its test judges the keys and the fraction handed over and
// not a blended point.
struct References : GameTest {
  References() {
    MissionEntities = entities;
    for (i32 i = 0; i < 4; ++i) {
      entities[i]->object = objects + i;
      entities[i]->index = static_cast<u8>(i);
    }
    Stub(GetMissionEntity, [this](i32 index) {
      return index >= 0 && index < 4 ? entities + index : Ptr<EntityRecord>(nullptr);
    });
    Stub(ResolveObjectRef, [this](i32 kind, i32 index) {
      return kind == 1 ? objects + index : Ptr<ObjectRecord>(nullptr);
    });
    // Addresses are plain arithmetic: 24 entries of 80 bytes make a row of 1920 per entity. Entry
    // 24 is the first outside the row and gives null.
    slots = &Stub(GetEntityEffectSlot, [](i32 entity, i32 entry) {
      return entry < 24 ? Ptr<EntityEffectSlot>(0x00300000 + entity * 1920 + entry * 80)
                        : Ptr<EntityEffectSlot>(nullptr);
    });
  }
  const Ptr<EntityRecord> entities = New<EntityRecord>(4);
  const Ptr<ObjectRecord> objects = New<ObjectRecord>(4);
  const Calls<i32, i32>* slots;
};

TEST_F(References, TheTargetIsKeptWithTheOffsetFromIt) {
  objects[0]->position->Set(10.0f, 20.0f, 30.0f, 7.0f);
  objects[2]->position->Set(1.0f, 2.0f, 3.0f, 9.0f);
  SetEntityTargetObject(0, 1, 2);
  EXPECT_EQ(entities[0]->heading_source, Ptr<void>(objects + 2));
  // The offset is the entity's own object minus the target: 10 - 1, 20 - 2, 30 - 3. The fourth
  // component is not subtracted: it stays 7, where 7 - 9 would give -2.
  EXPECT_THAT(HostFloats(entities[0]->reference_point), ElementsAre(9, 18, 27, 7));
  // There is no entity 9, so the call has to return without a record to write to. After it, kind 0
  // resolves to no object and entity 1 ends without a heading source.
  SetEntityTargetObject(9, 1, 2);
  SetEntityTargetObject(1, 0, 2);
  EXPECT_FALSE(entities[1]->heading_source.Load());
}

// The offset is one VU0 subtraction: magnitudes far apart round toward zero in single precision,
// and a pattern that is no number counts as the largest float.
TEST_F(References, TheOffsetIsOneVectorUnitSubtraction) {
  objects[0]->position->Set(F32::FromBits(0x53800000), F32::FromBits(0x7FC00000), 3.0f, 7.0f);
  objects[2]->position->Set(F32::FromBits(0x35800000), 0.0f, 1.0f, 9.0f);  // 2^40, 2^-20
  SetEntityTargetObject(0, 1, 2);
  // Rounding to nearest would give 2^40 again, 0x53800000; cutting toward zero gives the float
  // just below it. The second component becomes the largest float, the third is 3 - 1 = 2, and the
  // fourth is the object's own 7.
  EXPECT_THAT(FloatBits(entities[0]->reference_point),
              ElementsAre(0x537FFFFFu, 0x7F7FFFFFu, 0x40000000u, 0x40E00000u));
}

TEST_F(References, AChildFollowsItsParentsEntryOnEitherSide) {
  FirstSideTiltX = 0.5f;
  FirstSideTiltY = 0.25f;
  SecondSideTilt = -1.0f;
  // The child starts with a routine and with bits already set, so the checks can tell clearing
  // from leaving alone, and adding bits from overwriting: 0x1 becomes 0x5001 and 0x8 becomes
  // 0x208.
  entities[3]->motion_routine = EntityRoutine(0x100);
  objects[3]->unk8E = 0x1;
  objects[3]->flags = 0x8;

  // Side 1 uses link 0, entry 13 and the two separate first-side tilts. Side 0, further down, uses
  // link 1, entry 14 and the one second-side tilt for both angles.
  EXPECT_EQ(AttachEntityToParentSide(entities + 2, 3, 1), objects + 3);
  EXPECT_EQ(entities[2]->linked_parts[0], entities + 3);
  EXPECT_FALSE(entities[3]->motion_routine.Load());
  EXPECT_EQ(entities[3]->frame_callback.Load().pc, UpdateAttachedModelMatrix.pc);
  EXPECT_EQ(entities[3]->attach_matrix.Load().address, 0x00300000u + 2 * 1920 + 13 * 80);
  EXPECT_EQ(entities[3]->heading_source, Ptr<void>(objects + 2));
  EXPECT_EQ(objects[3]->unk8E, 0x5001);
  EXPECT_EQ(objects[3]->flags, 0x208);
  EXPECT_THAT(HostFloats(objects[3]->angles, 2), ElementsAre(0.5f, 0.25f));

  EXPECT_EQ(AttachEntityToParentSide(entities + 2, 1, 0), objects + 1);
  EXPECT_EQ(entities[2]->linked_parts[1], entities + 1);
  EXPECT_THAT(HostFloats(objects[1]->angles, 2), ElementsAre(-1, -1));
  EXPECT_THAT(*slots, ElementsAre(FieldsAre(2, 13), FieldsAre(2, 14)));

  // A child that does not exist still clears the link of that side, which held entity 3 until now.
  EXPECT_EQ(AttachEntityToParentSide(entities + 2, 7, 1), nullptr);
  EXPECT_FALSE(entities[2]->linked_parts[0].Load());
  // A missing entry does not stop the attachment: the child is still returned, here as an entity
  // and not as its object, but its matrix pointer ends null.
  EXPECT_EQ(AttachEntityToParentEntry(entities, 1, 24), entities + 1);
  EXPECT_FALSE(entities[1]->attach_matrix.Load());
}

TEST_F(References, APartIsFollowedOnlyWhenTheObjectHasIt) {
  objects[1]->part_count = 3;
  objects[1]->parts = New<ModelPart>(3);
  // Parts are 0x100 bytes apart and the matrix followed lies 0x40 into the part, so part 2 is at
  // 0x240 from the start of the array.
  const u32 third = objects[1]->parts.Load().address + 2 * 0x100 + 0x40;
  EXPECT_EQ(SetEntityAttachPart(entities, 1, 1, 2), Ptr<void>(third));
  EXPECT_EQ(entities[0]->attach_matrix.Load().address, third);
  // With three parts, 2 is the last valid index. Both 3 and -1 are refused, and the entity's
  // matrix pointer stays null.
  EXPECT_EQ(SetEntityAttachPart(entities + 1, 1, 1, 3), nullptr);
  EXPECT_EQ(SetEntityAttachPart(entities + 1, 1, 1, -1), nullptr);
  EXPECT_FALSE(entities[1]->attach_matrix.Load());
  // Without an entity the call returns the resolved object itself, not a part's matrix. Kind 2
  // resolves to nothing and gives null.
  EXPECT_EQ(SetEntityAttachPart(nullptr, 1, 1, 0), Ptr<void>(objects + 1));
  EXPECT_EQ(SetEntityAttachPart(entities, 2, 1, 0), nullptr);
}

TEST_F(References, APercentageIsHeldWithinItsRangeAndTheBoxSorted) {
  // The result tells what happened to the value: -1 when cut to 100, 0 when raised to 0, 1 when
  // stored as given. Without an entity, 1 and 0 only tell whether it was accepted, so 101 gives 0
  // and not -1.
  EXPECT_EQ(SetEntityPercentByte(entities, 150), -1);
  EXPECT_EQ(entities[0]->assigned_target_percent, 100);
  EXPECT_EQ(SetEntityPercentByte(entities, -7), 0);
  EXPECT_EQ(entities[0]->assigned_target_percent, 0);
  EXPECT_EQ(SetEntityPercentByte(entities, 42), 1);
  EXPECT_EQ(entities[0]->assigned_target_percent, 42);
  EXPECT_EQ(SetEntityPercentByte(nullptr, 100), 1);
  EXPECT_EQ(SetEntityPercentByte(nullptr, 101), 0);

  SetEntityOwnBox(entities, 10.0f, -5.0f, -10.0f, 5.0f);
  // The corners come in mixed order, (10, -5) and (-10, 5). Both maxima are stored first, then
  // both minima.
  EXPECT_THAT(HostFloats(&entities[0]->area_max_x, 4), ElementsAre(10, 5, -10, -5));
  SetEntityOwnBox(nullptr, 1.0f, 2.0f, 3.0f, 4.0f);
}

struct KeyTracks : GameTest {
  KeyTracks() {
    track->count = 3;
    track->keys = keys;
    const u16 starts[] = {10, 20, 40};
    for (i32 i = 0; i < 3; ++i) {
      // With a length of 10 the spans are 10 to 20, 20 to 30 and 40 to 50, which leaves a gap from
      // 30 to 40 for the case at frame 35.
      keys[i]->start = starts[i];
      keys[i]->length = 10;
    }
    blends = &Stub(HermiteBlend);
  }
  const Ptr<KeyTrack> track = NewBytes(8).As<KeyTrack>();
  const Ptr<TrackKey> keys = New<TrackKey>(3);
  const Calls<Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, F32>* blends;
  const Ptr<Vec4> result = New<Vec4>();
};

TEST_F(KeyTracks, TheKeyHoldingTheFrameBlendsTowardTheNext) {
  struct Case {
    // The hint is the key where the search begins, and key is the one expected to be chosen.
    // Except at the last key, t is (frame - start) / length and is not clamped: frame 35 on key 1
    // gives (35 - 20) / 10 = 1.5.
    i32 frame, hint, key;
    float t;
  } cases[] = {
      {15, 0, 0, 0.5f}, {20, 0, 1, 0.0f},  // the next key's start selects it
      {35, 0, 1, 1.5f},                    // past the span, before the next key
      {15, 2, 0, 0.5f},                    // before the hint: from the first key
      {5, 0, 0, -0.5f},                    // before every key
      {40, 1, 2, 1.0f}, {99, 2, 2, 1.0f},  // the last key stands alone
  };
  for (const Case& c : cases) {
    EvaluateKeyTrack(result, track, c.frame, c.hint);
    const Ptr<TrackKey> key = keys + c.key;
    // The last key has no successor, so it is passed as both ends, with t fixed at 1.
    const Ptr<TrackKey> next = c.key == 2 ? key : key + 1;
    EXPECT_THAT(blends->back(), FieldsAre(result, Ptr<Vec4>(key->point), Ptr<Vec4>(next->point),
                                          Ptr<Vec4>(key->start_tangent),
                                          Ptr<Vec4>(next->end_tangent), GuestFloat(c.t)))
        << "frame " << c.frame;
  }
}

}  // namespace
}  // namespace lifted
