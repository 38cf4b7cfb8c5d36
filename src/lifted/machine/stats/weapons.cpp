// The machine's weapon items: appended for its weapon parts and filled from the part catalogue.
#include "lifted/machine/stats/routines.h"
#include "lifted/records/common_data.h"

namespace lifted {

namespace {

// The bodies of the extension kinds, as the dispatch table holds them.
constexpr u32 kMergeTraits = 0x14D9DC;
constexpr u32 kAddFirstPercent = 0x14D9F0;
constexpr u32 kAddBothPercents = 0x14DA08;
constexpr u32 kFlaggedWeapon = 0x14DA3C;
constexpr u32 kWeapon = 0x14DA68;
// Bounds the index into ExtensionCases; a kind of 5 or more is ignored before the table is read.
constexpr i32 kExtensionKinds = 5;

constexpr u32 kExtensionWeaponFlag = 0x00800000;
// Tested in the assembly flags, not in the weapon's record, so it gives the automatic trigger to
// each item filled while it is set.
constexpr u32 kAssemblyOptionBit = 0x1000;
constexpr u8 kRatedItemType = 2;
constexpr u8 kNoClassAim = 4;
constexpr i32 kAppendedItems = 4;  // the fifth place belongs to slot 9's weapon

// Slot 11's weapons are items 1 and 4, slot 10's items 2 and 5.
i32 AlternativeItemCode(i32 slot_code) { return slot_code != 2 ? 4 : 5; }

// Turns an append's result into the number of items added, which is what ApplyExtensionPart
// returns.
i32 Appended(Ptr<WeaponItem> item) { return item ? 1 : 0; }

}  // namespace

// Returns how many weapon items the part added, 0 or 1. Parts that merge traits or add percentages
// return 0, as do an empty slot and an unknown kind.
i32 ApplyExtensionPart::Body(Ptr<MachineSpec> spec, Ptr<ExtensionBlock> part, i32 slot_code) {
  if (!part) return 0;
  const u32 kind = part->kind;
  if (kind >= kExtensionKinds) return 0;
  // The table holds routine addresses. Those known here are carried out by the switch, and another
  // address is followed through the default case.
  const u32 body = ExtensionCases[static_cast<i32>(kind)];
  switch (body) {
    case kMergeTraits: MergeTraitBlock(spec, part->traits); return 0;
    case kAddFirstPercent: ItemRaisePercentA = ItemRaisePercentA + part->percentage; return 0;
    case kAddBothPercents: {
      const i32 percent = part->percentage;
      // A nonzero variant replaces both totals and discards what earlier parts added, so the order
      // of parts matters. With totals of 10, a part of 20 leaves 20 here and 30 in the other
      // branch.
      if (part->variant != 0) {
        ItemRaisePercentB = percent;
        ItemRaisePercentA = percent;
      } else {
        const i32 a = ItemRaisePercentA;
        const i32 b = ItemRaisePercentB;
        // The sum is made in unsigned arithmetic so that an overflow wraps instead of being
        // undefined.
        ItemRaisePercentA = static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(percent));
        ItemRaisePercentB = static_cast<i32>(static_cast<u32>(b) + static_cast<u32>(percent));
      }
      return 0;
    }
    case kFlaggedWeapon:
      // Set before the append, so the flag stays even when no item could be added.
      spec->flags = spec->flags | kExtensionWeaponFlag;
      return Appended(AppendWeaponItem(spec, part->weapon_id, AlternativeItemCode(slot_code)));
    case kWeapon: {
      // Variant 0 keeps the slot's own code; other variants take the alternative, 5 for slot code
      // 2 and 4 for the rest.
      const i32 code = part->variant == 0 ? slot_code : AlternativeItemCode(slot_code);
      return Appended(AppendWeaponItem(spec, part->weapon_id, code));
    }
    default: return Self.JumpTo(body, spec, part, slot_code);
  }
}

// The game relied on its callers to append at most four items; a fifth would land on slot 9's
// weapon, a sixth on the count itself, so an append with four items counted is refused.
Ptr<WeaponItem> AppendWeaponItem::Body(Ptr<MachineSpec> spec, u32 weapon_id, i32 item_code) {
  const u8 count = spec->weapon_slot_count;
  if (count >= kAppendedItems) return nullptr;
  const Ptr<WeaponItem> item = &spec->weapon_items[count];
  // The item is filled in place and counted only afterwards. A weapon id of 0 is turned down
  // before anything is written, so the place stays free for the next append.
  if (FillWeaponItem(spec, item, weapon_id, item_code) == 0) return nullptr;
  spec->weapon_slot_count = static_cast<u8>(spec->weapon_slot_count + 1);
  return item;
}

