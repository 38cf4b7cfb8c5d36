// The weapon items: appended for the weapon parts, filled from the catalogue, and raised.

#include "lifted/records/common_data.h"
#include "made_up_machine.h"

namespace lifted {
namespace {

using testing::IsEmpty;

class WeaponItems : public MadeUpMachine {
 protected:
  // The guest addresses of the five bodies that an extension part can lead to. The test below
  // plants them in ExtensionCases, where the part's kind is the index.
  static constexpr u32 kMergeTraits = 0x14D9DC;
  static constexpr u32 kAddFirstPercent = 0x14D9F0;
  static constexpr u32 kAddBothPercents = 0x14DA08;
  static constexpr u32 kFlaggedWeapon = 0x14DA3C;
  static constexpr u32 kWeapon = 0x14DA68;

  Ptr<PartCatalogueRecord> catalogue;
  Ptr<WeaponDefinition> definitions;

  // Ids are indexes into these two tables, so a test may use part ids below 8 and definition ids
  // below 4. Both tables have to be published before a routine looks up an item.
  void SetUp() override {
    MadeUpMachine::SetUp();
    SetPartSlotPointers(assembly);
    catalogue = New<PartCatalogueRecord>(8);
    definitions = New<WeaponDefinition>(4);
    PartStatistics = catalogue;
    DefinitionRecords = definitions;
  }

