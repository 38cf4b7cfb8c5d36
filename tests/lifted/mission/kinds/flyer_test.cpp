// The multi-part flyer: its set-up, its frame and what losing and hitting its parts does.
#include "kinds_fixture.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/model.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using testing::_;

// Object 0 is the flyer and object 1 one of its separate parts. A part needs an info block of its
// own, because its link word there tells the flyer which role was lost or hit.
struct Flyer : KindsFixture {
  Flyer() {
    Object(0)->parts = New<ModelPart>(2);
    Object(0)->kind = 3;
    part = Object(1);
    part->info = NewBytes(0x80).As<ObjectInfoRecord>();
  }
  // Roles 2 to 7 lose, in turn, weapon 0's first and last mount, the flyer, weapon 1's last
  // mount and the links A and B; the others lose nothing.
  static void PartRoleCasesForTest() {
    const u32 cases[] = {0x186550, 0x186594, 0x186434, 0x186610, 0x186648, 0x186668};
    // The table starts at role 2, hence row 0 for role 2 and the same shift in RoleCase. Rows from
    // 6 on all hold the case that loses nothing.
    for (u32 row = 0; row < kRoles; ++row) PartRoleCases[row] = row < 6 ? cases[row] : 0x186698;
  }
  static void RoleCase(u32 role, u32 word) { PartRoleCases[role - 2] = word; }
  // The top six bits of the link word are the role. The low bits are set too, so that role 0 still
  // makes a nonzero word and is not taken for a part without a link. Event 3 is the loss and
  // carries no damage record.
  void Lose(u32 role) {
    part->info.Load()->mount_link = static_cast<u16>(role << 10 | 0x005);
    MultiPartFlyerObjectEvent(Object(0), 3, part, nullptr);
  }
  const Ptr<EntityRecord> entity = Entity(0);
  Ptr<ObjectRecord> part = nullptr;
};

// The player becomes the target only when none is chosen yet, as the second set-up with Object(2)
// shows. An effect number of 0 is skipped and its slot kept, while the second effect fills two
// slots.
TEST_F(Flyer, ItIsSetUpWithItsMountsLinksAndEffects) {
  const Ptr<ObjectRecord> player = New<ObjectRecord>();
  PlayerRecords[0]->object = player;
  const auto& effects = Stub(SpawnEntityEffectId,
                             [](Ptr<EntityRecord>, i32 effect, i32 slot) { return effect + slot; });
  Stub(InitMissionObject);
  Stub(GetMissionEntity, [this](i32 index) { return Entity(index); });
  const auto& states = Stub(SetObjectState);
  const Ptr<SpawnParameters> spawn = Spawn(0);
  spawn->attached_effect = 0;
  spawn->second_effect = 3;
  spawn->weapons[0]->muzzle = 0x32;
  spawn->weapons[1]->muzzle = 0x10;
  spawn->weapons[3]->muzzle = 0xF5;
  spawn->linked_entities[1] = 2;
  entity->effects[0] = 77;
  InitMultiPartFlyer(entity, Object(0));
  EXPECT_EQ(entity->chosen_target, player);
  EXPECT_EQ(Object(0)->event_routine.Load().pc, 0x186358u);
  EXPECT_THAT(effects, ElementsAre(FieldsAre(entity, 3, 18), FieldsAre(entity, 3, 19)));
  // The slots are 16-bit, low byte first: 77 is untouched in slot 0, and 3 + 18 and 3 + 19 stand
  // in slots 2 and 3.
  EXPECT_THAT(HostBytes(entity->effects, 8), ElementsAre(77, 0, 0, 0, 21, 0, 22, 0));
  EXPECT_EQ(entity->finaliser.Load().pc, 0x1819A0u);
  EXPECT_EQ(entity->drive_routine.Load().pc, 0x186728u);
  EXPECT_EQ(Object(0)->parts.Load()[1]->animation_locked, 1);
  // Each muzzle byte is split in two: the low half is the first mount and the high half the count.
  // 0x32 gives mount 2 and count 3, and 0xF5 gives mount 5 and count 15.
  EXPECT_THAT(HostBytes(entity->first_mounts, 8), ElementsAre(2, 0, 0, 5, 3, 1, 0, 15));
  // A linked entity number of 0 means no link, so entity 0 is not fetched for it.
  EXPECT_EQ(entity->linked_parts[0], Ptr<EntityRecord>());
  EXPECT_EQ(entity->linked_parts[1], Entity(2));
  EXPECT_EQ(std::get<1>(states[0]).pc, 0x186108u);
  EXPECT_EQ(entity->parts_lost, 0u);

  // In the thirty-fourth mission it starts with four losses behind it.
  MissionNumber = 34;
  entity->chosen_target = Object(2);
  InitMultiPartFlyer(entity, Object(0));
  EXPECT_EQ(entity->chosen_target, Object(2));
  // Weapon 0 goes from 3 mounts to 2 and weapon 1 from 1 to none. With the two links, that makes
  // the four losses.
  EXPECT_THAT(HostBytes(entity->mount_counts, 2), ElementsAre(2, 0));
  EXPECT_EQ(entity->weapon_flags, 0x10);
  // This is one bit short of the 0x76 that losing roles 2, 3, 5, 6 and 7 leaves: only one of
  // weapon 0's two mount losses is counted.
  EXPECT_EQ(entity->parts_lost, 0x74u);
}

