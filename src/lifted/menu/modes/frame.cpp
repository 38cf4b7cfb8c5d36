// The menu's frame as the screens run it, and the display and projection that a mode starts with.
#include "lifted/menu/modes/frame_steps.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/screen.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {
namespace {

constexpr i32 kDepthTest = 3, kDepthFormat = 0x31;  // greater or equal, 24 bits
constexpr u8 kOpaque = 0x80;

// The end of what the menus' view matrices take: the buffers, the projection and two more.
constexpr i32 kViewDataBytes = 0x360;

}  // namespace

// Its kick of chain 2 is a jump, which returns to our caller.
void MenuFrame::Body() {
  RunFullMenuFrame({0x204894, 0x20489C, 0x2048A4, 0x2048AC, 0x2048B4, 0x2048BC, 0x2048C4, 0x2048CC,
                    0x2048D4, 0x2048DC, 0x2048E4, 0x2048F0, 0x2048F8, 0x204928, 0x204934, 0x204940,
                    0x204948, 0x20495C});
}

// Both halves clear to opaque black, whatever the set-up left there.
i32 SetupMenuDisplayBuffers::Body() {
  GsMakeDoubleBuffer.From(0x2049A4, MenuDisplayBuffers, gs::Psm::kCt32, kScreenWidth, kFieldLines,
                          kDepthTest, kDepthFormat, 1);
  const Ptr<u8> first = MenuDisplayBuffers->packets[0]->clear->colour;
  const Ptr<u8> second = MenuDisplayBuffers->packets[1]->clear->colour;
  first[0] = 0;
  second[3] = kOpaque;
  first[1] = 0;
  first[2] = 0;
  first[3] = kOpaque;
  second[0] = 0;
  second[1] = 0;
  second[2] = 0;
  return kOpaque;
}

void SetupMenuProjection::Body() {
  Menu3DProjection.From(0x204A30, MenuProjectionMatrix, 512.0f, 1.0f, 0.5f, 2048.0f, 2048.0f, 1.0f,
                        MenuProjectionDepth, 1.0f, 65536.0f);
  MenuDisplayIndex = 0;
  MenuUnk45FFAC = 0;
  SyncDataCacheRange(MenuDisplayBuffers, (&MenuDisplayBuffers).As<void>(kViewDataBytes));
}

void ClearMenuInitialisedFlag::Body() { MenuInitialised = 0; }

}  // namespace lifted
