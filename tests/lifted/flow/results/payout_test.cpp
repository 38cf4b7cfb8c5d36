/*
 * Checks how a mission's result becomes money. Tests plant payout terms, destruction counters,
 * objects and adjustments, run the mission or the versus payout, and read the five ledger lines
 * and the players' credits. The charges for ammunition and repairs are tested by calling their
 * routines directly. The fixture resets the ledger and builds a small mission with empty object
 * pools, so a test starts with no terms and adds only what it needs.
 */
#include "lifted/flow/memory/routines.h"
#include "lifted/flow/results/ledger.h"
#include "lifted/flow/results/routines.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class PayoutTest : public GameTest {
 protected:
  PayoutTest() {
    // The count is in words, hence four bytes for each.
    Stub(ClearWords, [](Ptr<void> first, u32 count) { FillBlock(first, 0, 4 * count); });
    Stub(UploadTextureArchive);
    ResetLedgerRecords();
    WorkPool = New<u8>(0x100).As<WorkPoolRecord>();
    WorkPool->mission = New<u8>(0x100).As<MissionHeader>();
    for (i32 pool = 0; pool < 3; ++pool) ObjectPools[pool] = New<ObjectRecord>(8);
    for (i32 player = 0; player < 2; ++player) {
      // Both players start with full AP, for which the repair test below expects no charge.
      PlayerRecords[player]->player = player;
      PlayerRecords[player]->spec->max_ap = 8000;
      PlayerRecords[player]->ap = 8000;
    }
  }

  // The mission's object count serves as the next free index and is raised here. A pool has room
  // for eight objects.
  void AddObject(i32 pool, i32 id, u16 flags = 0) {
    const Ptr<ObjectRecord> object =
        ObjectPools[pool].Load() + WorkPool->mission->object_counts[pool]++;
    object->info = New<u8>(0x40).As<ObjectInfoRecord>();
    object->info->id = id;
    object->flags = flags;
  }

  // Entries are filled in call order. A mission term reads the fourth argument as flags, a versus
  // term as a pool number, and only versus terms here set the two kind bytes.
  void AddTerm(i16 id, i16 item, i32 value, u8 flags_or_pool, u8 destroyed = 0, u8 survivors = 0) {
    const Ptr<PayoutEntry> entry = file->entries[terms_++];
    entry->id = id, entry->item = item, entry->unit_value = value, entry->flags = flags_or_pool;
    entry->destroyed_kinds = destroyed, entry->survivor_kinds = survivors;
  }

  static std::vector<i32> Lines(i32 player) {
    const Ptr<i32> lines = LedgerRecords[player]->lines;
    return {lines[0], lines[1], lines[2], lines[3], lines[4]};
  }

  // The counters, by their addresses.
  static void Destroyed(u32 table, i32 id, u8 count) { *Ptr<u8>(table + id) = count; }

  // Rewards of 3 x 500 and 2 x 1000, penalties of 4 x 250, and two adjustments.
  void PlayAMission() {
    BaseAmountWords[0]->fee = 20000;
    PlayerProfiles[0]->credits = 1000;
    AddTerm(7, 1, 500, PayoutEntry::kPool2);
    // Only the first counter belongs to this term: 3 x 500 = 1500. The 9 is a decoy.
    Destroyed(0x45C5C0, 7, 3), Destroyed(0x45C7C0, 7, 9);
    AddTerm(5, 2, 1000, PayoutEntry::kPool1 | PayoutEntry::kPool2 | PayoutEntry::kSurvivors);
    // Three of the four objects have id 5 and one of those is destroyed, so two survivors pay 2 x
    // 1000.
    for (const i32 id : {5, 5, 6, 5}) AddObject(1, id);
    Destroyed(0x45B9C0, 5, 1);
    AddTerm(9, 7, -250, PayoutEntry::kWithUncredited);
    // The 1 and the 3 are added to make four penalties of 250; the 50 must be left out.
    Destroyed(0x45ADC0, 9, 1), Destroyed(0x45B1C0, 9, 50), Destroyed(0x45B5C0, 9, 3);
    AddTerm(8, 3, 700, 0);  // None was destroyed.
    LedgerAdjustments[1]->amount = 40, LedgerAdjustments[7]->amount = -6;
  }

  const Ptr<PayoutFile> file = NewBytes(0x300).As<PayoutFile>();
  const Calls<i32, Ptr<void>, u32, i32>& loads = Stub(LoadDiscFile);
  const Calls<i32, i32>& standings = Stub(TallySideResult);

 private:
  i32 terms_ = 0;
};

