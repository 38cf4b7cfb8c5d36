// The default order of a profile's button assignments.
#include "lifted/menu/card_pages/routines.h"
#include "lifted/records/profile.h"

namespace lifted {
namespace {

inline constexpr i32 kAssignments = 14;
inline constexpr u16 kDefaultAssignments[kAssignments] = {0,  1, 2, 3, 8, 9,  10,
                                                          11, 4, 5, 6, 7, 12, 13};

}  // namespace

// The buttons of the middle two groups of four trade places; the others keep their own action.
i32 ResetAssignmentTable::Body(Ptr<void> table) {
  const Ptr<PlayerOptions> options = table.As<PlayerOptions>();
  for (i32 i = 0; i < kAssignments; ++i) options->button_actions[i] = kDefaultAssignments[i];
  return kAssignments - 1;
}

}  // namespace lifted
