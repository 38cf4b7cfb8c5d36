// The weapon slots of a made-up machine: their set-up and launch points, the switch, the rounds
// and the readiness to fire, and the runner.
#include <tuple>

#include "lifted/camera/fire_control/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/sound/routines.h"
#include "weapons_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Words for the table at `kSlotModelCases`, which is indexed by the item's kind. The first makes a
// slot take attached objects 0 and 1, the second the machine's own model.
constexpr u32 kBothAttachedModels = 0x14E144, kMachineModel = 0x14E150;

class Slots : public WeaponTest {
 protected:
  // Launch points without a model hang on the identity matrix, so it has to hold real values
  // before any slot is set up.
  Slots() { PlantFloats(&IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}); }
};

TEST_F(Slots, EachSlotIsTiedToItsItemModelsAndClassAndNoneIsEntered) {
  StubPending();
  const auto& aim_stance = Stub(SetUpAimStanceWeapon);
  const auto& resets = Stub(ResetModelPose);
  const Ptr<ModelRecord> left = NewModel(2), right = NewModel(2), own = NewModel(2);
  machine->attached_objects[0] = left.As<ObjectRecord>();
  machine->attached_objects[1] = right.As<ObjectRecord>();
  machine->object = own.As<ObjectRecord>();
  // Kind 2 is given both attached models and kind 4 the machine's own, so the two slots take
  // different paths through the set-up.
  Ptr<u32>{kSlotModelCases}[2] = kBothAttachedModels;
  Ptr<u32>{kSlotModelCases}[4] = kMachineModel;
  machine->spec->weapon_slot_count = 2;
  Item(0)->kind = 2;
  Item(0)->weapon_class = 0;
  Item(1)->kind = 4;
  Item(1)->weapon_class = 2;
  // Slot numbers, lock-out and effect pointer are planted as left-overs, to show that the set-up
  // clears them.
  machine->weapon_slot = 1;
  machine->selected_weapon_slot = 1;
  Slot(0)->lock_out = 5;
  Slot(0)->anchored_effects[1] = Ptr<void>(0x1234);

  EXPECT_EQ(InitWeaponSlots(machine), 1);

  EXPECT_EQ(Slot(0)->item, Item(0));
  EXPECT_EQ(Slot(0)->first_model, left);
  EXPECT_EQ(Slot(0)->second_model, right);
  EXPECT_EQ(Slot(0)->lock_out, 0);
  EXPECT_FALSE(Slot(0)->anchored_effects[1]);
  // Class 0 gets the direct fire routines written straight into the slot. No state is set at this
  // stage.
  EXPECT_EQ(Slot(0)->always_run.Load(), SlotRoutine(UpdateWeaponModelPoses));
  EXPECT_EQ(Slot(0)->enter.Load(), SlotRoutine(EnterDirectFireWeapon));
  EXPECT_EQ(Slot(0)->trigger.Load(), SlotRoutine(DirectFireWeaponTrigger));
  EXPECT_EQ(Slot(0)->inactive.Load(), SlotRoutine(EaseFirstModelPartsInactive));
  EXPECT_FALSE(Slot(0)->state.Load());
  // The machine's own model is the second slot's, but is not reset.
  EXPECT_EQ(Slot(1)->first_model, own);
  EXPECT_FALSE(Slot(1)->second_model);
  EXPECT_THAT(resets, ElementsAre(FieldsAre(left), FieldsAre(right)));
  // Class 2 is handed to a set-up routine of its own. As that is stubbed here, the slot's enter
  // routine stays empty.
  EXPECT_THAT(aim_stance, ElementsAre(FieldsAre(machine, Slot(1))));
  EXPECT_FALSE(Slot(1)->enter.Load());
  // A slot comes out of the set-up with at least one launch point.
  EXPECT_EQ(Slot(1)->launch_point_count, 1);
  EXPECT_EQ(machine->weapon_slot, 0);
  EXPECT_EQ(machine->selected_weapon_slot, 0);
  // The machine points at slot 0 but is suspended, since no enter routine has been run for it.
  EXPECT_EQ(machine->weapon_slot_suspended, 1);
}