// The order matters: the think writes the requests, the target search and the drive follow, and
// only at the end are the requests moved to previous_requests and cleared. That latch lets the
// next frame tell a new request from a held one.
TEST_F(Flyer, ItsFrameThinksAimsDrivesAndLatches) {
  const EntityRoutine think{0x190A00};
  const EntityRoutine fly{0x190A10};
  Stub(think, [](Ptr<EntityRecord> e, Ptr<ObjectRecord>) { e->requests = 0x8010; });
  Stub(fly);
  Stub(GetObjectCenter);
  const auto& searches = Stub(FindBestObjectByScore);
  Stub(UpdateWeaponPartMotion);
  const auto& entries = Stub(SpawnEntityEffectId, [](Ptr<EntityRecord>, i32, i32) { return 12; });
  const auto& sounds = Stub(PlaySoundEffectAtHeld, [](i32, i32, Ptr<Vec4>, F32) { return 30; });
  FlyerAimWindowAngleScale = GuestFloat(2.0);
  const Ptr<SpawnParameters> spawn = Spawn(0);
  spawn->weapon_envelopes[1]->range = 800;
  spawn->weapon_envelopes[1]->pitch_limit = 3;
  spawn->second_pair_effect = 6;
  spawn->drive_sound = 0x44;
  spawn->drive_sound_volume = 9;
  spawn->drive_sound_priority = 2;
  spawn->drive_sound_range = GuestFloat(1.5);
  entity->weapon = 1;
  entity->attack_routine = think;
  entity->drive_routine = fly;
  // The think routine is called only while this flag is set. Without it the later frame has no
  // requests, so 0 is latched.
  entity->flag_bits = kAttackFlag;
  entity->held_sound = 80;
  entity->chosen_target = Object(2);
  EXPECT_EQ(MultiPartFlyerMainState(entity, Object(0)), 0x8010u);
  EXPECT_THAT(StubCallNames(), ElementsAre("SpawnEntityEffectId", "PlaySoundEffectAtHeld",
                                           "F_00190A00", "GetObjectCenter", "FindBestObjectByScore",
                                           "F_00190A10", "UpdateWeaponPartMotion"));
  EXPECT_THAT(entries, ElementsAre(FieldsAre(entity, 6, 10)));
  EXPECT_EQ(entity->more_effects[0], 12);
  // The second argument packs the priority above the volume: 2 << 16 | 9 = 0x20009.
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(0x44, 0x20009, Ptr<Vec4>(Object(0)->position),
                                            GuestFloat(1.5))));
  EXPECT_EQ(entity->held_sound, 30);
  // The search takes its limits from the current weapon's envelope: range 800, and an angle of 3 x
  // 2 = 6 after scaling.
  EXPECT_THAT(searches[0], FieldsAre(_, _, Object(0), 0x3000u, nullptr, Object(2), 0u,
                                     GuestFloat(800.0), GuestFloat(6.0), GuestFloat(0.0)));
  EXPECT_EQ(entity->requests, 0);
  EXPECT_EQ(entity->previous_requests, 0x8010);
  // Later frames: no entry effect, no new sound while one runs, no thought without the flag.
  ForgetStubCalls();
  entity->state_timer = 1;
  entity->flag_bits = 0;
  MultiPartFlyerMainState(entity, Object(0));
  EXPECT_THAT(StubCallNames(), ElementsAre("GetObjectCenter", "FindBestObjectByScore", "F_00190A10",
                                           "UpdateWeaponPartMotion"));
  EXPECT_EQ(entity->previous_requests, 0);
}

