// What the tests of a screen share that run it over stand-ins for its widgets: the sound effects
// that it plays and the widgets that it makes, each as its kind and its slot ("window 16"), with
// the pack's entries at their offsets.
#pragma once

#include <string>
#include <vector>

#include "lifted/menu/garage/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {

class ScreenWidgetsTest : public GameTest {
 protected:
  // The sounds, the pack's entries, and the windows, labels, selectors, sprites and cursors.
  void StubWidgets() {
    Stub(PlaySoundEffect, [this](i32 sound, i32) {
      sounds.push_back(sound);
      return 0;
    });
    Stub(PackEntryAddress, [](Ptr<DataPack> pack, i32 n) { return Ptr<void>(pack.address + n); });
    Stub(CreateMenuWindow,
         [this](Ptr<MenuWindowParams> b) { return Made("window", b->slot_request); });
    Stub(CreateBorderedWindow,
         [this](Ptr<MenuWindowParams> b) { return Made("bordered", b->slot_request); });
    Stub(CreateAltWindow, [this](Ptr<AltWindowParams> b) { return Made("alt", b->slot_request); });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams> b) {
      Made("label", b->slot_request);
      return Ptr<MenuLabelRecord>();
    });
    Stub(CreateMenuSelector,
         [this](Ptr<MenuSelectorParams> b) { Made("selector", b->slot_request); });
    Stub(CreateMenuSprite, [this](Ptr<MenuSpriteParams> b) { Made("sprite", b->slot_request); });
    Stub(CreateMenuCursor, [this](Ptr<MenuSpriteParams> b) { Made("cursor", b->slot_request); });
  }

  i32 Made(const std::string& what, i32 id) {
    made.push_back(what + " " + std::to_string(id));
    return 0;
  }

  std::vector<i32> sounds;
  std::vector<std::string> made;
};

}  // namespace lifted
