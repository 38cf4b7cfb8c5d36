// The derived values at their bounds, each over a few made-up part blocks.

#include "made_up_machine.h"

namespace lifted {
namespace {

// Blocks of their own for each slot, published as the build publishes the assembly's.
class DerivedValues : public MadeUpMachine {
 protected:
  // The base set-up has to come first, because the assembly published here is the base's own. From
  // then on PartSlotPointers leads the tests and the routines to the same blocks, so a value
  // planted through it is one the routine under test will read.
  void SetUp() override {
    MadeUpMachine::SetUp();
    SetPartSlotPointers(assembly);
  }
  // Makes a part block for a slot that a test fills by itself, such as 7, 9, 10 or 13. The 0x100
  // bytes are viewed as the block type asked for, and the tests count on unset fields reading as
  // zero. The block takes part only once its pointer is stored in PartSlotPointers.
  template <class Block>
  Ptr<Block> Fresh() {
    return NewBytes(0x100).As<Block>();
  }
};

// The rating is 45 less the excess over 50, rounded up, and never under 1. An excess of 50 costs
// one step and 51 costs two; 2150 is exactly 43 steps and leaves 2, and 2151 reaches the bottom. A
// negative excess gives no bonus above 45.
TEST_F(DerivedValues, AnExcessRatingLosesAStepForEachStartedFifty) {
  Tuning()->excess_limit_a = GuestFloat(0);
  AssemblyFactorWords->excess_a = GuestFloat(1);
  for (const auto& [excess, rating] : std::vector<std::pair<i32, i32>>{{-5, 45},
                                                                       {0, 45},
                                                                       {1, 44},
                                                                       {50, 44},
                                                                       {51, 43},
                                                                       {100, 43},
                                                                       {2150, 2},
                                                                       {2151, 1},
                                                                       {100000, 1}}) {
    // With the four main slots at zero and the limit at zero, the argument is the whole excess.
    for (i32 s = 0; s < 4; ++s) Slot<MainPartBlock>(s)->excess_a = 0;
    EXPECT_EQ(MainSlotExcessRatingA(spec, excess), rating) << excess;
  }
  // The halfwords are unsigned, the limit is truncated by itself, and B has its own of each.
  Slot<MainPartBlock>(2)->excess_b = 0xFFFF;
  AssemblyFactorWords->excess_b = GuestFloat(1);
  // The argument of -78 cancels 26 from each of the other three slots, so the sum is 65535. The
  // limit 65484.5 counts as 65484, an excess of 51 and two steps; cutting the difference of 50.5
  // instead would give 50 and one step.
  for (const auto& [limit, rating] : std::vector<std::pair<double, i32>>{
           {65535.9, 45}, {65534.9, 44}, {65485.5, 44}, {65484.5, 43}}) {
    Tuning()->excess_limit_b = GuestFloat(limit);
    EXPECT_EQ(MainSlotExcessRatingB(spec, -26 * 3), rating) << limit;  // less the other three
  }
}

TEST_F(DerivedValues, TheResponseProductRatingLiesBetween32And255) {
  // With both other ratios at 1 the rating is 64 * (value / 64), the planted value itself. So 20
  // shows the lower bound and 300 the upper one, while 32, 33 and 255 pass through unchanged.
  SetRatio(Tuning()->rating_first, 64, 1, 0, 100);
  Slot0()->second_ratio_value = 10;  // r2 = 1
  spec->capped_total = 170;          // r3 = 1
  for (const auto& [value, rating] : std::vector<std::pair<u16, i32>>{
           {64, 64}, {20, 32}, {32, 32}, {33, 33}, {255, 255}, {300, 255}}) {
    Slot<Slot3Block>(3)->first_ratio_value = value;
    EXPECT_EQ(ResponseProductRating(spec, 0), rating) << value;
  }
  // The addend counts in whole units only.
  SetRatio(Tuning()->rating_first, 1, 1, 0, 1000);
  Slot<Slot3Block>(3)->first_ratio_value = 100;
  // The cap of 1 / 64 on this curve cancels the factor of 64 in the product. An addend of 0.7 then
  // makes 100.7, which counts as 100, and -0.5 makes 99.5, which counts as 99, so a negative
  // fraction costs a whole unit.
  Tuning()->rating_total_curve->high = GuestFloat(1.0 / 64);  // the rating is then y1 itself
  for (const auto& [addend, rating] :
       std::vector<std::pair<double, i32>>{{0.7, 100}, {1.0, 101}, {-0.5, 99}}) {
    AssemblyFactorWords->rating_addend = GuestFloat(addend);
    EXPECT_EQ(ResponseProductRating(spec, 0), rating) << addend;
  }
}

TEST_F(DerivedValues, TheShotCountScalesTheBaseByTheInvertedRatiosWithin1And64) {
  // The curve's other three figures are zero and the counts still come out right. The inverted
  // ratio therefore rests on the divisor of 10, as 10 / value, and not on the curve's bounds,
  // which would hold it at 0.
  SetRatio(Tuning()->rating_first, 10, 0, 0, 0);
  spec->capped_total = 170;
  Slot0()->second_ratio_value = 10;
  Slot<Slot3Block>(3)->first_ratio_value = 10;
  // Every ratio is 1 here, so the base comes through as the count. A base of 0 is raised to 1, and
  // 65 and 255 are cut to 64.
  for (const auto& [base, count] :
       std::vector<std::pair<i32, i32>>{{0, 1}, {1, 1}, {7, 7}, {64, 64}, {65, 64}, {255, 64}}) {
    EXPECT_EQ(RatioProductCount(spec, base), count) << base;
  }
  // 2.9 adds 2 to the legs' value: 10 / 8 of 24.
  Slot<Slot3Block>(3)->first_ratio_value = 6;
  AssemblyFactorWords->count_addend = GuestFloat(2.9);
  EXPECT_EQ(RatioProductCount(spec, 24), 30);
  // A body value of 0 divides by zero: the largest float, so the count saturates.
  Slot0()->second_ratio_value = 0;
  // Even the smallest base that counts, 1, ends at the upper bound, because the bound is applied
  // after the multiplication by the huge ratio.
  EXPECT_EQ(RatioProductCount(spec, 1), 64);
}

TEST_F(DerivedValues, EnergyGainsAreBoundedAndARankFiveProfileDoublesThem) {
  const Ptr<Slot6Block> slot6 = PartSlotPointers->slot6;
  slot6->energy_supply = 10;  // below the draw of 30
  // This floor lies above the ceiling of gain A. The result of 384 shows that the ceiling is
  // applied after the floor and wins.
  Tuning()->gain_floor = GuestFloat(500);
  const Ptr<ExtensionBlock> slot10 = Fresh<ExtensionBlock>();
  slot10->energy_draw = 1000;
  // If the draw of 1000 were counted, it would stay hidden in this half, since gain B is below its
  // floor either way. The second half, with the variant at 0, is where the draw shows.
  slot10->variant = 1;  // not counted
  PartSlotPointers->slot10 = slot10;
  const Ptr<Slot9Block> slot9 = Fresh<Slot9Block>();
  slot9->excess_b = 321;
  PartSlotPointers->slot9 = slot9;
  // Level 5 changes the values after their bounds have been applied. That is why gain A can reach
  // 768, twice its ceiling, and why the use can fall to 0, below its floor of 1.
  for (const u8 level : {4, 5}) {
    spec->profile_level = level;
    ComputeEnergyValues(spec, 0);
    const bool doubled = level == 5;
    EXPECT_EQ(spec->energy_gain_b, doubled ? 2 : 1) << level;      // 10 - 30 is raised to 1
    EXPECT_EQ(spec->energy_use, doubled ? 0 : 1) << level;         // halved after the floor of 1
    EXPECT_EQ(spec->energy_gain_a, doubled ? 768 : 384) << level;  // a floor of 500 gives 384
    EXPECT_EQ(spec->boost_burst_cost, 321);
  }
  // Counted, slot 10's draw makes gain B 10 - 1030; without the floor gain A follows it down.
  slot10->variant = 0;
  slot6->energy_supply = 2000;
  // A floor this low never takes hold, so gain A shows its own sum or its ceiling.
  Tuning()->gain_floor = GuestFloat(-10000);
  spec->profile_level = 0;
  // The supply of 2000 less 1030 is 970, far over both ceilings, so the gains stop at 192 and 384.
  // The second argument feeds the use: 3 gives 6, where 0 was raised to 1.
  ComputeEnergyValues(spec, 3);
  EXPECT_EQ(spec->energy_gain_b, 192);
  EXPECT_EQ(spec->energy_gain_a, 384);
  EXPECT_EQ(spec->energy_use, 6);
  slot6->energy_supply = 1100;  // 1100 + 5 - 1030 - 10
  ComputeEnergyValues(spec, 3);
  EXPECT_EQ(spec->energy_gain_a, 65);
  // Gain B is the plain difference, 1100 - 1030 = 70. Gain A also takes in the 5 and the 10, which
  // leaves it 5 lower.
  EXPECT_EQ(spec->energy_gain_b, 70);
}

TEST_F(DerivedValues, AHeavyLoadSlowsTheTurnAndTheTurnFigureIsTruncated) {
  spec->load_figure = 600;  // twice the threshold: C(0.5, 2, 0.25, 1) = 0.25
  // The low bound equals the curve's own result of 0.25, so it does not lift it.
  BuildConstants->load_low_bound = GuestFloat(0.25);
  const Ptr<Slot3Block> slot3 = PartSlotPointers->slot3;
  slot3->turn_figure = 419;
  AssemblyFactorWords->turn_figure = GuestFloat(0.1);  // 41.9 counts as 41
  // A divisor of 41 turns the truncated figure into exactly 1. Had 41.9 been kept, the quotient
  // would be about 1.02 and the exact comparisons below would fail.
  Tuning()->turn_figure_divisor = GuestFloat(41);
  slot3->turn_percent = 0;
  ComputeTurnValues(spec);
  EXPECT_EQ(HostFloat(spec->turn_rate_limit), 0.125f);
  EXPECT_EQ(HostFloat(spec->turn_acceleration), 0.0f);
  EXPECT_EQ(HostFloat(spec->second_turn_rate_limit), 0.0625f);
  // A turn_percent of 0 stops the first acceleration but not the second, which takes its own limit
  // in full.
  EXPECT_EQ(HostFloat(spec->second_turn_acceleration), 0.0625f);  // 100 percent
}

// The game read an empty slot 7's two values from guest address 0x80.
TEST_F(DerivedValues, AnEmptySlotSevenCountsAsValuesOfZero) {
  const Ptr<RatioCurve> curves = Tuning()->net_curves;
  // The three curves get the same figures, so value / 10 holds for each, and bounds of -100 and
  // 100 stay clear of the values used here.
  SetRatio(&curves[0], 10, 1, -100, 100);
  SetRatio(&curves[1], 10, 1, -100, 100);
  SetRatio(&curves[2], 10, 1, -100, 100);
  Tuning()->net_scale_a = GuestFloat(1);
  Tuning()->net_scale_b = GuestFloat(1);
  Tuning()->net_deduction_scale = GuestFloat(1);
  Tuning()->net_floor_a = GuestFloat(-50);
  Tuning()->net_floor_b = GuestFloat(-1.5);
  PartSlotPointers->slot6.Load()->net_deduction_value = 20;  // Rd = 2
  // These are markers at the old address. If they were read, the curves would give 30 and 40, and
  // neither -2 nor the floor of -1.5 would come out.
  Ptr<u16>(0x80)[0] = 300;
  Ptr<u16>(0x80)[1] = 400;
  ComputeNetCurveValues(spec);
  EXPECT_EQ(HostFloat(spec->net_curve_a), -2.0f);  // C(0) - 2 = 0 - 2
  EXPECT_EQ(HostFloat(spec->net_curve_b), -1.5f);  // -2 is below the floor

  const Ptr<Slot7Block> slot7 = Fresh<Slot7Block>();
  slot7->net_value_a = 30;
  PartSlotPointers->slot7 = slot7;
  spec->profile_level = 3;
  Tuning()->net_level_factor = GuestFloat(0.75);
  ComputeNetCurveValues(spec);
  EXPECT_EQ(HostFloat(spec->net_curve_a), 1.0f);  // 3 - 2
  EXPECT_EQ(HostFloat(spec->heat_factor), 0.75f);
  // The factor belongs to level 3. At level 2 the same call has to write 1 again, or the 0.75 of
  // the call before would remain.
  spec->profile_level = 2;
  ComputeNetCurveValues(spec);
  EXPECT_EQ(HostFloat(spec->heat_factor), 1.0f);
}

TEST_F(DerivedValues, TheMovementClassChoosesWhichProductsTheLegsReplace) {
  Tuning()->push_scale = GuestFloat(1);
  Tuning()->air_acceleration_scale = GuestFloat(1);
  PartSlotPointers->slot3.Load()->class_push_value = 20;  // S = 1.5
  spec->capped_total = 170;
  // Classes 1 and 2 put the legs' product of 3 in place of the push, class 3 puts it in place of
  // the air acceleration, and 0 and 4 keep 4 for both. The shared ratio stays 4 in each case.
  for (const auto& [movement_class, push, air] : std::vector<std::tuple<u8, float, float>>{
           {0, 4, 4}, {1, 3, 4}, {2, 3, 4}, {3, 4, 3}, {4, 4, 4}}) {
    spec->movement_class = movement_class;
    ComputeScaledRatioValues(spec, 40);  // G = 1 * C(40 / 10) = 4
    // The braces turn the u8 into an int, so a failure prints a number and not a character.
    EXPECT_EQ(HostFloat(spec->push_scale), push) << int{movement_class};
    EXPECT_EQ(HostFloat(spec->air_acceleration), air) << int{movement_class};
    EXPECT_EQ(HostFloat(spec->scaled_ratio), 4.0f);
  }
}

TEST_F(DerivedValues, TheLegsCapTheTotalAndANonZeroSlotTenByteLeavesItsLoadOut) {
  const Ptr<ExtensionBlock> slot10 = Fresh<ExtensionBlock>();
  slot10->load = 5;
  PartSlotPointers->slot10 = slot10;
  // The cap is the allowance plus 20. Here it is 1020, which leaves the sum of 255 alone; an
  // allowance of 230 gives 250, equal to the sum, and 100 gives 120, which cuts it.
  PartSlotPointers->slot3.Load()->load_allowance = 1000;
  EXPECT_EQ(ComputeCappedPartTotal(), 255);
  slot10->variant = 1;
  EXPECT_EQ(ComputeCappedPartTotal(), 250);
  PartSlotPointers->slot3.Load()->load_allowance = 230;  // cap 250: equal
  EXPECT_EQ(ComputeCappedPartTotal(), 250);
  PartSlotPointers->slot3.Load()->load_allowance = 100;
  EXPECT_EQ(ComputeCappedPartTotal(), 120);
}

TEST_F(DerivedValues, FlagBitsComeFromTheClassTableTheProfileAndTwoPartBytes) {
  ClassFlagTable[1]->movement_class = 2;
  ClassFlagTable[1]->flags = 0x1F;
  // Were this entry used, class 2 would lose the bits that its first entry's 0x1F brings.
  ClassFlagTable[2]->movement_class = 2;  // a second entry of the key is not used
  ClassFlagTable[2]->flags = 0;
  ClassFlagTable[0]->movement_class = 9;
  struct Case {
    i32 movement_class;
    u8 level, slot2_kind, slot1_bits;
    u32 expected;
  };
  // Class 1 has no entry planted, so its cases show what comes from elsewhere. The first and last
  // cases share class 2 and differ by bit 20 alone.
  for (const Case c : {Case{2, 0, 0, 0, 0x02470000}, Case{1, 3, 0, 0, 0x04000000},
                       Case{1, 4, 2, 3, 0x043E0000}, Case{2, 1, 1, 1, 0x02570000}}) {
    // The 3 planted in bits 8 to 15 does not survive: that byte comes out as the case's profile
    // level.
    spec->flags = 0xF9800000 | 0x0300 | 0xC3;  // bits 23, 24, 27-31 and the low bytes stay
    spec->profile_level = c.level;
    PartSlotPointers->slot2.Load()->kind = c.slot2_kind;
    PartSlotPointers->slot1.Load()->flag_bits = c.slot1_bits;
    SetSpecFlagBits(spec, c.movement_class);
    EXPECT_EQ(spec->flags, 0xF9800000 | (c.level << 8) | 0xC3 | c.expected) << c.movement_class;
  }
}

TEST_F(DerivedValues, TheSlotClassCodeGoesBySlotThirteenThenBySlotTwo) {
  const Ptr<Slot13Block> slot13 = Fresh<Slot13Block>();
  struct Case {
    bool slot13;
    u8 kind13, kind2, code;
  };
  // With a slot 13, its kinds 0 to 2 are the code and 7 becomes 3, whatever slot 2 holds. Without
  // one, slot 2's kind 2 gives 0 and its other kinds here give 3.
  for (const Case c :
       {Case{true, 0, 2, 0}, Case{true, 1, 0, 1}, Case{true, 2, 0, 2}, Case{true, 7, 2, 3},
        Case{false, 0, 2, 0}, Case{false, 0, 1, 3}, Case{false, 0, 0, 3}}) {
    PartSlotPointers->slot13 = c.slot13 ? slot13 : nullptr;
    slot13->kind = c.kind13;
    PartSlotPointers->slot2.Load()->kind = c.kind2;
    EXPECT_EQ(SlotClassCode(), c.code) << c.slot13 << int{c.kind13} << int{c.kind2};
  }
}

TEST_F(DerivedValues, SlotBlocksComeFromSlotThirteenOrSlotTwoAndTakeSlotTwosPercentage) {
  const Ptr<Slot2Block> slot2 = PartSlotPointers->slot2;
  // Kind 2 is what lets slot 2 supply the blocks when slot 13 is empty; the last part of the test
  // sets it to 1 and gets zeros.
  slot2->kind = 2;
  slot2->block_percentage = 50;
  Plant(slot2->first_block, std::vector<u8>{1, 2, 7, 0, 5, 6, 7, 8});
  Plant(slot2->second_block, std::vector<u8>{9, 9, 9, 9, 9, 9, 9, 9});
  AssemblyFactorWords->block_value = GuestFloat(1);
  Tuning()->block_copy_factor = GuestFloat(2.5);
  EXPECT_EQ(CopySlotBlocks(spec), 7);  // 3 * 2.5
  // Of 7 at 50 percent, 3 is kept, and the homing value is worked out from that 3: 7.5, cut to 7.
  // So the 7 in the second row is a computed value that happens to equal the planted one. Starting
  // from 3.5 would have given 8.
  EXPECT_THAT(HostBytes(spec->slot_attack_damage, 24),
              ElementsAre(1, 2, 3, 0, 5, 6, 7, 8, 1, 2, 7, 0, 5, 6, 7, 8, 9, 9, 9, 9, 9, 9, 9, 9));

  // Slot 13 of kind 0 supplies both blocks even so; the percentage is still slot 2's.
  const Ptr<Slot13Block> slot13 = Fresh<Slot13Block>();
  Plant(slot13->first_block, std::vector<u8>{0, 0, 100, 0, 0, 0, 0, 0});
  PartSlotPointers->slot13 = slot13;
  CopySlotBlocks(spec);
  EXPECT_EQ(spec->slot_attack_damage[1], 50);
  // Again the scaled value is the base: 100 becomes 50, and 50 * 2.5 is 125.
  EXPECT_EQ(spec->homing_attack_damage[1], 125);
  EXPECT_THAT(HostBytes(spec->attack_effect_parameters, 8), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0));

