// The part of the made-up disc that the menus' front screen reads when a match hands back to the
// menus without naming a screen: the shared loader's text record case for each load step.
#include "support/boot_disc/contents.h"

namespace test::boot_disc {
namespace {

// The shared loader's text record case of each load step, that is of each part slot. The loader
// fills text record j in the case that its code holds j-th; the made-up game gives step s the
// record of the same number, so that each part slot's text lands in its own record.
constexpr u32 kSharedLoadCaseTable = 0x4CE3D0;
constexpr u32 kSharedLoadCases[kPartSlots] = {0x1F6DF0, 0x1F6F0C, 0x1F7028, 0x1F7144, 0x1F7260,
                                              0x1F737C, 0x1F7498, 0x1F75B4, 0x1F76D0, 0x1F7808,
                                              0x1F7924, 0x1F7A40, 0x1F7B5C, 0x1F7C94};

}  // namespace

void AddFrontMenu(Contents& disc) { disc.data.PutWords(kSharedLoadCaseTable, kSharedLoadCases); }

}  // namespace test::boot_disc
