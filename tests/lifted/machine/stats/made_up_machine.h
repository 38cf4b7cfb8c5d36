// A made-up assembly, profile and tuning, whose derived values are worked out by hand in the tests.
#pragma once

#include "lifted/machine/stats/routines.h"
#include "lifted/system/assembly/routines.h"
#include "support/game/game_test.h"

namespace lifted {

// Fills guest memory with a small, consistent set of build inputs, so that tests derived from it
// can work out a machine's figures by hand. Tuning curves and scales, the parts of one assembly
// and a player's button options are written in turn before each test. Parts are reached as typed
// blocks at the slot offsets of one assembly record. Many fields hold values that differ from
// their neighbours, so a wrong source shows in the result. A test that needs other numbers changes
// them after the setup and before it runs the build.
class MadeUpMachine : public GameTest {
 protected:
  // Values for the class case table; the setup stores the first one at index 3.
  static constexpr u32 kClassOneCase = 0x14C5A8;
  static constexpr u32 kClassThreeCase = 0x14C5B0;

  Ptr<AssemblyRecord> assembly = &Assemblies[0];
  Ptr<PlayerProfileRecord> profile = &PlayerProfiles[0];
  Ptr<MachineSpec> spec = PlayerRecords[0]->spec;

  // The block type must be the one that belongs to the slot, since the slot number gives only the
  // offset and the cast is not checked.
  template <class Block>
  Ptr<Block> Slot(i32 slot) {
    return assembly.As<Block>(static_cast<i32>(AssemblyRecord::kSlotOffsets[slot]));
  }

  static void SetCurve(Ptr<ResponseCurve> curve, double slope, double low, double high) {
    curve->slope = GuestFloat(slope);
    curve->low = GuestFloat(low);
    curve->high = GuestFloat(high);
  }
  static void SetRatio(Ptr<RatioCurve> curve, double divisor, double slope, double low,
                       double high) {
    curve->divisor = GuestFloat(divisor);
    SetCurve(curve->curve, slope, low, high);
  }

  // Every curve passes its ratio through (slope 1, bounds 0 and 100) unless a test says otherwise.
  void SetUpTuning() {
    const Ptr<StatTuning> t = Tuning();
    t->total_numerator = GuestFloat(170);
    for (const Ptr<ResponseCurve> curve : std::initializer_list<Ptr<ResponseCurve>>{
             t->turn_curve, t->total_curve, t->part_value_curve, t->braking_curve,
             t->rating_total_curve, t->load_product_curve, t->load_value_curve, t->slot2_curve,
             t->slot13_curve, t->product_curve}) {
      // A response is 1 + (ratio - 1) * slope, so slope 1 gives the ratio back as long as it lies
      // between 0 and 100.
      SetCurve(curve, 1, 0, 100);
    }
    // The slope of 0.5 sets this curve apart: a ratio of 2 gives 1 + 1 * 0.5 = 1.5, and no
    // response exceeds 10.
    SetRatio(t->class_push, 10, 0.5, 0, 10);
    SetRatio(t->rating_first, 10, 1, 0, 100);
    SetRatio(t->rating_second, 10, 1, 0, 100);
    t->turn_figure_divisor = GuestFloat(40);
    t->load_threshold = GuestFloat(300);
    t->load_slope = GuestFloat(2);
    t->turn_limit_scale = GuestFloat(0.5);
    t->second_turn_limit_scale = GuestFloat(0.25);
    t->class_push_scale = GuestFloat(2);
    t->class_limit_scale = GuestFloat(4);
    t->gain_scale = GuestFloat(1);
    t->amount_scale = GuestFloat(2);
    t->gain_floor = GuestFloat(3.9);
    t->part_value_divisor = GuestFloat(10);
    t->air_acceleration_scale = GuestFloat(1);
    t->braking_divisor = GuestFloat(25);
    t->braking_scale = GuestFloat(0.5);
    t->excess_limit_a = GuestFloat(100);
    t->excess_limit_b = GuestFloat(100);
    // The entries run 10 to 19 here and 20 to 23 in the high table, so a value tells both its
    // table and its index.
    for (i32 i = 0; i < 10; ++i) t->factor_values[i] = GuestFloat(10 + i);
    for (i32 i = 0; i < 4; ++i) t->high_factor_values[i] = GuestFloat(20 + i);
    BuildConstants->moving_class_value = GuestFloat(7);
    BuildConstants->still_class_value = GuestFloat(8);
    BuildConstants->take_off_scale = GuestFloat(50);
  }

