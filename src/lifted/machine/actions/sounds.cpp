// The machine's sounds: one-shot effects at its position, and held sounds kept in its sound slots,
// each scaled by the machine's volume factor and held at the sound system's 127.
#include "lifted/machine/actions/routines.h"
#include "lifted/records/object.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D71A4, FullVolumeSoundRange, F32);
GLOBAL(0x4D71A8, DefaultSoundRange, F32);
GLOBAL(0x4D71AC, HeldSoundRange, F32);
GLOBAL(0x4D71B0, HeldSoundUpdateRange, F32);

constexpr u32 kFirstEmptySlot = 80;  // a slot byte from here on holds no sound
constexpr i32 kFullVolume = 127, kHeldPriority = 60;

// The base volume times the factor, truncated; no lower bound.
i32 UnclampedVolume(Ptr<MachineRecord> machine, i32 base) {
  return Trunc(ToFloat(base) * machine->sound_volume);
}
i32 MachineVolume(i32 unclamped) { return unclamped < 128 ? unclamped : kFullVolume; }

Ptr<Vec4> SoundPosition(Ptr<MachineRecord> machine) { return machine->object.Load()->position; }

}  // namespace

i32 PlayMachineSound::Body(Ptr<MachineRecord> machine, i32 sound, i32 volume, F32 range) {
  const i32 v = MachineVolume(UnclampedVolume(machine, volume));
  return PlaySoundEffectAt(sound, v, SoundPosition(machine), range);
}

i32 PlayMachineSoundFullVolume::Body(Ptr<MachineRecord> machine, i32 sound) {
  return PlayMachineSound(machine, sound, kFullVolume, FullVolumeSoundRange);
}

i32 PlayMachineSoundDefaultRange::Body(Ptr<MachineRecord> machine, i32 sound, i32 volume) {
  return PlayMachineSound(machine, sound, volume, DefaultSoundRange);
}

i32 PlayMachineSoundFwd::Body(Ptr<MachineRecord> machine, i32 sound, i32 volume, F32 range) {
  return PlayMachineSound(machine, sound, volume, range);
}

// An empty slot starts the sound, with the last argument as its priority; a playing one has its
// volume, range and pitch refreshed, the last argument being the pitch.
u32 PlayMachineSoundSlot::Body(Ptr<MachineRecord> machine, i32 slot, i32 sound, i32 volume,
                               i32 pitch_priority, F32 range) {
  const Ptr<u8> slots = machine->sound_slots;
  if (slots[slot] >= kFirstEmptySlot) {
    const i32 v = MachineVolume(UnclampedVolume(machine, volume));
    const i32 request =
        static_cast<i32>(static_cast<u32>(pitch_priority) << 16 | static_cast<u32>(v));
    slots[slot] =
        static_cast<u8>(PlaySoundEffectAtHeld(sound, request, SoundPosition(machine), range));
  } else {
    SetMachineSoundVolume(machine, slot, volume, range);
    SetMachineSoundPitch(machine, slot, pitch_priority);
  }
  return slots[slot];
}

u32 PlayMachineSoundSlotFullVolume::Body(Ptr<MachineRecord> machine, i32 slot, i32 sound) {
  return PlayMachineSoundSlot(machine, slot, sound, kFullVolume, kHeldPriority, HeldSoundRange);
}

u32 SetMachineSoundVolumeDefaultRange::Body(Ptr<MachineRecord> machine, i32 slot, i32 volume) {
  return SetMachineSoundVolume(machine, slot, volume, HeldSoundUpdateRange);
}

u32 SetMachineSoundVolume::Body(Ptr<MachineRecord> machine, i32 slot, i32 volume, F32 range) {
  const u8 sound_slot = machine->sound_slots[slot];
  if (sound_slot >= kFirstEmptySlot) return sound_slot;
  // The sound system is given the volume held at 127 (its third register carries the unclamped
  // one, which it does not read).
  SetSoundSlotVolumeRange(sound_slot, MachineVolume(UnclampedVolume(machine, volume)), range);
  return machine->sound_slots[slot];
}

u32 SetMachineSoundPitch::Body(Ptr<MachineRecord> machine, i32 slot, i32 pitch) {
  const u8 sound_slot = machine->sound_slots[slot];
  if (sound_slot < kFirstEmptySlot) SetSoundSlotPitchOffset(sound_slot, pitch);
  return machine->sound_slots[slot];
}

}  // namespace lifted
