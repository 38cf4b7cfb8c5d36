// The burst shooter, the changeover and the player gunner.
#include "entity_fixture.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Two weapon entries with different numbers, so that a test can tell which entry each value came
// from. The high four bits of the muzzle byte are the number of shots and the low four the first
// row, so 0x15 means one shot from row 5.
struct BurstShooter : EntityFixture {
  BurstShooter() {
    Stub(DispatchObjectKind);
    animations = &Stub(PlayAnimation);
    shots = &Stub(SpawnEntityEffect);
    const Ptr<WeaponEntry> first = &Spawn(0)->weapons[0];
    first->weapon = 41;
    first->cooldown = 6;
    first->muzzle = 0x32;  // three shots from row 2
    Spawn(0)->weapons[1]->weapon = 42;
    Spawn(0)->weapons[1]->cooldown = 4;
    Spawn(0)->weapons[1]->muzzle = 0x15;
    entity->shot_interval = 2;
  }
  // Runs the burst step for a frame, and the state's ageing of the requests after it.
  void Frame(u16 requests) {
    entity->requests = requests;
    StepShooterBurst(entity, Object(0));
    // This must follow the step, which compares the two fields to find a request that has just
    // risen. Copied earlier, each request would look held and nothing would start.
    entity->previous_requests = requests;
  }
  const Ptr<EntityRecord> entity = Entity(0);
  const Calls<Ptr<ModelRecord>, i32, i32, i32>* animations;
  const Calls<Ptr<EntityRecord>, i32, i32, Ptr<Vec4>, Ptr<ObjectRecord>, Ptr<void>>* shots;
};

// The interval is read as a signed byte, so 0x80 is -128 and is raised to 1 just as 0 is. A second
// weapon counts only if its muzzle byte holds at least one shot: 0x10 does, while 0x0F has a row
// but no shots.
TEST_F(BurstShooter, TheSetUpTakesAtLeastOneFrameBetweenShotsAndAlternatesWithASecondWeapon) {
  const auto& states = Stub(SetObjectState);
  struct Case {
    u8 interval, muzzle, shot_interval, alternates;
  };
  for (const Case& c : {Case{0, 0x0F, 1, 0}, Case{0x80, 0x10, 1, 1}, Case{3, 0x0F, 3, 1}}) {
    Spawn(0)->facing_armour = static_cast<i8>(c.interval);
    Spawn(0)->weapons[1]->muzzle = c.muzzle;
    InitBurstShooterKind(entity, Object(0));
    EXPECT_EQ(entity->shot_interval, c.shot_interval);
    EXPECT_EQ(entity->alternates_weapons, c.alternates);  // once set, it stays
  }
  EXPECT_EQ(entity->attack_routine.Load().pc, 0x185650u);
  EXPECT_EQ(states.size(), 3u);
  EXPECT_THAT(states[0], FieldsAre(entity, EntityState(0x1851F8)));
}