TEST_F(Slots, TheKindsCaseChoosesTheModels) {
  StubPending();
  Ptr<ObjectRecord> models[6];
  // Six different objects, so the pointer found in a slot tells which attachment it came from.
  for (i32 n = 0; n < 6; ++n) machine->attached_objects[n] = models[n] = New<ObjectRecord>();
  machine->object = New<ObjectRecord>();
  struct Case {
    u32 word;
    Ptr<ObjectRecord> first, second;
  };
  // The words pick attachment 5, 0 or 1 alone, 0 and 1 together, or the machine's own object.
  const Case cases[] = {
      {0x14E12C, models[5], nullptr},       {0x14E134, models[0], nullptr},
      {0x14E13C, models[1], nullptr},       {0x14E144, models[0], models[1]},
      {0x14E150, machine->object, nullptr},
  };
  for (const Case& c : cases) {
    Item(0)->kind = 6;
    // The kind stays 6 and just the word changes, so the word alone accounts for the different
    // models.
    Ptr<u32>{kSlotModelCases}[6] = c.word;
    InitWeaponSlot(machine, 0);
    EXPECT_EQ(Slot(0)->first_model, Ptr<ModelRecord>(c.first)) << std::hex << c.word;
    EXPECT_EQ(Slot(0)->second_model, Ptr<ModelRecord>(c.second)) << std::hex << c.word;
  }
  // Kind 7 takes no model. The slot still holds the machine's object from the last case, so this
  // also shows that both pointers are cleared.
  Item(0)->kind = 7;
  InitWeaponSlot(machine, 0);
  EXPECT_FALSE(Slot(0)->first_model);
  EXPECT_FALSE(Slot(0)->second_model);
}

TEST_F(Slots, TheSlotCountIsKeptToTheSlotRecordsThatTheMachineHolds) {
  StubPending();
  Stub(ResetModelPose);
  const auto& set_up = Stub(SetUpMultiLockLauncher);
  // With class 1 on all five items, the number of calls to the stubbed launcher set-up is the
  // number of slots initialised.
  for (i32 n = 0; n < 5; ++n) Item(n)->weapon_class = 1;
  // Past the fourth slot record lie the machine's mounted effects.
  const Ptr<u8> after = (Slot(3) + 1).As<u8>();
  // A byte pattern behind the last slot record would show any write made for a fifth slot.
  for (i32 i = 0; i < 0x200; ++i) after[i] = 0xA5;
  // One more than the four slot records there are.
  machine->spec->weapon_slot_count = 5;

  InitWeaponSlots(machine);
  EXPECT_EQ(set_up.size(), 4u);
  EXPECT_EQ(HostBytes(after, 0x200), std::vector<u8>(0x200, 0xA5));

  // The runner keeps to them too, and a slot beyond them cannot fire.
  Slot(0)->always_run = nullptr;
  for (i32 n = 0; n < 4; ++n) Slot(n)->always_run = UpdateWeaponModelPoses;
  const auto& always = Stub(UpdateWeaponModelPoses);
  // The count in the spec is still 5, so the runner has to apply the limit for itself.
  RunWeaponSlots(machine);
  EXPECT_EQ(always.size(), 4u);
  // Control is on and the suspension lifted, so that neither of them accounts for the refusal of
  // slot 4.
  machine->control_enabled = 1;
  machine->weapon_slot_suspended = 0;
  EXPECT_EQ(CanFireWeaponSlot(machine, 4), 0);
}

TEST_F(Slots, WithNoSlotsOnlyTheMachinesSlotBytesAreSet) {
  StubPending();
  machine->weapon_slot = 3;
  machine->selected_weapon_slot = 2;
  Slot(0)->lock_out = 7;
  EXPECT_EQ(InitWeaponSlots(machine), 1);
  EXPECT_THAT(StubCallNames(), IsEmpty());
  // Without slots no slot record is touched, so the planted lock-out survives.
  EXPECT_EQ(Slot(0)->lock_out, 7);
  EXPECT_EQ(machine->weapon_slot, 0);
  EXPECT_EQ(machine->selected_weapon_slot, 0);
  EXPECT_EQ(machine->weapon_slot_suspended, 1);
}

TEST_F(Slots, AModelIsResetToRestWithEveryPartOnChannelZero) {
  // The 7 stands out as a result, to show that the reset returns what this call gives.
  const auto& sets = Stub(SetAnimationAllParts, [](Ptr<ModelRecord>, i32, i32) { return 7; });
  const Ptr<ModelRecord> model = NewModel(3);
  // Eight floats cover two vectors, and both have to come back as 0, 0, 0, 1.
  PlantFloats(model->position, {1, 2, 3, 4, 5, 6, 7, 8});
  for (i32 i = 0; i < 3; ++i) (model->parts + i)->channel_mask = 6;
  EXPECT_EQ(ResetModelPose(model), 7);
  EXPECT_THAT(HostFloats(model->position, 8), ElementsAre(0, 0, 0, 1, 0, 0, 0, 1));
  for (i32 i = 0; i < 3; ++i) {
    // Bit 0, which is channel zero, replaces the planted mask 6.
    EXPECT_EQ((model->parts + i)->channel_mask, 1);
    EXPECT_EQ((model->parts + i)->channel_animation, ModelPart::kNoAnimation);
  }
  EXPECT_THAT(sets, ElementsAre(FieldsAre(model, 0, 0)));
}

