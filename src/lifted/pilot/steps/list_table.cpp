// The table of counted lists that the machine build code walks.
#include "lifted/pilot/steps/routines.h"
#include "lifted/system/debug/routines.h"

namespace lifted {

i32 BindListTable::Body(Ptr<void> data) {
  const Ptr<ListTable> table = data.As<ListTable>();
  ItemDefinitions = data.As<u8>();
  const u32 bound = table->bound;
  if (bound != 0) return i32(bound);
  const u32 count = table->count;
  for (u32 j = 0; j < count; ++j) table->lists[j]->list += data.address;
  table->bound = 1;
  return 1;
}

}  // namespace lifted