// Each frame handles the target, thinks if allowed, runs the burst step, then moves the requests
// to the previous ones and clears them. The return value is the request word of that frame, from
// before the clearing.
TEST_F(BurstShooter, TheStateKeepsItsTargetThinksWhenAllowedAndAgesTheRequests) {
  i32 drawn = 0;
  // The first draw is compared with the percentage and the second goes into the hold time. While
  // the hold runs there are no more draws, so the count stays at 2 in the second frame.
  const auto& draws = Stub(RandomNext, [&] { return drawn++ == 0 ? 10 : 2 << 14; });
  const auto& thinks = Stub(BurstShooterThink, [](Ptr<EntityRecord> e, Ptr<ObjectRecord>) {
    e->requests = e->requests | 0x8000;
  });
  const auto& bursts = Stub(StepShooterBurst);
  entity->assigned_target = Object(1);
  entity->assigned_target_percent = 11;  // the draw of 10 takes it
  InitBurstShooterKind::Body(entity, Object(0));
  entity->requests = 0x20;
  EXPECT_EQ(BurstShooterState(entity, Object(0)), 0x20u);  // bit 51 clear: no thinking
  EXPECT_EQ(draws.size(), 2u);
  EXPECT_EQ(entity->chosen_target, Object(1));
  EXPECT_EQ(entity->target_hold_countdown, 260);
  EXPECT_NE(entity->flag_bits & kTargetChosen, 0u);
  EXPECT_THAT(thinks, IsEmpty());
  EXPECT_EQ(entity->requests, 0);
  EXPECT_EQ(entity->previous_requests, 0x20);

  entity->flag_bits = entity->flag_bits | kAttackFlag;
  // The thinking adds 0x8000 to an empty word. Had the first frame not cleared the requests, 0x20
  // would show here as well.
  EXPECT_EQ(BurstShooterState(entity, Object(0)), 0x8000u);
  EXPECT_EQ(entity->target_hold_countdown, 259);
  EXPECT_EQ(draws.size(), 2u);
  EXPECT_THAT(thinks, ElementsAre(FieldsAre(entity, Object(0))));
  // The burst step ran in both frames, so a burst under way goes on even when thinking is not
  // allowed.
  EXPECT_EQ(bursts.size(), 2u);
}

// Without a target nothing is asked. With one, mode 0 asks for 0x1000, mode 1 asks for 0x8000 if
// the fire window accepts, and mode 2 asks for nothing.
TEST_F(BurstShooter, TheThinkRoutineAsksToOpenWhenClosedAndToFireInTheFirstWindowWhenOpen) {
  const auto& situations = Stub(BuildEntitySituation);
  const auto& windows = Stub(CheckWeaponFireEnvelope, [](Ptr<EntityRecord>, Ptr<ObjectRecord>,
                                                         Ptr<EntitySituation>, i32) { return 1; });
  struct Case {
    bool target;
    i8 mode;
    u16 requests;
  };
  // A weapon other than 0 is held so that the slot check below can tell a fixed slot from the
  // current weapon.
  entity->weapon = 1;
  for (const Case& c : {Case{false, 0, 0}, Case{true, 0, 0x1000}, Case{false, 1, 0},
                        Case{true, 1, 0x8000}, Case{true, 2, 0}}) {
    entity->chosen_target = c.target ? Object(1) : Ptr<ObjectRecord>(nullptr);
    entity->action_mode = c.mode;
    entity->requests = 0;
    BurstShooterThink(entity, Object(0));
    EXPECT_EQ(entity->requests, c.requests) << c.target << " " << i32{c.mode};
  }
  // The situation is built in all five cases, but the window is checked only in the one with a
  // target and mode 1.
  EXPECT_EQ(situations.size(), 5u);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(std::get<3>(windows[0]), 0);  // slot 0 whatever the weapon
}

// Opening blocks for 40 frames and closing for 120, both counted in the weapon cooldown. A change
// of mode also drops the locked target.
TEST_F(BurstShooter, ARisingModeRequestOpensOrClosesWithItsAnimationAndBlocksForItsFrames) {
  entity->locked_target = Object(2);
  Frame(0x1000);
  EXPECT_EQ(entity->action_mode, 1);
  EXPECT_EQ(entity->weapon_cooldown, 40);
  EXPECT_EQ(entity->locked_target, nullptr);
  // The request stays held while the cooldown runs out, so the next frame shows that a finished
  // cooldown is not enough: the request must be released and rise again.
  for (int i = 0; i < 40; ++i) Frame(0x1000);
  EXPECT_EQ(entity->weapon_cooldown, 0);
  Frame(0x1000);  // held: no change
  EXPECT_EQ(entity->action_mode, 1);
  // The released frame clears the bit in the previous requests, which lets the next 0x1000 count
  // as rising.
  Frame(0);
  Frame(0x1000);
  EXPECT_EQ(entity->action_mode, 0);
  EXPECT_EQ(entity->weapon_cooldown, 120);
  EXPECT_THAT(*animations,
              ElementsAre(FieldsAre(Object(0), 1, 1, 0), FieldsAre(Object(0), 0, 80, 0)));
}

