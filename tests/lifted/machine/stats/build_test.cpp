// The whole build over one made-up assembly and profile, and the order of its steps.

#include "lifted/library/soft_float/routines.h"
#include "made_up_machine.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

class MachineBuild : public MadeUpMachine {};

TEST_F(MachineBuild, TheAssemblyAndProfileGiveTheHandWorkedSpecification) {
  const auto& checks = Stub(CollectCheckFailures, [](Ptr<AssemblyRecord>) { return 0xFFu; });
  FillBlock(spec, 0xAB, SizeOf<MachineSpec>());  // cleared first

  const i32 result = ComputeMachineStats(spec, assembly, profile);
  EXPECT_THAT(checks, ElementsAre(FieldsAre(assembly)));
  EXPECT_EQ(static_cast<u32>(result), spec.address + 0x71);  // the profile level is 0

  // Action 0 lies on positions 3 and 5, action 2 on position 0; no other action is placed.
  std::vector<u16> bindings(MachineSpec::kBindings);
  for (i32 n = 0; n < MachineSpec::kBindings; ++n) bindings[n] = spec->control_bindings[n];
  EXPECT_THAT(bindings, ElementsAre(0x10, 0, 0x1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));

  std::vector<float> factors;
  for (i32 i = 0; i < AssemblyFactors::kWords; ++i) {
    factors.push_back(HostFloat(AssemblyFactorWords->words[i]));
  }
  EXPECT_THAT(factors, ElementsAre(1, 1, 12, 0, 0, 1, 1, 1, 1, 1, 20, 21, 1, 1));
  EXPECT_EQ(AssemblyFlagsCopy, 0x3884u);
  EXPECT_EQ(HostFloat(ProfileFactor), 1.0f);

  EXPECT_EQ(spec->part_ids[0], 1);  // raised
  EXPECT_EQ(spec->part_ids[4], 4);
  EXPECT_EQ(spec->part_ids[7], 0);  // optional, stays empty
  EXPECT_EQ(spec->part_blocks[0].Load(), Slot<void>(0));
  EXPECT_EQ(spec->part_blocks[4].Load(), Slot<void>(4));
  EXPECT_EQ(spec->part_blocks[7].Load(), Ptr<void>(nullptr));
  EXPECT_EQ(spec->part_blocks[12].Load(), Ptr<void>(nullptr));  // slot 13, empty
  EXPECT_EQ(spec->part_blocks[13].Load(), Slot<void>(12));      // slot 12

  EXPECT_EQ(spec->type_code, 11);
  EXPECT_EQ(HostFloat(spec->base_height), 2.5f);
  EXPECT_EQ(spec->movement_class, 1);
  EXPECT_EQ(spec->class_entry.Load().address, Ptr<u8>(ClassEntries).address + 50);
  EXPECT_EQ(spec->class_word, 0x1234);
  EXPECT_EQ(HostFloat(spec->weapon_rest_angle), 7.0f);
  EXPECT_EQ(spec->flags, 0x01000001u);  // class 1, and the option bit 0x800

  // Loads 250 capped at the legs' 20 + 150; armour 4 * 100.
  EXPECT_EQ(spec->capped_total, 170);
  EXPECT_EQ(spec->load_figure, 150);
  EXPECT_EQ(spec->max_ap, 400);

  // Class 1 takes slot 3's values although slot 4 holds a part: a use of 0 is raised to 1, the
  // gains 965 and 970 stop at 384 and 192, and the capacity has the option's 12 added.
  EXPECT_EQ(spec->energy_use, 1);
  EXPECT_EQ(spec->energy_gain_a, 384);
  EXPECT_EQ(spec->energy_gain_b, 192);
  EXPECT_EQ(spec->energy_threshold, 77);
  EXPECT_EQ(spec->starting_energy, 512);
  EXPECT_EQ(spec->charged_action_cost, 12);
  EXPECT_EQ(spec->energy_amount_b, 14);
  EXPECT_EQ(HostFloat(spec->scaled_ratio), 3.0f);
  EXPECT_EQ(HostFloat(spec->air_acceleration), 3.0f);
  EXPECT_EQ(HostFloat(spec->push_scale), 3.0f);   // class 1: 2 * C(20 / 10) = 2 * 1.5
  EXPECT_EQ(HostFloat(spec->speed_limit), 6.0f);  // 4 * 1.5
  EXPECT_EQ(HostFloat(spec->damping), 1.0f);      // 0.5 * C(50 / 25)

  // A load under the threshold turns at full rate.
  EXPECT_EQ(HostFloat(spec->turn_rate_limit), 0.5f);
  EXPECT_EQ(HostFloat(spec->turn_acceleration), 0.25f);
  EXPECT_EQ(HostFloat(spec->second_turn_rate_limit), 0.25f);
  EXPECT_EQ(HostFloat(spec->second_turn_acceleration), 0.25f);

  // Excess 0 and 4 over the limits; 64 * C(10 / 10) * C(20 / 10) * C(170 / 170).
  EXPECT_THAT(HostBytes(spec->ratings, 8), ElementsAre(45, 44, 128, 0, 45, 44, 128, 0));
  EXPECT_EQ(spec->special_action_kind, 3);
  EXPECT_EQ(spec->slot_attack_wind_up, 41);
  EXPECT_EQ(spec->hit_effect, 0);
  EXPECT_EQ(HostFloat(spec->guarded_heat_factor), 1.0f);

  EXPECT_EQ(HostFloat(spec->auto_fire_range_a), 9.0f);  // -3 squared
  EXPECT_EQ(spec->free_energy_frames, 31);
  EXPECT_EQ(spec->arm_bytes[7], 0x77);
  EXPECT_THAT(HostBytes(spec->effect_pair_descriptors, 3), ElementsAre(0x36, 0x37, 0));
  EXPECT_EQ(HostFloat(spec->timed_move_frames), 13.0f);
  EXPECT_EQ(HostFloat(spec->lunge_speed), 3.0f);
  EXPECT_EQ(HostFloat(spec->take_off_speed), 10.0f);  // 50 * 20 / 100
  EXPECT_EQ(spec->weapon_slot_count, 0);
  EXPECT_THAT(HostBytes(spec->target_search, 4), ElementsAre(4, 2, 4, 0));

  EXPECT_EQ(spec->proximity_flags, 1);  // the option bit 0x80
  EXPECT_EQ(spec->trait_tag, 0);
  EXPECT_EQ(spec->trait7B0, 999);
  EXPECT_EQ(spec->unkB38, 0);  // a byte the build does not otherwise write
}

