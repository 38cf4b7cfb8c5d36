// A menu frame on its whole way: the game's window routine writes GIF data into the menu packet,
// its kick sends the packet by VIF1 DMA as DIRECT data, and the VIF1 worker rewrites it for the
// picture's shape by the capture that the EE side handed it for that frame.

#include <gmock/gmock.h>

#include <vector>

#include "base/settings.h"
#include "game/widescreen/draw_scope.h"
#include "game/widescreen/geometry.h"
#include "game/widescreen/menus.h"
#include "lifted/game_table.h"
#include "port/wiring/kernel.h"
#include "runtime/core/function_table.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/ring/producers.h"
#include "runtime/kernel/gif/path2_hook.h"
#include "runtime/kernel/hooks.h"
#include "runtime/kernel/vif1/vif_code.h"
#include "runtime/kernel/vif1/worker.h"
#include "support/files/scratch.h"
#include "support/game/game_test.h"
#include "support/kernel/dma_packets.h"
#include "support/kit/guest_test.h"

namespace gv2 {
namespace {

using lifted::Fn;
using ps2host::VifCode;
using test::Words;
using testing::ElementsAre;

constexpr u32 kWritePointer = 0x00468600;
constexpr u32 kPacket = 0x00500000;
constexpr u32 kWindowPool = 0x01CD1680;
constexpr u32 kWindow = 0x01000000;
constexpr u32 kWindowId = 0x4242;

// GS X of a pixel of the 640-pixel picture.
constexpr u32 GsX(u32 pixel) { return 0x6C00 + 16 * pixel; }

// The window routine: a sprite across the window, wrapped as the menu's DMA data wraps it.
void DrawWindow(lifted::Context&) {
  const u32 start = ps2host::GuestLoad<u32>(kWritePointer);
  const u32 y = 0x7900 + 16 * 120;
  const Words words = {
      0,
      0,
      0,
      VifCode::Direct(3),
      // PACKED, one loop of two XYZ2, a sprite.
      0x8001,
      (2u << 28) | (6u << 15) | (1u << 14),
      0x55,
      0,
      GsX(20),
      y,
      0,
      0,
      GsX(300),
      y,
      0,
      0,
  };
  test::Poke(start, words);
  ps2host::GuestStore(kWritePointer, start + 4 * static_cast<u32>(words.size()));
}

void KickChain(lifted::Context&) {
  const u32 end = ps2host::GuestLoad<u32>(kWritePointer);
  test::Kick(ps2host::kDmaVif1, 0x101, kPacket, (end - kPacket) / 16);
}

void Nothing(lifted::Context&) {}

constexpr ps2host::FunctionEntry kStandIns[] = {
    {0x001CA100, DrawWindow, "MenuBorderedWindow", 4},
    {0x001E75E8, Nothing, "F_001E75E8", 4},
    {0x00207200, Nothing, "MenuFrameStart", 4},
    {0x0020A2C0, KickChain, "MenuVif1Kick2", 4},
};

lifted::ModuleRows Table() {
  static const std::vector<ps2host::FunctionEntry> rows = lifted::GameRowsWith(kStandIns);
  return rows;
}

const Fn<void()> MenuFrameStart(0x00207200);
const Fn<void()> MenuVif1Kick2(0x0020A2C0);
const Fn<void(u32)> MenuBorderedWindow(0x001CA100);
const Fn<void()> GarageScreen(0x001E75E8);

class MenuDirect : public lifted::GuestTest {
 protected:
  MenuDirect() : GuestTest(Table()) {
    ps2host::Settings::Load(directory_ / "pc_settings.ini");
    ps2host::StartKernel({});
    ps2host::GetKernelHooks().start_vif1_worker();
    // As the widescreen registrar installs them.
    ps2host::Vif1DirectRewriteHook = [](std::span<u32> words, u32 source) {
      MenuDirectDataRewrite(words.data(), static_cast<u32>(words.size()), source);
    };
    ps2host::Vif1DirectRewriteFilter = IsWidescreenActive;
    for (const OverrideAt& entry : MenuOverrides()) {
      ps2host::RegisterOverride(entry.pc, entry.body, "menu");
    }
    // A window from 20 to 300 pixels, 100 to 180 lines down: a side column.
    ps2host::GuestStore(kWindowPool, kWindow);
    ps2host::GuestStore(kWindow, kWindowId);
    ps2host::GuestStore<u8>(kWindow + 137, 1);
    ps2host::GuestStore(kWindow + 160, 20.0f);
    ps2host::GuestStore(kWindow + 164, 200.0f);
    ps2host::GuestStore(kWindow + 176, 300.0f);
    ps2host::GuestStore(kWindow + 180, 360.0f);
  }
  ~MenuDirect() override {
    ps2host::StopVif1Worker();
    ps2host::Vif1DirectRewriteHook = nullptr;
    ps2host::Vif1DirectRewriteFilter = nullptr;
  }

  // One menu frame; where the GS drew the sprite's corners, in pixels of the 4:3 picture.
  static std::vector<float> Frame(bool machine_view) {
    std::vector<float> corners;
    ps2host::gs::GetGs().hooks.on_draw = [&](const ps2host::gs::DrawCall& draw) {
      for (const ps2host::gs::Vertex& vertex : draw.vertices) corners.push_back(vertex.x - 1728);
    };
    ps2host::GuestStore(kWritePointer, kPacket);
    MenuFrameStart();
    if (machine_view) GarageScreen();
    MenuBorderedWindow(kWindowId);
    MenuVif1Kick2();
    ps2host::SyncGs("test");
    ps2host::gs::GetGs().hooks.on_draw = nullptr;
    return corners;
  }

  const test::ScratchDirectory directory_;
};

TEST_F(MenuDirect, AnchorsASideWindowBesideTheMachineView) {
  EXPECT_THAT(Frame(true), ElementsAre(20, 300));  // 4:3: as drawn
  ps2host::Settings::Set("aspect", "16:9");
  EXPECT_THAT(Frame(true), ElementsAre(15, 225));   // three quarters as far from the left edge
  EXPECT_THAT(Frame(false), ElementsAre(95, 305));  // no machine view: about the centre
  ps2host::Settings::Set("menu_layout", "centered");
  EXPECT_THAT(Frame(true), ElementsAre(95, 305));
  // The game's packet is left as it wrote it.
  EXPECT_EQ(ps2host::GuestLoad<u32>(kPacket + 48), GsX(300));
}

}  // namespace
}  // namespace gv2