// Starting a burst takes the cooldown, shot count and first row from the current entry, then
// switches the weapon. The shots read their effect and data through the switched weapon, so the
// first burst uses rows 2 to 4 of entry 0 with effect 42 of entry 1.
TEST_F(BurstShooter, ABurstFiresItsShotsOnEveryIntervalAndAlternatesTheWeaponForTheNext) {
  entity->action_mode = 1;
  entity->alternates_weapons = 1;
  entity->chosen_target = Object(1);
  Frame(0x8000);
  EXPECT_EQ(entity->weapon_cooldown, 6);  // of the weapon chosen before the switch
  EXPECT_EQ(entity->weapon, 1);
  EXPECT_EQ(entity->locked_target, Object(1));
  std::vector<u16> shot_at;
  for (int i = 0; i < 6; ++i) {
    const size_t before = shots->size();
    Frame(0);
    // The counter is read after the frame has lowered it, so the last shot is logged at 0, on the
    // very frame that ends the burst.
    if (shots->size() > before) shot_at.push_back(entity->weapon_cooldown);
  }
  // The counter falls 5..0; the shots fall on 4, 2 and 0, from rows 2, 3 and 4.
  EXPECT_THAT(shot_at, ElementsAre(4, 2, 0));
  const Ptr<void> data = &Spawn(0)->weapons[1]->data[0];
  EXPECT_THAT(*shots, ElementsAre(FieldsAre(entity, 42, 2, nullptr, Object(1), data),
                                  FieldsAre(entity, 42, 3, nullptr, Object(1), data),
                                  FieldsAre(entity, 42, 4, nullptr, Object(1), data)));
  // The target is locked when the burst starts and let go with its last shot.
  EXPECT_EQ(entity->locked_target, nullptr);
  // The second burst takes entry 1, with a cooldown of 4 and one shot from row 5, and the switch
  // brings the weapon back to 0.
  Frame(0x8000);
  EXPECT_EQ(entity->weapon, 0);
  EXPECT_EQ(entity->weapon_cooldown, 4);
  EXPECT_EQ(entity->burst_shots, 1);
  EXPECT_EQ(entity->burst_row, 5);
}

// A burst can start with no chosen target: the cooldown is set to 6 and runs down, but with no
// locked target no shot leaves. In mode 0 the request does not even set the cooldown.
TEST_F(BurstShooter, AFireRequestWithoutATargetOnlyRunsTheCounter) {
  entity->action_mode = 1;
  Frame(0x8000);
  EXPECT_EQ(entity->weapon_cooldown, 6);
  EXPECT_EQ(entity->locked_target, nullptr);
  for (int i = 0; i < 6; ++i) Frame(0);
  EXPECT_THAT(*shots, IsEmpty());
  entity->action_mode = 0;
  Frame(0x8000);  // closed: no burst
  EXPECT_EQ(entity->weapon_cooldown, 0);
}

// The stubs return values that can be recognised later, 5 for a sound slot and 100 plus the row
// for an effect, so the tests can see where the routine stores each result.
struct Changeover : EntityFixture {
  Changeover() {
    sounds = &Stub(PlaySoundEffectAtHeld, [](i32, i32, Ptr<Vec4>, F32) { return 5; });
    effects = &Stub(SpawnEntityEffectId, [](Ptr<EntityRecord>, i32, i32 row) { return 100 + row; });
    // Six parts are needed because the opening works on parts 3 and 4, and part 5 serves as a
    // neighbour that must stay visible.
    Object(0)->parts = NewBytes(6 * 256).As<ModelPart>();
    Object(0)->part_count = 6;
    const Ptr<SpawnParameters> spawn = Spawn(0);
    spawn->held_sound = 30;
    spawn->held_sound_volume = 2;
    spawn->held_sound_priority = 3;
    spawn->held_sound_range = GuestFloat(400.0);
    spawn->opening_sound = 31;
    spawn->opening_sound_volume = 4;
    spawn->opening_sound_priority = 1;
    spawn->opening_sound_range = GuestFloat(500.0);
    spawn->attached_effect = 7;
    spawn->second_effect = 8;
    spawn->height_above_target = GuestFloat(20.0);
    // 80 marks that no sound is held; a sound starts only while the field has this value.
    entity->held_sound = 80;
  }
  const Ptr<EntityRecord> entity = Entity(0);
  const Calls<i32, i32, Ptr<Vec4>, F32>* sounds;
  const Calls<Ptr<EntityRecord>, i32, i32>* effects;
};