TEST_F(MachineBuild, ARankedProfileFloorsTheTraitsBelowTheThreshold) {
  Stub(CollectCheckFailures);
  profile->level = 2;
  TraitFloorThreshold = GuestDouble(0.5);
  Tuning()->trait_floor_rest_value = GuestFloat(0.75);
  Tuning()->trait_floor_radius = GuestFloat(6);
  Tuning()->trait_floor_bits = GuestFloat(18.9);
  Tuning()->trait_floor_period = GuestFloat(40.5);
  Tuning()->trait_floor_value = GuestFloat(30.2);

  for (const double rest_value : {0.25, 0.5}) {
    Slot0()->traits->proximity_rest_value = GuestFloat(rest_value);
    EXPECT_EQ(ComputeMachineStats(spec, assembly, profile), 3);
    EXPECT_EQ(spec->trait_tag, 3);
    if (rest_value < 0.5) {
      EXPECT_EQ(HostFloat(spec->proximity_rest_value), 0.75f);
      EXPECT_EQ(HostFloat(spec->proximity_radius), 6.0f);
      EXPECT_EQ(spec->proximity_flags, 18);  // replaces the option's bit
      EXPECT_EQ(spec->proximity_period, 40);
      EXPECT_EQ(spec->trait7B0, 30);
    } else {  // at the threshold only the tag changes
      EXPECT_EQ(HostFloat(spec->proximity_rest_value), 0.5f);
      EXPECT_EQ(spec->proximity_flags, 1);
      EXPECT_EQ(spec->trait7B0, 999);
    }
  }
}

TEST_F(MachineBuild, TheStepsComeInTheirOrder) {
  for (const i32 s : {7, 8, 9, 10, 11, 13}) assembly->part_ids[s] = static_cast<i16>(s);
  Slot<Slot2Block>(2)->kind = 0;  // slot 12's weapon
  Slot<Slot9Block>(9)->weapon_id = 5;
  profile->level = 1;
  Stub(SlotClassCode, [] { return 2; });
  StubAllBut(ComputeMachineStats, SetPartSlotPointers);

  ComputeMachineStats(spec, assembly, profile);
  std::vector<std::string> expected = {"CollectCheckFailures", "MemoryFill"};
  expected.insert(expected.end(), 14, "LookupControlBinding");
  // SetPartSlotPointers runs in between, not stubbed, so that the blocks are the assembly's.
  expected.insert(expected.end(), 6, "EnsureNonZeroPartId");
  for (const char* name : {"ClassFromTypeCode",
                           "SelectClassEntry",
                           "SelectTypeEntry",
                           "SetSpecFlagBits",
                           "ComputeCappedPartTotal",
                           "ComputeNetCurveValues",
                           "ComputeRatioProductValues",
                           "ComputeSlot2Response",
                           "ComputeScaledRatioValues",
                           "ComputeEnergyValues",
                           "ComputeLoadProductValue",
                           "ComputeTurnValues",
                           "InitTraitFields",
                           "SlotClassCode",
                           "SlotThirteenResponse",
                           "MainSlotExcessRatingA",
                           "MainSlotExcessRatingB",
                           "ResponseProductRating",
                           "MainSlotExcessRatingA",
                           "MainSlotExcessRatingB",
                           "CopySlotBlocks",
                           "InitTargetSearchRecord",
                           "AppendWeaponItem",
                           "ApplyExtensionPart",
                           "ApplyExtensionPart",
                           "AppendWeaponItem",
                           "FillWeaponItem",
                           "ComputeSlot9Values",
                           "RaiseWeaponItemCount",
                           "FloatToDouble",
                           "DoubleCompare"}) {
    expected.push_back(name);
  }
  EXPECT_THAT(StubCallNames(), ElementsAreArray(expected));
}

}  // namespace
}  // namespace lifted