// Looks points up by number: found on the models and numbers given.
class LaunchPoints : public Slots {
 protected:
  // Replaces the marker lookup with a list of model and point number pairs. A lookup that is not
  // in the list returns 0, as a model without that marker would.
  void FindPoints(std::vector<std::pair<u32, float>> found) {
    Stub(BuildMarkerFrame,
         [this, found](Ptr<PoseElement> entry, Ptr<ModelRecord> model, i32, F32 point) {
           // Lookups are noted whether or not they succeed, so the tests can check the search
           // order and where it stops.
           lookups.emplace_back(model.address, HostFloat(point));
           for (const auto& [on, number] : found) {
             if (on == model.address && number == HostFloat(point)) {
               // The point's number is left in the frame, so a kept entry can be traced to the
               // lookup that filled it.
               entry->frame->translation->x = point;
               return 1;
             }
           }
           return 0;
         });
  }
  std::vector<std::pair<u32, float>> lookups;
  const Ptr<ModelRecord> first = NewModel(1), second = NewModel(1);
};

TEST_F(LaunchPoints, TheFirstFivePointsFoundInCallOrderAreKept) {
  const Ptr<WeaponSlotRecord> slot = TieSlot(0, first, second);
  // Seven points exist but five are kept. For each number from 12 up, the first model is asked
  // before the second.
  FindPoints({{first.address, 12},
              {second.address, 12},
              {first.address, 13},
              {second.address, 14},
              {first.address, 15},
              {second.address, 15},
              {first.address, 16}});
  CollectLaunchPoints(slot);
  EXPECT_EQ(slot->launch_point_count, 5);
  std::vector<float> numbers;
  for (i32 n = 0; n < 5; ++n)
    numbers.push_back(HostFloat((slot->launch_points + n)->frame->translation->x));
  EXPECT_THAT(numbers, ElementsAre(12, 12, 13, 14, 15));
  // Once the list is full, no further lookup is made.
  EXPECT_EQ(lookups.size(), 7u);
  EXPECT_EQ(lookups.back(), std::make_pair(first.address, 15.0f));
}

TEST_F(LaunchPoints, KindThreeNumbersItsPointsFromSixtyTwo) {
  const Ptr<WeaponSlotRecord> slot = TieSlot(0, first);
  Item(0)->kind = 3;
  FindPoints({{first.address, 62}});
  CollectLaunchPoints(slot);
  EXPECT_EQ(slot->launch_point_count, 1);
  EXPECT_EQ(lookups.front().second, 62.0f);
  // Five numbers are tried, 62 to 66. With a single point found the list never fills, so the
  // search runs to the end of the range.
  EXPECT_EQ(lookups.back().second, 66.0f);
}

TEST_F(LaunchPoints, WithoutPointsOneEntryHangsOnTheFirstModelOrTheIdentity) {
  FindPoints({});
  struct Case {
    Ptr<ModelRecord> first, second;
    Ptr<Matrix4> parent;
  };
  // A second model does not stand in for a missing first one: the entry then hangs on the
  // identity.
  for (const Case& c : {Case{first, nullptr, first->matrix}, Case{nullptr, second, &IdentityMatrix},
                        Case{nullptr, nullptr, &IdentityMatrix}}) {
    const Ptr<WeaponSlotRecord> slot = TieSlot(0, c.first, c.second);
    // Nines in the frame show that the fallback entry is written out in full and not left as it
    // was.
    PlantFloats(slot->launch_points->frame, std::vector<double>(16, 9));
    CollectLaunchPoints(slot);
    EXPECT_EQ(slot->launch_point_count, 1);
    EXPECT_EQ(slot->launch_points->node_matrix, c.parent);
    EXPECT_EQ(HostFloats(slot->launch_points->frame, 16), HostFloats(&IdentityMatrix, 16));
  }
}

