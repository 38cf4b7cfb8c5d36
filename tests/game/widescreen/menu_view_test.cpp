#include "game/widescreen/menu_view.h"

#include <gmock/gmock.h>

#include <bit>
#include <vector>

#include "base/settings.h"
#include "game/widescreen/draw_scope.h"
#include "game/widescreen/menus.h"
#include "game/widescreen/projection.h"
#include "game/widescreen/registrar.h"
#include "lifted/game_table.h"
#include "lifted/sdk/vu0/routines.h"
#include "runtime/core/bus.h"
#include "runtime/core/function_table.h"
#include "support/files/scratch.h"
#include "support/game/game_test.h"
#include "support/kit/guest_test.h"

namespace gv2 {
namespace {

using lifted::Fn;
using lifted::Matrix4;
using lifted::Ptr;
using ps2host::Settings;

// Stand-ins for the game's routines, which are not among those written so far.
std::vector<std::pair<u32, u64>> register_writes;
// Keeps the whole 64-bit a1, because a scissor's Y bounds lie in the upper word.
void WriteGsRegister(lifted::Context& ctx) {
  register_writes.emplace_back(ctx.Word(lifted::reg::a0), ctx.gpr[lifted::reg::a1]);
}

// The submenu's view builds its matrix through the VU0 routine, as the game's does.
u32 submenu_matrix = 0;
// Writes to the address in submenu_matrix, which must point at a guest matrix before the
// projection is called.
void BuildSubmenuView(lifted::Context&) {
  lifted::BuildViewScreenMatrix(Ptr<Matrix4>(submenu_matrix), 640.0f, 1.0f, 0.5f, 1756.0f, 2000.0f,
                                0.0f, 16777215.0f, 1.0f, 65536.0f);
}

struct SeenInSubmit {
  i32 mode;
  u32 owner;
  i32 depth;
};
std::vector<SeenInSubmit> seen_in_submit;
void SubmitSubmenuView(lifted::Context&) {
  const DrawScope& scope = CurrentDrawScope();
  seen_in_submit.push_back({scope.mode, scope.element.owner, SubmenuViewDepth});
}

constexpr ps2host::FunctionEntry kStandIns[] = {
    {0x002724E8, WriteGsRegister, "MenuGsRegisterWrite", 4},
    {0x00283138, BuildSubmenuView, "Submenu3DGvProjection", 4},
    {0x00283A60, SubmitSubmenuView, "Submenu3DGvSubmit", 4},
};

// The rows are static, so they are built once and stay alive for every test that takes them.
lifted::ModuleRows Table() {
  static const std::vector<ps2host::FunctionEntry> rows = lifted::GameRowsWith(kStandIns);
  return rows;
}

const Fn<void(u32, u64)> MenuGsRegisterWrite(0x002724E8);
const Fn<void()> Submenu3DGvProjection(0x00283138);
const Fn<void()> Submenu3DGvSubmit(0x00283A60);

class MenuView : public lifted::GuestTest {
 protected:
  // The menu bodies are provided before the registrar runs, since it installs what it has been
  // given by then.
  MenuView() : GuestTest(Table()) {
    Settings::Load(directory_ / "pc_settings.ini");
    ProvideMenuOverrides();
    RegisterWidescreenOverrides();
    register_writes.clear();
    seen_in_submit.clear();
  }
  const test::ScratchDirectory directory_;
};

TEST_F(MenuView, RegistersEveryOverrideOfTheLayerAtItsPlace) {
  std::vector<OverrideAt> all(ProjectionOverrides().begin(), ProjectionOverrides().end());
  all.insert(all.end(), MenuOverrides().begin(), MenuOverrides().end());
  all.push_back({0x002724E8, MenuScissorOverride});
  all.push_back({0x00283138, Submenu3DGvProjectionOverride});
  all.push_back({0x00283A60, Submenu3DGvSubmitOverride});
  // The projection and menu lists must give 16 together; the three added by hand make 19.
  EXPECT_EQ(all.size(), 19u);
  for (const OverrideAt& entry : all) {
    const ps2host::FunctionEntry* found = ps2host::FindGuestFunction(entry.pc);
    ASSERT_NE(found, nullptr) << std::hex << entry.pc;
    EXPECT_EQ(found->host_fn, entry.body) << std::hex << entry.pc;
  }
  EXPECT_STREQ(ps2host::FindGuestFunction(0x00207200)->name, "GV2:BH widescreen menu frame start");
  EXPECT_STREQ(ps2host::FindGuestFunction(0x002C4D80)->name,
               "GV2:BH arbitrary aspect 3D projection");
}

TEST_F(MenuView, NarrowsTheMenusScissorAboutTheCentre) {
  // 600..638 x 10..20, and the same for SCISSOR_2; FRAME_1 is no scissor.
  constexpr u64 kScissor = 600 | 638ull << 16 | 10ull << 32 | 20ull << 48;
  // At the starting aspect the value must arrive unchanged, which gives the later writes something
  // to differ from.
  MenuGsRegisterWrite(0x40, kScissor);
  Settings::Set("aspect", "16:9");
  MenuGsRegisterWrite(0x40, kScissor);
  MenuGsRegisterWrite(0x41, kScissor);
  MenuGsRegisterWrite(0x4C, kScissor);
  // About the centre 320, 600 becomes 320 + 280 x 0.75 = 530. The right edge, 638, comes to 558.5
  // and is expected as 559. The Y bounds stay.
  constexpr u64 kNarrowed = 530 | 559ull << 16 | 10ull << 32 | 20ull << 48;
  EXPECT_THAT(register_writes,
              testing::ElementsAre(testing::Pair(0x40, kScissor), testing::Pair(0x40, kNarrowed),
                                   testing::Pair(0x41, kNarrowed), testing::Pair(0x4C, kScissor)));
}

TEST_F(MenuView, KeepsTheSubmenusMachineViewAboutItsOwnCentre) {
  Settings::Set("aspect", "16:9");
  submenu_matrix = New<Matrix4>().address;
  Submenu3DGvProjection();
  const auto guest = [](u32 address) {
    return std::bit_cast<float>(static_cast<u32>(ps2host::GetBus().Read(address, 4)));
  };
  // The X scale, 640 x 0.75.
  EXPECT_FLOAT_EQ(guest(submenu_matrix), 480.0f);
  EXPECT_FLOAT_EQ(guest(submenu_matrix + 0x20), 1781.0f);  // 1856 - 100 x 0.75
  EXPECT_EQ(SubmenuViewDepth, 0);

  // Its own 2D packets are drawn with no scope, whatever was open around it.
  const ScopedDrawScope outer(MakeDrawScope(DrawScope::kAnchored, 0x00103ED8, 1, "TL"));
  Submenu3DGvSubmit();
  ASSERT_EQ(seen_in_submit.size(), 1u);
  EXPECT_EQ(seen_in_submit[0].mode, DrawScope::kNone);
  EXPECT_EQ(seen_in_submit[0].owner, 0u);
  EXPECT_EQ(seen_in_submit[0].depth, 1);
  EXPECT_EQ(CurrentDrawScope().element.owner, 0x00103ED8u);
  EXPECT_EQ(SubmenuViewDepth, 0);
}

}  // namespace
}  // namespace gv2
