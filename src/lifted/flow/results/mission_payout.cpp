// The payout after a mission for one player.
#include "lifted/flow/results/accounts.h"
#include "lifted/flow/results/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"

namespace lifted {
namespace {

using results::Account;

constexpr i8 kOutcomeAccomplished = 3;

// The scan doesn't ask whether an object still stands. It counts each one in the pool that has
// this id, and QuantityOf takes the destroyed ones off.
i32 CountObjectsWithId(i32 pool, i32 id) {
  const Ptr<ObjectRecord> objects = ObjectPools[pool];
  const i32 length = WorkPool->mission->object_counts[pool];
  i32 count = 0;
  for (i32 i = 0; i < length; ++i) {
    LoopHead();
    if (objects[i]->info->id == id) ++count;
  }
  return count;
}

// The objects that the entry pays for.
i32 QuantityOf(Ptr<PayoutEntry> entry) {
  const u8 flags = entry->flags;
  const i32 id = entry->id;
  const i32 pool = flags & PayoutEntry::kPool1 ? 1 : flags & PayoutEntry::kPool2 ? 2 : 0;

  i32 destroyed = ObjectTally->Of(pool, 0)[id];
  if (flags & PayoutEntry::kWithUncredited) {
    destroyed += ObjectTally->Of(pool, ObjectTallyTables::kUncredited)[id];
  }
  // Of 10 objects with 3 destroyed by player 0 and 2 by neither, a survivor term pays for 10 - 3 =
  // 7, or for 10 - 5 = 5 with kWithUncredited.
  if (!(flags & PayoutEntry::kSurvivors)) return destroyed;

  constexpr Fn<i32(i32)> kCounters[] = {CountPool0ObjectsWithId, CountPool1ObjectsWithId,
                                        CountPool2ObjectsWithId};
  return kCounters[pool](id) - destroyed;
}

// Takes picks the entries by the sign of their value, so one worth 0 goes to neither account.
void EnterTerms(const Account& account) {
  for (i32 i = 0; i < ResultsFilePointer->entries.kCount; ++i) {
    const Ptr<PayoutEntry> entry = ResultsFilePointer->entries[i];
    if (entry->item <= 0 || !account.Takes(entry->unit_value)) continue;
    const i32 quantity = QuantityOf(entry);
    if (quantity != 0) account.Enter(entry->item, quantity, entry->unit_value);
  }
}

// With no rows left nothing is paid. The values go too, but only those that the first seven
// entries name.
void ForfeitRewards(Ptr<LedgerList> rewards) {
  rewards->row_count = 0;
  for (i32 i = 0; i < LedgerList::kItems; ++i) {
    // The file's item 1 is index 0 here, so an unused entry gives a negative index and is passed
    // over.
    const i32 item = ResultsFilePointer->entries[i]->item - 1;
    if (item >= 0 && item < rewards->unit_values.kCount) rewards->unit_values[item] = 0;
  }
}

}  // namespace

i32 CountPool0ObjectsWithId::Body(i32 id) { return CountObjectsWithId(0, id); }
i32 CountPool1ObjectsWithId::Body(i32 id) { return CountObjectsWithId(1, id); }
i32 CountPool2ObjectsWithId::Body(i32 id) { return CountObjectsWithId(2, id); }

void ComputeMissionPayout::Body(Ptr<void> file_buffer) {
  results::LoadPayoutFile(file_buffer);

  const Ptr<LedgerRecord> ledger = LedgerRecordTable[0];
  const Account rewards = Account::OfSolePlayer(Account::kRewards);
  const Account penalties = Account::OfSolePlayer(Account::kPenalties);
  const bool accomplished = GameModeFlags->mission_outcome == kOutcomeAccomplished;

  // Needs LoadPayoutFile to have run. The fee is set afresh, but the other lines are added to, so
  // a second run without a reset would count them twice.
  ledger->fee = accomplished ? BaseAmountWords[0]->fee.Load() : 0;
  EnterTerms(rewards);
  // Comes after the rewards are entered, which would bring the rows back, and before they are
  // summed. Penalties count whatever the outcome.
  if (!accomplished) ForfeitRewards(rewards.list);
  EnterTerms(penalties);
  ledger->reward_total += rewards.Total();
  ledger->penalty_total += penalties.Total();

  DeductUsageCosts(PlayerRecords[0]);
  DeductRepairCost(PlayerRecords[0]);
  // Both deductions must be in the ledger by now. Charges are negative, so a plain sum will do:
  // 10000 + 3000 - 1200 - 800 = 11000.
  results::PayCredits(0, ledger->Total() + ledger->unlisted_amount);
}

}  // namespace lifted