TEST_F(LaunchPoints, TheTimedEffectWeaponTakesEveryLookupWhateverItFinds) {
  const Ptr<WeaponSlotRecord> slot = TieSlot(0, first, second);
  // This id takes another lookup routine, stubbed below, in place of the usual one.
  Item(0)->id = 88;
  std::vector<std::pair<u32, double>> found;
  Stub(FloatToDouble, [](F32 value) { return GuestDouble(HostFloat(value)); });
  Stub(BuildMarkerFramePart,
       [&](Ptr<PoseElement>, Ptr<ModelRecord> model, i32 fallback, F32 point) {
         EXPECT_EQ(fallback, 0);  // the low word of the number as a double
         found.emplace_back(model.address, HostFloat(point));
         // Each lookup reports failure, and the entries are counted all the same.
         return 0;
       });
  CollectLaunchPoints(slot);
  EXPECT_EQ(slot->launch_point_count, 5);
  // The order is the usual one, both models for each number, but with no lookup dropped the five
  // entries are used up at 14 on the first model.
  EXPECT_THAT(found,
              ElementsAre(std::make_pair(first.address, 12.0), std::make_pair(second.address, 12.0),
                          std::make_pair(first.address, 13.0), std::make_pair(second.address, 13.0),
                          std::make_pair(first.address, 14.0)));
}

// Slots 0 to count - 1, all usable until a case says otherwise.
class Switching : public Slots {
 protected:
  Switching() {
    StubPending();
    Stub(ResetLockOnTargets);
    // Binding and pressed buttons share one bit, so the switch counts as pressed until a test
    // changes the buttons.
    machine->spec->binding738 = 0x0100;
    machine->pressed_buttons = 0x0100;
    for (i32 n = 0; n < 5; ++n) {
      TieSlot(n);
      // Rounds left, together with a kind other than 5, make a slot usable.
      Item(n)->ammunition = 3;
      Item(n)->kind = 7;  // no weapon models
    }
  }
};

TEST_F(Switching, APressSelectsTheNextUsableSlotInTurn) {
  struct Case {
    i32 count, selected;
    std::vector<i32> unusable;  // empty, or of kind 5
    i32 result, now_selected;
  };
  // The search starts behind the selected slot and wraps round: from 2 of 3 it goes to 0, and on
  // to 1 if 0 is unusable. Coming back to the selected slot ends it with 0 and no change, which
  // also makes it stop when nothing is usable.
  const Case cases[] = {
      {3, 0, {}, 1, 1},        {3, 2, {}, 1, 0},     {3, 2, {0}, 1, 1},
      {3, 0, {1}, 1, 2},       {3, 0, {1, 2}, 0, 0},  // only the selected one is usable
      {3, 0, {0, 1, 2}, 0, 0},                        // nothing is
      {1, 0, {}, 0, 0},        {2, 1, {}, 1, 0},
  };
  for (const Case& c : cases) {
    machine->spec->weapon_slot_count = static_cast<u8>(c.count);
    machine->selected_weapon_slot = static_cast<u8>(c.selected);
    // The items are made usable again first, as the case before may have emptied some.
    for (i32 n = 0; n < 5; ++n) {
      Item(n)->ammunition = 3;
      Item(n)->kind = 7;
    }
    for (size_t k = 0; k < c.unusable.size(); ++k) {
      // Entries of the list are disabled in turn by the two possible causes: for slots 1 and 2,
      // slot 1 loses its rounds and slot 2 becomes kind 5.
      if (k % 2 == 0) {
        Item(c.unusable[k])->ammunition = 0;
      } else {
        Item(c.unusable[k])->kind = 5;
      }
    }
    EXPECT_EQ(SelectNextWeaponSlot(machine), c.result) << c.count << " " << c.selected;
    EXPECT_EQ(machine->selected_weapon_slot, c.now_selected) << c.count << " " << c.selected;
  }
  machine->spec->weapon_slot_count = 3;
  machine->selected_weapon_slot = 0;
  // A button other than the bound one leaves the selection alone, although slot 1 could be chosen.
  machine->pressed_buttons = 0x0200;
  EXPECT_EQ(SelectNextWeaponSlot(machine), 0);
  EXPECT_EQ(machine->selected_weapon_slot, 0);
}

