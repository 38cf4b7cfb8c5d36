// The computer's pilots: one record for each, and the rules that the mission or the battle gives
// it.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/machine.h"
#include "lifted/records/pad.h"

namespace lifted {

// One run of frames that a sequencer plays into the pad word.
struct ButtonStep : Record {
  SIZE(4);
  FIELD(0x0, frames, i16);  // still to play
  FIELD(0x2, buttons, u16);
};

// Gives the requests of one group of buttons the delays of a hand: a press comes after the press
// delay, a release after the release delay, and whatever it decides reaches the pad word through a
// ring of eight steps.
struct ButtonSequencer : Record {
  SIZE(46);
  FIELD(0x0, press_delay, u16);
  FIELD(0x2, release_delay, u16);
  FIELD(0x4, state, u16);
  FIELD(0x6, counter, u16);  // frames left while a press or a release is pending
  FIELD(0x8, buttons, u16);  // being pressed or about to be
  FIELD(0xA, read_place, u16);
  FIELD(0xC, write_place, u16);
  FIELD(0xE, ring, ButtonStep[8]);

  enum State : u16 { kIdle = 0, kPressPending = 1, kHeld = 2, kReleasePending = 3 };
};

// What a behaviour entry is built from.
struct PilotBehaviourTemplate : Record {
  SIZE(0x40);
  FIELD(0x00, kind, u8);            // 0: an empty template
  FIELD(0x01, settings_given, u8);  // 0: the kind's set-up writes its defaults into the template
  FIELD(0x04, weight_percents, u8[4]);
  FIELD(0x08, parameters, u8[0x38]);
  FIELD(0x17, unk17, u8);
  FIELD(0x18, spread_percents, u8[4]);
};

struct PilotTaskBlock;
struct PilotSubTaskBlock;
struct PilotBehaviourEntry;
struct PilotWeaponRule;
struct PilotBehaviourDescriptor;
struct PilotWeaponRuleTemplate;

using PilotTaskRoutine = Fn<void(Ptr<PilotTaskBlock> task, Ptr<u8> arguments)>;
using PilotSubTaskRoutine = Fn<void(Ptr<PilotSubTaskBlock> sub_task, Ptr<u8> unit_on)>;
using PilotBehaviourRoutine = Fn<void(Ptr<PilotBehaviourEntry> entry, Ptr<u8> parameters)>;
using PilotWeaponRoutine =
    Fn<i32(Ptr<PilotWeaponRule> rule, Ptr<PilotWeaponRuleTemplate> tactic, Ptr<WeaponItem> item,
           Ptr<u8> parameters, Ptr<WeaponItem> same_item, Ptr<MachineRecord> machine)>;
using PilotWeaponWeight =
    Fn<F32(Ptr<PilotWeaponRule> rule, Ptr<WeaponItem> item, Ptr<u8> parameters)>;

// The pilot's task, which runs beside its behaviours.
struct PilotTaskBlock : Record {
  SIZE(0x90);
  FIELD(0x00, state, u8);  // the kind it was started with; 3: no task
  FIELD(0x02, step, u16);
  FIELD(0x04, frames, i32);  // in the current step
  FIELD(0x40, arguments, u8[0x40]);
  FIELD(0x80, routine, PilotTaskRoutine);

