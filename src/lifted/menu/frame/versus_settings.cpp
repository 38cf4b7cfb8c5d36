// The steps that the versus set-up screens share.
#include "lifted/menu/frame/versus.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/shared_dialogs/window_places.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"

namespace lifted {
namespace {

constexpr i32 kLeftArrow = 80, kRightArrow = 81;
constexpr i32 kLeftCursor = 415, kRightCursor = 416;
constexpr i32 kSettingChoices = 3;

}  // namespace

void StoreVersusBattleTime(u8 setting) {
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
  if (MenuLinkUnk468639 != 0) ShowPictureArrows(false);
  DisableMenuCursorInput(kLeftCursor);
  DisableMenuCursorInput(kRightCursor);
}

void AdvanceKeptPicture(i32 pictures) {
  if (i8(MenuLinkUnk468639.Load()) == kPictureAdvancing && i8(MenuUnk46863B.Load()) == 0) {
    MenuLinkUnk468634 = u16(MenuLinkUnk468634 + 1);
    if (i16(MenuLinkUnk468634.Load()) >= pictures) MenuLinkUnk468634 = 0;
  }
}

void FillPictureArrows(Ptr<MenuSpriteParams> arrows, Ptr<MenuSpriteParams> cursors) {
  constexpr BlockColour kArrow{255.0f, 134.0f, 45.0f}, kCursor{255.0f, 160.0f, 128.0f};
  constexpr i32 kPointsLeft = 3, kPointsRight = 2;
  FillSpriteBlock(arrows + 0,
                  {204.0f, 164.0f, 220.0f, 180.0f, kArrow, 0x44, 32, 144, 48, 160, 1, kLeftArrow});
  FillSpriteBlock(arrows + 1,
                  {484.0f, 164.0f, 500.0f, 180.0f, kArrow, 0x44, 48, 144, 64, 160, 1, kRightArrow});
  FillSpriteBlock(cursors + 0, {200.0f, 160.0f, 224.0f, 184.0f, kCursor, 0x48, 48, 176, 72, 200, 3,
                                kLeftCursor});
  (cursors + 0)->cursor_kind = kPointsLeft;
  FillSpriteBlock(cursors + 1, {480.0f, 160.0f, 504.0f, 184.0f, kCursor, 0x48, 72, 176, 96, 200, 3,
                                kRightCursor});
  (cursors + 1)->cursor_kind = kPointsRight;
}

void FillPictureSelector(Ptr<MenuSelectorParams> selector, i32 count, i32 slot, i32 first_name,
                         i32 picture, Ptr<u8> (*text)(i32)) {
  const Ptr<F32> colour = selector->colour.As<F32>();
  colour[0] = 210.0f;
  colour[1] = 210.0f;
  colour[2] = 210.0f;
  selector->x = 240.0f;
  selector->y = 165.0f;
  selector->fade_frames = 5.0f;
  selector->items = count;
  selector->slot_request = slot;
  selector->font = 1;
  selector->gate = -1;
  selector->gate_value = 2;
  selector->input_mode = 3;
  i32 k = picture;
  for (i32 n = 0; n < count; ++n) {
    LoopHead();
    if (k >= count) k = 0;
    selector->texts[n] = text(first_name + k);
    k += 1;
  }
}

void UploadPictureOnce(Ptr<i8> stage, void (*upload)()) {
  i8 now = stage[0];
  if (now <= 0) {
    now = i8(now + 1);
    stage[0] = now;
  }
  if (now != 1) return;
  stage[0] = 2;
  upload();
}

void AskWhetherToLeave(Ptr<char> text, u32 callback, F32 first_left, F32 second_left,
                       u8 input_phase) {
  Local<F32> x;
  CenteredTextX(text, x);
  MenuDialogRoutine = Fn<void()>(callback);
  Local<LongChoiceDialogArgs> block;
  PlaceDialogWindow(block, {100.0f, 158.0f, 540.0f, 246.0f});
  block->text_x = *x;
  block->text_y = 198.0f;
  block->first_choice_left = first_left;
  block->first_choice_top = 246.0f;
  block->second_choice_left = second_left;
  block->second_choice_top = 246.0f;
  block->choice_height = 104.0f;
  block->style_word = 3;
  block->unk48 = 100;
  block->texts[0] = text;
  block->texts[1] = nullptr;
  block->texts[2] = nullptr;
  block->input_phase = input_phase;
  block->orange = 0;
  OpenLongChoiceDialog(block);
}

void FillSettingList(Ptr<MenuListParams> list, F32 top, i32 slot, u8 group) {
  FillListBlock(list, {224.0f, top, 312.0f, top + 32.0f, 84.0f, kSettingChoices, slot, group, 0});
}

void OpenSettingList(Ptr<MenuListParams> list, i32 slot) {
  if (FindMenuList(slot) > 0) DestroyMenuList(slot);
  CreateMenuList(list);
}

}  // namespace lifted
