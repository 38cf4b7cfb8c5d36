// The players' machines, whoever pilots them. The world's y axis points down.
#pragma once

#include "lifted/records/lock_on.h"
#include "lifted/records/object.h"

namespace lifted {

struct ArmAnimation;
struct AttackTimingRecord;
struct MachineFrameModel;
struct MachineRecord;
struct MachineStateDescriptor;
struct PartActionDefinition;
struct TaskRecord;

using MachineRoutine = Fn<void(Ptr<MachineRecord>)>;

// A point and its axes on one of the model's nodes.
struct PoseElement : Record {
  SIZE(0x50);
  FIELD(0x00, frame, Matrix4);
  FIELD(0x40, node_matrix, Ptr<Matrix4>);
};

struct DefenceFactors : Record {
  SIZE(4);
  FIELD(0, against_class_10, u8);
  FIELD(1, against_class_20, u8);
  FIELD(2, hit_resistance, u8);
  FIELD(3, unk3, u8);
};

// The rise and fall of one continuous sound with the machine's activity.
struct MachineLoopSoundDesc : Record {
  SIZE(14);
  FIELD(0x0, sound, i16);  // -1 for none
  FIELD(0x2, slot, u8);
  FIELD(0x3, quiet_volume, u8);
  FIELD(0x4, full_volume, u8);
  FIELD(0x6, quiet_pitch, i16);
  FIELD(0x8, full_pitch, i16);
  FIELD(0xA, rise, i16);
  FIELD(0xC, fall, i16);
};

// What a machine part adds to the heat that the machine keeps at rest.
struct HeatPartRecord : Record {
  FIELD(0x80, base_heat_weight, u16);
  FIELD(0x86, heat_weight, u16);
};

// The machine's request to its pad's actuator.
struct VibrationRecord : Record {
  SIZE(0x20);
  FIELD(0x0, pad_port, i32);  // only 0 and 1 drive a pad; -1 for none
  FIELD(0x4, level, u8);      // 0: no request
  FIELD(0x6, position, i16);  // frames elapsed
  FIELD(0xA, duration, i16);
};

// Where a weapon points and how far it reaches, from the weapon and the machine's aiming part.
struct WeaponAimBlock : Record {
  SIZE(0x20);
  FIELD(0x00, item_type, u8);
  FIELD(0x01, unk01, u8);
  FIELD(0x02, unk02, u8);
  FIELD(0x03, unk03, u8);
  FIELD(0x04, range, F32);
  FIELD(0x08, angles, F32[4]);
  FIELD(0x18, count, u16);
  FIELD(0x1A, shared_count, u16);
  FIELD(0x1C, percentage, u16);
  FIELD(0x1E, shared_count_copy, u16);
};

// What an attack does to the machine that it hits.
struct HitRecord : Record {
  SIZE(8);
  FIELD(0x0, flags, u16);
  FIELD(0x2, power, u16);
  FIELD(0x4, heat, u16);
  FIELD(0x6, strength, u8);