TEST_F(Switching, TheChangeWaitsForTheLockOutAndTheStatesThatHoldIt) {
  const auto& sounds = Stub(PlaySoundEffect);
  // The switch sound is played for the machine that this check accepts, so it has to say yes for
  // the sound to be seen.
  Stub(IsModePlayerMachine, [](Ptr<MachineRecord>) { return 1; });
  const auto& leaves =
      Stub(LeaveDirectFireWeapon, [](Ptr<MachineRecord>, Ptr<WeaponSlotRecord>) { return 1; });
  const auto& enters =
      Stub(EnterDirectFireWeapon, [](Ptr<MachineRecord>, Ptr<WeaponSlotRecord>) { return 1; });
  for (i32 n = 0; n < 3; ++n) {
    Slot(n)->leave = LeaveDirectFireWeapon;
    Slot(n)->enter = EnterDirectFireWeapon;
  }
  machine->spec->weapon_slot_count = 3;
  // A running lock-out on the current slot delays the change of weapon, but not the new selection.
  Slot(0)->lock_out = 4;

  // Selection and change are separate steps: this call moves the selection to 1 and plays the
  // sound, while slot 0 stays in use.
  EXPECT_EQ(UpdateWeaponSwitch(machine), 1);
  EXPECT_EQ(machine->selected_weapon_slot, 1);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(36, 127)));
  EXPECT_THAT(leaves, IsEmpty());

  // Released, so the later calls do not move the selection on to slot 2.
  machine->pressed_buttons = 0;
  Slot(0)->lock_out = 0;
  // The lock-out is over, but in this state the machine still holds back the change.
  machine->state = 11;
  UpdateWeaponSwitch(machine);
  EXPECT_THAT(leaves, IsEmpty());

  machine->state = 14;
  UpdateWeaponSwitch(machine);
  // Once nothing holds it, the pending change is made in one call: the old slot is left and the
  // selected one entered.
  EXPECT_THAT(leaves, ElementsAre(FieldsAre(machine, Slot(0))));
  EXPECT_THAT(enters, ElementsAre(FieldsAre(machine, Slot(1))));
  EXPECT_EQ(machine->weapon_slot, 1);
  EXPECT_EQ(machine->weapon_slot_suspended, 0);
  // The sound belongs to the press and not to the change, so none is added when the change comes
  // through.
  EXPECT_EQ(sounds.size(), 1u);
  // Leaving runs the slot's routine and then resets the lock-on; entering resets first and then
  // runs its routine. The two resets therefore lie between the leave and the enter routine.
  EXPECT_EQ(StubCallNames(),
            (std::vector<std::string>{"IsModePlayerMachine", "PlaySoundEffect",
                                      "LeaveDirectFireWeapon", "ResetLockOnTargets",
                                      "ResetLockOnTargets", "EnterDirectFireWeapon"}));
}

TEST_F(Switching, TheTimedEffectWeaponsLockOutEndsWithANewSelection) {
  const auto& sounds = Stub(PlaySoundEffect);
  Stub(IsModePlayerMachine, [](Ptr<MachineRecord>) { return 0; });  // not the machine that is heard
  machine->spec->weapon_slot_count = 2;
  Item(0)->id = 88;
  // For this id a new selection clears the lock-out at once, so the change that would have waited
  // 40 frames is made within the same call.
  Slot(0)->lock_out = 40;
  UpdateWeaponSwitch(machine);
  EXPECT_THAT(sounds, IsEmpty());
  EXPECT_EQ(Slot(0)->lock_out, 0);
  EXPECT_EQ(machine->weapon_slot, 1);
}

TEST_F(Switching, AMachineWithoutSlotsHasNoSwitch) {
  // The slot count is zero here, so the call returns before the button is looked at, and no stub
  // is reached.
  EXPECT_EQ(UpdateWeaponSwitch(machine), 0);
  EXPECT_THAT(StubCallNames(), IsEmpty());
}

TEST_F(Switching, EnteringAndLeavingWithoutRoutinesOnlySetTheFlags) {
  machine->weapon_slot_suspended = 1;
  // The result is 0 when the slot has no enter routine, yet the slot becomes current and the
  // suspension is lifted.
  EXPECT_EQ(EnterWeaponSlot(machine, 2), 0);
  EXPECT_EQ(machine->weapon_slot, 2);
  EXPECT_EQ(machine->weapon_slot_suspended, 0);
  LeaveWeaponSlot(machine, 2);
  // Leaving keeps the slot's number and marks it suspended, so the current slot has to be read
  // together with that flag.
  EXPECT_EQ(machine->weapon_slot, 2);
  EXPECT_EQ(machine->weapon_slot_suspended, 1);
  EXPECT_THAT(StubCallNames(), ElementsAre("ResetLockOnTargets", "ResetLockOnTargets"));
}

// Slot 1 is ready to fire here: control is on, it has five rounds, and the machine's energy of 30
// exactly equals the price of one round. The tests take these conditions away one by one.
class Rounds : public Slots {
 protected:
  Rounds() {
    StubPending();
    machine->spec->weapon_slot_count = 2;
    machine->control_enabled = 1;
    TieSlot(0);
    TieSlot(1);
    Item(1)->ammunition = 5;
    Item(1)->unit_price = 30;
    machine->energy = 30;
  }
};