// Each loss sets its own bit in parts_lost, and a bit already set makes the event do nothing. The
// second Lose(2) therefore takes no further mount.
TEST_F(Flyer, EachRoleLosesItsMountOrLinkOnce) {
  PartRoleCasesForTest();
  entity->mount_counts[0] = 2;
  entity->mount_counts[1] = 1;
  entity->first_mounts[0] = 4;
  entity->linked_parts[0] = Entity(1);
  entity->linked_parts[1] = Entity(2);
  Lose(2);  // weapon 0's first mount
  Lose(2);
  // Losing the first mount moves the start from 4 to 5 and lowers the count. Losing the last one
  // lowers the count only, so the mounts left stay one unbroken run.
  EXPECT_EQ(entity->first_mounts[0], 5);
  EXPECT_EQ(entity->mount_counts[0], 1);
  EXPECT_EQ(entity->weapon_flags, 0x00);
  Lose(3);  // its last
  EXPECT_EQ(entity->mount_counts[0], 0);
  // A weapon's flag is set only when its count reaches 0: 0x04 for weapon 0 and 0x08 for weapon 1.
  // The third weapon's 0x10 needs both links gone.
  EXPECT_EQ(entity->weapon_flags, 0x04);
  Lose(5);  // weapon 1's last, its only one
  EXPECT_EQ(entity->weapon_flags, 0x0C);
  Lose(7);  // link B first, then A: the third weapon goes with the second of them
  EXPECT_EQ(entity->linked_parts[1], Ptr<EntityRecord>());
  EXPECT_EQ(entity->weapon_flags, 0x0C);
  Lose(6);
  EXPECT_EQ(entity->linked_parts[0], Ptr<EntityRecord>());
  EXPECT_EQ(entity->weapon_flags, 0x1C);
  EXPECT_EQ(entity->parts_lost, 0x76u);
  // Roles 0, 1 and beyond 18, a role whose case is no loss, and a part with no link: nothing.
  for (const u32 role : {0u, 1u, 19u, 63u, 8u}) Lose(role);
  part->info.Load()->mount_link = 0;
  MultiPartFlyerObjectEvent(Object(0), 3, part, nullptr);
  EXPECT_EQ(entity->parts_lost, 0x76u);
}