  enum Flags : u16 {
    kClass10 = 0x0010,
    kClass20 = 0x0020,
    kDefenceClass = 0x0030,
    kStartsTimerA = 0x0040,
    kStartsTimerB = 0x0080,
  };
};

struct WeaponItem : Record {
  SIZE(0x80);
  FIELD(0x00, id, i32);
  FIELD(0x00, part_id, u32);
  FIELD(0x04, weapon_class, u8);  // 2: the count of shots comes from the machine's ratios
  FIELD(0x05, pose_kind, u8);
  FIELD(0x06, kind, u8);
  FIELD(0x07, shots_per_trigger, u8);
  FIELD(0x08, shots_per_volley, u8);
  FIELD(0x09, shot_interval, u8);
  FIELD(0x0B, reload_wait, u8);  // The lock-out after a shot, a burst or a volley.
  FIELD(0x0C, has_fire_control, u8);
  FIELD(0x0D, growth_frames, u8);
  FIELD(0x0E, draw_motion, i8);  // negative: none
  FIELD(0x0F, stow_motion, i8);
  FIELD(0x10, trigger_flags, u32);
  FIELD(0x10, fire_motion, i8);  // The low byte of `trigger_flags`.
  FIELD(0x11, packed_byte1, u8);
  FIELD(0x14, effect, i16);           // the definition's id
  FIELD(0x16, lead_iterations, u16);  // the most of a single-target lock
  FIELD(0x18, ammunition, u16);
  FIELD(0x1A, full_load, u16);
  FIELD(0x1C, unit_price, u16);
  FIELD(0x20, range, F32);
  FIELD(0x24, shot_speed, F32);
  FIELD(0x28, recoil_strength, i32);
  FIELD(0x2C, flags, u16);
  FIELD(0x2C, shot_parameters, u8[8]);  // What the shot's effect is given; it begins with `flags`.
  FIELD(0x2E, unk2E, u16);
  FIELD(0x34, aim, WeaponAimBlock);
  FIELD(0x34, fcs, FcsData);  // of a weapon that locks on
  FIELD(0x4E, lock_allowance, i16);
  FIELD(0x52, full_lock_allowance, u16);
  FIELD(0x64, aim_count, u16);
  FIELD(0x4C, scaled_value, i16);
  FIELD(0x64, base_value, i16);
  FIELD(0x66, definition, u8);  // 0: no parameter record
  FIELD(0x68, unk68, i16);
  FIELD(0x6A, unk6A, i16);

  enum Flags : u16 { kPaysForAmmunition = 0x0010, kRoundsCostEnergy = 0x0020 };
  enum TriggerFlags : u32 {
    kTriggerOnPress = 0x10000,
    kAutomaticTrigger = 0x20000,
    kTakesArmChannels = 0x40000,
  };
};

// How the lock-on looks for targets: from the machine's aiming part.
struct TargetSearchRecord : Record {
  SIZE(0x30);
  FIELD(0x00, codes, u8[4]);
  FIELD(0x04, reach, F32);
  FIELD(0x08, first_angles, F32[2]);
  FIELD(0x10, second_angles, F32[2]);
  FIELD(0x18, unk18, u16);
  FIELD(0x1A, unk1A, u16);
  FIELD(0x1C, unk1C, u16);
};

// What the machine's parts add up to. It is built from the assembly and the profile before play and
// only read afterwards. The offsets are written as the machine record's, which is how the game's
// code nearly always reaches them.
struct MachineSpec : Record {
  static constexpr u32 kAt = 0x730;
  static constexpr i32 kBindings = 14;
  static constexpr i32 kWeaponItems = 5;
  SIZE(0x500);

  // Masks of pad buttons, from the player's control layout.
  FIELD(0x730 - kAt, control_bindings, u16[kBindings]);
  FIELD(0x730 - kAt, move_w_binding, u16);
  FIELD(0x732 - kAt, move_x_binding, u16);
  FIELD(0x734 - kAt, turn_negative_binding, u16);
  FIELD(0x736 - kAt, turn_positive_binding, u16);
  FIELD(0x738 - kAt, binding738, u16);
  FIELD(0x73A - kAt, thrust_binding, u16);
  FIELD(0x73C - kAt, binding73C, u16);
  FIELD(0x73E - kAt, special_action_binding, u16);
  FIELD(0x740 - kAt, move_y_binding, u16);
  FIELD(0x742 - kAt, move_z_binding, u16);
  FIELD(0x744 - kAt, look_up_binding, u16);
  FIELD(0x746 - kAt, look_down_binding, u16);
  FIELD(0x748 - kAt, part_action_binding, u16);
  FIELD(0x74A - kAt, charged_action_binding, u16);