  static constexpr u8 kNoTask = 3;
};

// What the pilot does with the machine's unit.
struct PilotSubTaskBlock : Record {
  SIZE(12);
  FIELD(0x0, step, u16);
  FIELD(0x4, frames, i32);
  FIELD(0x8, routine, PilotSubTaskRoutine);
};

// Two words of a record that the entry names, whose addresses its extra scores are given.
struct PilotScoreArguments : Record {
  FIELD(0x8, first, u32);
  FIELD(0xC, second, u32);
};

// A behaviour the pilot may choose: its weight, the routines that score it and the one that runs
// it, and the traits that it gives the pilot.
struct PilotBehaviourEntry : Record {
  SIZE(0x110);
  FIELD(0x000, kind, u8);
  FIELD(0x001, unk001, u8);
  FIELD(0x002, run_phase, u8);
  FIELD(0x004, unk004, u32);
  FIELD(0x008, unk008, u32);
  FIELD(0x00C, weight, F32);
  FIELD(0x010, dealt_floor, F32);  // times the game's factor: the least weight after a hit dealt
  FIELD(0x014, taken_floor, F32);  // the least weight after a hit taken
  FIELD(0x018, third_share, F32);
  FIELD(0x01C, traits, F32[4]);
  FIELD(0x02C, trait_spreads, F32[4]);
  FIELD(0x03C, hold, u16);      // frames at least, once chosen
  FIELD(0x03E, duration, u16);  // frames expected
  FIELD(0x040, unk040, u32);
  FIELD(0x044, unk044, u32);
  FIELD(0x050, parameters, u8[0x80]);
  FIELD(0x0D0, template_parameters, Ptr<u8>);
  FIELD(0x0D4, accept_argument, u32);                       // the address of the entry's template
  FIELD(0x0D8, score_arguments, Ptr<PilotScoreArguments>);  // its descriptor
  FIELD(0x0E4, unk0E4, u32);
  FIELD(0x0E8, first_extra_score, Fn<F32(Ptr<u32> argument)>);
  FIELD(0x0EC, second_extra_score, Fn<F32(Ptr<u32> argument)>);
  FIELD(0x0F0, set_up,
        Fn<void(Ptr<PilotBehaviourEntry> entry, Ptr<PilotBehaviourTemplate> from,
                Ptr<u8> parameters)>);
  FIELD(0x0F4, score, Fn<F32(Ptr<PilotBehaviourEntry> entry, Ptr<u8> parameters)>);
  FIELD(0x0F8, current_score, Fn<F32(Ptr<PilotBehaviourEntry> entry, Ptr<u8> parameters)>);
  FIELD(0x0FC, accept, Fn<i32(Ptr<PilotBehaviourEntry> entry, u32 argument, Ptr<u8> parameters)>);
  FIELD(0x100, routine, PilotBehaviourRoutine);
  FIELD(0x104, progress, Fn<i32(Ptr<PilotBehaviourEntry> entry, Ptr<Vec4> movement)>);

  enum Kind : u8 { kTakesOverAtOnceA = 1, kTakesOverAtOnceB = 11 };
};

// Names one of the pilot's behaviour templates for use with a weapon.
struct PilotBehaviourDescriptor : Record {
  SIZE(32);
  FIELD(0x00, template_index, u8);
  FIELD(0x01, weight_percent, u8);
  FIELD(0x02, second_percent, u8);
  FIELD(0x03, enabled, u8);  // also a percentage
  FIELD(0x04, hold, u16);
  FIELD(0x06, duration, u16);
  FIELD(0x08, first_condition, u8);  // not 0: the first condition weighs the entry
  FIELD(0x0C, second_condition, u8);
};

// How the pilot rates and uses one of its machine's weapon items.
struct PilotWeaponRule : Record {
  SIZE(0xC0);
  FIELD(0x00, weight, F32);
  FIELD(0x04, base_weight, F32);
  FIELD(0x08, lowest_score, F32);
  FIELD(0x0C, highest_score, F32);
  FIELD(0x10, fire_chance, F32);
  FIELD(0x14, second_fire_chance, F32);
  FIELD(0x18, gain, F32);  // of the weight, for each share of the opponent's AP dealt
  FIELD(0x1C, engagement_distance, F32);
  FIELD(0x20, hold, u16);
  FIELD(0x22, duration, u16);
  FIELD(0x24, lock_frames, u16);
  FIELD(0x30, parameters, u8[0x80]);
  FIELD(0xB0, descriptors, Ptr<PilotBehaviourDescriptor>);  // 32 of them
  FIELD(0xB0, tactic, Ptr<PilotWeaponRuleTemplate>);        // which begins with them
  FIELD(0xB4, item, Ptr<WeaponItem>);
  FIELD(0xB8, routine, PilotWeaponRoutine);
  FIELD(0xBC, score, Fn<F32(Ptr<PilotWeaponRule> rule, Ptr<WeaponItem> item, Ptr<u8> parameters)>);
};

// Where the target was, as the pilot will see it some frames later.
struct TargetHistoryEntry : Record {
  SIZE(32);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, aim_pitch, F32);
  FIELD(0x14, yaw, F32);
};