  // Neither: zeros, with bytes +4, +5 and +7 as they were.
  slot13->kind = 2;
  // The copy before this one left zeros in the three bytes that are not written, so the whole row
  // reads zero.
  slot2->kind = 1;
  CopySlotBlocks(spec);
  EXPECT_THAT(HostBytes(spec->slot_attack_damage, 8), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0));
}

TEST_F(DerivedValues, TraitsKeepTheLargestFloatsAndTheSmallestValuesAboveZero) {
  const Ptr<Slot0Block> body = PartSlotPointers->slot0;
  body->trait_word = 0x1234F8;  // +0x8C = 0xF8, +0x8D = 0x34, +0x8E = 0x12
  // The largest value starts at 0, so -1 does not replace it and the tag of 5 that comes with it
  // is not taken either.
  body->traits->proximity_rest_value = GuestFloat(-1);
  body->traits->tag = 5;
  InitTraitFields(spec);
  EXPECT_EQ(spec->trait_type, 8);
  EXPECT_EQ(spec->trait7A9, 1);
  EXPECT_EQ(spec->map_label_flags, 0x34);
  EXPECT_EQ(spec->trait7A5, 0x12);
  EXPECT_EQ(HostFloat(spec->proximity_rest_value), 0.0f);
  EXPECT_EQ(spec->trait_tag, 0);
  // The smallest values start at 999. The zeros in the body's block do not count as smaller,
  // because zero stands for no value.
  EXPECT_EQ(spec->proximity_period, 999);
  EXPECT_EQ(spec->trait7B0, 999);

  const Ptr<TraitBlock> traits = NewBytes(16).As<TraitBlock>();
  traits->proximity_rest_value = GuestFloat(2);
  traits->proximity_radius = GuestFloat(3);
  traits->proximity_period = 40;
  traits->bits = 0x10;
  traits->tag = 7;
  // Merging the same block twice changes nothing: the floats are equal the second time, the period
  // is no smaller and the bits are already set.
  for (i32 twice = 0; twice < 2; ++twice) MergeTraitBlock(spec, traits);
  traits->tag = 8;  // an equal float does not take the tag
  traits->proximity_period = 0;
  // 1000 is above the starting 999, so it is not taken. The bits are gathered rather than
  // replaced, 0x10 with 0x01 making 0x11.
  traits->trait_value = 1000;
  traits->bits = 0x01;
  MergeTraitBlock(spec, traits);
  EXPECT_EQ(HostFloat(spec->proximity_rest_value), 2.0f);
  EXPECT_EQ(HostFloat(spec->proximity_radius), 3.0f);
  EXPECT_EQ(spec->trait_tag, 7);
  EXPECT_EQ(spec->proximity_period, 40);
  EXPECT_EQ(spec->trait7B0, 999);
  EXPECT_EQ(spec->proximity_flags, 0x11);
}