  // The parts, and where the data of each lies (slots 10 and 11, and 12 and 13, swapped).
  FIELD(0x74C - kAt, part_ids, i16[14]);
  FIELD(0x768 - kAt, part_blocks, Ptr<void>[14]);
  FIELD(0x768 - kAt, mission_entry, Ptr<u8>);  // Its byte +0x8C holds the message set.
  FIELD(0x768 - kAt, heat_parts, Ptr<HeatPartRecord>[4]);
  FIELD(0x7A6 - kAt, map_label_flags, u8);  // Of the map overlay's blinking labels.
  FIELD(0x76C - kAt, charged_action_part, Ptr<void>);
  FIELD(0x770 - kAt, mounting_part, Ptr<void>);
  FIELD(0x778 - kAt, shares_effect_vectors, i32);
  FIELD(0x784 - kAt, base_heat_part, Ptr<HeatPartRecord>);
  FIELD(0x78C - kAt, part_action, Ptr<PartActionDefinition>);
  FIELD(0x790 - kAt, attached_parts, Ptr<void>[2]);
  FIELD(0x790 - kAt, arm_animations, Ptr<ArmAnimation>[2]);
  FIELD(0x798 - kAt, single_mounted_unit, u32);
  FIELD(0x798 - kAt, body_animation, Ptr<void>);
  FIELD(0x79C - kAt, stance_arms, i32);  // 0: the aim stance takes the fore arms as well

  FIELD(0x7A0 - kAt, flags, u32);
  FIELD(0x7A0 - kAt, movement_class, u8);  // The low byte of `flags`.
  FIELD(0x7A1 - kAt, profile_level, u8);

  // Traits: of the body part, merged with those of the extension parts.
  FIELD(0x7A4 - kAt, trait_type, u8);
  FIELD(0x7A5 - kAt, trait7A5, u8);
  FIELD(0x7A7 - kAt, trait_tag, u8);
  FIELD(0x7A8 - kAt, proximity_flags, u8);
  FIELD(0x7A9 - kAt, trait7A9, u8);
  FIELD(0x7AA - kAt, trait_flags, u8);
  FIELD(0x7AC - kAt, percent_base, u16);
  FIELD(0x7AE - kAt, trait7AE, u16);
  FIELD(0x7B0 - kAt, trait7B0, u16);
  FIELD(0x7B2 - kAt, proximity_period, u16);
  FIELD(0x7B4 - kAt, proximity_rest_value, F32);
  FIELD(0x7B8 - kAt, proximity_radius, F32);

  FIELD(0x7C0 - kAt, animation_parameters, Ptr<i16>);          // The type's entry.
  FIELD(0x7C4 - kAt, attack_timing, Ptr<AttackTimingRecord>);  // The class's entry.
  FIELD(0x7C4 - kAt, sound_ids, Ptr<i16>);
  FIELD(0x7C4 - kAt, param_groups, Ptr<u8>);  // three groups of 14 bytes
  FIELD(0x7C4 - kAt, class_entry, Ptr<u16>);
  FIELD(0x7C4 - kAt, loop_sounds, Ptr<MachineLoopSoundDesc>);  // the same groups
  FIELD(0x7C8 - kAt, base_height, F32);

  // Armour, loads and ratings.
  FIELD(0x800 - kAt, max_ap, i32);
  FIELD(0x804 - kAt, load_figure, i32);  // The capped total less the legs' own.
  FIELD(0x808 - kAt, capped_total, i32);
  FIELD(0x80C - kAt, defence, DefenceFactors);
  FIELD(0x80C - kAt, ratings, u8[4]);
  FIELD(0x810 - kAt, guarded_defence, DefenceFactors);
  FIELD(0x810 - kAt, guarded_ratings, u8[4]);
  FIELD(0x814 - kAt, overheat_limit, u16);
  FIELD(0x818 - kAt, thrust_heat, u16);
  FIELD(0x81A - kAt, attack_heat, u16);
  FIELD(0x81E - kAt, free_energy_frames, u16);
  FIELD(0x820 - kAt, energy_lock_frames, u16);

