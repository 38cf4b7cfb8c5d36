// The machine's traits, its ratings, the attack blocks and the lock-on's search record.
#include "lifted/library/support/routines.h"
#include "lifted/machine/stats/routines.h"

namespace lifted {

namespace {

// Start value for fields where the lowest value wins. It also acts as a ceiling: a block's value
// of 1200 would lose to it.
constexpr u16 kNoTraitValue = 999;
constexpr u32 kTraitTypeMask = 0x0F;
constexpr i32 kBestRating = 45;
constexpr i32 kRatingStep = 50;
constexpr i32 kRatingFraction = 12;  // bits of the fixed-point division by the step
constexpr i32 kLowestProductRating = 32;
constexpr i32 kHighestProductRating = 255;
constexpr i32 kHighestCount = 64;
constexpr u8 kOwnBlocksKind = 2;
constexpr u8 kBlocksFromSlot13Below = 2;
constexpr u8 kSearchCodes[4] = {4, 2, 4, 0};

F32 Respond(F32 ratio, Ptr<ResponseCurve> curve) {
  return ClampedResponse(ratio, curve->slope, curve->low, curve->high);
}

// The twins differ only in the halfword they sum, their factor and their limit.
i32 ExcessRating(u32 sum, F32 factor, F32 limit) {
  const F32 scaled = factor * ToFloat(static_cast<i32>(sum));
  // Each side is truncated before subtracting, so 10.9 against 3.2 gives 7.
  const i32 excess = Trunc(scaled) - Trunc(limit);
  // Each started step of 50 costs a point. An excess of 120 becomes 491520 / 50 = 9830, and 184320
  // - 9830 shifted back gives 42; an excess of 1 already gives 44. The shift is done unsigned so
  // that a negative excess can pass through it; from 524288 upward the value would wrap to
  // negative.
  const i32 steps = static_cast<i32>(static_cast<u32>(excess) << kRatingFraction) / kRatingStep;
  const i32 rating = ((kBestRating << kRatingFraction) - steps) >> kRatingFraction;
  // The result stays within 1 to 45. A sum below the limit would rate above 45 and is cut back: an
  // excess of -100 gives 47, then 45.
  const i32 raised = rating < 2 ? 1 : rating;
  return raised >= kBestRating ? kBestRating : raised;
}

// A response of each: the legs' value, the body's value and the capped total.
F32 RatioResponse(i32 value, Ptr<RatioCurve> curve) {
  // A value equal to the divisor gives a ratio of 1, and so a response of 1 unless the curve's
  // limits exclude it.
  return Respond(ToFloat(value) / curve->divisor, curve->curve);
}

}  // namespace

// Folds one block into the spec, with a rule for each field: bits accumulate, the highest rest
// value and radius win, and the lowest non-zero period and trait value win. It compares with what
// the spec already holds, so InitTraitFields must have set the start values.
void MergeTraitBlock::Body(Ptr<MachineSpec> spec, Ptr<TraitBlock> traits) {
  spec->proximity_flags = spec->proximity_flags | traits->bits;
  const F32 rest_value = traits->proximity_rest_value;
  // The tag travels with the rest value that won. On a tie the earlier block keeps its tag.
  if (rest_value > spec->proximity_rest_value) {
    spec->proximity_rest_value = rest_value;
    spec->trait_tag = traits->tag;
  }
  const F32 radius = traits->proximity_radius;
  const F32 current_radius = spec->proximity_radius;
  spec->proximity_radius = radius > current_radius ? radius : current_radius;
  const u16 period = traits->proximity_period;
  // A period of 0 means the block has none; without this test it would win the minimum. Periods of
  // 300, 0 and 500 leave 300.
  if (period != 0) {
    const u16 current = spec->proximity_period;
    spec->proximity_period = period < current ? period : current;
  }
  const u16 value = traits->trait_value;
  if (value != 0) {
    const u16 current = spec->trait7B0;
    spec->trait7B0 = value < current ? value : current;
  }
}

// Takes the base traits from slot 0, resets the merged fields and then merges slot 0's own block.
// PartSlotPointers must be filled first, and other blocks must be merged afterwards, since a later
// call here wipes them out.
void InitTraitFields::Body(Ptr<MachineSpec> spec) {
  const Ptr<Slot0Block> body = PartSlotPointers->slot0;
  spec->trait_flags = body->trait_flags;
  spec->percent_base = body->percent_base;
  spec->trait7AE = body->second_ratio_value;
  spec->map_label_flags = body->map_label_flags;
  spec->trait_type = body->trait_type & kTraitTypeMask;
  // The shift binds tighter than the mask, so this takes bit 4: 0x30 gives 3, then 1.
  spec->trait7A9 = static_cast<u8>(body->trait_word >> 4 & 1);
  spec->proximity_flags = 0;
  spec->trait7A5 = body->trait7A5;
  spec->trait_tag = 0;
  spec->trait7B0 = kNoTraitValue;
  spec->proximity_rest_value = 0.0f;
  spec->proximity_radius = 0.0f;
  spec->proximity_period = kNoTraitValue;
  MergeTraitBlock(spec, body->traits);
}

// Adds the four main slots to the extra and turns the excess over the limit into a rating where
// less is better. The sum is unsigned, but a negative extra still subtracts: -10 and 200 wrap
// round to 190.
i32 MainSlotExcessRatingA::Body(Ptr<MachineSpec>, i32 extra) {
  const F32 limit = Tuning()->excess_limit_a;
  const F32 factor = AssemblyFactorWords->excess_a;
  const u32 sum = static_cast<u32>(extra) + PartSlotPointers->slot0.Load()->excess_a +
                  PartSlotPointers->slot2.Load()->excess_a +
                  PartSlotPointers->slot3.Load()->excess_a +
                  PartSlotPointers->slot1.Load()->excess_a;
  return ExcessRating(sum, factor, limit);
}

i32 MainSlotExcessRatingB::Body(Ptr<MachineSpec>, i32 extra) {
  const F32 limit = Tuning()->excess_limit_b;
  const F32 factor = AssemblyFactorWords->excess_b;
  const u32 sum = static_cast<u32>(extra) + PartSlotPointers->slot0.Load()->excess_b +
                  PartSlotPointers->slot2.Load()->excess_b +
                  PartSlotPointers->slot3.Load()->excess_b +
                  PartSlotPointers->slot1.Load()->excess_b;
  return ExcessRating(sum, factor, limit);
}

i32 ResponseProductRating::Body(Ptr<MachineSpec> spec, i32 extra) {
  const i32 first = PartSlotPointers->slot3.Load()->first_ratio_value + extra;
  // The addend joins before truncation, so its fraction is dropped from the sum; RatioProductCount
  // truncates its own addend first.
  const i32 whole = Trunc(ToFloat(first) + AssemblyFactorWords->rating_addend);
  const F32 r1 = RatioResponse(whole, Tuning()->rating_first);
  const F32 r2 =
      RatioResponse(PartSlotPointers->slot0.Load()->second_ratio_value, Tuning()->rating_second);
  // The total is the divisor here, so a heavier machine gets a lower ratio, while the first two
  // ratios grow with their part values.
  const F32 r3 = Respond(ToFloat(spec->capped_total) / Tuning()->total_numerator,
                         Tuning()->rating_total_curve);
  const i32 n = Trunc(r2 * r1 * r3 * 64.0f);
  if (n < kLowestProductRating + 1) return kLowestProductRating;
  return n < kHighestProductRating + 1 ? n : kHighestProductRating;
}

// The same three quantities as the rating, inverted and without curves.
i32 RatioProductCount::Body(Ptr<MachineSpec> spec, i32 base_count) {
  const i32 addend = Trunc(AssemblyFactorWords->count_addend);
  const Ptr<RatioCurve> first = Tuning()->rating_first;
  const Ptr<RatioCurve> second = Tuning()->rating_second;
  // The part values are divisors here, so higher ones lower the count. With quotients of 0.5, 1
  // and 1.5, a base count of 20 becomes 15.
  const F32 q1 =
      first->divisor / ToFloat(PartSlotPointers->slot3.Load()->first_ratio_value + addend);
  const F32 q2 = second->divisor / ToFloat(PartSlotPointers->slot0.Load()->second_ratio_value);
  const F32 q3 = Tuning()->total_numerator / ToFloat(spec->capped_total);
  const i32 n = Trunc(q2 * q1 * q3 * ToFloat(base_count));
  // The count stays within 1 to 64, even for a base count of 0.
  if (n <= 0) return 1;
  return n <= kHighestCount ? n : kHighestCount;
}

// Clears the damage values, picks a source part, scales the second damage value and then derives
// the homing copy. If neither part qualifies, the cleared values go through the same scaling and
// stay 0.
i32 CopySlotBlocks::Body(Ptr<MachineSpec> spec) {
  spec->unk896 = 0;
  spec->slot_attack_damage[0] = 0;
  spec->slot_attack_damage[1] = 0;
  MoveBlock(spec->attack_effect_parameters, spec->slot_attack_damage, 8);
  const Ptr<Slot13Block> slot13 = PartSlotPointers->slot13;
  const Ptr<Slot2Block> slot2 = PartSlotPointers->slot2;
  // Slot 13 comes first, but only with kind 0 or 1. With a higher kind, or when it is empty, slot
  // 2 supplies the blocks if its kind is 2.
  if (slot13 && slot13->kind < kBlocksFromSlot13Below) {
    MoveBlock(spec->slot_attack_damage, slot13->first_block, 8);
    MoveBlock(spec->attack_effect_parameters, PartSlotPointers->slot13.Load()->second_block, 8);
  } else if (slot2->kind == kOwnBlocksKind) {
    MoveBlock(spec->slot_attack_damage, slot2->first_block, 8);
    MoveBlock(spec->attack_effect_parameters, PartSlotPointers->slot2.Load()->second_block, 8);
  }
  const i32 scaled = Trunc(ToFloat(spec->slot_attack_damage[1]) * AssemblyFactorWords->block_value);
  spec->slot_attack_damage[1] = static_cast<u16>(scaled);
  // Slot 2's percentage applies even when the blocks came from slot 13. Both scalings drop
  // fractions: 101 times 1.5 gives 151, and 50 percent of that gives 75.
  const u32 product = static_cast<u32>(slot2->block_percentage) * spec->slot_attack_damage[1];
  spec->slot_attack_damage[1] = static_cast<u16>(static_cast<i32>(product) / 100);
  // Copied only after the scaling, so the homing values include it. The factor below then changes
  // the homing copy alone.
  MoveBlock(spec->homing_attack_damage, spec->slot_attack_damage, 8);
  const i32 copy = Trunc(ToFloat(spec->homing_attack_damage[1]) * Tuning()->block_copy_factor);
  spec->homing_attack_damage[1] = static_cast<u16>(copy);
  return copy;
}

i32 InitTargetSearchRecord::Body(Ptr<TargetSearchRecord> search) {
  // Must come first, since it clears the whole record, including the fields set below.
  MemoryFill(search, 0, SizeOf<TargetSearchRecord>());
  search->codes[1] = kSearchCodes[1];
  search->codes[2] = kSearchCodes[2];
  search->codes[0] = kSearchCodes[0];
  search->codes[3] = kSearchCodes[3];
  const F32 scale = BuildConstants->search_angle_scale;
  const Ptr<Slot5Block> aiming = PartSlotPointers->slot5;
  // The part stores the reach as the bits of a float, so it is reinterpreted, not converted.
  search->reach = F32::FromBits(aiming->search_reach);
  // The angle becomes a share of the scale: 45 gives a quarter of it. Both angle sets start with
  // the same value.
  const F32 first = scale * ToFloat(aiming->search_angles[0]) / 180.0f;
  search->first_angles[0] = first;
  search->second_angles[0] = first;
  search->unk1A = 1;
  search->unk1C = 0;
  search->unk18 = 0;
  const i16 second_degrees = aiming->search_angles[1];
  const F32 second = scale * ToFloat(second_degrees) / 180.0f;
  search->first_angles[1] = second;
  search->second_angles[1] = second;
  // Returns the part's raw second angle, not the scaled one stored in the record.
  return second_degrees;
}

// Slot 13 is read without a null test, so call this only when that slot is filled. A larger
// divisor lowers the ratio fed to the curve, and the scaled response is both stored in the spec
// and returned.
F32 SlotThirteenResponse::Body(Ptr<MachineSpec> spec) {
  const u16 divisor = PartSlotPointers->slot13.Load()->response_divisor;
  const F32 r = Respond(Tuning()->slot13_numerator / ToFloat(divisor), Tuning()->slot13_curve);
  const F32 value = r * Tuning()->slot13_scale;
  spec->guarded_heat_factor = value;
  return value;
}

}  // namespace lifted