  // Weapon 3: a rated item of definition 1, whose flags ask for the assembly's factors.
  Ptr<PartCatalogueRecord> PlantWeapon() {
    const Ptr<PartCatalogueRecord> weapon = catalogue + 3;
    weapon->item_type = 2;
    weapon->definition_id = 1;
    // Many of these fields hold their own offset or another value of their own, so a copy into the
    // wrong field of the item would show.
    weapon->byte02 = 0x22;
    weapon->byte03 = 0x33;
    weapon->count = 25;
    weapon->price = 1000;
    // The weapon's cap of 6 is above the aiming part's 4, while the definition's 30 is below the
    // aiming part's 50. The smaller one is taken from a different side each time.
    weapon->count_cap = 6;
    weapon->byte0C = 0x0C;
    weapon->byte0F = 0x0F;
    weapon->byte10 = 200;
    weapon->rating_input = 11;
    weapon->byte14 = 0x14;
    weapon->bit18_byte = 3;
    weapon->bit16_byte = 1;
    weapon->definition = 0x17;
    // Read as little-endian halfwords, the first two are 0x0020, the flag that asks for the
    // factors, and 0x012C, which is 300.
    Plant(weapon->parameters, std::vector<u8>{0x20, 0, 0x2C, 0x01, 0xA, 0xB, 0xC, 0xD});
    weapon->half20 = 0x2020;
    weapon->half22 = 0x2222;
    definitions[1]->unk16_value = 30;
    definitions[1]->range = GuestFloat(250);
    definitions[1]->unk24 = GuestFloat(1.5);
    const Ptr<Slot5Block> aiming = PartSlotPointers->slot5;
    aiming->count_cap = 4;
    aiming->unk16_cap = 50;
    AssemblyFactorWords->item_byte = GuestFloat(1.5);
    AssemblyFactorWords->item_value = GuestFloat(1);
    AssemblyFactorWords->item_price = GuestFloat(0.5);
    return weapon;
  }
};

TEST_F(WeaponItems, AppendsTakeTheNextPlaceAndCountOnlyWhatWasFilled) {
  const auto& fills = Stub(FillWeaponItem, [](Ptr<MachineSpec>, Ptr<WeaponItem>, u32 id, i32) {
    return id != 0 ? 1 : 0;
  });
  EXPECT_EQ(AppendWeaponItem(spec, 3, 9), &spec->weapon_items[0]);
  // A fill that gives 0 yields a null item and leaves the count alone. The next append therefore
  // gets the same place again, which is why item 1 appears twice in the recorded fills.
  EXPECT_EQ(AppendWeaponItem(spec, 0, 1), Ptr<WeaponItem>(nullptr));
  EXPECT_EQ(AppendWeaponItem(spec, 4, 2), &spec->weapon_items[1]);
  EXPECT_EQ(spec->weapon_slot_count, 2);
  EXPECT_THAT(fills, ElementsAre(FieldsAre(spec, &spec->weapon_items[0], 3u, 9),
                                 FieldsAre(spec, &spec->weapon_items[1], 0u, 1),
                                 FieldsAre(spec, &spec->weapon_items[1], 4u, 2)));
}

// The game did not bound the count: a fifth append would have filled slot 9's place and a sixth
// the count itself.
TEST_F(WeaponItems, AFifthAppendIsRefused) {
  const auto& fills =
      Stub(FillWeaponItem, [](Ptr<MachineSpec>, Ptr<WeaponItem>, u32, i32) { return 1; });
  for (i32 i = 0; i < 4; ++i) EXPECT_TRUE(AppendWeaponItem(spec, 5, 0));
  EXPECT_EQ(AppendWeaponItem(spec, 5, 0), Ptr<WeaponItem>(nullptr));
  EXPECT_EQ(spec->weapon_slot_count, 4);
  // The refusal comes before the fill, so nothing is written past the four items.
  EXPECT_EQ(fills.size(), 4u);
}

TEST_F(WeaponItems, AnExtensionPartsKindChoosesWhatItAdds) {
  const u32 bodies[] = {kMergeTraits, kAddFirstPercent, kAddBothPercents, kFlaggedWeapon, kWeapon};
  for (i32 k = 0; k < 5; ++k) ExtensionCases[k] = bodies[k];
  // The stub gives an item for a non-zero id and null for 0, so the results of ApplyExtensionPart
  // can be checked without filling anything.
  const auto& appends = Stub(AppendWeaponItem, [this](Ptr<MachineSpec>, u32 id, i32) {
    return id != 0 ? &spec->weapon_items[0] : Ptr<WeaponItem>(nullptr);
  });
  const Ptr<ExtensionBlock> part = NewBytes(0x100).As<ExtensionBlock>();

  EXPECT_EQ(ApplyExtensionPart(spec, nullptr, 1), 0);
  // Kinds 0 to 4 have a body; 5 is the first past them and does nothing.
  part->kind = 5;
  EXPECT_EQ(ApplyExtensionPart(spec, part, 1), 0);
  part->kind = 0;
  part->traits->bits = 0x04;
  EXPECT_EQ(ApplyExtensionPart(spec, part, 1), 0);
  EXPECT_EQ(spec->proximity_flags, 0x04);

  part->percentage = -10;
  part->kind = 1;
  ApplyExtensionPart(spec, part, 1);
  EXPECT_EQ(ItemRaisePercentA, -10);
  part->kind = 2;
  part->variant = 1;  // replaces both
  // Both percentages become 30, whatever they were. Had this been added to the -10 in A, the next
  // step would end at 25 and not at 35.
  part->percentage = 30;
  ApplyExtensionPart(spec, part, 1);
  part->variant = 0;  // adds to both
  part->percentage = 5;
  ApplyExtensionPart(spec, part, 1);
  EXPECT_EQ(ItemRaisePercentA, 35);
  EXPECT_EQ(ItemRaisePercentB, 35);
  EXPECT_THAT(appends, IsEmpty());

  part->kind = 3;  // sets bit 23 even when nothing is appended
  part->weapon_id = 0;
  EXPECT_EQ(ApplyExtensionPart(spec, part, 1), 0);
  EXPECT_EQ(spec->flags, 0x00800000u);
  part->weapon_id = 8;
  // Kind 3 passes on the slot code plus 3, so 1 becomes 4 and 2 becomes 5, even with the variant
  // at 0.
  EXPECT_EQ(ApplyExtensionPart(spec, part, 2), 1);
  part->kind = 4;
  // For kind 4 the variant decides: 0 passes the slot code as it is, and 1 adds 3. The last four
  // recorded calls are therefore 1, 4, 2 and 5.
  for (const i32 slot_code : {1, 2}) {
    for (const u8 variant : {0, 1}) {
      part->variant = variant;
      EXPECT_EQ(ApplyExtensionPart(spec, part, slot_code), 1);
    }
  }
  EXPECT_THAT(appends,
              ElementsAre(FieldsAre(spec, 0u, 4), FieldsAre(spec, 8u, 5), FieldsAre(spec, 8u, 1),
                          FieldsAre(spec, 8u, 4), FieldsAre(spec, 8u, 2), FieldsAre(spec, 8u, 5)));
}

TEST_F(WeaponItems, AnItemIsFilledFromItsCatalogueEntryAndItsDefinition) {
  const Ptr<PartCatalogueRecord> weapon = PlantWeapon();
  // The 9 comes back as the item's recoil_strength, which ties that field to this routine and its
  // input of 11.
  const auto& counts = Stub(RatioProductCount, [](Ptr<MachineSpec>, i32) { return 9; });
  const auto& aims =
      Stub(FillWeaponAimBlock, [](Ptr<WeaponAimBlock> aim, Ptr<PartCatalogueRecord>) {
        // The count written here has to turn up in the item's aim_count, so the aim block must be
        // filled before that field is copied from it.
        aim->count = 17;
        return 0u;
      });
  const Ptr<WeaponItem> item = &spec->weapon_items[1];
  // Id 0 means no weapon: the result is 0 and the item's 0x80 bytes are zero.
  EXPECT_EQ(FillWeaponItem(spec, item, 0, 6), 0);
  EXPECT_THAT(HostBytes(item, 0x80), testing::Each(0));

  item->trigger_flags = 0xFFF80000;  // bits 19-31 stay
  AssemblyFlagsCopy = 0x1000;
  EXPECT_EQ(FillWeaponItem(spec, item, 3, 0x106), 1);
  EXPECT_EQ(item->part_id, 3u);
  // Of the argument 0x106 the kind keeps 6.
  EXPECT_EQ(item->kind, 6);
  EXPECT_EQ(item->weapon_class, 2);
  EXPECT_EQ(item->pose_kind, 0x33);
  EXPECT_EQ(item->shots_per_trigger, 0x0C);
  EXPECT_EQ(item->growth_frames, 0x0F);
  EXPECT_EQ(item->has_fire_control, 4);  // the aiming part's 4 below the weapon's 6
  // The low half, 0x2214, joins the catalogue's byte02 of 0x22 with its byte14 of 0x14.
  EXPECT_EQ(item->trigger_flags, 0xFFF80000 | WeaponItem::kAutomaticTrigger |
                                     WeaponItem::kTriggerOnPress |
                                     0x2214);  // slot 2's kind 3 clears bit 18
  EXPECT_EQ(item->effect, 1);
  EXPECT_EQ(item->lead_iterations, 30);  // the definition's 30 below the aiming part's 50
  EXPECT_EQ(item->ammunition, 25);
  // A filled item starts with its ammunition at the full load.
  EXPECT_EQ(item->full_load, 25);
  EXPECT_EQ(HostFloat(item->range), 250.0f);
  EXPECT_EQ(HostFloat(item->shot_speed), 1.5f);
  EXPECT_EQ(item->recoil_strength, 9);
  EXPECT_THAT(counts, ElementsAre(FieldsAre(spec, 11)));
  EXPECT_EQ(item->unk68, 0x2020);
  EXPECT_EQ(item->unk6A, 0x2222);
  EXPECT_EQ(item->definition, 0x17);
  // Flag 0x20: 200 * 1.5 keeps its low byte, 300 * 1, 1000 * 0.5.
  EXPECT_EQ(item->reload_wait, 44);
  // The reload wait is stored as a byte, so 200 * 1.5 = 300 leaves 300 - 256 = 44. This value is
  // wider and keeps its 300.
  EXPECT_EQ(item->unk2E, 300);
  EXPECT_EQ(item->unit_price, 500);
  EXPECT_THAT(HostBytes(item->shot_parameters.As<u8>(4), 4), ElementsAre(0xA, 0xB, 0xC, 0xD));
  EXPECT_THAT(aims, ElementsAre(FieldsAre(Ptr<WeaponAimBlock>(item->aim), weapon)));
  EXPECT_EQ(item->aim_count, 17);

  // Without the option bit, with slot 2's kind 0, an unrated item and the flag clear.
  AssemblyFlagsCopy = 0;
  PartSlotPointers->slot2.Load()->kind = 0;
  weapon->item_type = 1;
  // This clears flag 0x20 in the first parameter byte, and the raw 200 and 1000 then go into the
  // item with no factor applied.
  weapon->parameters[0] = 0;
  FillWeaponItem(spec, item, 3, 6);
  EXPECT_EQ(item->trigger_flags,
            0xFFF80000 | WeaponItem::kTakesArmChannels | WeaponItem::kTriggerOnPress | 0x2214);
  EXPECT_EQ(item->recoil_strength, 0);
  // The number of calls is still the one from the first fill, so an unrated item gets its 0
  // without asking for a count.
  EXPECT_EQ(counts.size(), 1u);
  EXPECT_EQ(item->reload_wait, 200);
  EXPECT_EQ(item->unit_price, 1000);
}

TEST_F(WeaponItems, TheAimBlockTakesTheWeaponsClassEntryOfTheAimingPart) {
  const Ptr<PartCatalogueRecord> weapon = PlantWeapon();
  weapon->aim_class = 1;
  weapon->aim_byte = 9;
  weapon->count_cap = 3;
  weapon->percentage = 150;
  const Ptr<Slot5Block> aiming = PartSlotPointers->slot5;
  aiming->aim_byte = 0x28;
  aiming->aim_code = 0x81;
  aiming->count_cap = 5;
  aiming->aim_count = 3;
  // The weapon's aim_class is the index of this entry, so the caps and angles planted below have
  // to go into entry 1.
  const Ptr<AimClassEntry> entry = &aiming->aim_classes[1];
  entry->range_cap = GuestFloat(300);
  const i16 angles[] = {90, -90, 180, 0};
  for (i32 i = 0; i < 4; ++i) entry->angles[i] = angles[i];
  entry->percentage_base = 40;
  BuildConstants->aim_angle_scale = GuestFloat(2);
  ProfileFactor = GuestFloat(1);
  AssemblyFactorWords->aim_count = GuestFloat(2);
  AssemblyFactorWords->aim_angle = GuestFloat(0.5);

  const Ptr<WeaponItem> item = &spec->weapon_items[0];
  const Ptr<WeaponAimBlock> aim = item->aim;
  // The result is the shared count, the smaller of the weapon's cap of 3 and the aiming part's 5.
  // The block stores it twice.
  EXPECT_EQ(FillWeaponAimBlock(aim, weapon), 3u);
  EXPECT_THAT(HostBytes(aim, 4), ElementsAre(2, 0x28, 9, 0x81));
  EXPECT_EQ(HostFloat(aim->range), 250.0f);  // the definition's range is the smaller
  // An angle of 180 comes out as 1 and 90 as 0.5, and the sign is kept.
  EXPECT_THAT(HostFloats(aim->angles, 4), ElementsAre(0.5, -0.5, 1, 0));
  EXPECT_EQ(aim->count, 6);         // 3 * 2
  EXPECT_EQ(aim->percentage, 120);  // 2 * 150 * 40 / 100
  EXPECT_EQ(aim->shared_count, 3);
  EXPECT_EQ(aim->shared_count_copy, 3);

  // The quotient is taken as its low 16 bits, signed.
  weapon->percentage = 255;
  entry->percentage_base = 30000;
  AssemblyFactorWords->aim_count = GuestFloat(1);
  // 1 * 255 * 30000 / 100 is 76500, and 76500 - 65536 = 10964.
  FillWeaponAimBlock(aim, weapon);
  EXPECT_EQ(aim->percentage, 10964);

  // Class 4 has no entry: its cap is the first word of slot 6's block.
  weapon->aim_class = 4;
  Slot<u8>(6).As<F32>()[0] = GuestFloat(100);
  // The cap of 100 is now below the definition's 250 and sets the range. With no entry to read,
  // the angles and the percentage are zero and the count is 1.
  FillWeaponAimBlock(aim, weapon);
  EXPECT_EQ(HostFloat(aim->range), 100.0f);
  EXPECT_THAT(HostFloats(aim->angles, 4), ElementsAre(0, 0, 0, 0));
  EXPECT_EQ(aim->count, 1);
  EXPECT_EQ(aim->percentage, 0);
}

TEST_F(WeaponItems, ARaiseIsAPercentageOfTheFilledCountRoundedUp) {
  struct Case {
    u16 flags;
    i32 first, second;
    u16 count, raised;
  };
  const Ptr<WeaponItem> item = &spec->weapon_items[2];
  // Flag 0x10 lets in the first percentage and 0x20 the second, each rounded by itself: 25 + 3 + 3
  // = 31, where 20 percent in one go would give 30. For -50 the change of -12.5 comes out as -11
  // and leaves 14. The last case wraps at 16 bits: 72000 - 65536 = 6464.
  for (const Case c :
       {Case{0x10, 10, 0, 25, 28}, Case{0x30, 10, 10, 25, 31}, Case{0x20, 50, 0, 25, 25},
        Case{0x00, 10, 0, 25, 25}, Case{0x10, -50, 0, 25, 14}, Case{0x10, 20, 0, 60000, 6464}}) {
    item->flags = c.flags;
    item->full_load = c.count;
    // Starting from 0 shows that the ammunition is written too, even in the cases whose flags
    // leave the load at 25.
    item->ammunition = 0;
    EXPECT_EQ(RaiseWeaponItemCount(item, c.first, c.second), c.raised) << c.flags << c.first;
    EXPECT_EQ(item->full_load, c.raised);
    EXPECT_EQ(item->ammunition, c.raised);
  }
  item->ammunition = 99;
  // Two percentages of 0 end the routine before it writes anything. That differs from flags that
  // let nothing in, where the ammunition is still set to the load.
  RaiseWeaponItemCount(item, 0, 0);
  EXPECT_EQ(item->ammunition, 99);  // not touched
}

}  // namespace
}  // namespace lifted