// What the weapon rules of one kind of item are built from: its behaviour descriptors, then the
// parameters of its handlers.
struct PilotWeaponRuleTemplate : Record {
  SIZE(0x500);
  FIELD(0x400, handler_kind, u8);  // 0: from the item
  FIELD(0x401, weight_percent, u8);
  FIELD(0x402, lowest_percent, u8);
  FIELD(0x403, highest_percent, u8);
  FIELD(0x404, hold, u16);
  FIELD(0x406, duration, u16);
  FIELD(0x408, fire_percent, u8);
  FIELD(0x409, gain_percent, i8);
  FIELD(0x40A, engagement_distance, u16);  // 0: three quarters of the reach
  FIELD(0x40C, aim_degrees, u8);
  FIELD(0x40D, second_aim_degrees, u8);
  FIELD(0x40E, second_fire_percent, u8);
  FIELD(0x40F, least_lock_frames, u8);
  FIELD(0x410, sure_lock_frames, u8);
  FIELD(0x411, still_frames, u8);
  FIELD(0x412, lock_distance, u16);
};

// The rules of one pilot: game data, placed before the pilot is set up.
struct AiPilotParameters : Record {
  SIZE(0x2000);
  FIELD(0x0000, templates, PilotBehaviourTemplate[32]);
  FIELD(0x0800, weapon_templates, PilotWeaponRuleTemplate[4]);
  FIELD(0x1C00, reaction_delay, u16);
  FIELD(0x1C02, reaction_level, u16);
  FIELD(0x1C04, drift_percent, u8);
  FIELD(0x1C05, dodge_percent, u8);
  FIELD(0x1C08, distance, i16);  // only its size counts
  FIELD(0x1C0C, trait_percents, u8[4]);
  FIELD(0x1C10, flags, u32);
  FIELD(0x1C20, sequencer_delays, u8[12]);  // press and release delay of each sequencer
  FIELD(0x1C40, task_arguments, u8[0x40]);

  enum Flags : u32 { kDelaysAsStored = 0x1 };
};

struct AiPilotRecord : Record {
  static constexpr i32 kBehaviours = 32;
  static constexpr i32 kWeaponRules = 4;
  static constexpr i32 kSequencers = 6;
  static constexpr i32 kHistory = 64;
  SIZE(0x3050);
  FIELD(0x0000, pilot, i32);
  FIELD(0x0004, machine, Ptr<MachineRecord>);
  FIELD(0x0008, opponent, Ptr<MachineRecord>);  // as it was at set-up
  FIELD(0x000C, pad, u32);
  FIELD(0x000C, pad_buttons, u16);  // the low half of `pad`
  FIELD(0x0010, previous_pad, u32);
  FIELD(0x0014, base_traits, F32[4]);
  FIELD(0x0024, trait_spreads, F32[4]);
  FIELD(0x0034, drift_chance, F32);
  FIELD(0x0038, threat_radius, F32);
  FIELD(0x003C, dodge_chance, F32);  // of dodging a threat newly seen
  FIELD(0x0044, height_scale, F32);
  FIELD(0x0048, low_height_scale, F32);  // minus twice the other
  FIELD(0x004C, reaction_delay, i16);    // frames
  FIELD(0x004E, reaction_level, u16);
  FIELD(0x0050, parameters, Ptr<AiPilotParameters>);
  // How far a hold of a button carries the aim and the heading.
  FIELD(0x0054, pitch_tap_travel, F32);
  FIELD(0x0058, short_turn_travel, F32);
  FIELD(0x005C, long_turn_travel, F32);
  FIELD(0x00C8, engagement_distance, F32);  // of the chosen weapon

  // What the pilot perceives of its target, as the target was some frames ago.
  FIELD(0x00CC, target_distance, F32);
  FIELD(0x00D0, energy_fraction, F32);  // of the own machine's energy, that it may use now
  FIELD(0x00D4, target_ground_distance, F32);
  FIELD(0x00E0, to_target, Vec4);
  FIELD(0x00F0, target_pitch, F32);
  FIELD(0x00F4, target_yaw, F32);
  FIELD(0x0100, target_bearing, F32);    // from the own heading
  FIELD(0x0104, target_elevation, F32);  // from the own aim
  FIELD(0x0108, own_bearing, F32);       // from the target's heading
  FIELD(0x010C, own_elevation, F32);     // from the target's aim

