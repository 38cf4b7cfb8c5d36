// Screen F's item notices and messages: the items that the missions awarded are taken from their
// list into a short history and shown one at a time with their picture, text and sound; with none
// to show, the message that another step asked for, or that of a newly opened row, is opened.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_screen/update_steps.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/mission.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted::screen_f {

namespace {

constexpr i32 kFirstPictureFile = 3150;
constexpr i32 kNoticeTextKey = 19;
constexpr i32 kPictureBlock = 0x3A40;
constexpr i32 kPicturePaletteBlock = 0x3D80;
constexpr i32 kNoticeTexture = 8;  // Of the menu's texture list.
constexpr i32 kRowOpenedMessage = 2;
constexpr u8 kRowOpened = 1;
constexpr u8 kTaken = 0xFF;

// TEX0's buffer base (bits 0 to 13) and palette base (bits 37 to 50).
constexpr u64 kTex0BufferBase = 0x3FFFull;
constexpr u64 kTex0PaletteBase = 0x3FFFull << 37;

enum NoticeStep : u8 { kIdle = 0, kPictureLoading = 1, kPictureLoaded = 2, kShow = 3 };

void CopyNotice(i32 to, i32 from) {
  ItemNoticeHistory[to]->group = ItemNoticeHistory[from]->group;
  ItemNoticeHistory[to]->item = ItemNoticeHistory[from]->item;
}

// All waiting awards in one frame, each pushed to the front of the history: the last taken is
// shown first, and a sixth falls off the end unseen. The list holds kItemAwards entries: a read
// position past them would take what lies beyond, so the awards said to be there are dropped.
void TakeAwards() {
  while (ItemAwardCount != 0 && CurrentScreenF()->notice_step == kIdle) {
    LoopHead();
    const i32 n = CurrentScreenF()->notice_read_index;
    if (n < 0 || n >= kItemAwards) {
      ItemAwardCount = 0;
      return;
    }
    for (i32 i = kItemNoticeHistory - 1; i >= 1; --i) {
      LoopHead();
      CopyNotice(i, i - 1);
    }
    ItemNoticeHistory[0]->group = static_cast<i8>(ItemAwardList[n]->group.Load());
    ItemNoticeHistory[0]->item = static_cast<i8>(ItemAwardList[n]->item - 1);
    ItemAwardList[n]->group = kTaken;
    ItemAwardCount -= 1;
    ItemAwardList[n]->item = kTaken;
    CurrentScreenF()->notice_read_index = n + 1;
  }
}

// The picture of the notice at the front, or the frame goes on searching next time.
bool StartPicture() {
  for (i32 k = 0; k < kItemNoticeImages; ++k) {
    LoopHead();
    if (ItemNoticeImageTable[k]->group == ItemNoticeHistory[0]->group &&
        ItemNoticeImageTable[k]->item == ItemNoticeHistory[0]->item) {
      CurrentScreenF()->notice_index = static_cast<u8>(k);
      LoadDiscFile(kFirstPictureFile + k, CurrentScreenF()->notice_image_buffer, 0, 0);
      CurrentScreenF()->notice_step = kPictureLoading;
      return true;
    }
  }
  return false;
}

void ShowNotice() {
  const i32 k = static_cast<i8>(CurrentScreenF()->notice_index.Load());
  const i8 flag = ItemNoticeImageTable[k]->flag;
  const i32 record = FindTable3302Record(kNoticeTextKey) + (flag != 0 ? 2 : 3);
  const Ptr<MenuImageRecord> picture =
      CurrentScreenF()->notice_image_buffer.Load().As<MenuImageRecord>();
  const u64 tex0 = picture->tex0;
  MenuTextureList[kNoticeTexture]->tex0 = (tex0 & ~(kTex0BufferBase | kTex0PaletteBase)) |
                                          u64{kPictureBlock} | (u64{kPicturePaletteBlock} << 37);
  MenuTextureList[kNoticeTexture]->tex1 = picture->tex1;

  const Local<NoticeDialogArgs> args;
  args->frame->left = 152.0f;
  args->frame->top = 84.0f;
  args->frame->right = 488.0f;
  args->frame->bottom = 352.0f;
  args->texts[0] = MenuTexts3302[record]->text;
  args->texts[1] = nullptr;
  args->texts[2] = nullptr;
  args->unk28 = CurrentScreenF()->notice_image_buffer.Load().address;
  OpenNoticeDialog(args);

  MenuDialogRoutine = nullptr;
  UpdateItemFlags(flag != 0 ? 1 : 0, ItemNoticeHistory[0]->group, ItemNoticeHistory[0]->item);
  MenuDialogOpen = 1;
  for (i32 i = 0; i < kItemNoticeHistory - 1; ++i) {
    LoopHead();
    CopyNotice(i, i + 1);
  }
  ItemNoticeHistory[kItemNoticeHistory - 1]->group = -1;
  ItemNoticeHistory[kItemNoticeHistory - 1]->item = -1;
  CurrentScreenF()->notice_step = kIdle;
  PlaySoundEffect(kMenuWarningSound, kSoundParameter);
}

// Steps 0 to 3 of the notice at the front. True: the frame ends here.
bool ShowFrontNotice() {
  if (CurrentScreenF()->notice_step == kIdle) return StartPicture();
  if (static_cast<i8>(CurrentScreenF()->notice_step.Load()) == kPictureLoading) {
    if (DiscLoader->finished_entry == 0) return true;
    CurrentScreenF()->notice_step = kPictureLoaded;
  }
  if (CurrentScreenF()->notice_step == kPictureLoaded) {
    UploadMenuTextureB(CurrentScreenF()->notice_image_buffer, 0, 1, kPictureBlock,
                       kPicturePaletteBlock);
    CurrentScreenF()->notice_step = kShow;
  }
  if (CurrentScreenF()->notice_step == kShow) ShowNotice();
  return false;
}

// The message that a step asked for, else that of the first row opened and not yet announced.
void OpenMessages() {
  if (CurrentScreenF()->unk1405 != kNoPendingMessage) {
    ShowScreenFMessage(static_cast<i8>(CurrentScreenF()->unk1405.Load()));
    CurrentScreenF()->unk1405 = kNoPendingMessage;
    return;
  }
  if (CurrentScreenF()->counting != 0) return;
  for (i32 r = 0; r < kSpotGroups; ++r) {
    LoopHead();
    if (PlayerProfiles[0]->entry_states[r] == kRowOpened && SpotTable[r]->threshold != -1) {
      ShowScreenFMessage(kRowOpenedMessage);
      PlayerProfiles[0]->entry_states[r] += 1;
      return;
    }
  }
}

}  // namespace

bool ItemNoticeStep() {
  if (CurrentScreenF()->counting == 0) TakeAwards();
  if (CurrentScreenF()->counting == 0 && ItemNoticeHistory[0]->group != -1) {
    return ShowFrontNotice();
  }
  OpenMessages();
  return false;
}

}  // namespace lifted::screen_f
