// A menu for widget tests: the window pool laid out, the closing steps and style table planted,
// and the second menu chain and its sub-chain in buffers of their own.
#pragma once

#include <string>
#include <vector>

#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {

// The window pool laid out in `pool`, the five window styles' layouts and the standard closing
// steps planted.
inline void LayOutMenuWindows(Ptr<MenuWindowRecord> pool) {
  constexpr u32 kLayouts[] = {0x1C8998, 0x1C89E4, 0x1C8A34, 0x1C8ACC, 0x1C8B40};
  InitMenuWindowPool(pool);
  for (i32 s = 0; s < 5; ++s) WindowStyleLayouts[s] = kLayouts[s];
  GuestTest::PlantFloats(StandardWindowClosing, {0.5, 2.0, 64.0});
}

class WindowTest : public GameTest {
 protected:
  WindowTest() {
    LayOutMenuWindows(New<MenuWindowRecord>(kMenuWindows));
    PlantFloats(BorderedWindowClosing, {1.0, 4.0, 100.0});
    PlantFloats(AltWindowClosing, {0.25, 1.0, 32.0});
    MenuChain2Ptr = chain_;
    MenuSubChain2Ptr = sub_chain_;
  }

  // The standard parameters: outer edges 100..300 by 50..90, caps of 16, two opening frames.
  Ptr<MenuWindowParams> Params(i32 slot_request = -10, i8 style = 0) {
    const Ptr<MenuWindowParams> params = New<MenuWindowParams>();
    PlantFloats(params, {100, 50, 300, 90, 16, 16, 2, 1, 40, 110, 255, 128});
    params->item = 3;
    params->highlight_group = 0;
    params->slot_request = slot_request;
    params->texture = 2;
    params->cursor_entry = 1;
    params->style = style;
    return params;
  }

  static Ptr<MenuWindowRecord> Window(i32 id) {
    for (i32 k = 0; k < kMenuWindows; ++k) {
      if (MenuWindowPool[k]->in_use != 0 && MenuWindowPool[k]->id == id) return MenuWindowPool[k];
    }
    return nullptr;
  }

  // One menu frame's slot passes, as the menu frame runs them: updates, draws, finals.
  void RunFrame() {
    const Ptr<MenuSlotRoutine> passes[] = {MenuSlotTables->updates, MenuSlotTables->draws,
                                           MenuSlotTables->finals};
    for (const Ptr<MenuSlotRoutine> table : passes) {
      for (i32 slot = 0; slot < kMenuSlots; ++slot) {
        const MenuSlotRoutine routine = table[slot];
        if (routine) routine(slot);
      }
    }
  }

  static std::vector<Ptr<MenuSpriteRecord>> Pieces(Ptr<MenuWindowRecord> window) {
    return {window->middle, window->left_cap, window->right_cap};
  }

  static std::vector<F32> Rectangle(Ptr<MenuSpriteRecord> sprite) {
    return {sprite->x0, sprite->y0, sprite->x1, sprite->y1};
  }

  const Ptr<void> chain_ = NewBytes(0x4000);
  const Ptr<void> sub_chain_ = NewBytes(0x10000);
};

}  // namespace lifted
