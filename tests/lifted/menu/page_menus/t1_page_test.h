// What the tests of screen T1's option page and seven-entry list share: the screen's record with
// its option record and the modal submenu's, twenty updates in, and the sound effects heard.
#pragma once

#include <vector>

#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {

class T1Page : public GameTest {
 protected:
  T1Page() {
    MenuT1RecordPtr = t1;
    MenuT1OptionRecordPtr = New<u8>(0x50).As<MenuT1OptionRecord>();
    ModalSubmenuPtrA = New<ModalSubmenuRecord>();
    t1->update_count = 20;
  }

  std::vector<i32> Heard() const {
    std::vector<i32> ids;
    for (const auto& [id, volume] : *sounds) ids.push_back(id);
    return ids;
  }

  const Calls<i32, i32>* sounds = &Stub(PlaySoundEffect);
  Ptr<MenuT1Record> t1 = New<MenuT1Record>();
};

}  // namespace lifted
