// The menu's draw chains through the real DMA controller, VIF1 and the software GS.

#include "base/settings.h"
#include "game/widescreen/draw_scope.h"
#include "game/widescreen/menus.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "runtime/core/function_table.h"
#include "support/files/scratch.h"
#include "support/kit/gif_decoder.h"
#include "support/runtime/render_fixture.h"

namespace lifted {
namespace {

constexpr u32 kWorkArea = 0xA00000;
const Ptr<u32> kVu1Data(0x1100C000);

class MenuChains : public GsFixture {
 protected:
  MenuChains() {
    // As the menu lays them out when it starts, each pointer at its first half.
    MenuChain2Base = Ptr<u8>(kWorkArea + 0x480000);
    MenuSubChain2Base = Ptr<u8>(kWorkArea + 0x4A0000);
    MenuChain1Base = Ptr<u8>(kWorkArea + 0x7A0000);
    MenuSubChain1Base = Ptr<u8>(kWorkArea + 0x7A1000);
    MenuChain2Ptr = MenuChain2Base.Load();
    MenuSubChain2Ptr = MenuSubChain2Base.Load();
    MenuChain1Ptr = MenuChain1Base.Load();
    MenuSubChain1Ptr = MenuSubChain1Base.Load();
  }

  // A sprite drawn from the sub-chain: the register packet calls the sub-chain where it stands,
  // the sprite's own packet follows there, and a ret tag closes the segment.
  static void DrawSprite(u32 x, u32 colour) {
    EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kPrModeCont), 1, 5, 1);
    PacketWriter packet(MenuSubChain2Ptr);
    // The tag's own upper words are not sent: the codes go in the data.
    packet.Dma({DmaTagId::kCnt, 5});
    packet.Words(VifCode::Nop(), VifCode::Nop(), VifCode::Flush(), VifCode::Directhl(4));
    packet.Gif(PackedTag(1, {gs::GifReg::kRgbaq, gs::GifReg::kXyz2, gs::GifReg::kXyz2},
                         gs::Prim{.type = gs::PrimType::kSprite}));
    packet.Rgba(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF, 0x80);
    packet.Position(ScreenX(x), ScreenY(10), 0);
    packet.Position(ScreenX(x + 8), ScreenY(18), 0);
    MenuSubChain2Ptr = packet.cursor();
    EmitDmaRetTag();
  }

  static void EndFrame() {
    MenuVif1Kick1();
    MenuVif1Kick2();
    hw::Vif1Channel->WaitUntilIdle();
  }

  static i32 ScreenX(u32 x) { return static_cast<i32>(16 * (1728 + x)); }
  static i32 ScreenY(u32 y) { return static_cast<i32>(16 * (1936 + y)); }
};

TEST_F(MenuChains, EachFramesPacketsReachTheGsFromItsOwnHalf) {
  std::vector<u32> halves;
  Run([&] {
    Boot();
    EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kTest_1),
                         gs::Test{.ztst = gs::DepthTest::kAlways}.Encode(), 1, 0);
    DrawSprite(100, 0x0000FF);
    EndFrame();
    halves.push_back(MenuChainHalf);
    DrawSprite(200, 0x00FF00);
    EndFrame();
    halves.push_back(MenuChainHalf);
  });
  EXPECT_THAT(halves, ElementsAre(1, 0));
  const Picture frame = Frame1();
  EXPECT_EQ(frame.At(104, 14), 0xFF0000u);  // red, as the GS's 0xRRGGBB
  EXPECT_EQ(frame.At(204, 14), 0x00FF00u);
  EXPECT_EQ(frame.At(150, 14), 0u);
}

TEST_F(MenuChains, AnEmptyFrameIsThePreambleAndTheEndTag) {
  for (u32 i = 0; i < 8; ++i) kVu1Data[4 * 12 + i] = 0;
  Run([&] {
    Boot();
    EndFrame();  // the first frame has no preamble
    for (u32 i = 0; i < 8; ++i) kVu1Data[4 * 12 + i] = 0xAA;
    EndFrame();
  });
  const Ptr<u32> chain = MenuChain2Base.Load().As<u32>(kMenuChain2Half);
  const u32 sub = MenuSubChain2Base.Load().address + kMenuSubChain2Half;
  EXPECT_EQ(chain[0], 0x50000000u);  // call
  EXPECT_EQ(chain[1], sub);
  EXPECT_EQ(chain[4], 0x10000003u);  // the VU1 upload
  EXPECT_EQ(chain[4 + 7], 0x6C02000Cu);
  EXPECT_EQ(chain[20], 0x70000000u);         // end
  EXPECT_EQ(Ptr<u32>(sub)[0], 0x60000000u);  // the call's segment is the ret alone
  for (u32 i = 0; i < 8; ++i) EXPECT_EQ(kVu1Data[4 * 12 + i], 0u) << i;
  // The next frame's pointers lie past the preamble of the first halves again.
  EXPECT_EQ(MenuChainHalf, 0);
  EXPECT_EQ(MenuChain2Ptr.Load().address, MenuChain2Base.Load().address + 80);
  EXPECT_EQ(MenuSubChain2Ptr.Load().address, MenuSubChain2Base.Load().address + 16);
  EXPECT_EQ(MenuChain1Ptr.Load().address, MenuChain1Base.Load().address);
  EXPECT_EQ(MenuSubChain1Ptr.Load().address, MenuSubChain1Base.Load().address);
  // Chain 1 was its end tag alone.
  EXPECT_EQ(MenuChain1Base.Load().As<u32>(kMenuChain1Half)[0], 0x70000000u);
}

