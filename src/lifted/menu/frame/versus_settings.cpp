// The steps that the versus set-up screens share.
#include "lifted/menu/frame/versus.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"

namespace lifted {
namespace {

// Steps for the versus set-up screens: storing the battle time, creating and toggling the
// picture's arrows, and filling and opening a three-way setting list. The arrow functions work by
// the fixed sprite and cursor numbers below, so the blocks passed to CreatePictureArrows must
// carry the same numbers. A list block has to be filled before OpenSettingList creates the list
// from it.
constexpr i32 kLeftArrow = 80, kRightArrow = 81;
constexpr i32 kLeftCursor = 415, kRightCursor = 416;
constexpr i32 kSettingChoices = 3;

}  // namespace

void StoreVersusBattleTime(u8 setting) {
  // Read as signed: 255 counts as -1 and falls to the default, as 3 does.
  switch (i8(setting)) {
    case 0: Assemblies[0]->battle_timer = 7200; break;
    case 1: Assemblies[0]->battle_timer = 18000; break;
    case 2: Assemblies[0]->battle_timer = 0; break;
    default: break;  // The time stays as it was.
  }
}

void ShowPictureArrows(bool shown) {
  if (shown) {
    ShowMenuSprite(kLeftArrow);
    ShowMenuSprite(kRightArrow);
    ReopenMenuCursor(kLeftCursor);
    ReopenMenuCursor(kRightCursor);
  } else {
    HideMenuSprite(kLeftArrow);
    HideMenuSprite(kRightArrow);
    CloseMenuCursor(kLeftCursor);
    CloseMenuCursor(kRightCursor);
  }
}

void CreatePictureArrows(Ptr<MenuSpriteParams> arrows, Ptr<MenuSpriteParams> cursors) {
  CreateMenuSprite(arrows + 0);
  CreateMenuSprite(arrows + 1);
  CreateMenuCursor(cursors + 0);
  CreateMenuCursor(cursors + 1);
  // Hiding goes by number, so it has to follow the four creations.
  if (MenuLinkUnk468639 != 0) ShowPictureArrows(false);
  DisableMenuCursorInput(kLeftCursor);
  DisableMenuCursorInput(kRightCursor);
}

void FillSettingList(Ptr<MenuListParams> list, F32 top, i32 slot, u8 group) {
  list->left = 224.0f;
  list->top = top;
  list->right = 312.0f;
  list->bottom = top + 32.0f;
  list->step = 84.0f;
  list->first_gap = -1.0f;
  list->second_gap = -1.0f;
  list->count = kSettingChoices;
  list->first_gap_index = -1;
  list->second_gap_index = -1;
  list->slot_request = slot;
  list->group = group;
  list->layout = 0;
}

void OpenSettingList(Ptr<MenuListParams> list, i32 slot) {
  // The search goes by `slot` but the creation by the block's slot_request, so the two must name
  // the same slot.
  if (FindMenuList(slot) > 0) DestroyMenuList(slot);
  CreateMenuList(list);
}

}  // namespace lifted
