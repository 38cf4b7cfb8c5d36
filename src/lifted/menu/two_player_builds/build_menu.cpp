// The build menu's post task, and the rebuild of the shown build's texts, class and image.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

constexpr i32 kTextureClass = 4;  // Built with the player's own texture blocks.
constexpr i32 kBuiltByCFirst = 5, kBuiltByCLast = 8;
constexpr u32 kSecondTextureBase = 0x600, kSecondPaletteBase = 0x40;

Ptr<ScreenIWork> Work() { return ScreenIWorkPointer; }

}  // namespace

// Once the logic has handed over, up and down stop repeating on both pads and the screen's two
// task entries are emptied. An index outside the table, which the game would have written
// beside it, leaves the tables as they are.
void F_0023A720::Body(i32) {
  if (Work()->handed_over == 0) return;
  for (const i32 port : {0, 1}) {
    PadClearRepeat(port, 0, 0x10);
    PadClearRepeat(port, 0, 0x40);
  }
  const i32 task = Work()->task_index;
  if (task >= 0 && task < kScreenTasks) RemoveScreenTasks(task);
}

// Player 0's texture places are the first ones; any other player's the second.
void F_0023A7B0::Body() {
  const bool first_player = ScreenIPreviewPlayer == 0;
  const u32 texture_base = first_player ? 0 : kSecondTextureBase;
  const u32 palette_base = first_player ? 0 : kSecondPaletteBase;
  const u32 class_texture = first_player ? Class4TextureBlock : Class4TextureBlockB;
  const u32 class_palette = first_player ? Class4PaletteBlock : Class4PaletteBlockB;
  NextBlockRow = 0;
  for (i32 k = 0; k < kMenuDataClasses; ++k) {
    LoopHead();
    const Ptr<u8> file = ScreenILoadBuffer;
    if (k == kTextureClass) {
      BuildMenuTextRecordsB(k, file, class_texture, class_palette, 1, 1);
    } else if (k >= kBuiltByCFirst && k <= kBuiltByCLast) {
      BuildMenuTextRecordsC(k, file);
    } else {
      BuildMenuTextRecordsB(k, file, texture_base, palette_base, 1, 0);
    }
  }
  const i32 row_class = ComputeRecordClass(CurrentClassFileRow);
  SharedScreenRecordPointer.Load()->row_class = u8(row_class);
  const Ptr<void> model =
      PackEntryAddress(MenuPack3000, SharedScreenRecordPointer.Load()->row_class);
  SharedScreenRecordPointer.Load()->unkA378 = model.address;
  const Ptr<PlayerDataRecord> player = SharedScreenRecordPointer;
  SendMenuImageToGs(player->entries[player->class_file_row]);
}

}  // namespace lifted