// The port's menu overrides wrap the frame start and both kicks and run the bodies themselves:
// the frame still reaches the GS, and the frame start resets what the overrides captured.
class MenuChainsUnderTheOverrides : public MenuChains {
 protected:
  MenuChainsUnderTheOverrides() {
    ps2host::Settings::Load(directory_ / "pc_settings.ini");
    for (const gv2::OverrideAt& entry : gv2::MenuOverrides()) {
      ps2host::RegisterOverride(entry.pc, entry.body, "menu");
    }
  }
  ~MenuChainsUnderTheOverrides() override { ps2host::ClearOverrides(); }
  const test::ScratchDirectory directory_;
};

TEST_F(MenuChainsUnderTheOverrides, TheOverriddenFrameStartAndKicksRunTheGamesBodies) {
  u64 rest = 0;
  std::size_t ranges_after_start = 1;
  Run([&] {
    Boot();
    gv2::EeMenuFrameCapture().ranges.push_back({.begin = 1, .end = 2});
    MenuFrameReport = 5;
    MenuFrameStart();
    ranges_after_start = gv2::EeMenuFrameCapture().ranges.size();
    rest = RunningContext().gpr[reg::v1];
    DrawSprite(300, 0xFF0000);
    EndFrame();
  });
  EXPECT_EQ(ranges_after_start, 0u);
  EXPECT_EQ(rest, 5u);
  EXPECT_EQ(MenuFrameReport, 0);
  EXPECT_EQ(MenuChainHalf, 1);
  EXPECT_EQ(Frame1().At(304, 14), 0x0000FFu);
}

using MenuPackets = GameTest;

TEST_F(MenuPackets, TheRegisterPacketCarriesItsTagAddressOnlyWhenLinked) {
  struct Case {
    u64 reg;
    u32 id;
    u64 link;
    u32 head, address;
  };
  const Ptr<void> chain = NewBytes(0x100);
  const Ptr<void> sub = NewBytes(0x100);
  for (const Case& c :
       {Case{0x47, 1, 0, 0x10000003, 0}, Case{0xFFFFFFFF00000047, 1, 1, 0x10000003, 1},
        Case{0x40, 5, u64{1} << 40, 0x50000003, 1}, Case{0x3F, 9, 0, 0x90000003, 0}}) {
    MenuChain2Ptr = chain;
    MenuSubChain2Ptr = sub;
    EmitGsRegisterPacket(static_cast<u32>(c.reg), 0x123456789ABCDEF0, c.id, c.link);
    const Ptr<u32> words = chain.As<u32>();
    EXPECT_EQ(words[0], c.head) << c.id;
    EXPECT_EQ(words[1], c.address ? sub.address : 0) << c.link;
    EXPECT_THAT(HostBytes(chain.As<void>(8), 8), testing::Each(0));
    EXPECT_EQ(words[6], 0x11000000u);
    EXPECT_EQ(words[7], 0x51000002u);
    EXPECT_THAT(DecodeGif(chain.As<void>(32), 2),
                ElementsAre(DecodedWrite{static_cast<gs::Reg>(c.reg & 0xFF), 0x123456789ABCDEF0}));
    EXPECT_EQ(chain.As<u64>(56)[0], c.reg & 0xFFFFFFFF);
    EXPECT_EQ(MenuChain2Ptr.Load(), chain.As<void>(64));
    EXPECT_EQ(MenuSubChain2Ptr.Load(), sub);
  }

  // A call into the sub-chain where it stands, and the ret that closes its segment.
  MenuChain2Ptr = chain;
  EmitDmaCallTag();
  EmitDmaRetTag();
  EXPECT_THAT(HostBytes(chain, 16),
              ElementsAre(0, 0, 0, 0x50, sub.address & 0xFF, sub.address >> 8 & 0xFF,
                          sub.address >> 16 & 0xFF, sub.address >> 24, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_THAT(HostBytes(sub, 16), ElementsAre(0, 0, 0, 0x60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(MenuChain2Ptr.Load(), chain.As<void>(16));
  EXPECT_EQ(MenuSubChain2Ptr.Load(), sub.As<void>(16));
}

TEST_F(MenuPackets, TheFrameStartReportsTheFramesWordAndClearsIt) {
  MenuFrameReport = -1;
  EXPECT_EQ(MenuFrameStart().address, 0x468330u);
  EXPECT_EQ(context.gpr[reg::v1], ~u64{0});
  EXPECT_EQ(MenuFrameReport, 0);
  MenuFrameStart();
  EXPECT_EQ(context.gpr[reg::v1], 0u);
}

}  // namespace
}  // namespace lifted
