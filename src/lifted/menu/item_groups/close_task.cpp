// The item page's close task: in the frame in which the page closes it puts back the current
// slot's image and what the group steps kept, ends the pad's repeat and removes both tasks.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/item_groups/pages.h"
#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"

namespace lifted {
namespace {

using namespace screen_q;

inline constexpr i32 kNoGroupData = 14;
inline constexpr i32 kSlotImages = 0x8DF0, kSlotImageBytes = 0x300;
inline constexpr i32 kPresenceRows = 0x8000;
inline constexpr i32 kGroupsPerSlot = 15;
inline constexpr i32 kFirstUploadEntry = 7;  // Of the texture bank table, for group 0.
inline constexpr i32 kBankedGroup = 4;

Ptr<ScreenQItemWork> Work() { return ScreenQItemWorkPtr; }

// Groups 0 to 3 go back directly, slot 3 of group 2 with its GS place; group 4 to the texture
// bank's place; the others are not uploaded.
void RestoreImages(i32 group) {
  for (i32 i = 0; i < 8; ++i) {
    LoopHead();
    const Ptr<u8> image = Work()->group_images[i];
    if (image.address == 0) continue;
    const i32 of = i < 4 ? group : group + 1;
    if (static_cast<u32>(of) < kBankedGroup) {
      UploadMenuTexture(image, 0, i == 3 && of == 2 ? 1 : 0, 0, 0);
    } else if (of == kBankedGroup) {
      UploadMenuTextureB(image, 0, 1,
                         MenuTextureBankTable->bank0_textures[kFirstUploadEntry + kBankedGroup],
                         MenuTextureBankTable->bank0_palettes[kFirstUploadEntry + kBankedGroup]);
    }
    Work()->group_images[i] = Ptr<u8>();
  }
}

// The text records are built again only when the slot has something in the page's group; the
// game tests that group for both records.
void RestoreTexts() {
  for (i32 j = 0; j < 2; ++j) {
    LoopHead();
    const Ptr<u8> text = Work()->group_texts[j];
    if (text.address == 0) continue;
    const Ptr<PlayerDataRecord> shared = SharedScreenRecordPointer;
    const i32 group = Work()->category;
    const Ptr<i32> rows = shared.As<u8>().As<i32>(kPresenceRows);
    if (rows[kGroupsPerSlot * shared->class_file_row + group] != -1) {
      CommitTextRecord(group + j, text);
    }
    Work()->group_texts[j] = Ptr<u8>();
  }
}

}  // namespace

void ScreenQCloseTask::Body(i32) {
  if (static_cast<i8>(Work()->closing.Load()) == 0) return;
  const Ptr<PlayerDataRecord> shared = SharedScreenRecordPointer;
  SendMenuImageToGs(shared.As<u8>() + (kSlotImages + kSlotImageBytes * shared->class_file_row));
  const i32 group = Work()->category;
  if (group != kNoGroupData) {
    RestoreImages(group);
    RestoreTexts();
  }
  PadClearRepeat(0, 0, kMenuUp);
  PadClearRepeat(0, 0, kMenuDown);
  RemoveScreenTasks(Work()->task);
}

}  // namespace lifted