TEST_F(Rounds, ARoundIsTakenOnlyWhenThereIsOneAndItsEnergyIsPaid) {
  i32 pays = 1;
  // The payment is scripted through `pays`, so an accepted and a refused one can be tried without
  // changing the machine's energy.
  const auto& energy = Stub(TryConsumeEnergy, [&](Ptr<MachineRecord>, u32) { return pays; });
  EXPECT_EQ(ConsumeWeaponRound(machine, Item(1)), 1);
  EXPECT_EQ(Item(1)->ammunition, 4);
  // Without the flag on the item the price is ignored and no energy is asked for.
  EXPECT_THAT(energy, IsEmpty());

  Item(1)->flags = WeaponItem::kRoundsCostEnergy;
  EXPECT_EQ(ConsumeWeaponRound(machine, Item(1)), 1);
  EXPECT_EQ(Item(1)->ammunition, 3);
  pays = 0;
  EXPECT_EQ(ConsumeWeaponRound(machine, Item(1)), 0);
  // A refused payment leaves the round in place, so the energy has to be settled before the count
  // goes down.
  EXPECT_EQ(Item(1)->ammunition, 3);
  EXPECT_THAT(energy, ElementsAre(FieldsAre(machine, 30u), FieldsAre(machine, 30u)));

  Item(1)->ammunition = 0;
  EXPECT_EQ(ConsumeWeaponRound(machine, Item(1)), 0);
  // An empty weapon is turned away before any energy is asked for, so nothing is paid for a round
  // that does not exist.
  EXPECT_EQ(energy.size(), 2u);
  EXPECT_EQ(Item(1)->ammunition, 0);
}

TEST_F(Rounds, ASlotFiresOnlyWhenEveryConditionHolds) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The cases break one condition each. The three about energy also set the flag that makes rounds
  // cost energy, since the energy is not looked at without it.
  const Case cases[] = {
      {"no rounds", [&] { Item(1)->ammunition = 0; }},
      {"firing disabled", [&] { machine->control_enabled = 0; }},
      {"suspended", [&] { machine->weapon_slot_suspended = 1; }},
      {"locked out", [&] { Slot(1)->lock_out = 1; }},
      {"energy locked",
       [&] {
         Item(1)->flags = WeaponItem::kRoundsCostEnergy;
         machine->status = MachineRecord::kEnergyLocked;
       }},
      {"energy timer",
       [&] {
         Item(1)->flags = WeaponItem::kRoundsCostEnergy;
         machine->energy_lock_timer = 1;
       }},
      {"energy short",
       [&] {
         Item(1)->flags = WeaponItem::kRoundsCostEnergy;
         machine->energy = 29;
       }},
  };
  // The starting point must be able to fire, or the refusals below would prove nothing.
  EXPECT_EQ(CanFireWeaponSlot(machine, 1), 1);
  Item(1)->flags = WeaponItem::kRoundsCostEnergy;
  // 30 against a price of 30 is enough; the last case shows that 29 is not.
  EXPECT_EQ(CanFireWeaponSlot(machine, 1), 1) << "energy equal to the cost";
  for (const Case& c : cases) {
    const Ptr<u8> bytes = machine.As<u8>();
    // The machine record is saved whole and planted back after the check, so that one case's
    // change to it does not reach the next.
    const std::vector<u8> kept = HostBytes(machine, SizeOf<MachineRecord>());
    c.change();
    EXPECT_EQ(CanFireWeaponSlot(machine, 1), 0) << c.what;
    Plant(bytes, kept);
    // Cases that need the energy cost set this flag for themselves.
    Item(1)->flags = 0;
  }
  // Numbers outside 0 to count - 1 are refused; with two slots, 2 is the first one too high.
  EXPECT_EQ(CanFireWeaponSlot(machine, -1), 0);
  EXPECT_EQ(CanFireWeaponSlot(machine, 2), 0);
}