  FIELD(0x0110, traits, F32[4]);
  FIELD(0x0120, weapon, u8);  // the item, and the rule of that index
  FIELD(0x0121, behaviour_count, u8);
  FIELD(0x0130, behaviours, PilotBehaviourEntry[kBehaviours]);
  FIELD(0x2330, weapon_rules, PilotWeaponRule[kWeaponRules]);
  FIELD(0x2630, task, PilotTaskBlock);
  FIELD(0x26C0, sub_task, PilotSubTaskBlock);
  FIELD(0x26CC, sequencers, ButtonSequencer[kSequencers]);
  FIELD(0x27E0, frame_flags, u64);  // the word reaches over `behaviour`
  FIELD(0x27E4, behaviour, i32);    // the active entry; -1 for none
  FIELD(0x27EC, behaviour_frames, i32);
  FIELD(0x27F0, behaviour_hold, i32);
  FIELD(0x27F4, behaviour_duration, i32);
  FIELD(0x27F8, weapon_frames, i32);  // with the chosen item in use
  FIELD(0x27FC, weapon_hold, i32);
  FIELD(0x2800, weapon_duration, i32);
  FIELD(0x2804, own_range, F32);
  FIELD(0x2808, target_range, F32);
  FIELD(0x280C, line_of_sight, u32);   // 1: clear
  FIELD(0x2810, stalled_frames, i32);  // of the behaviour, without progress
  FIELD(0x2820, history, TargetHistoryEntry[kHistory]);
  FIELD(0x3020, history_read, Ptr<TargetHistoryEntry>);
  FIELD(0x3024, history_write, Ptr<TargetHistoryEntry>);
  FIELD(0x3028, threat, Ptr<TaskRecord>);         // the nearest, of another's
  FIELD(0x302C, dodged_threat, Ptr<TaskRecord>);  // the threat last decided on
  FIELD(0x3030, tracked, Ptr<TaskRecord>);        // a task offered to the pilot
  FIELD(0x3036, tracked_stamp, u16);              // the task's spawn stamp when it was offered
  FIELD(0x3038, dodge_state, u8);
  FIELD(0x303A, still_frames, u16);  // of the target, up to 30000

  enum FrameFlags : u64 { kSkipDodge = 0x2, kClearedEachFrame = 0x7 };
  enum DodgeState : u8 { kNoDodge = 0, kDodgeDecided = 1, kDodging = 2 };
};

// The parts of a machine that decide how its pilot's task starts.
struct PilotTaskPart : Record {
  FIELD(0x80, task_kind, u8);  // 0 to 2; any other: as if there were no such part
};
struct PilotMountingPart : Record {
  FIELD(0x88, mounting, u8);  // 2: the default task may start
};

using PilotTaskStart =
    Fn<void(Ptr<PilotTaskBlock> task, Ptr<u8> task_arguments, Ptr<u8> block_arguments)>;
GLOBAL(0x43F890, PilotTaskStartTable, PilotTaskStart[3]);  // for each task kind

// The target choice: the nearest human machine, or now and then a farther extra target.
GLOBAL(0x4D6ED8, TargetSearchStart, F32);  // the squared distance that the search starts from
GLOBAL(0x4D6EDC, ExtraTargetReach, F32);   // over the squared distance: the chance to pass it by

GLOBAL(0x1C1C100, AiPilotRecords, AiPilotRecord[4]);
GLOBAL(0x43F900, PilotParameters, AiPilotParameters[4]);  // of each computer's machine

// The pilot being set up or stepped, its machine and the machine it fights.
GLOBAL(0x4D9484, CurrentPilot, Ptr<AiPilotRecord>);
GLOBAL(0x4D9488, CurrentPilotMachine, Ptr<MachineRecord>);
GLOBAL(0x4D948C, CurrentPilotTarget, Ptr<MachineRecord>);

}  // namespace lifted