// Role 4 ends the whole flyer: it is marked as dying, takes the death state of its type, gets its
// countdown and spawns the destruction effects.
TEST_F(Flyer, LosingTheCorePartDestroysTheFlyerOnce) {
  PartRoleCasesForTest();
  Stub(EndEntityWeaponMotion);
  Stub(StepMissionEntity);
  // The new state has to be stored here, as the test reads the handler back from the entity.
  Stub(SetObjectState, [](Ptr<EntityRecord> e, EntityState s) {
    e->state_handler = s;
    return 0;
  });
  const auto& pairs = Stub(SpawnObjectEffectPair);
  Stub(RandomNext, [] { return 0x4000; });
  const auto& animations = Stub(PlayAnimation);
  EntityTypeStateTable[0]->death = EntityState(0x190B00);
  Spawn(0)->destruction_mode = 6;
  Spawn(0)->options = 0x20;
  Lose(4);
  EXPECT_EQ(entity->life_flags, EntityRecord::kDying);
  EXPECT_EQ(entity->state_handler.Load().pc, 0x190B00u);
  EXPECT_EQ(entity->destruction_countdown, 6);
  EXPECT_THAT(pairs, ElementsAre(FieldsAre(Object(0), 6, -1, _)));
  EXPECT_THAT(animations, ElementsAre(FieldsAre(Object(0), 29, 30, 0)));
  // Dying, it takes no more events.
  ForgetStubCalls();
  // A live flyer would lose a mount here. With the dying mark set the event is dropped before any
  // routine is called, and parts_lost keeps the core's bit alone.
  Lose(2);
  EXPECT_TRUE(StubCallNames().empty());
  EXPECT_EQ(entity->parts_lost, 0x01u);
}

// A case address that the event does not handle itself is called as a routine with the flyer's
// entity and the part. Role 4 then neither sets its bit nor destroys anything.
TEST_F(Flyer, ARoleCaseThatIsNoneOfItsOwnContinuesThere) {
  PartRoleCasesForTest();
  const Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>)> elsewhere(0x190C00);
  const auto& calls = Stub(elsewhere);
  RoleCase(4, 0x190C00);
  Lose(4);
  EXPECT_THAT(calls, ElementsAre(FieldsAre(entity, part)));
  EXPECT_EQ(entity->parts_lost, 0u);
}

// Event 4 is a hit. Attacker kind 2 is a player, whose number selects the record to mark, and the
// damage flag 0x0080 alerts the flyer: the answer is 100 and its flinch countdown is set to the
// same.
TEST_F(Flyer, APartHitMarksThePlayerAndAlertsTheFlyer) {
  const Ptr<DamageRecord> damage = New<DamageRecord>();
  part->info.Load()->mount_link = 0x0805;
  part->attacker_kind = 2;
  part->attacker = 1;
  damage->flags = 0x0080;
  EXPECT_EQ(MultiPartFlyerObjectEvent(Object(0), 4, part, damage), 100);
  EXPECT_EQ(PlayerRecords[1]->status, 0x0001);
  EXPECT_EQ(entity->flinch, 100);
  // Kept from alerts: the answer is the same but the countdown stays.
  entity->flinch = 3;
  entity->flag_bits = kFlinchProofBit;
  EXPECT_EQ(NotePartHit(entity, part, damage), 100);
  EXPECT_EQ(entity->flinch, 3);
  // A hit by no player that does not alert; a part with no link; other events and objects.
  part->attacker_kind = 1;
  damage->flags = 0;
  PlayerRecords[1]->status = 0;
  EXPECT_EQ(NotePartHit(entity, part, damage), 0);
  part->info.Load()->mount_link = 0;
  // The attacker is a player again, so the status staying 0 is due to the missing link alone.
  part->attacker_kind = 2;
  EXPECT_EQ(NotePartHit(entity, part, damage), 0);
  EXPECT_EQ(PlayerRecords[1]->status, 0);
  EXPECT_EQ(MultiPartFlyerObjectEvent(Object(0), 5, part, damage), 4);
  Object(0)->flags = 0x0004;
  EXPECT_EQ(MultiPartFlyerObjectEvent(Object(0), 4, part, damage), 4);
  // The flag 0x0004 is still set, yet the answer changes from 4 to 3, so the kind is checked
  // before the flags.
  Object(0)->kind = 1;
  EXPECT_EQ(MultiPartFlyerObjectEvent(Object(0), 4, part, damage), 3);
}

}  // namespace
}  // namespace lifted
