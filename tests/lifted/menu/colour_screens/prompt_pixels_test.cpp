// The prompt's windows drawn by the software GS: the prompt is set up and run until its widgets
// stand, then one frame's draw pass goes down the menu chain to the GS, whose pixels are looked at.
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/render/chains/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/menu_frames.h"
#include "support/game/menu_windows.h"
#include "support/runtime/gs_path3.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

constexpr u32 kBackground = 0x203040, kTeal = 0x057D96, kHighlighted = 0xF06E0F;
constexpr u32 kWhiteBlock = 0x2000;

class PromptPixels : public RuntimeTest {
 protected:
  PromptPixels() {
    LayOutMenuWindows(New<MenuWindowRecord>(kMenuWindows));
    TwoChoiceWorkPointer = New<TwoChoiceScreenWork>();
    PlantFloats(GarageTopWindowLeft, {164.0});
    // Texture 1 of the windows: plain white, so that a window shows its own colour.
    MenuTextureList[1]->tex0 = gs::Tex0{.tbp0 = kWhiteBlock,
                                        .tbw = 4,
                                        .psm = gs::Psm::kCt32,
                                        .tw = 8,
                                        .th = 8,
                                        .tcc = true,
                                        .tfx = gs::TextureFunction::kModulate}
                                   .Encode();
    Stub(CreateMenuLabel);
    Stub(CreateMenuList);
    Stub(PlaySoundEffect);
  }

  const Ptr<void> chain = NewBytes(0x4000);
  const Ptr<void> sub_chain = NewBytes(0x10000);
};

TEST_F(PromptPixels, TheWindowsStandInTheirPlacesWithTheCursorsOptionHighlighted) {
  Run([&] {
    path3::Boot();
    path3::Clear2dFrame(NewBytes(512), 0x20, 0x30, 0x40);
    const std::vector<u32> white(256 * 256, 0x80808080);
    path3::Upload(NewBytes(path3::UploadRoom(white)), kWhiteBlock, 4, gs::Psm::kCt32, 256, 256,
                  white);
    SetUpTwoChoiceScreen(0, 0);
    for (i32 n = 0; n < 30; ++n) {
      RunMenuFramePasses(kScreenTasksPass | kSlotUpdatesPass);
    }
    MenuChain2Ptr = chain;
    MenuSubChain2Ptr = sub_chain;
    RunMenuSlotDraws();
    SendMenuChain2(chain);
  });
  const Picture frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "two_choice_prompt.png");
  // Lines are frame lines: a screen y of 24 is line 12.
  EXPECT_EQ(frame.At(300, 16), kTeal);         // the header, 164..464 by 24..40
  EXPECT_EQ(frame.At(100, 34), kHighlighted);  // option 0, under the cursor, 16..196 by 56..80
  EXPECT_EQ(frame.At(100, 50), kTeal);         // option 1, 88..112
  EXPECT_EQ(frame.At(100, 42), kBackground);   // between them
  EXPECT_EQ(frame.At(300, 208), kTeal);        // the bottom bar, 408..424
  EXPECT_EQ(frame.At(300, 100), kBackground);
  EXPECT_EQ(frame.At(100, 16), kBackground);  // left of the header
}

}  // namespace
}  // namespace lifted
