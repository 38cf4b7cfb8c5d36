// The eleven totals of the machine being assembled that the stats panel shows.
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/part_rules/routines.h"

namespace lifted {
namespace {

constexpr i32 kTotals = 11;
constexpr i32 kSlotCore = 1, kSlotBody = 3, kSlotLoad = 4, kSlotFrame = 6;

bool Occupied(PartChoices assembly, i32 slot) { return assembly[slot] != kNoPart; }

// Word 7: ten times two of slot 3's numbers, and with slot 4 fitted as well, slot 4's stat 128 in
// thousandths of the sum over the second assembly.
i32 BodyTotal(PartRecords records, PartChoices assembly) {
  if (!Occupied(assembly, kSlotBody)) return 0;
  const Ptr<PartRecord> body = records[kSlotBody];
  const i32 sum = 10 * (body->stat140 + body->stat158);
  if (!Occupied(assembly, kSlotLoad)) return sum;
  const i32 divisor = SumPartStat114B(PartSlotTables[2], records, 1);
  // The game divides whatever the sum, and a zero sum made the largest float, whose saturated
  // word wrapped the total negative; with nothing to divide by the term is left out.
  if (divisor == 0) return sum;
  const F32 ratio = ToFloat(records[kSlotLoad].Load()->stat128) / ToFloat(divisor) * 1000.0f;
  return static_cast<i32>(static_cast<u32>(sum) + static_cast<u32>(Trunc(ratio)));
}

}  // namespace

i32 ComputeGarageStatTotals::Body(Ptr<i32> totals, PartRecords records, PartChoices assembly) {
  totals[0] = SumPartStat128(assembly, records);
  totals[1] = SumPartStat114B(assembly, records, 1);
  totals[2] = Occupied(assembly, kSlotFrame) ? records[kSlotFrame].Load()->stat128 : u16{0};
  totals[3] = Occupied(assembly, kSlotBody) ? records[kSlotBody].Load()->stat138 : u16{0};
  // Slot 1's number counts whether it is fitted or not.
  totals[4] = records[kSlotCore].Load()->stat136;
  totals[5] = SumItemStat26(assembly, records);
  totals[6] = SumPartStat130(assembly, records);
  totals[7] = BodyTotal(records, assembly);
  totals[8] = SumPartStat116(assembly, records);
  totals[9] = SumPartStat114B(assembly, records, 0);
  const i32 last = SumPartStat114(assembly, records);
  totals[kTotals - 1] = last;
  return last;
}

}  // namespace lifted