  // Automatic fire, boosts and attacks.
  FIELD(0x824 - kAt, auto_fire_range_a, F32);
  FIELD(0x822 - kAt, auto_fire_percent_a, u8);
  FIELD(0x823 - kAt, untargeted_percent, u8);
  FIELD(0x828 - kAt, auto_fire_pitch_a, F32);
  FIELD(0x82C - kAt, auto_fire_heading_a, F32);
  FIELD(0x830 - kAt, auto_fire_range_b, F32);
  FIELD(0x834 - kAt, auto_fire_angle, F32);
  FIELD(0x838 - kAt, part_action_parameter, u8);  // A boost's cooldown, or a chance to fire.
  FIELD(0x839 - kAt, auto_fire_miss_percent, u8);
  FIELD(0x83A - kAt, boost_sustain_frames, u8);
  FIELD(0x83B - kAt, boost_burst_frames, u8);
  FIELD(0x840 - kAt, lock_on_search, u8[0x30]);
  FIELD(0x840 - kAt, target_search, TargetSearchRecord);
  FIELD(0x870 - kAt, slot_attack_wind_up, u16);
  FIELD(0x872 - kAt, homing_attack_wind_up, u16);
  FIELD(0x874 - kAt, swing_lock, u16);
  FIELD(0x878 - kAt, attack_reach, F32);
  FIELD(0x87C - kAt, guard_pitch_limit, F32);
  FIELD(0x880 - kAt, guard_half_width, F32);
  FIELD(0x884 - kAt, weapon_rest_angle, F32);  // Of the aim-stance weapon's models, about x.
  FIELD(0x888 - kAt, recoil_time_scale, F32);
  FIELD(0x890 - kAt, slot_attack_damage, u16[4]);
  FIELD(0x892 - kAt, special_action_available, u16);
  FIELD(0x896 - kAt, unk896, u8);
  FIELD(0x898 - kAt, homing_attack_damage, u16[4]);
  FIELD(0x8A0 - kAt, attack_effect_parameters, u8[0x10]);
  FIELD(0x8A8 - kAt, arm_bytes, u8[8]);
  FIELD(0x8B0 - kAt, weapon_items, WeaponItem[kWeaponItems]);  // The last is the action part's.
  FIELD(0xB30 - kAt, weapon_slot_count, u8);
  FIELD(0xB31 - kAt, type_code, u8);
  FIELD(0xB32 - kAt, special_action_kind, u8);  // The slot class code.
  FIELD(0xB33 - kAt, marker5_number, u8);
  FIELD(0xB34 - kAt, class_word, u16);
  FIELD(0xB36 - kAt, effect_pair_descriptors, u8[2]);
  FIELD(0xB38 - kAt, unkB38, u8);
  FIELD(0xB39 - kAt, mounted_unit_a_descriptor, u8);
  FIELD(0xB3A - kAt, attack_effect, u8);
  FIELD(0xB3B - kAt, mounted_unit_b_descriptor, u8);
  FIELD(0xB3E - kAt, hit_effect, i16);

  // Energy.
  FIELD(0xB40 - kAt, starting_energy, i32);
  FIELD(0xB44 - kAt, energy_threshold, i32);
  FIELD(0xB48 - kAt, energy_use, i32);
  FIELD(0xB4C - kAt, energy_gain_a, i32);
  FIELD(0xB50 - kAt, energy_gain_b, i32);
  FIELD(0xB54 - kAt, scaled_ratio, F32);
  FIELD(0xB3C - kAt, auto_fire_effect, u8);
  FIELD(0xB58 - kAt, charged_action_cost, i32);
  FIELD(0xB5C - kAt, energy_amount_b, i32);
  FIELD(0xB60 - kAt, boost_burst_cost, i32);
  FIELD(0xB64 - kAt, special_action_cost, i32);
  FIELD(0xB68 - kAt, attack_effect_cost, i32);

