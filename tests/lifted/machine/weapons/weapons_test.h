// A made-up machine with weapon items, slots and models, for the weapon routines' tests.
#pragma once

#include "lifted/machine/weapons/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/model.h"
#include "support/game/game_test.h"

namespace lifted {

class WeaponTest : public GameTest {
 protected:
  static constexpr u32 kSlotModelCases = 0x4C9ED0, kKindModelCases = 0x4C9EF0;
  static constexpr u32 kHasModels = 0x14E960, kHasNoModels = 0x14E968;
  static constexpr u32 kFirstAttachedModel = 0x14E134;

  WeaponTest() {
    for (i32 kind = 0; kind < 7; ++kind) {
      Ptr<u32>{kKindModelCases}[kind] = kHasModels;
      Ptr<u32>{kSlotModelCases}[kind] = kFirstAttachedModel;
    }
  }

  Ptr<WeaponItem> Item(i32 n) const { return FirstWeaponItem(machine) + n; }
  Ptr<WeaponSlotRecord> Slot(i32 n) const { return FirstWeaponSlot(machine) + n; }

  // A model with its parts and a number of animations.
  Ptr<ModelRecord> NewModel(i32 parts, i32 animations = 8) {
    const Ptr<ModelRecord> model = New<ModelRecord>();
    model->part_count = static_cast<u16>(parts);
    model->parts = New<ModelPart>(parts == 0 ? 1 : parts);
    model->animation = New<AnimationState>();
    model->animation->animation_count = static_cast<u8>(animations);
    return model;
  }

  // Slot n tied to item n, as the set-up leaves it.
  Ptr<WeaponSlotRecord> TieSlot(i32 n, Ptr<ModelRecord> first = nullptr,
                                Ptr<ModelRecord> second = nullptr) {
    const Ptr<WeaponSlotRecord> slot = Slot(n);
    slot->item = Item(n);
    slot->first_model = first;
    slot->second_model = second;
    return slot;
  }

  const Ptr<MachineRecord> machine = &PlayerRecords[0];
};

}  // namespace lifted