TEST_F(Rounds, AMultiLockLauncherNeedsALockedTarget) {
  Item(1)->weapon_class = 1;
  i32 target = 0;
  const auto& begins = Stub(BeginTargetIteration);
  // Stands for the first target found: 0 means that none is locked.
  Stub(NextTargetEntry, [&](Ptr<TargetIterator>) { return target; });
  EXPECT_EQ(CanFireWeaponSlot(machine, 1), 0);
  target = 1;
  EXPECT_EQ(CanFireWeaponSlot(machine, 1), 1);
  // Each check begins the iteration afresh, with the slot's own iterator over the machine's
  // lock-on block, so asking whether a slot can fire also resets that iterator.
  EXPECT_THAT(
      begins,
      ElementsAre(
          FieldsAre(Ptr<TargetIterator>(Slot(1)->targets), Ptr<LockOnBlock>(machine->lock_on)),
          FieldsAre(Ptr<TargetIterator>(Slot(1)->targets), Ptr<LockOnBlock>(machine->lock_on))));
}

TEST_F(Rounds, AnAimStanceWeaponFiresFromItsStance) {
  Item(1)->weapon_class = 2;
  struct Case {
    u64 flags;
    u16 state, state_flags;
    i32 fires;
  };
  // State 14 with the low state flag clear is needed as a rule. Spec flag 0x40000 lets it fire
  // with that state flag set, while 0x20000 accepts state 3 instead, still with the flag clear.
  const Case cases[] = {
      {0, 0, 0, 0},        {0, 14, 0, 1},      {0, 14, 1, 0},
      {0x40000, 14, 1, 1}, {0x20000, 3, 0, 1}, {0x20000, 3, 1, 0},
  };
  for (const Case& c : cases) {
    machine->spec->flags = c.flags;
    machine->state = c.state;
    machine->state_flags = c.state_flags;
    EXPECT_EQ(CanFireWeaponSlot(machine, 1), c.fires) << c.flags << " " << c.state;
  }
}

// Three slots with routines that only count; the current one is slot 1.
class Runner : public Slots {
 protected:
  Runner() {
    StubPending();
    machine->spec->weapon_slot_count = 3;
    machine->weapon_slot = 1;
    // The three routines are the same in all slots, so the slot passed as the argument is what
    // tells the calls apart.
    for (i32 n = 0; n < 3; ++n) {
      const Ptr<WeaponSlotRecord> slot = TieSlot(n);
      slot->always_run = UpdateWeaponModelPoses;
      slot->inactive = EaseFirstModelPartsInactive;
      slot->state = DirectFireWeaponReady;
    }
  }
  // These refer to the live call lists, which go on growing through a test, so some checks compare
  // the sizes before and after a run.
  const Calls<Ptr<MachineRecord>, Ptr<WeaponSlotRecord>>& always = Stub(UpdateWeaponModelPoses);
  const Calls<Ptr<MachineRecord>, Ptr<WeaponSlotRecord>>& inactive =
      Stub(EaseFirstModelPartsInactive);
  const Calls<Ptr<MachineRecord>, Ptr<WeaponSlotRecord>>& states = Stub(DirectFireWeaponReady);
};

TEST_F(Runner, EverySlotRunsAlwaysAndOnlyTheCurrentOneRunsItsState) {
  // The current slot and another one are both locked out, to show which of them counts down.
  Slot(1)->lock_out = 2;
  Slot(0)->lock_out = 2;
  EXPECT_EQ(RunWeaponSlots(machine), 0);
  EXPECT_THAT(always, ElementsAre(FieldsAre(machine, Slot(0)), FieldsAre(machine, Slot(1)),
                                  FieldsAre(machine, Slot(2))));
  EXPECT_THAT(states, ElementsAre(FieldsAre(machine, Slot(1))));
  EXPECT_THAT(inactive, ElementsAre(FieldsAre(machine, Slot(0)), FieldsAre(machine, Slot(2))));
  // A slot is finished before the next one starts: its always-run routine first, then the state
  // for the current slot or the inactive routine for the others.
  EXPECT_EQ(StubCallNames(),
            (std::vector<std::string>{"UpdateWeaponModelPoses", "EaseFirstModelPartsInactive",
                                      "UpdateWeaponModelPoses", "DirectFireWeaponReady",
                                      "UpdateWeaponModelPoses", "EaseFirstModelPartsInactive"}));
  EXPECT_EQ(Slot(1)->lock_out, 1);
  // A lock-out runs down while its slot is current; that of slot 0 stands still.
  EXPECT_EQ(Slot(0)->lock_out, 2);
  EXPECT_EQ(Slot(1)->state_frames, 1);

  // Suspended, the current slot still runs its state.
  machine->weapon_slot_suspended = 1;
  RunWeaponSlots(machine);
  EXPECT_EQ(states.size(), 2u);
}

