// The bookkeeping that the payouts for one and for two players, and their pages, have in common.
#pragma once

#include "lifted/flow/results/ledger.h"

namespace lifted::results {

// One side of a ledger: its list, and those of the player's adjustments that have its sign.
struct Account {
  enum Side { kRewards, kPenalties };

  static Account OfSolePlayer(Side side);
  static Account OfVersusPlayer(i32 player, Side side);

  bool Takes(i32 amount) const { return side == kRewards ? amount > 0 : amount < 0; }

  // Adds a row. A second row for an item counts that item's whole quantity again, at the new value.
  void Enter(i32 item_number, i32 quantity, i32 unit_value) const;
  i32 Total() const;

  Side side;
  Ptr<LedgerList> list;
  Ptr<LedgerAdjustment> adjustments;
  i32 adjustment_count;
};

// Blackens the screen's clear colour, and loads the mission's terms and the screen's pictures.
void LoadPayoutFile(Ptr<void> buffer);

// Within what the profile can hold.
void PayCredits(i32 player, i32 amount);

}  // namespace lifted::results
