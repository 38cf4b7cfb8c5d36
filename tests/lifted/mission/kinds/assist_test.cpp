// The assist level from player 0's AP and profile ratio.
#include "kinds_fixture.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"

namespace lifted {
namespace {

using Assist = KindsFixture;

// A ratio exactly on a threshold belongs to the milder level: 49 of 100 is profile level 4 but 50
// is 2, and 29 is AP level 3 but 30 is 1. A reference of 0 or less gives level 0 in both, without
// a division.
TEST_F(Assist, ThePartialLevelsHaveStrictThresholdsAndAnEmptyReferenceIsTheWhole) {
  struct Case {
    i32 count, reference, profile, ap;
  };
  for (const Case c :
       {Case{49, 100, 4, 1}, Case{50, 100, 2, 1}, Case{59, 100, 2, 1}, Case{60, 100, 1, 1},
        Case{79, 100, 1, 0}, Case{80, 100, 0, 0}, Case{29, 100, 4, 3}, Case{30, 100, 4, 1},
        Case{69, 100, 1, 1}, Case{70, 100, 1, 0}, Case{-5, 100, 4, 3}, Case{5, 0, 0, 0},
        Case{5, -7, 0, 0}}) {
    EXPECT_EQ(ProfileRatioLevel(c.count, c.reference), c.profile) << c.count << "/" << c.reference;
    EXPECT_EQ(ApRatioLevel(c.count, c.reference), c.ap) << c.count << "/" << c.reference;
  }
}

// With 250 of 1000 AP the AP part is 3, and 55 of 100 missions give 2, so the level is 3. With 650
// and 45 the parts are 1 and 4, so it is 4.
TEST_F(Assist, TheLevelIsTheLargerPartUnlessTheProfileSwitchesItOff) {
  const Ptr<MachineRecord> machine = PlayerRecords[0];
  const Ptr<PlayerProfileRecord> profile = PlayerProfiles[0];
  machine->spec->max_ap = 1000;
  profile->missions_started = 100;
  struct Case {
    i32 ap;
    u16 accomplished;
    i32 level;
  };
  // A count of 0xFFFF is -1 and so the lowest ratio.
  for (const Case c :
       {Case{250, 55, 3}, Case{650, 45, 4}, Case{900, 90, 0}, Case{900, 0xFFFF, 4}}) {
    machine->ap = c.ap;
    profile->missions_accomplished = c.accomplished;
    AssistCompanion = 9;
    UpdateAssistLevel();
    EXPECT_EQ(AssistLevel, c.level) << c.ap;
    EXPECT_EQ(AssistCompanion, 0);
  }
  // The last case left the level at 4, so the 0 below comes from this switch.
  profile->uses_profile_factor = 1;
  AssistCompanion = 9;
  UpdateAssistLevel();
  EXPECT_EQ(AssistLevel, 0);
  EXPECT_EQ(AssistCompanion, 0);
}

}  // namespace
}  // namespace lifted