// The climb limit from the spawn parameters is copied to the entity at set-up, so a later change
// of the parameters does not reach that copy.
TEST_F(Changeover, TheSetUpWaitsWithItsAnimationOnAllParts) {
  const auto& states = Stub(SetObjectState);
  const auto& all = Stub(SetAnimationAllParts);
  Spawn(0)->climb_speed_limit = GuestFloat(2.5);
  InitChangeoverKind(entity, Object(0));
  EXPECT_THAT(states, ElementsAre(FieldsAre(entity, EntityState(0x185748))));
  EXPECT_THAT(all, ElementsAre(FieldsAre(Object(0), 24, 1)));
  EXPECT_EQ(entity->unk138, GuestFloat(2.5));
}

// The first frame is the one with a state timer of 0. The test leaves the timer alone for three
// calls, so each runs the first-frame work with other fields changed.
TEST_F(Changeover, TheFirstFrameHoldsItsSoundUnlessOneIsHeldAndSpawnsItsEffect) {
  Object(0)->position->y = GuestFloat(20.0);  // not above the height: it waits
  ChangeoverState(entity, Object(0));
  // Volume and priority travel in one word, the priority in the upper half: 2 | 3 << 16.
  EXPECT_THAT(*sounds,
              ElementsAre(FieldsAre(30, 2 | 3 << 16, &Object(0)->position, GuestFloat(400.0))));
  EXPECT_EQ(entity->held_sound, 5);
  EXPECT_THAT(*effects, ElementsAre(FieldsAre(entity, 7, 12)));
  EXPECT_EQ(entity->effects[0], 112);
  EXPECT_EQ(entity->action_mode, 0);

  // Slot 9 is not 80, so no second sound starts, yet the effect is spawned again; this is the
  // second of the two effects counted below.
  entity->held_sound = 9;  // already held
  ChangeoverState(entity, Object(0));
  entity->held_sound = 80;
  Spawn(0)->held_sound_volume = 0;  // no sound without its first byte
  Spawn(0)->attached_effect = 0;
  // A recognisable value shows that the stored effect is left as it was when there is nothing to
  // spawn.
  entity->effects[0] = 3;
  ChangeoverState(entity, Object(0));
  EXPECT_EQ(sounds->size(), 1u);
  EXPECT_EQ(effects->size(), 2u);
  EXPECT_EQ(entity->effects[0], 3);
  entity->state_timer = 1;  // only on the first frame
  ChangeoverState(entity, Object(0));
  EXPECT_EQ(effects->size(), 2u);
}