  // Movement, in units a frame.
  FIELD(0xB6C - kAt, turn_acceleration, F32);
  FIELD(0xB70 - kAt, turn_rate_limit, F32);
  FIELD(0xB74 - kAt, second_turn_acceleration, F32);
  FIELD(0xB78 - kAt, second_turn_rate_limit, F32);
  FIELD(0xB7C - kAt, take_off_speed, F32);
  FIELD(0xB80 - kAt, launch_speed, F32);
  FIELD(0xB84 - kAt, fall_speed, F32);
  FIELD(0xB88 - kAt, fall_acceleration, F32);
  FIELD(0xB8C - kAt, hard_landing_speed, F32);
  FIELD(0xB90 - kAt, timed_move_frames, F32);
  FIELD(0xB94 - kAt, push_scale, F32);
  FIELD(0xB98 - kAt, damping, F32);
  FIELD(0xB9C - kAt, speed_limit, F32);
  FIELD(0xBA0 - kAt, thrust_acceleration, F32);
  FIELD(0xBA4 - kAt, thrust_speed_limit, F32);
  FIELD(0xBA8 - kAt, air_acceleration, F32);
  FIELD(0xBAC - kAt, air_speed_limit, F32);
  FIELD(0xBB0 - kAt, lunge_speed, F32);
  FIELD(0xBB4 - kAt, lunge_slowing, F32);
  FIELD(0xBB8 - kAt, dash_start_speed, F32);
  FIELD(0xBBC - kAt, dash_speed, F32);
  FIELD(0xBC0 - kAt, dash_follow_rate, F32);
  FIELD(0xBC4 - kAt, boost_sustain_speed, F32);
  FIELD(0xBC8 - kAt, boost_speed, F32);
  FIELD(0xBCC - kAt, net_curve_a, F32);
  FIELD(0xBD0 - kAt, net_curve_b, F32);
  FIELD(0xBD4 - kAt, guarded_heat_factor, F32);
  FIELD(0xBD8 - kAt, heat_factor, F32);
  FIELD(0xBDC - kAt, charged_action_heat, i16);
};
using MachineSpecification = MachineSpec;

// A record registered with a machine through its object's message 1, once each.
struct RegistrationSlot : Record {
  SIZE(8);
  FIELD(0, record, Ptr<void>);  // 0 for a free slot
  FIELD(4, id, u16);
};

// What a machine does in one state, for each kind of input. The tables are the game's data.
struct MachineStateDescriptor : Record {
  SIZE(0x28);
  FIELD(0x00, flags, u16);
  FIELD(0x04, routine, MachineRoutine);
  FIELD(0x08, exit_routine, Fn<void(Ptr<MachineRecord>, i32 next_state)>);
  FIELD(0x0C, move_routine, MachineRoutine);
  FIELD(0x10, turn_routine, MachineRoutine);
  FIELD(0x14, thrust_routine, MachineRoutine);  // while the energy is free
  FIELD(0x18, locked_thrust_routine, MachineRoutine);
  FIELD(0x1C, special_action_routine, MachineRoutine);
  FIELD(0x20, guard_allowed, u32);
  FIELD(0x24, idle_routine, MachineRoutine);
};

// A block given as bytes has a layout of its own, which belongs to the module that works on it.
struct MachineRecord : Record {
  SIZE(0x3CA0);
  FIELD(0x0000, player, i32);
  FIELD(0x0000, owner, i8);  // The low byte of `player`, which the effects it spawns keep.
  FIELD(0x0004, ap, i32);
  FIELD(0x0008, energy, i32);
  FIELD(0x000C, state, u16);
  FIELD(0x000E, state_flags, u16);  // From the state's descriptor; bit 0 is "airborne".
  FIELD(0x0010, status, u16);

  // What happened in this frame.
  FIELD(0x0012, timer_events, u16);
  FIELD(0x0014, area_class, u16);  // 0 in the mission's first box, 1 in its second, 2 outside
  FIELD(0x0016, action_events, u16);
  FIELD(0x0018, action_event_kind, u8);
  FIELD(0x0019, guard_up, u8);
  FIELD(0x001A, motion_events, u16);

  FIELD(0x001C, weapon_slot, u8);
  FIELD(0x001D, selected_weapon_slot, u8);
  FIELD(0x001E, withdrawn, u8);  // A computer's machine that is neither piloted nor drawn.
  FIELD(0x001F, unk1F, u8);
  FIELD(0x0020, aim_mode, i32);
  FIELD(0x0024, aim_hold_off, i32);
  FIELD(0x0030, aim, Vec4);  // x is the pitch.
  FIELD(0x0040, aim_rate, Vec4);
  FIELD(0x0050, position, Vec4);
  FIELD(0x0060, rotation, Vec4);  // y is the heading.
  FIELD(0x0070, previous_position, Vec4);
  FIELD(0x0080, previous_rotation, Vec4);
  FIELD(0x0090, velocity, Vec4);
  FIELD(0x00A0, heat, F32);
  FIELD(0x00A4, fall_acceleration, F32);
  FIELD(0x00A8, turn_rate, F32);
  FIELD(0x00AC, support_y, F32);
  FIELD(0x00B0, ground_y, F32);

