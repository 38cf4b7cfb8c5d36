/*
 * Keeps the ledger of a mission's rewards and penalties and changes the players' credits. An
 * Account is a view of one side of a player's ledger and of a share of the common adjustments:
 * Enter fills its rows and Total adds them up. ResetLedgerRecords must run before an Account is
 * made, since it sets the pointers through which ListOf finds the ledger.
 */
#include "lifted/flow/results/accounts.h"

#include "lifted/flow/memory/routines.h"
#include "lifted/flow/results/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/profile.h"
#include "lifted/records/screen.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace results {
namespace {

constexpr i32 kFirstPayoutFile = 2200;
constexpr i32 kMostCredits = 9'999'999;
constexpr i32 kLeastCredits = -999'999;
// Red, green and blue are zero; alpha is 0x80, which the GS takes as 1.0.
constexpr u64 kOpaqueBlack = 0x1'8000'0000;  // RGBAQ

Ptr<LedgerList> ListOf(i32 player, Account::Side side) {
  const Ptr<LedgerRecord> ledger = LedgerRecordTable[player];
  return side == Account::kRewards ? &ledger->rewards : &ledger->penalties;
}

}  // namespace

Account Account::OfSolePlayer(Side side) {
  return {side, ListOf(0, side), LedgerAdjustments, LedgerAdjustments.kCount};
}

Account Account::OfVersusPlayer(i32 player, Side side) {
  // Player 0 has the first half of the adjustments and player 1 the second.
  constexpr i32 kShare = LedgerAdjustments.kCount / 2;
  return {side, ListOf(player, side), LedgerAdjustments + kShare * player, kShare};
}

void Account::Enter(i32 item_number, i32 quantity, i32 unit_value) const {
  // What the list has no room for would overwrite its neighbour.
  if (item_number > LedgerList::kItems || list->row_count >= list->rows.kCount) return;
  // Item numbers start at 1, the arrays at 0.
  const i32 item = item_number - 1;
  list->quantities[item] += quantity;
  list->rows[list->row_count++] = static_cast<i16>(item);
  list->unit_values[item] = unit_value;
}

i32 Account::Total() const {
  i32 total = 0;
  for (i32 row = 0; row < list->row_count; ++row) {
    const i32 item = list->rows[row];
    total += list->unit_values[item] * list->quantities[item];
  }
  for (i32 i = 0; i < adjustment_count; ++i) {
    // Takes picks the amounts that belong to this side; they are added with their own sign.
    if (Takes(adjustments[i]->amount)) total += adjustments[i]->amount;
  }
  return total;
}

void LoadPayoutFile(Ptr<void> buffer) {
  for (i32 pair = 0; pair < 2; ++pair) {
    for (i32 half = 0; half < 2; ++half) {
      DisplayBuffers[pair]->packets[half]->clear->rgbaq->value = kOpaqueBlack;
    }
  }
  LoadDiscFile(kFirstPayoutFile + MissionNumber, buffer, 0, true);
  // The pointer leads into the caller's buffer, which must stay intact while the file is in use.
  ResultsFilePointer = buffer.As<PayoutFile>();
  UploadTextureArchive(ResultsFilePointer->textures, true);
}

void PayCredits(i32 player, i32 amount) {
  auto& credits = PlayerProfiles[player]->credits;
  // Holds the balance within its limits: 9,999,000 plus 5,000 gives 9,999,999. A negative amount
  // can lead to debt, down to -999,999.
  credits = Max(kLeastCredits, Min(credits + amount, kMostCredits));
}

}  // namespace results

void ResetLedgerRecords::Body() {
  for (i32 player = 0; player < 2; ++player) {
    LedgerRecordTable[player] = LedgerRecords[player];
    ClearWords(LedgerRecords[player], SizeOf<LedgerRecord>() / 4);
  }
  ClearWords(LedgerAdjustments, SizeOf(LedgerAdjustments) / 4);
}

}  // namespace lifted