// Copies a catalogue record into the item, then applies the limits and factors of the other fitted
// parts. Returns 0 with the item untouched for id 0, otherwise 1. Slots 2 and 5 must be fitted,
// and part_id must be a valid index, since it selects the record directly.
i32 FillWeaponItem::Body(Ptr<MachineSpec> spec, Ptr<WeaponItem> item, u32 part_id, i32 kind) {
  if (part_id == 0) return 0;
  item->kind = static_cast<u8>(kind);
  item->part_id = part_id;
  const Ptr<PartCatalogueRecord> weapon =
      PartStatistics.Load().As<PartCatalogueRecord>() + static_cast<i32>(part_id);

  // The motion bytes are signed: 0xFF becomes -1.
  item->draw_motion = static_cast<i8>(weapon->byte12);
  item->stow_motion = static_cast<i8>(weapon->byte13);
  item->fire_motion = static_cast<i8>(weapon->byte14);
  item->packed_byte1 = weapon->byte02;
  item->shots_per_trigger = weapon->byte0C;
  item->shots_per_volley = weapon->byte0D;
  item->shot_interval = weapon->byte0E;
  const u8 cap = weapon->count_cap;
  const u8 aiming_cap = PartSlotPointers->slot5.Load()->count_cap;
  // The smaller of the weapon's cap and slot 5's cap, so a 0 in either gives 0.
  item->has_fire_control = cap < aiming_cap ? cap : aiming_cap;

  const u32 packed = item->trigger_flags;
  item->growth_frames = weapon->byte0F;
  item->weapon_class = weapon->item_type;
  item->pose_kind = weapon->byte03;
  item->definition = weapon->definition;
  // Cleared first and set again below from the same earlier reading, so an item filled a second
  // time does not keep an old automatic trigger.
  item->trigger_flags = packed & ~WeaponItem::kAutomaticTrigger;
  item->reload_wait = weapon->byte10;
  if (AssemblyFlagsCopy & kAssemblyOptionBit)
    item->trigger_flags = packed | WeaponItem::kAutomaticTrigger;

  const u32 bit18 = (weapon->bit18_byte & 1) ? WeaponItem::kTakesArmChannels : 0u;
  item->trigger_flags = (item->trigger_flags & ~WeaponItem::kTakesArmChannels) | bit18;
  // A slot 2 part of nonzero kind overrides the catalogue's bit. GetStanceArmMask then returns 0
  // for this weapon and the arms are not handed to the stance. The test must follow the copy of
  // the bit, which would set it again.
  if (PartSlotPointers->slot2.Load()->kind != 0) {
    item->trigger_flags = item->trigger_flags & ~WeaponItem::kTakesArmChannels;
  }
  const u32 bit16 = (weapon->bit16_byte & 1) ? WeaponItem::kTriggerOnPress : 0u;
  item->trigger_flags = (item->trigger_flags & ~WeaponItem::kTriggerOnPress) | bit16;

  item->effect = weapon->definition_id;
  const u16 count = weapon->count;
  item->ammunition = count;
  // Both counts start equal; RaiseWeaponItemCount later works from full_load.
  item->full_load = count;
  item->unit_price = weapon->price;

  const Ptr<WeaponDefinition> definition =
      DefinitionRecords.Load().As<WeaponDefinition>() + weapon->definition_id;
  item->range = definition->range;
  const u16 value = definition->unk16_value;
  item->lead_iterations = value;
  const u8 aiming_limit = PartSlotPointers->slot5.Load()->unk16_cap;
  // Slot 5 limits the value: with a definition's 8 and a limit of 5, 5 is kept.
  if (aiming_limit < value) item->lead_iterations = aiming_limit;
  item->shot_speed = definition->unk24;

  // Only class 2 gets a strength. For the others it is 0, which makes the push worked out in
  // PushBack 0 as well.
  item->recoil_strength =
      item->weapon_class == kRatedItemType ? RatioProductCount(spec, weapon->rating_input) : 0;
  MoveBlock(item->shot_parameters, weapon->parameters, 8);
  item->unk68 = static_cast<i16>(weapon->half20);
  item->unk6A = static_cast<i16>(weapon->half22);

  // These factors scale fields in place, so the block must follow the copies of reload_wait and
  // unit_price above. Fractions are dropped: 45 times 0.5 gives 22.
  if (item->flags & WeaponItem::kRoundsCostEnergy) {
    item->reload_wait =
        static_cast<u8>(Trunc(AssemblyFactorWords->item_byte * ToFloat(item->reload_wait)));
    item->unk2E = static_cast<u16>(Trunc(ToFloat(item->unk2E) * AssemblyFactorWords->item_value));
    item->unit_price =
        static_cast<u16>(Trunc(ToFloat(item->unit_price) * AssemblyFactorWords->item_price));
  }
  FillWeaponAimBlock(item->aim, weapon);
  item->aim_count = item->aim->count;
  return 1;
}