TEST_F(DerivedValues, TheTargetSearchRecordIsClearedAndTakesTheAimingPartsAngles) {
  const Ptr<Slot5Block> aiming = PartSlotPointers->slot5;
  aiming->search_reach = 0x44480000;  // 800.0
  aiming->search_angles[0] = 90;
  aiming->search_angles[1] = -1;
  BuildConstants->search_angle_scale = GuestFloat(180);
  const Ptr<TargetSearchRecord> search = spec->target_search;
  // The record starts full of 0xEE, so any byte the routine fails to write would show up in the
  // comparisons below.
  FillBlock(search, 0xEE, SizeOf<TargetSearchRecord>());
  EXPECT_EQ(InitTargetSearchRecord(search), -1);
  // The first four bytes are separate byte fields and no float, so that element is compared with
  // itself here and checked as bytes on the next line. The pair of angles is stored twice, and -1
  // shows that they are read as signed.
  EXPECT_THAT(HostFloats(search, 6), ElementsAre(HostFloats(search, 1)[0], 800, 90, -1, 90, -1));
  EXPECT_THAT(HostBytes(search, 4), ElementsAre(4, 2, 4, 0));
  std::vector<u8> rest = HostBytes(search.As<u8>(0x18), 0x18);
  EXPECT_THAT(rest,
              ElementsAre(0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
}

}  // namespace
}  // namespace lifted
