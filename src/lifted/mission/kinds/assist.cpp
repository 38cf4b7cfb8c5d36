// The assist level: how hard-pressed player 0 is, from 0 to 4, by its AP and by a ratio of its
// profile. The entities' fire chances are divided by one more than the level.
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"

namespace lifted {

namespace {

// A reference of 0 or less counts as the whole.
F32 Percentage(i32 count, i32 reference) {
  if (reference < 1) return 100.0f;
  return ToFloat(count) * 100.0f / ToFloat(reference);
}

i32 ProfileLevel(F32 percent) {
  if (percent < 50.0f) return 4;
  if (percent < 60.0f) return 2;
  if (percent < 80.0f) return 1;
  return 0;
}

i32 ApLevel(F32 percent) {
  if (percent < 30.0f) return 3;
  if (percent < 70.0f) return 1;
  return 0;
}

}  // namespace

// The two partial levels are worked out here as the routines below work them out.
void UpdateAssistLevel::Body() {
  const Ptr<PlayerProfileRecord> profile = PlayerProfiles[0];
  if (profile->uses_profile_factor != 0) {
    AssistLevel = 0;
    AssistCompanion = 0;
    return;
  }
  // The two counts are read as signed.
  const i32 by_profile = ProfileLevel(Percentage(static_cast<i16>(profile->missions_accomplished),
                                                 static_cast<i16>(profile->missions_started)));
  const Ptr<MachineRecord> machine = PlayerRecords[0];
  const i32 by_ap = ApLevel(Percentage(machine->ap, machine->spec->max_ap));
  AssistCompanion = 0;
  AssistLevel = Max(by_profile, by_ap);
}

i32 ProfileRatioLevel::Body(i32 count, i32 reference) {
  return ProfileLevel(Percentage(count, reference));
}

i32 ApRatioLevel::Body(i32 count, i32 reference) { return ApLevel(Percentage(count, reference)); }

}  // namespace lifted
