// The part data that the specification is built from, and the tables and work words of the build.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/system/text/routines.h"

namespace lifted {

// A run of trait values that a part brings to the machine.
struct TraitBlock : Record {
  SIZE(14);
  FIELD(0x0, proximity_rest_value, F32);  // the largest wins
  FIELD(0x4, proximity_radius, F32);      // the largest wins
  FIELD(0x8, proximity_period, u16);      // the smallest above 0 wins
  FIELD(0xA, trait_value, u16);           // the smallest above 0 wins
  FIELD(0xC, bits, u8);
  FIELD(0xD, tag, u8);
};

// What the data of every part holds at the same place.
struct PartSlotBlock : Record {
  FIELD(0x72, load, u16);
  FIELD(0x74, energy_draw, u16);
};

// Slots 0-3, which every machine has, share these.
struct MainPartBlock : PartSlotBlock {
  FIELD(0x80, armour, u16);
  FIELD(0x82, excess_a, u16);
  FIELD(0x84, excess_b, u16);
};

struct Slot0Block : MainPartBlock {
  FIELD(0x88, percent_base, u16);
  FIELD(0x8A, second_ratio_value, u16);
  FIELD(0x8C, trait_word, u32);
  FIELD(0x8C, trait_type, u8);
  FIELD(0x8D, map_label_flags, u8);
  FIELD(0x8E, trait7A5, u8);
  FIELD(0x8F, trait_flags, u8);
  FIELD(0x90, traits, TraitBlock);
};

struct Slot1Block : MainPartBlock {
  FIELD(0x8A, overheat_limit, u16);
  FIELD(0x8D, flag_bits, u8);  // bits 0 and 1: bits 20 and 21 of the machine's flags
  FIELD(0x8E, ratio_value, u16);
  FIELD(0x90, charged_action_energy, u16);
  FIELD(0x92, energy_amount_b, u16);
  FIELD(0x94, arm_bytes, u8[8]);
  FIELD(0x9C, free_energy_frames, u16);
  FIELD(0x9E, energy_lock_frames, u16);
  FIELD(0xA1, auto_fire_percent_a, u8);
  FIELD(0xA2, angle_82C, i16);  // degrees
  FIELD(0xA4, untargeted_percent, u8);
  FIELD(0xA8, angle_828, i16);  // degrees
  FIELD(0xAA, range, i16);
  FIELD(0xAC, auto_fire_effect, u8);
  FIELD(0xAE, charged_action_heat, u16);
};

struct Slot2Block : MainPartBlock {
  FIELD(0x88, kind, u8);  // 2: blocks of its own; 1: a weapon of its own; 0: slot 12's weapon
  FIELD(0x8A, block_percentage, u16);
  FIELD(0x8E, response_divisor, u16);
  FIELD(0x90, slot_attack_wind_up, u16);
  FIELD(0x92, mounted_unit_a_descriptor, u8);
  FIELD(0x94, attack_effect, u8);
  FIELD(0x96, homing_attack_wind_up, u16);
  FIELD(0x98, hit_effect, u16);
  FIELD(0x9C, weapon_id, u16);
  FIELD(0x9E, special_action_cost, u16);
  FIELD(0xA0, thrust_heat, u16);
  FIELD(0xA2, swing_lock, u16);
  FIELD(0xA4, first_block, u8[8]);
  FIELD(0xAE, attack_effect_cost, u16);
  FIELD(0xB0, attack_heat, u16);
  FIELD(0xB2, second_block, u8[8]);
  FIELD(0xBC, attack_reach, u32);
};

struct Slot3Block : MainPartBlock {
  FIELD(0x89, take_off_percent, u8);
  FIELD(0x8A, load_allowance, u16);
  FIELD(0x8C, class_push_value, u16);
  FIELD(0x8E, braking_value, u16);
  FIELD(0x90, load_product_value, u16);
  FIELD(0x92, first_ratio_value, u16);
  FIELD(0x96, energy_gain_value, u16);
  FIELD(0x98, ratio_value, u16);
  FIELD(0x9A, energy_use_value, u16);
  FIELD(0x9C, turn_percent, u16);
  FIELD(0x9E, turn_figure, u16);
  FIELD(0xA0, second_turn_percent, u16);
  FIELD(0xC6, unkB37, u8);
};

struct Slot4Block : PartSlotBlock {
  FIELD(0x80, ratio_value, u16);
  FIELD(0x82, energy_use_value, u16);
  FIELD(0x84, unkB36, u8);
};

// What a weapon of each class takes from the aiming part.
struct AimClassEntry : Record {
  SIZE(16);
  FIELD(0x0, range_cap, F32);
  FIELD(0x4, angles, i16[4]);  // degrees
  FIELD(0xC, percentage_base, i16);
};

struct Slot5Block : PartSlotBlock {
  FIELD(0x28, aim_byte, u8);
  FIELD(0x81, aim_code, u8);
  FIELD(0x82, count_cap, u8);
  FIELD(0x83, aim_count, u8);
  FIELD(0x84, unk16_cap, u8);
  FIELD(0x88, search_reach, u32);
  FIELD(0x8C, search_angles, i16[2]);  // degrees
  FIELD(0x90, aim_classes, AimClassEntry[4]);
};

struct Slot6Block : PartSlotBlock {
  FIELD(0x80, energy_supply, u16);
  FIELD(0x82, capacity_base, u16);
  FIELD(0x84, energy_threshold, u16);
  FIELD(0x86, net_deduction_value, u16);
};

struct Slot7Block : PartSlotBlock {
  FIELD(0x80, net_value_a, u16);
  FIELD(0x82, net_value_b, u16);
};

// Slots 8 and 12 carry a weapon.
struct WeaponPartBlock : PartSlotBlock {
  FIELD(0x84, weapon_id, u16);
};

struct Slot9Block : PartSlotBlock {
  FIELD(0x80, kind, u8);  // 6: its two values add to the excess ratings
  FIELD(0x82, excess_a, u16);
  FIELD(0x84, excess_b, u16);
  FIELD(0x86, unk83A, u8);
  FIELD(0x87, unk83B, u8);
  FIELD(0x8A, weapon_id, u16);
  FIELD(0x8C, part_action_parameter, u8);
  FIELD(0x8D, auto_fire_miss_percent, u8);
  FIELD(0x8E, auto_fire_angle, i16);  // degrees
  FIELD(0x90, auto_fire_range, i16);
};

// Slots 10 and 11.
struct ExtensionBlock : PartSlotBlock {
  FIELD(0x80, variant, u8);  // in slot 10, not 0 also keeps its load and draw out of the totals
  FIELD(0x81, kind, u8);
  FIELD(0x84, weapon_id, u16);
  FIELD(0x86, percentage, i16);
  FIELD(0x90, traits, TraitBlock);
};

struct Slot13Block : PartSlotBlock {
  FIELD(0x80, kind, u8);
  FIELD(0x82, special_action_cost, u16);
  FIELD(0x84, thrust_heat, u16);
  FIELD(0x86, swing_lock, u16);
  FIELD(0x88, first_block, u8[8]);
  FIELD(0x90, attack_effect_cost, u16);
  FIELD(0x92, attack_heat, u16);
  FIELD(0x94, response_divisor, u16);
  FIELD(0x96, hit_effect, u16);
  FIELD(0x98, second_block, u8[8]);
  FIELD(0xA0, excess_a, u16);
  FIELD(0xA2, excess_b, u16);
  FIELD(0xA6, guard_pitch_limit, i16);  // degrees
  FIELD(0xA8, guard_half_width, i16);   // degrees
  FIELD(0xAA, descriptor, u8);
  FIELD(0xAB, attack_effect, u8);
  FIELD(0xAC, attack_reach, u32);
};

// Where the data of each slot of the assembly being built lies; 0 for an empty optional slot.
struct PartSlots : Record {
  SIZE(0x38);
  FIELD(0x00, slot0, Ptr<Slot0Block>);
  FIELD(0x04, slot1, Ptr<Slot1Block>);
  FIELD(0x08, slot3, Ptr<Slot3Block>);
  FIELD(0x0C, slot2, Ptr<Slot2Block>);
  FIELD(0x10, slot11, Ptr<ExtensionBlock>);
  FIELD(0x14, slot10, Ptr<ExtensionBlock>);
  FIELD(0x18, slot13, Ptr<Slot13Block>);
  FIELD(0x1C, slot12, Ptr<WeaponPartBlock>);
  FIELD(0x20, slot4, Ptr<Slot4Block>);
  FIELD(0x24, slot5, Ptr<Slot5Block>);
  FIELD(0x28, slot6, Ptr<Slot6Block>);
  FIELD(0x2C, slot7, Ptr<Slot7Block>);
  FIELD(0x30, slot8, Ptr<WeaponPartBlock>);
  FIELD(0x34, slot9, Ptr<Slot9Block>);
};
GLOBAL(0x4D94B4, PartSlotPointers, PartSlots);

// The factors that the assembly's option bits choose, each 1.0 (or 0.0 for an addend) without its
// bit.
struct AssemblyFactors : Record {
  static constexpr i32 kWords = 14;
  SIZE(0x38);
  FIELD(0x00, words, F32[kWords]);
  FIELD(0x00, excess_a, F32);
  FIELD(0x04, excess_b, F32);
  FIELD(0x08, capacity_bonus, F32);
  FIELD(0x0C, rating_addend, F32);
  FIELD(0x10, count_addend, F32);
  FIELD(0x14, turn_figure, F32);
  FIELD(0x18, item_value, F32);
  FIELD(0x1C, item_byte, F32);
  FIELD(0x20, aim_count, F32);
  FIELD(0x24, item_price, F32);
  FIELD(0x28, block_value, F32);
  FIELD(0x2C, slot13_rating, F32);
  FIELD(0x30, braking, F32);
  FIELD(0x34, aim_angle, F32);
};

// The build's work words.
GLOBAL(0x4D9F3C, ItemRaisePercentA, i32);
GLOBAL(0x4D9F40, ItemRaisePercentB, i32);
GLOBAL(0x4D9F44, AssemblyFlagsCopy, u32);
GLOBAL(0x4D9F48, ProfileFactor, F32);
GLOBAL(0x4D9F4C, ExcessAddendA, i32);
GLOBAL(0x4D9F50, ExcessAddendB, i32);
GLOBAL(0x4D9F54, AssemblyFactorWords, AssemblyFactors);

// The bounds and slope of a response 1 + (r - 1) * slope.
struct ResponseCurve : Record {
  SIZE(12);
  FIELD(0x0, slope, F32);
  FIELD(0x4, low, F32);
  FIELD(0x8, high, F32);
};

// A response whose ratio is a part value over a divisor.
struct RatioCurve : Record {
  SIZE(16);
  FIELD(0x0, divisor, F32);
  FIELD(0x4, curve, ResponseCurve);
};

// The machine values of the game's data, read as the build's tuning floats.
struct StatTuning : Record {
  FIELD(0x000, total_numerator, F32);  // over the capped part total
  FIELD(0x004, turn_figure_divisor, F32);
  FIELD(0x008, load_threshold, F32);
  FIELD(0x00C, load_slope, F32);
  FIELD(0x010, turn_curve, ResponseCurve);
  FIELD(0x01C, turn_limit_scale, F32);
  FIELD(0x020, class_push, RatioCurve);
  FIELD(0x030, class_push_scale, F32);
  FIELD(0x034, class_limit_scale, F32);
  FIELD(0x038, gain_scale, F32);
  FIELD(0x03C, amount_scale, F32);
  FIELD(0x040, special_cost_scale, F32);
  FIELD(0x044, part_value_divisor, F32);
  FIELD(0x048, total_curve, ResponseCurve);
  FIELD(0x054, part_value_curve, ResponseCurve);
  FIELD(0x060, air_acceleration_scale, F32);
  FIELD(0x064, air_limit_scale, F32);
  FIELD(0x068, thrust_acceleration_scale, F32);
  FIELD(0x06C, thrust_limit_scale, F32);
  FIELD(0x070, push_scale, F32);
  FIELD(0x074, speed_limit_scale, F32);
  FIELD(0x078, braking_divisor, F32);
  FIELD(0x07C, braking_scale, F32);
  FIELD(0x080, braking_curve, ResponseCurve);
  FIELD(0x08C, rating_first, RatioCurve);
  FIELD(0x09C, rating_second, RatioCurve);
  FIELD(0x0AC, rating_total_curve, ResponseCurve);
  FIELD(0x0BC, factor_values, F32[10]);  // for option bits 0-6, 9, 8 and 10
  FIELD(0x0E4, second_turn_limit_scale, F32);
  FIELD(0x0E8, slot9_first_scale, F32);
  FIELD(0x0EC, slot9_second_scale, F32);
  FIELD(0x0F4, net_scale_a, F32);
  FIELD(0x0F8, net_scale_b, F32);
  FIELD(0x0FC, net_floor_a, F32);
  FIELD(0x100, net_floor_b, F32);
  FIELD(0x104, net_deduction_scale, F32);
  FIELD(0x118, net_curves, RatioCurve[3]);
  FIELD(0x148, arm_ratio_divisor, F32);
  FIELD(0x14C, arm_ratio_slope, F32);
  FIELD(0x150, product_scale, F32);
  FIELD(0x154, second_product_scale, F32);
  FIELD(0x158, load_product_divisor, F32);
  FIELD(0x15C, load_product_scale, F32);
  FIELD(0x160, load_product_curve, ResponseCurve);
  FIELD(0x16C, load_value_curve, ResponseCurve);
  FIELD(0x178, slot2_numerator, F32);
  FIELD(0x17C, slot2_curve, ResponseCurve);
  FIELD(0x188, slot13_heat_scale, F32);
  FIELD(0x18C, slot13_numerator, F32);
  FIELD(0x190, slot13_scale, F32);
  FIELD(0x194, slot13_curve, ResponseCurve);
  FIELD(0x1F0, gain_floor, F32);
  FIELD(0x1F4, excess_limit_a, F32);
  FIELD(0x1F8, excess_limit_b, F32);
  FIELD(0x1FC, block_copy_factor, F32);
  FIELD(0x214, profile_factor, F32);
  FIELD(0x220, high_factor_values, F32[4]);  // for option bits 13 (two), 14 and 15
  FIELD(0x230, trait_floor_rest_value, F32);
  FIELD(0x234, trait_floor_radius, F32);
  FIELD(0x238, trait_floor_bits, F32);
  FIELD(0x23C, trait_floor_period, F32);
  FIELD(0x240, trait_floor_value, F32);
  FIELD(0x244, net_level_factor, F32);
  FIELD(0x248, product_curve, ResponseCurve);
};
inline Ptr<StatTuning> Tuning() { return Ptr<i32>(MachineValueTable).As<StatTuning>(); }

// Constants of the build in the small-data area.
struct BuildConstantBlock : Record {
  FIELD(0x00, moving_class_value, F32);
  FIELD(0x04, still_class_value, F32);
  FIELD(0x08, arm_angle_scale, F32);
  FIELD(0x0C, slot13_angle_scale, F32);
  FIELD(0x10, take_off_scale, F32);
  FIELD(0x14, launch_speed, F32);
  FIELD(0x18, hard_landing_speed, F32);
  FIELD(0x1C, fall_acceleration, F32);
  FIELD(0x20, fall_speed, F32);
  FIELD(0x24, lunge_slowing, F32);
  FIELD(0x28, slot9_angle_scale, F32);
  FIELD(0x2C, load_low_bound, F32);
  FIELD(0x30, search_angle_scale, F32);
  FIELD(0x34, aim_angle_scale, F32);
};
GLOBAL(0x4D7218, BuildConstants, BuildConstantBlock);

// Button positions and their pad masks.
struct ControlBindingEntry : Record {
  SIZE(4);
  FIELD(0, position, u8);
  FIELD(2, mask, u16);
};
inline constexpr i32 kControlBindingEntries = 14;
GLOBAL(0x448BF0, ControlBindingTable, ControlBindingEntry[kControlBindingEntries]);

GLOBAL(0x448AC8, TypeCodeFloats, F32[256]);
inline constexpr i32 kClassEntryBytes = 50;
inline constexpr i32 kTypeEntryBytes = 64;
GLOBAL(0x448C28, ClassEntries, u8[4 * kClassEntryBytes]);
GLOBAL(0x448CF0, TypeEntries, u8[8 * kTypeEntryBytes]);

struct ClassFlagEntry : Record {
  SIZE(8);
  FIELD(0, movement_class, i32);
  FIELD(4, flags, u32);
};
GLOBAL(0x448EF0, ClassFlagTable, ClassFlagEntry[4]);

GLOBAL(0x4C9E80, TraitFloorThreshold, F64);
GLOBAL(0x4C9E90, ClassCases, u32[8]);
GLOBAL(0x4C9EB0, ExtensionCases, u32[5]);

// One entry of each weapon part's catalogue.
struct PartCatalogueRecord : Record {
  SIZE(0x80);
  FIELD(0x00, item_type, u8);
  FIELD(0x01, definition_id, u8);
  FIELD(0x02, byte02, u8);
  FIELD(0x03, byte03, u8);
  FIELD(0x04, count, u16);
  FIELD(0x06, price, u16);
  FIELD(0x08, aim_class, u8);
  FIELD(0x09, aim_byte, u8);
  FIELD(0x0A, count_cap, u8);
  FIELD(0x0B, percentage, u8);
  FIELD(0x0C, byte0C, u8);
  FIELD(0x0D, byte0D, u8);
  FIELD(0x0E, byte0E, u8);
  FIELD(0x0F, byte0F, u8);
  FIELD(0x10, byte10, u8);
  FIELD(0x11, rating_input, u8);
  FIELD(0x12, byte12, u8);
  FIELD(0x13, byte13, u8);
  FIELD(0x14, byte14, u8);
  FIELD(0x15, bit18_byte, u8);
  FIELD(0x16, bit16_byte, u8);
  FIELD(0x17, definition, u8);
  FIELD(0x18, parameters, u8[8]);
  FIELD(0x20, half20, u16);
  FIELD(0x22, half22, u16);
};

// The fields of an effect or part definition that a weapon item takes.
struct WeaponDefinition : Record {
  SIZE(0x100);
  FIELD(0x22, unk16_value, u16);
  FIELD(0x24, unk24, F32);
  FIELD(0x28, range, F32);
};

}  // namespace lifted
