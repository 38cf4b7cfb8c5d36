// Whether the machine's current stored assembly passes the assembly limits.

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/profile.h"

namespace lifted {
namespace {

constexpr i32 kSlots = 15;

// The records of the parts in each slot, which the menus keep up to date.
constexpr u32 kSlotPartRecords[kSlots] = {
    0x4829D0, 0x482A70, 0x482B20, 0x482BE0, 0x482CB0, 0x482D40, 0x482E10, 0x482EA0,
    0x482F30, 0x482FC0, 0x483060, 0x483100, 0x4831A0, 0x483230, 0x4832E0,
};

struct AssemblyCopy : Record {
  SIZE(60);
  FIELD(0x0, parts, i32[kSlots]);
};

struct PartRecordList : Record {
  SIZE(60);
  FIELD(0x0, records, Ptr<void>[kSlots]);
};

}  // namespace

Ptr<char> CheckCurrentAssembly::Body() {
  Local<AssemblyCopy> assembly;
  Local<PartRecordList> records;
  const i32 row = PlayerData[0]->class_file_row;
  const Ptr<i32> stored = PlayerData[0]->class_file_rows[row];
  for (i32 k = 0; k < kSlots; ++k) assembly->parts[k] = i32{stored[k]};
  for (i32 k = 0; k < kSlots; ++k) records->records[k] = Ptr<void>(kSlotPartRecords[k]);
  return AssemblyCheckText(assembly->parts, records->records);
}

}  // namespace lifted