TEST_F(PayoutTest, AnAccomplishedMissionPaysItsFeeAndItsTerms) {
  PlayAMission();
  MissionNumber = 12;
  GameModeFlags->mission_outcome = 3;
  LedgerRecords[0]->unlisted_amount = 100000;
  ComputeMissionPayout(file);

  EXPECT_THAT(loads, ElementsAre(FieldsAre(2212, file, 0u, 1)));
  // The rewards are 1500 + 2000 + 40, the penalties -1000 - 6. The term with nothing destroyed
  // takes no row, so two rows remain.
  EXPECT_THAT(Lines(0), ElementsAre(20000, 3540, 0, 0, -1006));
  EXPECT_EQ(LedgerRecords[0]->rewards->row_count, 2);
  EXPECT_EQ(PlayerProfiles[0]->credits, 1000 + 20000 + 3540 - 1006 + 100000);
  for (const u32 clear_colour : {0x302130, 0x302220, 0x302360, 0x302450}) {
    EXPECT_EQ(*Ptr<u64>(clear_colour), 0x1'8000'0000u);
  }
}

TEST_F(PayoutTest, AFailedMissionKeepsOnlyItsPenaltiesAndAdjustments) {
  PlayAMission();
  ComputeMissionPayout(file);
  EXPECT_THAT(Lines(0), ElementsAre(0, 40, 0, 0, -1006));
  // The fee and the rewards are gone: 1000 + 40 - 1006 = 34.
  EXPECT_EQ(PlayerProfiles[0]->credits, 34);
}