  // The pad, seen through a ring of the last eight frames.
  FIELD(0x00B4, held_buttons, u16);
  FIELD(0x00B6, previous_buttons, u16);
  FIELD(0x00B8, pressed_buttons, u16);
  FIELD(0x00BA, scripted_buttons, u16);  // For one frame, in place of the pad.
  FIELD(0x00BC, input_delay, u16);       // frames
  FIELD(0x00BE, button_ring_index, u16);
  FIELD(0x00C0, button_ring, u16[8]);

  FIELD(0x00D0, charged_action, u8[0x1C]);
  FIELD(0x00D0, charged_action_kind, i16);
  FIELD(0x00E8, free_energy_timer, i16);
  FIELD(0x00EA, energy_lock_timer, i16);
  FIELD(0x00F0, lock_on, LockOnBlock);
  FIELD(0x0130, locked_target, Ptr<ObjectRecord>);
  FIELD(0x013E, target_flags, u16);      // Of the locked target; bit 1: the attacks home on it.
  FIELD(0x0160, last_target_aim, Vec4);  // Where the homing attack last aimed.
  FIELD(0x0180, locked_target_point, Vec4);
  FIELD(0x03BC, registrations, RegistrationSlot[16]);  // Within the lock-on block.
  FIELD(0x0730, spec, MachineSpec);

  FIELD(0x0C30, height, F32);
  FIELD(0x0C34, radius, F32);
  FIELD(0x0C38, previous_player, Ptr<MachineRecord>);  // Player 0's points before the array.
  FIELD(0x0C3C, support_probe_lift, F32);
  FIELD(0x0C40, defence, DefenceFactors);
  FIELD(0x0C44, object, Ptr<ObjectRecord>);
  FIELD(0x0C48, parts, Ptr<ModelPart>);
  FIELD(0x0C48, frame_model, Ptr<MachineFrameModel>);
  FIELD(0x0C4C, object_in_front, Ptr<ObjectRecord>);
  FIELD(0x0C50, attached_objects, Ptr<ObjectRecord>[6]);
  FIELD(0x0C68, sound_slots, u8[8]);
  FIELD(0x0C70, carrier_position, Vec4);
  FIELD(0x0C82, swing_lock, i16);
  FIELD(0x0C84, sound_volume, F32);
  FIELD(0x0C88, proximity_gauge, F32);
  FIELD(0x0C8C, status_timer_a, i16);
  FIELD(0x0C8E, status_timer_b, i16);
  FIELD(0x0C90, periodic_damage, u16);
  FIELD(0x0C92, percent_value, i16);
  FIELD(0x0C94, timed_effect_countdown, i16);  // While it runs, the body object shows flag 0x1000.
  FIELD(0x0C96, auto_fire_count_a, u8);
  FIELD(0x0C97, auto_fire_candidate_count, u8);
  FIELD(0x0C98, loop_level_b, i32);
  FIELD(0x0C9C, loop_level_a, i32);
  FIELD(0x0CA0, destroyed, u16);
  FIELD(0x0CA2, proximity_timer, i16);
  FIELD(0x0CA4, countdown, i16);
  FIELD(0x0CA6, countdown_expired, u8);
  FIELD(0x0CAA, task_countdown, i16);
  FIELD(0x0CAC, eye_height, F32);
  FIELD(0x0CB0, unkCB0, Vec4);
  FIELD(0x0CC0, extra_velocity, Vec4);
  FIELD(0x0CD0, carrier_rotation, Vec4);

