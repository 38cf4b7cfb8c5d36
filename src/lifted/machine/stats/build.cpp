// The machine specification: what the assembly's parts and the player's profile add up to.
#include "lifted/library/soft_float/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/system/assembly/routines.h"

namespace lifted {

namespace {

// The actions whose buttons the bindings hold, in the bindings' order.
constexpr u32 kBindingActions[MachineSpec::kBindings] = {0, 1, 2, 3,  6,  5,  7,
                                                         4, 8, 9, 10, 11, 12, 13};

// Which option bit chooses each factor word, and the word's value without it.
struct FactorChoice {
  u32 bit;
  bool addend;  // 0.0 without the bit, else 1.0
};
// Entry i decides factor word i. The bits are not in ascending order, and 0x2000 appears twice, so
// that one option sets words 10 and 11 together. Words 2 to 4 are the addends, which are neutral
// at 0.0 where the other words are neutral at 1.0.
constexpr FactorChoice kFactorChoices[AssemblyFactors::kWords] = {
    {0x0001, false}, {0x0002, false}, {0x0004, true},  {0x0008, true},  {0x0010, true},
    {0x0020, false}, {0x0040, false}, {0x0200, false}, {0x0100, false}, {0x0400, false},
    {0x2000, false}, {0x2000, false}, {0x4000, false}, {0x8000, false}};
constexpr i32 kLowFactorValues = 10;  // the rest are the high option bits' values

// The slots that hold a part in every machine.
constexpr i32 kMandatorySlots[] = {0, 1, 2, 3, 5, 6};

constexpr u32 kTraitBitOption = 0x0080;
constexpr u32 kFlagByteOption = 0x0800;
constexpr u32 kOptionFlag = 0x01000000;
constexpr u8 kFloorTag = 3;
constexpr u8 kBoostedKind = 6;
constexpr u8 kNoMarkerValue = 10;
constexpr u8 kNoGuardedResponse = 0xFF;

// The comparisons in SetAttackFields depend on these numbers: anything up to kFromSlot13 takes the
// plain attack fields.
enum SlotClass : u8 { kFromSlot13OrOwn = 0, kFromSlot13 = 1, kGuarding = 2 };

enum ItemCode : i32 {
  kSlot12Weapon = 0,
  kSlot11Weapon = 1,
  kSlot10Weapon = 2,
  kSlot8Weapon = 3,
  kSlot2Weapon = 6,
  kSlot9Weapon = 7,
};

// The scale stands for a half turn: with a scale of pi, 90 degrees give pi / 2.
F32 Degrees(F32 scale, i16 degrees) { return scale * ToFloat(degrees) / 180.0f; }

// Word 0 tests the argument and the later words test the global copy, so the caller has to store
// the same options in AssemblyFlagsCopy first.
void ChooseFactors(u32 options) {
  for (i32 i = 0; i < AssemblyFactors::kWords; ++i) {
    const FactorChoice choice = kFactorChoices[i];
    const u32 flags = i == 0 ? options : AssemblyFlagsCopy.Load();
    F32 value = 1.0f;
    if (choice.addend) value = 0.0f;
    if (flags & choice.bit) {
      // The second table starts again at zero: word 9 reads factor_values[9], word 12 reads
      // high_factor_values[2].
      value = i < kLowFactorValues ? Tuning()->factor_values[i].Load()
                                   : Tuning()->high_factor_values[i - kLowFactorValues].Load();
    }
    AssemblyFactorWords->words[i] = value;
  }
}

// Slot 13's part gives these when it is there, else slot 2's; the names match.
template <class Block>
void TakeAttackFields(Ptr<MachineSpec> spec, Ptr<Block> source, u8 descriptor) {
  spec->mounted_unit_a_descriptor = descriptor;
  spec->hit_effect = static_cast<i16>(source->hit_effect);
  spec->attack_effect = source->attack_effect;
  spec->swing_lock = source->swing_lock;
  spec->special_action_cost = source->special_action_cost;
  spec->thrust_heat = source->thrust_heat;
  spec->attack_effect_cost = source->attack_effect_cost;
  // The block keeps the reach as the bit pattern of a float, so it is reinterpreted; a numeric
  // conversion would give a wholly different value.
  spec->attack_reach = F32::FromBits(source->attack_reach);
  spec->attack_heat = source->attack_heat;
}

// Writes neutral values first and then fills in what the slot class provides, so a class above 2
// keeps the zeros and the heat factor of 1. The class is read from special_action_kind, which must
// be set before the call. The two wind-up times come from slot 2 in every class.
void SetAttackFields(Ptr<MachineSpec> spec, Ptr<Slot2Block> slot2, Ptr<Slot13Block> slot13) {
  spec->attack_reach = F32::FromBits(0);
  spec->slot_attack_wind_up = slot2->slot_attack_wind_up;
  spec->guarded_heat_factor = 1.0f;
  spec->guard_half_width = F32::FromBits(0);
  spec->homing_attack_wind_up = slot2->homing_attack_wind_up;
  spec->guard_pitch_limit = F32::FromBits(0);
  spec->special_action_cost = 0;
  spec->attack_effect_cost = 0;
  spec->swing_lock = 0;
  spec->thrust_heat = 0;
  spec->attack_heat = 0;
  const u8 slot_class = spec->special_action_kind;
  // Classes 0 and 1 are treated alike here: the presence of a slot 13 block, not the class,
  // decides which source is used.
  if (slot_class <= kFromSlot13) {
    if (slot13) {
      TakeAttackFields(spec, slot13, slot13->descriptor);
    } else {
      TakeAttackFields(spec, slot2, slot2->mounted_unit_a_descriptor);
    }
  } else if (slot_class == kGuarding) {
    const F32 scale = BuildConstants->slot13_angle_scale;
    spec->mounted_unit_b_descriptor = slot13->descriptor;
    // Trunc drops the fraction after scaling: a cost of 25 at a scale of 1.5 is 37.5 and is stored
    // as 37.
    spec->special_action_cost =
        Trunc(Tuning()->special_cost_scale * ToFloat(slot13->special_action_cost));
    // The part gives the full angle and the specification holds half of it, so 60 degrees are kept
    // as the equivalent of 30. The same goes for the width below.
    spec->guard_pitch_limit = Degrees(scale, slot13->guard_pitch_limit) * 0.5f;
    spec->guard_half_width = Degrees(scale, slot13->guard_half_width) * 0.5f;
    spec->thrust_heat =
        static_cast<u16>(Trunc(Tuning()->slot13_heat_scale * ToFloat(slot13->thrust_heat)));
    SlotThirteenResponse(spec);
  }
}

void SetRatings(Ptr<MachineSpec> spec, Ptr<Slot9Block> slot9, Ptr<Slot13Block> slot13) {
  // The addends are globals, so they are cleared for each build; otherwise a machine without a
  // boosting slot 9 part would inherit those of the machine built before it.
  ExcessAddendA = 0;
  ExcessAddendB = 0;
  if (slot9 && slot9->kind == kBoostedKind) {
    ExcessAddendB = slot9->excess_b;
    ExcessAddendA = slot9->excess_a;
  }
  spec->ratings[0] = static_cast<u8>(MainSlotExcessRatingA(spec, ExcessAddendA));
  spec->ratings[1] = static_cast<u8>(MainSlotExcessRatingB(spec, ExcessAddendB));
  spec->ratings[2] = static_cast<u8>(ResponseProductRating(spec, 0));
  // The guarded ratings start as a copy of the plain ones, so the copy has to follow the three
  // lines above. Only the guarding class then replaces the first three; the fourth byte stays as
  // copied.
  MoveBlock(spec->guarded_ratings, spec->ratings, 4);
  if (spec->special_action_kind == kGuarding) {
    const F32 factor = AssemblyFactorWords->slot13_rating;
    spec->guarded_ratings[0] =
        static_cast<u8>(MainSlotExcessRatingA(spec, Trunc(factor * ToFloat(slot13->excess_a))));
    spec->guarded_ratings[1] = static_cast<u8>(MainSlotExcessRatingB(
        spec, Trunc(AssemblyFactorWords->slot13_rating * ToFloat(slot13->excess_b))));
    spec->guarded_ratings[2] = kNoGuardedResponse;
  }
}

}  // namespace

// Builds the whole specification in dependency order: options and factors, part pointers, movement
// class, load, derived values, attack fields and ratings, and last the weapon items. Many steps
// read spec fields or globals written by earlier ones, so calls can't be moved freely. The result
// is the tag 3, or the address of profile_level when the level is zero.
i32 ComputeMachineStats::Body(Ptr<MachineSpec> spec, Ptr<AssemblyRecord> assembly,
                              Ptr<PlayerProfileRecord> profile) {
  CollectCheckFailures(assembly);
  // Fields that a missing part leaves unwritten rely on this zero, for example the first effect
  // descriptor of a machine without slot 4. It must come before the first write to spec.
  MemoryFill(spec, 0, SizeOf<MachineSpec>());
  for (i32 n = 0; n < MachineSpec::kBindings; ++n) {
    // The table reorders the actions: binding 4 holds the button of action 6, binding 6 that of
    // action 7 and binding 7 that of action 4.
    spec->control_bindings[n] =
        static_cast<u16>(LookupControlBinding(kBindingActions[n], profile->options));
  }
  ProfileFactor = profile->uses_profile_factor == 0 ? 1.0f : Tuning()->profile_factor.Load();
  SetPartSlotPointers(assembly);

  // Cleared before any part is applied, because the raise at the end of the build reads both
  // totals for every weapon item.
  ItemRaisePercentA = 0;
  ItemRaisePercentB = 0;
  const u32 options = assembly->option_flags;
  AssemblyFlagsCopy = options;
  ChooseFactors(options);

  for (i32 slot = 0; slot < AssemblyRecord::kSlotCount; ++slot) {
    spec->part_ids[slot] = assembly->part_ids[slot];
  }
  const u8 type_code = assembly->type_code;
  spec->type_code = type_code;
  spec->base_height = TypeCodeFloats[type_code];
  // This corrects the specification's copy of the ids only. The slot pointers were already set
  // from the assembly's own record.
  for (const i32 slot : kMandatorySlots) EnsureNonZeroPartId(&spec->part_ids[slot]);

  // Nothing after this writes the pointers, so the blocks are read once.
  const Ptr<Slot0Block> slot0 = PartSlotPointers->slot0;
  const Ptr<Slot1Block> slot1 = PartSlotPointers->slot1;
  const Ptr<Slot2Block> slot2 = PartSlotPointers->slot2;
  const Ptr<Slot3Block> slot3 = PartSlotPointers->slot3;
  const Ptr<Slot4Block> slot4 = PartSlotPointers->slot4;
  const Ptr<Slot9Block> slot9 = PartSlotPointers->slot9;
  const Ptr<ExtensionBlock> slot10 = PartSlotPointers->slot10;
  const Ptr<ExtensionBlock> slot11 = PartSlotPointers->slot11;
  const Ptr<WeaponPartBlock> slot8 = PartSlotPointers->slot8;
  const Ptr<WeaponPartBlock> slot12 = PartSlotPointers->slot12;
  const Ptr<Slot13Block> slot13 = PartSlotPointers->slot13;
  // The order is not that of the slot numbers throughout: index 10 holds slot 11, index 11 slot
  // 10, index 12 slot 13 and index 13 slot 12.
  const Ptr<void> blocks[MachineSpec::kBindings] = {slot0,
                                                    slot1,
                                                    slot2,
                                                    slot3,
                                                    slot4,
                                                    PartSlotPointers->slot5.Load(),
                                                    PartSlotPointers->slot6.Load(),
                                                    PartSlotPointers->slot7.Load(),
                                                    slot8,
                                                    slot9,
                                                    slot11,
                                                    slot10,
                                                    slot13,
                                                    slot12};
  for (i32 i = 0; i < MachineSpec::kBindings; ++i) spec->part_blocks[i] = blocks[i];

  spec->profile_level = profile->level;
  const u8 movement_class = static_cast<u8>(ClassFromTypeCode(spec, spec->type_code));
  spec->movement_class = movement_class;
  SelectClassEntry(spec, movement_class);
  // Taken from the record again after SelectClassEntry, not from the local value passed to it.
  // Classes 1 to 3 get the moving angle, class 0 and those above 3 the still one.
  const u8 stored_class = spec->movement_class;
  spec->weapon_rest_angle = stored_class >= 1 && stored_class <= 3
                                ? BuildConstants->moving_class_value.Load()
                                : BuildConstants->still_class_value.Load();
  SelectTypeEntry(spec);

  SetSpecFlagBits(spec, spec->movement_class);
  const i32 total = ComputeCappedPartTotal();
  spec->capped_total = total;
  // Slot 3's own load is taken off the capped total: a total of 5000 with a slot 3 load of 1200
  // leaves 3800.
  spec->load_figure = total - slot3->load;
  ComputeNetCurveValues(spec);

  const F32 arm_scale = BuildConstants->arm_angle_scale;
  spec->auto_fire_effect = slot1->auto_fire_effect;
  spec->auto_fire_percent_a = slot1->auto_fire_percent_a;
  spec->untargeted_percent = slot1->untargeted_percent;
  const i32 range = slot1->range;
  // The range is stored squared, so 120 becomes 14400, and has to be compared with a squared
  // distance.
  spec->auto_fire_range_a = ToFloat(range * range);
  spec->auto_fire_pitch_a = Degrees(arm_scale, slot1->angle_828);
  spec->charged_action_heat = static_cast<i16>(slot1->charged_action_heat);
  spec->auto_fire_heading_a = Degrees(arm_scale, slot1->angle_82C);
  ComputeRatioProductValues(spec);

  spec->free_energy_frames = slot1->free_energy_frames;
  spec->energy_lock_frames = slot1->energy_lock_frames;
  MoveBlock(spec->arm_bytes, slot1->arm_bytes, 8);
  ComputeSlot2Response(spec);

  const u8 class_now = spec->movement_class;
  // Slot 4 replaces slot 3 as the source of both values, except in classes 1 and 3, where a fitted
  // slot 4 part is ignored here.
  if (slot4 && class_now != 1 && class_now != 3) {
    ComputeScaledRatioValues(spec, slot4->ratio_value);
    ComputeEnergyValues(spec, slot4->energy_use_value);
  } else {
    ComputeScaledRatioValues(spec, slot3->ratio_value);
    ComputeEnergyValues(spec, slot3->energy_use_value);
  }
  ComputeLoadProductValue(spec);
  ComputeTurnValues(spec);

  spec->max_ap = 4 * (slot0->armour + slot1->armour + slot2->armour + slot3->armour);
  InitTraitFields(spec);
  // SetAttackFields and SetRatings both branch on this field, so it has to be set before them.
  spec->special_action_kind = static_cast<u8>(SlotClassCode());
  SetAttackFields(spec, slot2, slot13);
  SetRatings(spec, slot9, slot13);
  CopySlotBlocks(spec);
  InitTargetSearchRecord(spec->target_search);

  if (slot4) spec->effect_pair_descriptors[0] = slot4->unkB36;
  spec->unkB38 = 0;
  spec->effect_pair_descriptors[1] = slot3->unkB37;
  // Has to be zero before the first item is appended, since the raising loop below runs up to this
  // count.
  spec->weapon_slot_count = 0;
  spec->launch_speed = BuildConstants->launch_speed;
  spec->hard_landing_speed = BuildConstants->hard_landing_speed;
  spec->fall_acceleration = BuildConstants->fall_acceleration;
  spec->fall_speed = BuildConstants->fall_speed;
  spec->timed_move_frames = 13.0f;
  spec->lunge_speed = 3.0f;
  spec->take_off_speed = BuildConstants->take_off_scale * ToFloat(slot3->take_off_percent) / 100.0f;
  spec->lunge_slowing = BuildConstants->lunge_slowing;

  // Kind 1 uses the weapon built into slot 2, and a slot 12 part is then not added. Kind 0 takes
  // the slot 12 part if there is one; other kinds add neither.
  const u8 weapon_kind = slot2->kind;
  if (weapon_kind == 1) {
    AppendWeaponItem(spec, slot2->weapon_id, kSlot2Weapon);
  } else if (weapon_kind == 0 && slot12) {
    const Ptr<WeaponItem> item = AppendWeaponItem(spec, slot12->weapon_id, kSlot12Weapon);
    // Without an item the marker number is left alone. A marker byte of 0 is stored as 10, others
    // unchanged.
    if (item) {
      const u8 marker = item->packed_byte1;
      spec->marker5_number = marker == 0 ? kNoMarkerValue : marker;
    }
  }
  ApplyExtensionPart(spec, slot11, kSlot11Weapon);
  ApplyExtensionPart(spec, slot10, kSlot10Weapon);
  if (slot8) AppendWeaponItem(spec, slot8->weapon_id, kSlot8Weapon);

  // The last item is set aside for slot 9 and filled directly instead of being appended, which is
  // why its count is raised separately further down.
  const Ptr<WeaponItem> slot9_item = &spec->weapon_items[MachineSpec::kWeaponItems - 1];
  if (slot9) {
    FillWeaponItem(spec, slot9_item, slot9->weapon_id, kSlot9Weapon);
    ComputeSlot9Values(spec, slot9);
    const F32 scale = BuildConstants->slot9_angle_scale;
    spec->part_action_parameter = slot9->part_action_parameter;
    spec->auto_fire_miss_percent = slot9->auto_fire_miss_percent;
    const i32 reach = slot9->auto_fire_range;
    spec->auto_fire_range_b = ToFloat(reach * reach);
    spec->auto_fire_angle = Degrees(scale, slot9->auto_fire_angle);
  }

  // Runs after the extension parts and all appended weapons, so that the final percentages reach
  // items added early as well as late.
  for (i32 i = 0; i < spec->weapon_slot_count; ++i) {
    RaiseWeaponItemCount(&spec->weapon_items[i], ItemRaisePercentA, ItemRaisePercentB);
  }
  if (slot9 && slot9->weapon_id != 0) {
    RaiseWeaponItemCount(slot9_item, ItemRaisePercentA, ItemRaisePercentB);
  }

  const u32 copied = AssemblyFlagsCopy;
  // Adds one bit to what is there. The floor below assigns the whole byte, so where it applies,
  // the bit lasts only if the floor's own bits include it.
  if (copied & kTraitBitOption) spec->proximity_flags = spec->proximity_flags | 1;
  if (copied & kFlagByteOption) spec->flags = spec->flags | kOptionFlag;

  if (spec->profile_level == 0) return static_cast<i32>((&spec->profile_level).address);
  const F64 rest_value = FloatToDouble(spec->proximity_rest_value);
  // A negative result means less than, so a value equal to the threshold keeps its own fields.
  // Below it, all five fields are replaced together.
  if (DoubleCompare(rest_value, TraitFloorThreshold) < 0) {
    spec->proximity_rest_value = Tuning()->trait_floor_rest_value;
    spec->proximity_radius = Tuning()->trait_floor_radius;
    spec->proximity_flags = static_cast<u8>(Trunc(Tuning()->trait_floor_bits));
    spec->proximity_period = static_cast<u16>(Trunc(Tuning()->trait_floor_period));
    spec->trait7B0 = static_cast<u16>(Trunc(Tuning()->trait_floor_value));
  }
  // Set for every nonzero profile level, even when the fields above were kept.
  spec->trait_tag = kFloorTag;
  return kFloorTag;
}

}  // namespace lifted