TEST_F(Runner, HeldStatesRunOnlyTheInactiveRoutineOfASuspendedSlot) {
  struct Case {
    i8 match_state, input_locked;
    GameMode mode;
    bool held;
  };
  // A match state of 1 holds the weapons. An input lock of 1 does so in the mission mode but not
  // in link versus, and a lock of 2 does not hold them in the mission mode.
  const Case cases[] = {
      {1, 0, GameMode::kLinkVersus, true},
      {0, 1, GameMode::kMission, true},
      {0, 1, GameMode::kLinkVersus, false},
      {0, 2, GameMode::kMission, false},
  };
  for (const Case& c : cases) {
    GameModeFlags->match_state = c.match_state;
    GameModeFlags->input_locked = c.input_locked;
    GameModeFlags->mode = c.mode;
    for (const u8 suspended : {0, 1}) {
      machine->weapon_slot_suspended = suspended;
      ForgetStubCalls();
      const size_t state_runs = states.size(), inactive_runs = inactive.size();
      RunWeaponSlots(machine);
      EXPECT_EQ(states.size() - state_runs, c.held ? 0u : 1u);
      // The two other slots run their inactive routine in any case. The current one joins them
      // when it is held and suspended; held but not suspended, it runs neither this nor its state.
      EXPECT_EQ(inactive.size() - inactive_runs, 2u + (c.held && suspended ? 1u : 0u));
    }
  }
  // Three slots in each of eight runs: holding does not touch the always-run routine, and
  // forgetting the call names does not empty this list.
  EXPECT_EQ(always.size(), 24u);
}

TEST_F(Runner, AKindFiveSlotRunsOnlyItsAlwaysRunRoutine) {
  // Slot 1 is the current one and slot 0 is not, so the kind is seen to stop both the state and
  // the inactive routine.
  Item(1)->kind = 5;
  Item(0)->kind = 5;
  Slot(1)->lock_out = 3;
  RunWeaponSlots(machine);
  EXPECT_EQ(always.size(), 3u);
  EXPECT_THAT(states, IsEmpty());
  EXPECT_THAT(inactive, ElementsAre(FieldsAre(machine, Slot(2))));
  // A slot of this kind does not count down its lock-out either, even while it is current.
  EXPECT_EQ(Slot(1)->lock_out, 3);
}

TEST_F(Runner, TheFrameCounterCountsUnchangedStatesUpToItsStop) {
  const Ptr<WeaponSlotRecord> slot = Slot(1);
  // Runs the slot's state once from a given frame count and step, and returns the count
  // afterwards.
  const auto frames_after = [&](i16 frames, i16 step) {
    slot->state_frames = frames;
    slot->step = step;
    RunSlotState(machine, slot);
    return slot->state_frames.Load();
  };
  EXPECT_EQ(frames_after(0x3FFF, 0), 0x4000);
  // The counter stops at 0x4000, well short of the point where a signed 16-bit count would turn
  // negative.
  EXPECT_EQ(frames_after(0x4000, 0), 0x4000);
  // A count may start below zero and then runs up towards it.
  EXPECT_EQ(frames_after(-5, 0), -4);
  slot->state = nullptr;
  // A slot without a state is counted too, as nothing has changed between before and after.
  EXPECT_EQ(frames_after(3, 0), 4);

  // A state that starts itself again at step 0 is counted at once; from another step it is not.
  slot->state = DirectFireWeaponReady;
  // Setting a state clears the frame count and the step, even when it is the state already
  // running.
  Stub(DirectFireWeaponReady, [](Ptr<MachineRecord>, Ptr<WeaponSlotRecord> s) {
    SetSlotState(s, DirectFireWeaponReady);
    return 1;
  });
  // State and step are both the same as before the call, so the frame is counted on top of the
  // cleared 0.
  EXPECT_EQ(frames_after(9, 0), 1);
  // The step went from 2 to 0, which counts as a change, so the cleared count is left at 0.
  EXPECT_EQ(frames_after(9, 2), 0);
  EXPECT_EQ(slot->step, 0);
}

TEST_F(Runner, AMachineRoutineStartsAtItsFirstStep) {
  const Ptr<MachineRoutineRecord> record = SecondMachineRoutine(machine);
  // Step and frames are left over from an earlier routine. They must be cleared, since a pose
  // routine does its set-up when it finds step 0.
  record->step = 4;
  record->frames = 9;
  StartMachineRoutine(record, PoseRoutine(0x151040), Slot(2));
  EXPECT_EQ(record->routine.Load().pc, 0x151040u);
  EXPECT_EQ(record->argument, Slot(2));
  EXPECT_EQ(record->step, 0);
  EXPECT_EQ(record->frames, 0);
}

}  // namespace
}  // namespace lifted
