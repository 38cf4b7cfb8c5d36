// The machine's continuous sounds, which follow what it did in the frame and the ground under it,
// and its pad's vibration.
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/records.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"

namespace lifted {

namespace {

// Bits of the third event word.
constexpr u16 kLevelBOn = 0x0001;
constexpr u16 kLevelAOn = 0x0002;
constexpr u16 kLevelAStrong = 0x0004;
constexpr u16 kFootfallSounded = 0x0008;

constexpr u16 kGroundSoundBoost = 0x1800;  // of the second event word

// Positions in the specification's loop_sounds, not sound slots; each descriptor names its own
// slot.
constexpr i32 kLevelBSound = 0, kLevelASound = 1, kStrongLevelASound = 2;
constexpr i32 kFootfallSlot = 6, kGroundSlot = 7;
constexpr i32 kFade = 1;
constexpr i32 kFullLevel = 10000;
constexpr i32 kQuietestGroundSound = 4;

// The rules of the pad port table.
constexpr u32 kFirstPlayerOnly = 0x1415B0, kLocalPlayerOnly = 0x1415BC, kPortPerPlayer = 0x1415D4,
              kNoPort = 0x1415DC;
// Must match the length of PadPortRules, which the mode indexes.
constexpr i32 kModes = 6;

// Works in either direction: from 20 to 100 at 0.25 gives 40, and from 100 to 20 gives 80.
i32 Interpolate(i32 from, i32 to, F32 t) { return Trunc(ToFloat(from) + t * ToFloat(to - from)); }

// The ground sound plays while the terrain lies a little under the machine.
void UpdateGroundSound(Ptr<MachineRecord> machine) {
  const F32 y = machine->position->y, terrain = machine->ground_y;
  const F32 clearance = machine->height, margin = GroundSoundMargin;
  // Both bounds are strict. At y 100 with margin 5 and height 20, the sound plays for terrain
  // above 80 and below 95.
  if (!(y - margin > terrain) || !(terrain > y - clearance)) {
    StopMachineSoundSlot(machine, kGroundSlot, kFade);
    return;
  }
  F32 ratio = machine->ground_speed / CurrentMachine->spec->speed_limit;
  if (ratio > 1.0f) ratio = 1.0f;
  i32 volume = Trunc(ratio * ToFloat(GroundSoundVolume));
  // A boost keeps the sound at 4 or more, even at a standstill where the ratio gives 0.
  if (volume <= 3 && (machine->action_events & kGroundSoundBoost)) volume = kQuietestGroundSound;
  const Ptr<GroundTypeEntry> ground = GetGroundTypeEntry(machine->object->contact_ground_type);
  if (!ground || ground->held_sound == 0) {
    StopMachineSoundSlot(machine, kGroundSlot, kFade);
    return;
  }
  PlayMachineSoundSlot(machine, kGroundSlot, ground->held_sound, volume, GroundSoundPitch,
                       ToFloat(GroundSoundRange));
}

bool VibrationAllowed(Ptr<MachineRecord> machine) {
  if (GameModeFlags->replay != 0) return false;
  const i32 player = machine->player;
  if (PlayerProfiles[player]->options->vibration == 0) return false;
  // In a linked game only the local player's machine may vibrate the pad.
  return !GameModeFlags->IsLinked() || player == GameModeFlags->local_player;
}

}  // namespace

void UpdateMachineLoopSounds::Body(Ptr<MachineRecord> machine) {
  const u16 events = machine->motion_events;
  const Ptr<MachineLoopSoundDesc> sounds = machine->spec->loop_sounds;
  const bool strong = events & kLevelAStrong;
  const i32 level_a = machine->loop_level_a;
  // Both level A sounds share one stored level, so a change between them carries on from the level
  // reached. The strong bit counts as on even when kLevelAOn is clear.
  machine->loop_level_a =
      RampMachineLoopSound(machine, level_a, sounds + (strong ? kStrongLevelASound : kLevelASound),
                           strong ? 1u : events & kLevelAOn);
  const i32 level_b = machine->loop_level_b;
  machine->loop_level_b = RampMachineLoopSound(machine, level_b, sounds + kLevelBSound,
                                               machine->motion_events & kLevelBOn);
  if (!(machine->motion_events & kFootfallSounded)) {
    StopMachineSoundSlot(machine, kFootfallSlot, kFade);
  }
  UpdateGroundSound(machine);
}

// Moves the level one step and returns it; the caller must store it, or the ramp would start from
// the same point every frame.
i32 RampMachineLoopSound::Body(Ptr<MachineRecord> machine, i32 level,
                               Ptr<MachineLoopSoundDesc> sound, u32 on) {
  // A descriptor without a sound resets the level to 0 and leaves the slot untouched.
  if (sound->sound == -1) return 0;
  if (on) {
    level = level + sound->rise;
    // Keeps the level within 0 to 10000: 9800 with a rise of 400 stops at 10000.
    if (level >= kFullLevel) level = kFullLevel;
  } else {
    level = level - sound->fall;
    if (level < 0) level = 0;
  }
  const F32 t = ToFloat(level) / LoopLevelDivisor;
  const i32 volume = Interpolate(sound->quiet_volume, sound->full_volume, t);
  // Set even at level 0, where the slot gets quiet_volume; the sound is not stopped here.
  SetMachineSoundVolumeDefaultRange(machine, sound->slot, volume);
  const i32 pitch = Interpolate(sound->quiet_pitch, sound->full_pitch, t);
  SetMachineSoundPitch(machine, sound->slot, pitch);
  return level;
}

i32 GetPlayerPadPort::Body(i32 player) {
  const i8 mode = static_cast<i8>(GameModeFlags->mode.Load());
  // The unsigned cast also turns a negative mode into a large number, so this one test guards both
  // ends of the table index.
  if (static_cast<u32>(static_cast<i32>(mode)) >= kModes) return -1;
  const u32 rule = PadPortRules[mode];
  // Each table entry is a routine's address. Four known ones are answered here directly, with -1
  // for no port; any other is called with the player.
  switch (rule) {
    case kFirstPlayerOnly: return player == 0 ? 0 : -1;
    case kLocalPlayerOnly: return player == GameModeFlags->local_player ? 0 : -1;
    case kPortPerPlayer: return player;
    case kNoPort: return -1;
    default: return Self.JumpTo(rule, player);
  }
}

i32 UpdateMachineVibration::Body(Ptr<MachineRecord> machine, Ptr<VibrationRecord> channel) {
  // Starting with zeros overrides what the channel was playing. The update still runs, so the
  // channel goes on being stepped and its result returned.
  if (!VibrationAllowed(machine)) StartPadVibration(channel, 0, 0);
  return UpdatePadVibration(channel);
}

}  // namespace lifted