  // The current state.
  FIELD(0x0CE0, phase, u16);
  FIELD(0x0CE2, next_state, u16);
  FIELD(0x0CE4, state_frames, i32);
  FIELD(0x0CE8, state_parameter, i32);
  FIELD(0x0CEC, weapon_slot_suspended, u8);
  FIELD(0x0CED, control_enabled, u8);
  FIELD(0x0D00, state_bytes, u8[2]);  // Each state has its own use for these.
  FIELD(0x0D08, state_words, i32[2]);
  FIELD(0x0D48, frame_routine, Fn<void(Ptr<MachineRecord>, i32 direction)>);
  FIELD(0x0D50, control_routine, MachineRoutine);
  FIELD(0x0D54, volley_hook, MachineRoutine);
  FIELD(0x0D58, auto_fire_hook, MachineRoutine);
  FIELD(0x0D58, response_routine, Fn<i32(Ptr<MachineRecord>, Ptr<TaskRecord>)>);
  FIELD(0x0D5C, controls_locked, u8);
  FIELD(0x0D5D, spawn_variant, i8);  // 0 to 5, cycled by one weapon's shots
  FIELD(0x0D5E, destroyer_owner, u16);
  FIELD(0x0D60, destroyer_side, u8);
  FIELD(0x0D61, out_of_area, u8);
  FIELD(0x0D62, marker_parts, u8[4]);
  FIELD(0x0D66, last_turn_positive, i8);
  FIELD(0x0D68, state_descriptor, Ptr<MachineStateDescriptor>);
  FIELD(0x0D6C, state_table, Ptr<MachineStateDescriptor>);
  FIELD(0x0D70, first_callback_slot, u8[0x10]);
  FIELD(0x0D80, ground_speed, F32);  // smoothed
  FIELD(0x0D90, second_callback_slot, u8[0x10]);

  FIELD(0x0DA0, last_part, u8);
  FIELD(0x0DA1, joint_group2_count, u8);
  FIELD(0x0DA2, joint_group1_count, u8);
  FIELD(0x0DA3, joint_group3_count, u8);  // 1 for one record, 2 or more for a pair
  FIELD(0x0DA4, pending_heat, F32);
  FIELD(0x0DA8, carried_y_offset, F32);
  FIELD(0x0DAC, carrier, Ptr<ObjectRecord>);
  FIELD(0x0DB0, pose_elements, PoseElement[24]);
  FIELD(0x1530, joint_offset_timers, u8[0x2E0]);  // One for each part of the machine's model.
  FIELD(0x1810, up_vector, Vec4);
  FIELD(0x1810, unk1810, i32);
  FIELD(0x1814, unk1814, F32);
  FIELD(0x1818, unk1818, i32);
  FIELD(0x181C, unk181C, F32);
  FIELD(0x1820, points_on_part_21, Vec4[4]);

  FIELD(0x1860, part_action, u8[0x180]);
  FIELD(0x1861, part_action_kind, u8);
  FIELD(0x19D0, turn_boost_angle, F32);
  FIELD(0x19D4, turn_boost_frames, i16);  // While it runs, the turn rate is not the player's.
  FIELD(0x19D8, part_action_side, i8);
  FIELD(0x19E0, weapon_slots, u8[4][0x200]);  // Room for four slots: the mounted effects follow.
  FIELD(0x21E0, effect_pairs, u8[3][0xB0]);
  FIELD(0x23F0, mounted_unit_effect, u8[0x50]);
  FIELD(0x2440, joint_poses, u8[12][0x1E0]);
  FIELD(0x3AC0, mounted_units, u8[2][0x80]);
  FIELD(0x3AC0, side_words, i32[2][0x20]);  // the first word of each side record
  FIELD(0x3BC0, auto_fire_candidates, u8[16][8]);
  FIELD(0x3C40, vibration, VibrationRecord);
  FIELD(0x3C60, carrier_matrix, Matrix4);

  enum Status : u16 {
    kWasHit = 0x0002,
    kEnergyLocked = 0x0004,
    kLowAp = 0x0008,
    kInvulnerable = 0x4000,
    kOverheated = 0x8000,
  };
};

GLOBAL(0x306F40, PlayerRecords, MachineRecord[4]);
GLOBAL(0x4D92AC, MachineCount, i32);
GLOBAL(0x4D92B0, PadPlayerCount, i32);  // The machines from this index on are the computer's.
GLOBAL(0x4D92B4, CurrentPlayer, i32);   // Whose view is shown.

// The machine whose input is being mapped. Many routines read tuning values through it, at each
// use.
GLOBAL(0x4D92BC, CurrentMachine, Ptr<MachineRecord>);
// A machine outside PlayerRecords that the computer's machines may target, or null: one
// mission's own, while the mission uses it.
GLOBAL(0x4D92C0, FurtherMachine, Ptr<MachineRecord>);
GLOBAL(0x316A00, ExtraMachineRecord, MachineRecord);

}  // namespace lifted