  // Slots 0-3, 4, 5, 6 and 12 hold parts; slot 0's id is 0, which the build raises to 1.
  void SetUpAssembly() {
    const i16 ids[AssemblyRecord::kSlotCount] = {0, 11, 12, 13, 4, 15, 16, 0, 0, 0, 0, 0, 22, 0};
    for (i32 s = 0; s < AssemblyRecord::kSlotCount; ++s) assembly->part_ids[s] = ids[s];
    assembly->type_code = 11;  // & 7 = 3
    // The case table is indexed by the low three bits of the type code, 11 & 7 = 3, while the
    // float table below is filled at the whole code, 11.
    ClassCases[3] = kClassOneCase;
    TypeCodeFloats[11] = GuestFloat(2.5);
    // The offset 50 is in bytes, so this is the 16-bit value at index 25.
    Ptr<u8>(ClassEntries).As<u16>(50)[0] = 0x1234;

    const u16 loads[] = {100, 50, 30, 20};
    const u16 armour[] = {10, 20, 30, 40};
    // The four main parts add up to a load of 200 and armour of 100. Slots 5 and 6 raise the load
    // to 250, and the energy draw comes to 6 * 5 = 30.
    for (i32 s = 0; s < 4; ++s) {
      const Ptr<MainPartBlock> main = Slot<MainPartBlock>(s);
      main->load = loads[s];
      main->armour = armour[s];
      main->energy_draw = 5;
      // Four times 25 is 100, exactly the first excess limit, while four times 26 is 104, just
      // over the second.
      main->excess_a = 25;
      main->excess_b = 26;
    }
    Slot<Slot5Block>(5)->load = 10;
    Slot<Slot5Block>(5)->energy_draw = 5;
    Slot<Slot6Block>(6)->load = 40;
    Slot<Slot6Block>(6)->energy_draw = 5;

    const Ptr<Slot1Block> slot1 = Slot<Slot1Block>(1);
    slot1->charged_action_energy = 6;
    slot1->energy_amount_b = 7;
    slot1->range = -3;
    slot1->free_energy_frames = 31;
    slot1->arm_bytes[7] = 0x77;
    const Ptr<Slot2Block> slot2 = Slot<Slot2Block>(2);
    slot2->kind = 3;
    slot2->slot_attack_wind_up = 41;
    slot2->hit_effect = 42;  // not taken: slot class 3
    slot2->response_divisor = 1;
    const Ptr<Slot3Block> slot3 = Slot<Slot3Block>(3);
    slot3->load_allowance = 150;
    slot3->energy_gain_value = 10;
    slot3->turn_figure = 40;
    slot3->turn_percent = 50;
    slot3->second_turn_percent = 100;
    slot3->ratio_value = 30;
    slot3->class_push_value = 20;
    slot3->braking_value = 50;
    slot3->first_ratio_value = 10;
    slot3->take_off_percent = 20;
    slot3->unkB37 = 0x37;
    const Ptr<Slot4Block> slot4 = Slot<Slot4Block>(4);
    // Slot 3 holds 30 in its field of this name, so a result shows which of the two slots was
    // read.
    slot4->ratio_value = 999;
    slot4->energy_use_value = 999;
    slot4->unkB36 = 0x36;
    Slot0()->second_ratio_value = 20;
    const Ptr<Slot6Block> slot6 = Slot<Slot6Block>(6);
    slot6->energy_supply = 1000;
    slot6->capacity_base = 500;
    slot6->energy_threshold = 77;
    assembly->option_flags = 0x2000 | 0x1000 | 0x0800 | 0x0080 | 0x0004;
  }

  void SetUpProfile() {
    // Every position starts out as 0xFFFF, and then three of them are given actions.
    for (i32 i = 0; i < 16; ++i) profile->options->button_actions[i] = 0xFFFF;
    profile->options->button_actions[0] = 2;
    profile->options->button_actions[3] = 0;
    profile->options->button_actions[5] = 0;  // the lower position wins
    // Action 0 is at position 3, whose mask is 0x0010, and action 2 is at position 0, whose mask
    // is 0x1000. The rows are not in position order, so a row's index cannot stand in for its
    // position.
    ControlBindingTable[0]->position = 3;
    ControlBindingTable[0]->mask = 0x0010;
    ControlBindingTable[1]->position = 0;
    ControlBindingTable[1]->mask = 0x1000;
  }

  Ptr<Slot0Block> Slot0() { return Slot<Slot0Block>(0); }

  // A derived fixture must call this before it changes a value, or the defaults would overwrite
  // the change.
  void SetUp() override {
    GameTest::SetUp();
    SetUpTuning();
    SetUpAssembly();
    SetUpProfile();
  }
};

}  // namespace lifted
