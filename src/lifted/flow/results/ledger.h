// A player's account of one mission, and what it is worked out from.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// Items are numbered from 1 in the payout file, and from 0 here.
struct LedgerList : Record {
  static constexpr i32 kItems = 7;
  SIZE(0x40);
  FIELD(0x00, row_count, i16);
  FIELD(0x02, quantities, i16[kItems]);
  FIELD(0x10, unit_values, i32[kItems + 1]);
  FIELD(0x30, rows, i16[8]);  // The item of each.
};

struct LedgerRecord : Record {
  SIZE(0x100);

  // The results screen's, in player 0's record only.
  FIELD(0x00, ResultsOpeningCounter, i32);  // Frames since the screen began.
  FIELD(0x04, ResultsPage, i8);
  FIELD(0x05, ResultsLeaveFlag, i8);
  FIELD(0x06, ResultsFadeCounter, i16);
  FIELD(0x08, ResultsFrameCounter, i32);  // Frames since its background opened.

  // Charges and penalties are negative.
  FIELD(0x10, lines, i32[5]);
  FIELD(0x10, fee, i32);
  FIELD(0x14, reward_total, i32);
  FIELD(0x18, ammunition_charge, i32);
  FIELD(0x1C, repair_charge, i32);
  FIELD(0x20, penalty_total, i32);
  FIELD(0x24, unlisted_amount, i32);  // Paid after a mission for one, but never shown.

  FIELD(0x30, rewards, LedgerList);
  FIELD(0x70, penalties, LedgerList);

  i32 Total() const {
    return fee + reward_total + ammunition_charge + repair_charge + penalty_total;
  }
};
GLOBAL(0x45ABC0, LedgerRecords, LedgerRecord[2]);
GLOBAL(0x4D96C8, LedgerRecordTable, Ptr<LedgerRecord>[2]);
GLOBAL(0x4D96D0, PayoutTotals, i32[2]);

// A loose amount from the mission's script. One player has all eight; two have four each.
struct LedgerAdjustment : Record {
  SIZE(8);
  FIELD(0, label, i8);
  FIELD(4, amount, i32);
};
GLOBAL(0x3CA180, LedgerAdjustments, LedgerAdjustment[8]);

struct MissionTerms : Record {
  SIZE(0x40);
  FIELD(0, fee, i32);
};
GLOBAL(0x497DF0, BaseAmountWords, MissionTerms[2]);

// How many objects of each id were destroyed: by player 0, by player 1, and by neither.
struct ObjectTallyTables : Record {
  static constexpr i32 kUncredited = 2;
  FIELD(0x0000, pool0, u8[3][0x400]);
  FIELD(0x0C00, pool1, u8[3][0x400]);
  FIELD(0x1800, pool2, u8[3][0x100]);

  Ptr<u8> Of(i32 pool, i32 credit) const {
    return pool == 0 ? &pool0[credit] : pool == 1 ? &pool1[credit] : &pool2[credit];
  }
};
GLOBAL(0x45ADC0, ObjectTally, ObjectTallyTables);

// One of the mission's terms: so much for each object of one id.
struct PayoutEntry : Record {
  SIZE(16);
  FIELD(0x0, id, i16);
  FIELD(0x2, item, i16);  // 0 or less: the entry is not in use.
  FIELD(0x4, unit_value, i32);

  // For one player. The sign of the value tells a reward from a penalty.
  FIELD(0x8, flags, u8);
  enum Flags : u8 { kPool1 = 1, kPool2 = 2, kSurvivors = 4, kWithUncredited = 8 };

  // For two. Each byte has player 0's kind in its high nibble and player 1's in its low one.
  FIELD(0x8, pool, i8);
  FIELD(0x9, destroyed_kinds, u8);
  FIELD(0xA, survivor_kinds, u8);
};

struct PayoutFile : Record {
  FIELD(0x040, entries, PayoutEntry[32]);
  FIELD(0x240, textures, u8[]);
};
GLOBAL(0x4D939C, ResultsFilePointer, Ptr<PayoutFile>);

}  // namespace lifted
