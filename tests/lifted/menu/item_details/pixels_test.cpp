// Screen P drawn by the software GS: the screen is opened on a made-up list and run until its rows
// stand and its input is open, then one frame's draw pass goes down the menu chain to the GS.
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_details/records.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/render/chains/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/menu_frames.h"
#include "support/game/menu_windows.h"
#include "support/runtime/gs_path3.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

constexpr u32 kBackground = 0x203040, kTeal = 0x057D96, kHighlighted = 0xF06E0F;
constexpr u32 kMarked = 0xFF862D, kPanel = 0x023B45;
constexpr u32 kWhiteBlock = 0x2000;
constexpr u32 kRowCases[14] = {0x25A948, 0x25A964, 0x25AAF8, 0x25AB50, 0x25ABA8,
                               0x25AC00, 0x25AC58, 0x25ACB0, 0x25AD08, 0x25AD60,
                               0x25ADB8, 0x25AE10, 0x25AE74, 0x25A948};
constexpr i32 kList = 3;

class ScreenPPixels : public RuntimeTest {
 protected:
  ScreenPPixels() {
    LayOutMenuWindows(New<MenuWindowRecord>(kMenuWindows));
    for (i32 k = 0; k < 14; ++k) ScreenPRowTable[k] = kRowCases[k];
    PlantFloats(GarageTopWindowLeft, {164.0});
    MenuTextureList[1]->tex0 = gs::Tex0{.tbp0 = kWhiteBlock,
                                        .tbw = 4,
                                        .psm = gs::Psm::kCt32,
                                        .tw = 8,
                                        .th = 8,
                                        .tcc = true,
                                        .tfx = gs::TextureFunction::kModulate}
                                   .Encode();
    ScreenPWorkPointer = New<ScreenPWork>();
    ItemFlagTable1 = NewBytes(16 * 64).As<u8>();
    ItemFlagTable2 = NewBytes(16 * 64).As<u8>();
    ItemFlagTable2.Load()[64 * kList + 1] = 1;
    ItemFlagTable1.Load()[64 * kList + 4] = 1;  // entry 1, marked
    ItemFlagTable2.Load()[64 * kList + 6] = 1;
    CurrentClassFileRow = New<i32>(16);
    DialogBufferEntryA = NewBytes(0x100).As<DialogBufferEntry>();
    LoadBuffer = NewBytes(0x100);
    for (i32 i = 0; i < 10; ++i) {
      DialogBufferEntryA.Load()->kinds[i] = -1;
      LoadBuffer.Load().As<MenuItemPackage>()->kinds[i] = -1;
    }
    DiscLoader->finished_entry = 1;
    // The loads finish by the next frame; the widgets other than windows are not drawn here.
    Stub(LoadDiscFile, [](i32 entry, Ptr<void>, u32, i32) {
      DiscLoader->finished_entry = entry + 1;
      return 0;
    });
    Stub(CreateMenuList);
    Stub(CreateMenuListLarge);
    Stub(CreateMenuLabel);
    Stub(CreateGarageTextWidget);
    Stub(OpenCaptionLine);
    Stub(CreateMenuTextView);
    Stub(CreateStatPanel);
    Stub(OpenStatCompareMarks);
    Stub(CreateMenuModelView);
    Stub(ToggleMenuListLargeMark);
    Stub(PlaySoundEffect);
    Stub(PadSetRepeat);
  }

  const Ptr<void> chain = NewBytes(0x4000);
  const Ptr<void> sub_chain = NewBytes(0x10000);
};

TEST_F(ScreenPPixels, TheRowsStandWithTheCursorsRowLitAndTheMarkedEntrysMarkInOrange) {
  Run([&] {
    path3::Boot();
    path3::Clear2dFrame(NewBytes(512), 0x20, 0x30, 0x40);
    const std::vector<u32> white(256 * 256, 0x80808080);
    path3::Upload(NewBytes(path3::UploadRoom(white)), kWhiteBlock, 4, gs::Psm::kCt32, 256, 256,
                  white);
    ScreenPEntry(kList, 0);
    for (i32 n = 0; n < 56; ++n) {
      RunMenuFramePasses(kScreenTasksPass | kSlotUpdatesPass);
    }
    EXPECT_EQ(MenuInputPhase, 2);
    MenuChain2Ptr = chain;
    MenuSubChain2Ptr = sub_chain;
    RunMenuSlotDraws();
    SendMenuChain2(chain);
  });
  const Picture frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "screen_p.png");
  // Lines are frame lines: a screen y of 24 is line 12.
  EXPECT_EQ(frame.At(300, 16), kTeal);         // the title, 164..464 by 24..40
  EXPECT_EQ(frame.At(100, 16), kBackground);   // left of it
  EXPECT_EQ(frame.At(100, 32), kHighlighted);  // entry 0's row under the cursor, 52..76
  EXPECT_EQ(frame.At(100, 46), kTeal);         // entry 1's, 80..104
  EXPECT_EQ(frame.At(100, 39), kBackground);   // between them
  EXPECT_EQ(frame.At(212, 32), kTeal);         // entry 0's mark, 200..224
  EXPECT_EQ(frame.At(212, 46), kMarked);       // entry 1's, marked
  EXPECT_EQ(frame.At(100, 74), kBackground);   // no fourth entry, 136..160
  EXPECT_EQ(frame.At(400, 90), kPanel);        // the panel's middle, 288..552 by 108..272
  EXPECT_EQ(frame.At(300, 204), kTeal);        // the bottom bar, 392..424
}

}  // namespace
}  // namespace lifted
