// Screen P's post routine: in the frame in which the screen has asked to close, it gives slot 3
// back to screen O's record, sends the images the screen left to the GS, commits the text records
// it left, and takes the screen out of the task tables.
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/item_details/records.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"

namespace lifted {
namespace {

constexpr i8 kSecondPad = 2, kSharedLink = 3;
constexpr i32 kDetailOffset = 0x82000;
constexpr i32 kOwnBlocksKind = 2, kOwnBlocksSlot = 3;
constexpr u32 kFirstPlacedKind = 4, kPlacedKinds = 5;
constexpr i32 kTextureSlotBase = 7;
constexpr i32 kSecondHalfSlot = 4;

Ptr<ScreenPWork> Work() { return ScreenPWorkPointer; }

// An image of a placed kind goes to the blocks of the kind's texture slot, in the second bank
// when the second pad plays over the link; the others go where their own header says.
void UploadImage(Ptr<void> image, i32 kind, i32 slot, i32 texture_offset, i32 clut_offset) {
  if (static_cast<u32>(kind) < kFirstPlacedKind) {
    const u32 own_blocks = kind == kOwnBlocksKind && slot == kOwnBlocksSlot ? 1 : 0;
    UploadMenuTexture(image, 0, own_blocks, texture_offset, clut_offset);
  } else if (static_cast<u32>(kind - kFirstPlacedKind) >= kPlacedKinds) {
    UploadMenuTexture(image, 0, 1, texture_offset, clut_offset);
  } else {
    const i32 entry = kind + kTextureSlotBase;
    const bool second_bank = MenuSecondPadMode != 0 && ExitSelector == kSharedLink;
    const Ptr<MenuTextureBanks> banks = MenuTextureBankTable;
    const u32 texture = second_bank ? banks->bank1_textures[entry] : banks->bank0_textures[entry];
    const u32 clut = second_bank ? banks->bank1_palettes[entry] : banks->bank0_palettes[entry];
    UploadMenuTextureB(image, 0, 1, static_cast<i32>(texture), static_cast<i32>(clut));
  }
}

}  // namespace

// The close flag stays set: the post routine leaves the table with the close.
void MenuScreenPPost::Body(i32) {
  if (Work()->finished == 0) return;
  const i8 pad_mode = MenuSecondPadMode;
  const i8 selector = ExitSelector;
  const bool linked = pad_mode == kSecondPad && selector == kSharedLink;
  const i32 texture_offset = linked ? 0x600 : 0;
  const i32 clut_offset = linked ? 0x40 : 0;
  LayoutWorkAreaSlot3(selector != 0 ? kDetailOffset : 0);

  i32 kind = Work()->list_index;
  for (i32 i = 0; i < kScreenPImageSlots; ++i) {
    if (i == kSecondHalfSlot) ++kind;  // The second four images are of the next kind.
    const Ptr<void> image = Work()->image_slot_ptrs[i];
    if (!image) continue;
    UploadImage(image, kind, i, texture_offset, clut_offset);
    Work()->image_slot_ptrs[i] = nullptr;
  }

  if (Work()->text_slot_ptrs[0].Load()) {
    for (i32 j = 0; j < kScreenPTextSlots; ++j) {
      CommitTextRecord(Work()->list_index + j, Work()->text_slot_ptrs[j]);
      Work()->text_slot_ptrs[j] = nullptr;
      if (j == 0 && !Work()->text_slot_ptrs[1].Load()) break;
    }
  }
  PadClearRepeat(0, 0, kMenuUp);
  PadClearRepeat(0, 0, kMenuDown);
  // Both task words and the record's word are cleared; no one reads them in between.
  const i32 task = Work()->task_index;
  ScreenPWorkPointer = nullptr;
  RemoveScreenTasks(task);
  BeginScreenTask(1);
}

}  // namespace lifted