// The action mode leads through the change: 0 waits for the height, 1 plays the opening, and 3 is
// the end, after which the state calls nothing more.
TEST_F(Changeover, AboveItsHeightItOpensAndWhenTheOpeningEndsItBecomesAWalkingMachine) {
  StubPending();
  const auto& stops = Stub(StopSoundSlot);
  const auto& plays = Stub(PlaySoundEffectAt);
  const auto& masks = Stub(SetPartAnimationMask);
  const auto& masked = Stub(PlayAnimationMasked);
  const auto& animations = Stub(PlayAnimation);
  const auto& keys = Stub(SpawnKeyFrameEffects);
  // The animation stub reads this by reference, so the test decides in which frame the opening
  // ends.
  i32 finished = 0;
  Stub(IsChannelAnimationFinished, [&](Ptr<ModelRecord>, i32) { return finished; });
  const auto& walks = Stub(InitWalkingMachine);
  // On changing over, the entity takes new spawn parameters from offset 0xC00 of this table, and
  // the halfword at 0xC04, here 650, becomes its hit points.
  const Ptr<u8> common = NewBytes(0x1000).As<u8>();
  CommonMissionTable = common;
  (common + 0xC04).As<u16>()[0] = 650;
  entity->state_timer = 1;
  entity->held_sound = 5;
  Object(0)->position->y = GuestFloat(21.0);
  // At 21, just above the height of 20, the held sound is stopped before its slot is forgotten:
  // the stop call needs the 5 that the field then loses to 80.
  ChangeoverState(entity, Object(0));
  EXPECT_THAT(stops, ElementsAre(FieldsAre(5, 0)));
  EXPECT_EQ(entity->held_sound, 80);
  EXPECT_THAT(plays,
              ElementsAre(FieldsAre(31, 4 | 1 << 16, &Object(0)->position, GuestFloat(500.0))));
  EXPECT_THAT(masks, ElementsAre(FieldsAre(Object(0), 4, 2), FieldsAre(Object(0), 3, 2)));
  EXPECT_THAT(masked, ElementsAre(FieldsAre(Object(0), 2, 25, 0, 0)));
  EXPECT_THAT(animations, ElementsAre(FieldsAre(Object(0), 16, -1, 0)));
  EXPECT_EQ(entity->action_mode, 1);

  // While the opening runs, each frame looks for key frame effects on parts 3 and 4 and sends them
  // to rows 10 and 11.
  ChangeoverState(entity, Object(0));  // still opening
  EXPECT_THAT(keys, ElementsAre(FieldsAre(entity, Object(0), 3, 10, 8),
                                FieldsAre(entity, Object(0), 4, 11, 8)));
  EXPECT_THAT(walks, IsEmpty());
  finished = 1;
  // The recorded calls are dropped so that the checks below see only the frame that ends the
  // opening.
  ForgetStubCalls();
  ChangeoverState(entity, Object(0));
  EXPECT_EQ(Object(0)->parts.Load()[3]->left_out, 1);
  EXPECT_EQ(Object(0)->parts.Load()[4]->left_out, 1);
  EXPECT_EQ(Object(0)->parts.Load()[5]->left_out, 0);
  EXPECT_THAT(*effects, ElementsAre(FieldsAre(entity, 8, 10), FieldsAre(entity, 8, 11)));
  EXPECT_EQ(Object(0)->spawn_parameters.Load().address, common.address + 0xC00);
  EXPECT_EQ(entity->type, 6);
  EXPECT_EQ(entity->hit_points, 650);
  EXPECT_THAT(walks, ElementsAre(FieldsAre(entity, Object(0))));
  EXPECT_EQ(entity->action_mode, 3);
  // The key frames are served once more before the animation is asked whether it has finished, and
  // the walking machine is set up only after both closing effects.
  EXPECT_THAT(StubCallNames(), ElementsAre("SpawnKeyFrameEffects", "SpawnKeyFrameEffects",
                                           "IsChannelAnimationFinished", "SpawnEntityEffectId",
                                           "SpawnEntityEffectId", "InitWalkingMachine"));
  ForgetStubCalls();
  ChangeoverState(entity, Object(0));  // changed over: nothing more
  EXPECT_THAT(StubCallNames(), IsEmpty());
}

