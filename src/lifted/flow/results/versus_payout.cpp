// The payout after a mission for two players. Whoever earns more wins.
#include "lifted/flow/memory/routines.h"
#include "lifted/flow/results/accounts.h"
#include "lifted/flow/results/routines.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"

namespace lifted {
namespace {

using results::Account;

// Both players are handled by index 0 and 1, and most steps below finish for both before the next
// step starts.
constexpr i32 kPlayers = 2;
constexpr i32 kPools = 3;

// How many objects of each id are left.
GLOBAL(0x45C8C0, ObjectCountTables, u8[0x900]);
constexpr i32 kIdsInPool[kPools] = {0x400, 0x400, 0x100};

// The tables lie 0x400 bytes apart, one byte to an id. Pool 2 therefore starts at 0x800, and its
// 0x100 ids end at 0x900, the size of the whole block.
Ptr<u8> SurvivorsOf(i32 pool) { return ObjectCountTables + 0x400 * pool; }

// Survivors have the first two kinds only.
enum TermKind { kReward = 1, kPenalty = 2, kRewardForAnyones = 3, kPenaltyForAnyones = 4 };

// One byte holds both players' kinds, player 0's in the high four bits. For 0x12, player 0 gets
// kReward and player 1 gets kPenalty.
i32 KindFor(i32 player, u8 kinds) { return player == 0 ? kinds >> 4 : kinds & 0xF; }

// The tables are cleared first because the counts are built by increments. Finished objects are
// left out, and an id outside its pool's table is skipped so that it can't write into the next
// one.
void CountSurvivors() {
  for (i32 pool = 0; pool < kPools; ++pool) ClearWords(SurvivorsOf(pool), kIdsInPool[pool] / 4);
  for (i32 pool = 0; pool < kPools; ++pool) {
    const Ptr<ObjectRecord> objects = ObjectPools[pool];
    for (i32 i = 0; i < WorkPool->mission->object_counts[pool]; ++i) {
      LoopHead();
      if (objects[i]->flags & ObjectRecord::kFinished) continue;
      const i32 id = objects[i]->info->id;
      if (id >= 0 && id < kIdsInPool[pool]) ++SurvivorsOf(pool)[id];
    }
  }
}

// `count` gives the quantity in a pool. An entry that names no pool gets a row all the same, with
// whatever quantity its item already has.
void EnterTerm(i32 player, Ptr<PayoutEntry> entry, i32 kind, auto count) {
  const bool reward = kind == kReward || kind == kRewardForAnyones;
  // A player whose rewards are off still takes penalties; only the reward kinds stop here.
  if (reward && GameModeFlags->reward_enabled[player] == 0) return;

  const i32 pool = entry->pool;
  const bool counted = pool >= 0 && pool < kPools;
  const i32 quantity = counted ? count(pool) : 0;
  // A pool that counts none leaves no row, whereas an entry without a pool goes on with quantity
  // 0.
  if (counted && quantity == 0) return;

  const i32 value = entry->unit_value;
  // Penalties go in with their sign turned: a unit value of 500 is entered as -500.
  Account::OfVersusPlayer(player, reward ? Account::kRewards : Account::kPenalties)
      .Enter(entry->item, quantity, reward ? value : -value);
}

void EnterDestroyed(i32 player, Ptr<PayoutEntry> entry) {
  const i32 kind = KindFor(player, entry->destroyed_kinds);
  // Kind 0 and anything above 4 mean that this player has no term for destroyed objects.
  if (kind < kReward || kind > kPenaltyForAnyones) return;
  EnterTerm(player, entry, kind, [&](i32 pool) {
    const auto by = [&](i32 credit) -> i32 { return ObjectTally->Of(pool, credit)[entry->id]; };
    // The two "anyone's" kinds add both players' tallies and the uncredited one; the others read
    // the player's own tally alone.
    return kind >= kRewardForAnyones ? by(0) + by(1) + by(ObjectTallyTables::kUncredited)
                                     : by(player);
  });
}

void EnterSurvivors(i32 player, Ptr<PayoutEntry> entry) {
  const i32 kind = KindFor(player, entry->survivor_kinds);
  if (kind != kReward && kind != kPenalty) return;
  EnterTerm(player, entry, kind, [&](i32 pool) -> i32 { return SurvivorsOf(pool)[entry->id]; });
}

void DrawUpLedger(i32 player) {
  const Ptr<LedgerRecord> ledger = LedgerRecordTable[player];
  ledger->fee =
      GameModeFlags->reward_enabled[player] != 0 ? BaseAmountWords[player]->fee.Load() : 0;
  // The whole file is walked once for destroyed objects and then again for survivors, so all the
  // destroyed terms are entered first. Entries whose item is 0 or less are passed over.
  for (const auto enter : {EnterDestroyed, EnterSurvivors}) {
    for (i32 i = 0; i < ResultsFilePointer->entries.kCount; ++i) {
      const Ptr<PayoutEntry> entry = ResultsFilePointer->entries[i];
      if (entry->item > 0) enter(player, entry);
    }
  }
  ledger->reward_total += Account::OfVersusPlayer(player, Account::kRewards).Total();
  ledger->penalty_total += Account::OfVersusPlayer(player, Account::kPenalties).Total();
}

}  // namespace

void ComputeVersusPayout::Body(Ptr<void> file_buffer) {
  // The order matters: the ledgers read the payout entries and the survivor counts, and the totals
  // are taken only after both kinds of deduction have run for both players.
  results::LoadPayoutFile(file_buffer);
  CountSurvivors();
  for (i32 player = 0; player < kPlayers; ++player) DrawUpLedger(player);
  for (i32 player = 0; player < kPlayers; ++player) DeductUsageCosts(PlayerRecords[player]);
  for (i32 player = 0; player < kPlayers; ++player) DeductRepairCost(PlayerRecords[player]);
  for (i32 player = 0; player < kPlayers; ++player) {
    PayoutTotals[player] = LedgerRecordTable[player]->Total();
    results::PayCredits(player, PayoutTotals[player]);
  }

  // The lead is 1, 0 or -1. With totals of 5000 and 3000 it is 1 - 0 = 1, so side 0 gets 1 and
  // side 1 gets -1; equal totals give both 0.
  const i32 lead = (PayoutTotals[0] > PayoutTotals[1]) - (PayoutTotals[0] < PayoutTotals[1]);
  TallySideResult(0, lead);
  TallySideResult(1, -lead);
}

}  // namespace lifted