// Class 4 has no entry of its own: its range cap is the word after the four entries.
u32 FillWeaponAimBlock::Body(Ptr<WeaponAimBlock> aim, Ptr<PartCatalogueRecord> weapon) {
  const Ptr<Slot5Block> aiming = PartSlotPointers->slot5;
  const u8 aim_class = weapon->aim_class;
  // The entry is reached by pointer because class 4 lies one past the array. For that class only
  // range_cap may be read through it.
  const Ptr<AimClassEntry> entry = &aiming->aim_classes[0] + aim_class;
  aim->item_type = weapon->item_type;
  aim->unk01 = aiming->aim_byte;
  aim->unk02 = weapon->aim_byte;
  aim->unk03 = aiming->aim_code;

  const F32 cap = entry->range_cap;
  aim->range = cap;
  const Ptr<WeaponDefinition> definition =
      DefinitionRecords.Load().As<WeaponDefinition>() + weapon->definition_id;
  const F32 range = definition->range;
  // The weapon's own range wins when it is shorter than the class cap: a cap of 500 and a range of
  // 300 give 300.
  if (cap > range) aim->range = range;

  if (aim_class == kNoClassAim) {
    aim->angles[0] = 0.0f;
    aim->count = 1;
    aim->angles[1] = 0.0f;
    aim->angles[2] = 0.0f;
    aim->angles[3] = 0.0f;
    aim->percentage = 0;
  } else {
    const F32 scale = BuildConstants->aim_angle_scale;
    const F32 profile = ProfileFactor;
    for (i32 i = 0; i < 4; ++i) {
      // A table angle of 90 gives half of scale, before the profile factor.
      aim->angles[i] = profile * (ToFloat(entry->angles[i]) * scale / 180.0f);
    }
    const F32 count_factor = AssemblyFactorWords->aim_count;
    const F32 angle_factor = AssemblyFactorWords->aim_angle;
    // Each angle is multiplied once and none depends on another, so this order does not affect the
    // result.
    for (const i32 i : {2, 3, 0, 1}) aim->angles[i] = aim->angles[i] * angle_factor;
    aim->count = static_cast<u16>(Trunc(ToFloat(aiming->aim_count) * count_factor));
    // Whole-number arithmetic drops the fraction: 33 percent of a base of 50 gives 16. The count
    // factor is applied only after that.
    const i32 percentage = weapon->percentage * entry->percentage_base / 100;
    aim->percentage = static_cast<u16>(Trunc(count_factor * ToFloat(static_cast<i16>(percentage))));
  }
  const u8 weapon_cap = weapon->count_cap;
  const u8 aiming_cap = aiming->count_cap;
  const u16 shared = weapon_cap < aiming_cap ? weapon_cap : aiming_cap;
  aim->shared_count = shared;
  aim->shared_count_copy = shared;
  return shared;
}

// Each raise is the percentage of the count as filled, rounded up.
u32 RaiseWeaponItemCount::Body(Ptr<WeaponItem> item, i32 first_percent, i32 second_percent) {
  // With no percentage to apply the item is left alone and 0 is returned, not its count.
  if (first_percent == 0 && second_percent == 0) return 0;
  const u32 count = item->full_load;
  const u16 flags = item->flags;
  const auto raise = [count](i32 percent) {
    // Adding 99 before the division rounds up: 15 percent of 30 is 450, and 549 / 100 gives 5.
    return static_cast<i32>(static_cast<u32>(percent) * count + 99) / 100;
  };
  if (flags & WeaponItem::kPaysForAmmunition) {
    item->full_load = static_cast<u16>(count + static_cast<u32>(raise(first_percent)));
  }
  if (flags & WeaponItem::kRoundsCostEnergy) {
    // Added to the already raised count but worked out from the original one. An item with both
    // flags, 30 rounds and raises of 15 and 10 percent gets 5 and then 3, ending at 38.
    item->full_load = static_cast<u16>(item->full_load + raise(second_percent));
  }
  const u16 raised = item->full_load;
  // The item is refilled to the new count, so this belongs before rounds are spent; spent ones
  // would come back.
  item->ammunition = raised;
  return raised;
}

}  // namespace lifted
