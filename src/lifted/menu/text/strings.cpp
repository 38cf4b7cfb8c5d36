// The string and profile helpers of the menu tables.
#include "lifted/menu/map_views/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/profile.h"

namespace lifted {

// The text ends at its first space. The game looks for the space alone past the first byte; a
// text without one ends the scan at its NUL, so that nothing after the text changes.
void TruncateAtFirstSpace::Body(Ptr<char> field) {
  const Ptr<u8> text = field.As<u8>();
  const u8 first = text[0];
  if (first == 0) return;
  if (first == ' ') {
    text[0] = 0;
    return;
  }
  for (i32 k = 1;; ++k) {
    LoopHead();
    const u8 c = text[k];
    if (c == 0) return;
    if (c == ' ') {
      text[k] = 0;
      return;
    }
  }
}

// Each run from its last byte down, as the game fills them.
void FillProfileByteRuns::Body() {
  const Ptr<PlayerProfileRecord> profile = &PlayerProfiles[0];
  for (i32 i = 15; i >= 0; --i) {
    LoopHead();
    profile->entry_states[i] = 2;
  }
  for (i32 i = 31; i >= 0; --i) {
    LoopHead();
    profile->unk050[i] = 1;
  }
}

void ClearSavedMenuPair::Body() {
  SpotNav->group = 0;
  SpotNav->spot = 0;
}

}  // namespace lifted