TEST_F(PayoutTest, CreditsStayWithinSevenCharacters) {
  // The limits are seven digits, or a minus sign and six.
  for (const auto& [amount, credits] : {std::pair{10'000'000, 9'999'999}, {-1'000'000, -999'999}}) {
    ResetLedgerRecords();
    PlayerProfiles[0]->credits = 0;
    LedgerAdjustments[0]->amount = amount;
    ComputeMissionPayout(file);
    EXPECT_EQ(PlayerProfiles[0]->credits, credits);
  }
}

TEST_F(PayoutTest, TermsThatDoNotFitLeaveTheOtherListAlone) {
  GameModeFlags->mission_outcome = 3;
  Destroyed(0x45ADC0, 1, 1);
  // Item 33 adds nothing, and eight of the twelve terms for item 2 are taken. That brings the
  // item's quantity to 8, so each of the eight rows is worth 8 x 10.
  AddTerm(1, 33, 5, 0);
  for (i32 i = 0; i < 12; ++i) AddTerm(1, 2, 10, 0);
  ComputeMissionPayout(file);
  EXPECT_THAT(Lines(0), ElementsAre(0, 8 * 8 * 10, 0, 0, 0));  // Each row counts the whole item.
  EXPECT_THAT(HostBytes(LedgerRecords[0]->penalties, 0x40), testing::Each(0));
}

TEST_F(PayoutTest, AmmunitionIsChargedByTheRound) {
  const Ptr<MachineRecord> machine = PlayerRecords[1];
  const auto arm = [&](i32 slot, u8 kind, u16 flags, u16 price) {
    const Ptr<WeaponItem> item = machine->spec->weapon_items[slot];
    item->kind = kind, item->flags = flags, item->unit_price = price;
    item->full_load = 30, item->ammunition = 20;
  };
  // Ten rounds are gone from each weapon, and each price is a different power of ten, so the
  // digits of the charge show which slots were counted.
  arm(0, 1, 0x10, 1), arm(1, 5, 0x10, 10), arm(2, 1, 0x0F, 100), arm(3, 1, 0x10, 1000);
  arm(4, 5, 0x10, 10000);
  machine->spec->weapon_slot_count = 3;

  DeductUsageCosts(machine);
  // Slots 0 and 4 are charged: 10 x (1 + 10000). Slot 1 drops out by its kind, slot 2 by its flags
  // and slot 3 by the slot count.
  EXPECT_EQ(LedgerRecords[1]->ammunition_charge, -100010);
  machine->part_action_kind = 7;
  DeductUsageCosts(machine);
  // The charge adds up over calls. With this action kind slot 4 is no longer charged, so the
  // second call adds only slot 0's 10.
  EXPECT_EQ(LedgerRecords[1]->ammunition_charge, -100020);
}

TEST_F(PayoutTest, RepairsCostHalfAsMuchAgainForAWreck) {
  *Ptr<i32>(0x3037F4) = 12345;
  // The charges fit a base of 123, a hundredth of 12345, scaled by the missing AP and truncated:
  // 61.5 to 61, 122.98 to 122, and for a wreck 123 x 1.5 = 184.5 to 184.
  for (const auto& [ap, charge] : {std::pair{8000, 0}, {4000, -61}, {1, -122}, {0, -184}}) {
    ResetLedgerRecords();
    PlayerRecords[1]->ap = ap;
    DeductRepairCost(PlayerRecords[1]);
    EXPECT_EQ(LedgerRecords[1]->repair_charge, charge) << ap;
  }
}

TEST_F(PayoutTest, TwoPlayersAreEachPaidByTheirOwnNibble) {
  GameModeFlags->reward_enabled[1] = 1;
  *Ptr<i32>(0x497DF0) = 111, *Ptr<i32>(0x497E30) = 5000;
  Destroyed(0x45B9C0, 4, 1), Destroyed(0x45BDC0, 4, 2), Destroyed(0x45C1C0, 4, 4);
  // In the kind bytes the high nibble is player 0's and the low one player 1's. Kind 1 rewards and
  // 2 penalises a player's own kills; 3 rewards and 4 penalises the kills of all three counters,
  // here 1 + 2 + 4 = 7.
  AddTerm(4, 1, 100, 1, 0x11);  // Own kills, but player 0 earns nothing.
  AddTerm(4, 2, 10, 1, 0x43);   // Anyone's.
  AddTerm(4, 3, 1, 1, 0x20);
  AddTerm(3, 4, 1000, 2, 0, 0x21);  // Two of three are left.
  AddObject(2, 3), AddObject(2, 3, ObjectRecord::kFinished), AddObject(2, 3), AddObject(2, 0x100);
  // The first four adjustments go to player 0 and the last four to player 1.
  LedgerAdjustments[3]->amount = 8, LedgerAdjustments[4]->amount = -9;
  ComputeVersusPayout(file);

  EXPECT_THAT(Lines(0), ElementsAre(0, 8, 0, 0, -70 - 1 - 2000));
  EXPECT_THAT(Lines(1), ElementsAre(5000, 200 + 70 + 2000, 0, 0, -9));
  // 8 - 70 - 1 - 2000; player 1 ends with 5000 + 2270 - 9 = 7261 and so wins the standings.
  EXPECT_EQ(PayoutTotals[0], -2063);
  EXPECT_EQ(PlayerProfiles[1]->credits, 7261);
  EXPECT_THAT(standings, ElementsAre(FieldsAre(0, -1), FieldsAre(1, 1)));
  EXPECT_EQ(*Ptr<u8>(0x45D1C0), 0) << "an id beyond the last table was counted";
}

}  // namespace
}  // namespace lifted