// The keys searched run from the second to the last but one. A key gives its effect when its frame
// equals the part's channel frame and its value is below the threshold; the call returns 0 even
// when it spawned one.
TEST_F(Changeover, KeyFrameEffectsComeFromTheInnerKeysOnThePartsFrameBelowTheThreshold) {
  KeyFrameThreshold = GuestFloat(0.5);
  const Ptr<AnimationState> state = New<AnimationState>();
  Object(0)->animation = state;
  const Ptr<AnimationTrack> tracks = New<AnimationTrack>(6);
  // The part's channel animation picks the track table, and the part's own number picks the track
  // in it, hence entry 7 and track 2.
  state->track_table[7] = tracks;
  const Ptr<ModelPart> part = Object(0)->parts.Load() + 2;
  part->channel_animation = 7;
  part->channel_frame = 12;
  const Ptr<AnimationKey> keys = New<AnimationKey>(5);
  tracks[2]->keys = keys;
  // Keys 0 and 4 match but are never looked at; key 2 is not below the threshold.
  const double values[] = {0.0, 0.25, 0.5, 0.0, 0.0};
  const u16 frames[] = {12, 12, 12, 12, 12};
  for (int i = 0; i < 5; ++i) {
    keys[i]->frame = frames[i];
    keys[i]->effect_value = GuestFloat(values[i]);
  }
  // The value of key 3 is 0, below the threshold, so only the different frame keeps it out. Of the
  // five keys that leaves key 1 alone.
  keys[3]->frame = 13;
  tracks[2]->key_count = 5;
  EXPECT_EQ(SpawnKeyFrameEffects(entity, Object(0), 2, 10, 44), 0);
  EXPECT_THAT(*effects, ElementsAre(FieldsAre(entity, 44, 10)));
  // With two keys there is no inner one, so nothing is spawned; with three, key 1 becomes an inner
  // key and matches again.
  tracks[2]->key_count = 2;
  SpawnKeyFrameEffects(entity, Object(0), 2, 10, 44);
  EXPECT_EQ(effects->size(), 1u);
  tracks[2]->key_count = 3;
  SpawnKeyFrameEffects(entity, Object(0), 2, 10, 44);
  EXPECT_EQ(effects->size(), 2u);
}

// The heading and the yaw have different wraps, 6 and 4, and the three aim constants differ too,
// so a mix-up of any two would change a result.
struct PlayerGunner : EntityFixture {
  PlayerGunner() {
    PlayerRecords[0]->object = Object(2);
    situations = &Stub(BuildEntitySituation);
    weapons = &Stub(SelectEntityWeapon);
    fire_requests = &Stub(RequestObjectFire);
    aims = &Stub(StepEntityAim);
    fires = &Stub(FireEntityWeapon);
    effects = &Stub(SpawnEntityEffectId);
    GunnerHeadingUpper = GuestFloat(3.0);
    GunnerHeadingUpperWrap = GuestFloat(6.0);
    GunnerHeadingLower = GuestFloat(-3.0);
    GunnerHeadingLowerWrap = GuestFloat(6.0);
    GunnerYawOffset = GuestFloat(1.0);
    GunnerYawWrap = GuestFloat(4.0);
    GunnerTurnDamping = GuestFloat(0.5);
    GunnerAimAcceleration = GuestFloat(0.1);
    GunnerAimRateLimit = GuestFloat(0.2);
    GunnerAimDecay = GuestFloat(0.3);
  }
  const Ptr<EntityRecord> entity = Entity(0);
  const Calls<Ptr<EntityRecord>, Ptr<EntitySituation>, Ptr<ObjectRecord>>* situations;
  const Calls<Ptr<EntityRecord>, Ptr<SpawnParameters>, Ptr<EntitySituation>>* weapons;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<EntitySituation>>* fire_requests;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, F32, F32, F32>* aims;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<ObjectRecord>, Ptr<Vec4>, i32>* fires;
  const Calls<Ptr<EntityRecord>, i32, i32>* effects;
};

TEST_F(PlayerGunner, TheSetUpOnlyInstallsTheState) {
  const auto& states = Stub(SetObjectState);
  InitPlayerGunnerKind(entity, Object(0));
  EXPECT_THAT(states, ElementsAre(FieldsAre(entity, EntityState(0x185A80))));
}

// The target comes from the first player record in every frame. The situation, the aim and the
// firing also run every frame; the choice of weapon and the fire request need the attack flag.
TEST_F(PlayerGunner, ItAimsAtTheFirstPlayerAndChoosesWeaponsOnlyWhenAllowed) {
  entity->requests = 0x8020;
  // Frame 1 spawns no repeating effect, which keeps that call out of the list of names at the end.
  BattleFrameCounter = 1;
  PlayerGunnerState(entity, Object(0));
  EXPECT_EQ(entity->chosen_target, Object(2));
  EXPECT_EQ(entity->locked_target, Object(2));
  ASSERT_EQ(situations->size(), 1u);
  EXPECT_EQ(std::get<2>((*situations)[0]), Object(2));
  EXPECT_THAT(*weapons, IsEmpty());
  EXPECT_THAT(*fire_requests, IsEmpty());
  EXPECT_THAT(*aims, ElementsAre(FieldsAre(entity, Object(0), GuestFloat(0.1), GuestFloat(0.2),
                                           GuestFloat(0.3))));
  // Of the request word 0x8020 only the fire bit reaches the firing routine.
  EXPECT_THAT(*fires, ElementsAre(FieldsAre(entity, Object(0), Object(2), nullptr, 0x8000)));

  entity->flag_bits = kAttackFlag;
  PlayerGunnerState(entity, Object(0));
  // Both routines must be given the very block that was filled in this frame, so the pointers are
  // compared.
  const Ptr<EntitySituation> block = std::get<1>((*situations)[1]);
  EXPECT_THAT(*weapons, ElementsAre(FieldsAre(entity, Spawn(0), block)));
  EXPECT_THAT(*fire_requests, ElementsAre(FieldsAre(entity, Object(0), block)));
  // The calls were not forgotten in between, so the list covers both frames. The situation must
  // come first, since the two choices read it, and the aim steps before the shot.
  EXPECT_THAT(StubCallNames(),
              ElementsAre("BuildEntitySituation", "StepEntityAim", "FireEntityWeapon",
                          "BuildEntitySituation", "SelectEntityWeapon", "RequestObjectFire",
                          "StepEntityAim", "FireEntityWeapon"));
}

// The heading is wrapped as often as needed, from either side, while the yaw is wrapped at most
// once. The rate is added first and damped afterwards.
TEST_F(PlayerGunner, TheHeadingTurnsByADampedRateAndIsWrappedAndTheYawOnce) {
  Object(0)->angles->y = GuestFloat(20.5);
  entity->yaw_rate = GuestFloat(0.5);
  BattleFrameCounter = 1;
  PlayerGunnerState(entity, Object(0));
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(3.0));  // 21 less three wraps
  EXPECT_EQ(entity->yaw, GuestFloat(0.0));           // 4 is above 1, less one wrap
  EXPECT_EQ(entity->yaw_rate, GuestFloat(0.25));
  Object(0)->angles->y = GuestFloat(-16.0);
  // A rate of 0 leaves the wrap alone to be seen: -16 + 18 = 2. The yaw is then 2 + 1, above 1,
  // and loses one wrap of 4.
  entity->yaw_rate = GuestFloat(0.0);
  PlayerGunnerState(entity, Object(0));
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(2.0));
  EXPECT_EQ(entity->yaw, GuestFloat(3.0) - GuestFloat(4.0));
}

// Frames 0, 3, 6 and 9 spawn. Their rows fit half the frame number, modulo 4, added to 0x14: the
// halves 0, 1, 3 and 4 give 0, 1, 3 and 0.
TEST_F(PlayerGunner, ItsEffectRepeatsOnEveryThirdFrameOnOneOfFourRows) {
  for (u32 frame = 0; frame < 10; ++frame) {
    BattleFrameCounter = frame;
    PlayerGunnerState(entity, Object(0));
  }
  EXPECT_THAT(*effects, ElementsAre(FieldsAre(entity, 198, 0x14), FieldsAre(entity, 198, 0x15),
                                    FieldsAre(entity, 198, 0x17), FieldsAre(entity, 198, 0x14)));
}

}  // namespace
}  // namespace lifted
