// The upload chains of texture sets and saved GS images, the scene render's order and the
// environment values of a set-up.

#include "lifted/library/soft_float/routines.h"
#include "lifted/records/mission.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/decals/routines.h"
#include "lifted/render/entries/routines.h"
#include "lifted/render/environments/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Builds DMA chains into emulated memory and compares them word by word, then checks one scene
// render and one environment set-up by what they leave behind. Words reads one quadword unless
// told otherwise, so an expectation lines up with a single tag or register write. The chain tests
// plant marker values in places a builder must not touch. The render test replaces the callees
// with stubs and looks only at the order of calls.
class SceneUploads : public GameTest {
 protected:
  static std::vector<u32> Words(Ptr<void> at, u32 count = 4) {
    std::vector<u32> words;
    for (u32 i = 0; i < count; ++i) words.push_back(at.As<u32>()[i]);
    return words;
  }
};

TEST_F(SceneUploads, ATextureSetsChainSendsItsThreeRectanglesByReference) {
  const Ptr<u8> chain = NewBytes(0x200).As<u8>();
  const Ptr<Ptr<u8>> cell = New<Ptr<u8>>(2);
  // A marker in the neighbouring cell: the builder may store the chain's start in the first cell
  // only.
  cell[1] = Ptr<u8>(0x5555);
  // Three groups of 0x90 bytes and an END tag of 0x10 make 448, so the result points just past the
  // tag.
  EXPECT_EQ(BuildTextureUploadChain(chain, cell, Ptr<u8>(0x01000000)), chain + 448);
  EXPECT_EQ(cell[0].Load(), chain);
  EXPECT_EQ(cell[1].Load(), Ptr<u8>(0x5555));
  struct Group {
    u32 offset, blocks, rows, source;
  };
  for (const Group g :
       {Group{0x000, 0x2040, 1024, 0x01000000}, Group{0x090, 0x2440, 512, 0x01040000},
        Group{0x120, 0x3D80, 64, 0x01060000}}) {
    // A row of 64 pixels at 4 bytes is 16 quadwords, so 1024 rows give 0x4000. The direct
    // transfer's count is 6 higher: the register tag, its four writes and the image tag come
    // before the pixels.
    const u32 n = 16 * g.rows;
    EXPECT_THAT(
        Words(chain + g.offset, 36),
        ElementsAre(0x10000007, 0, 0, 0, 0, 0, 0, 0x51000000 + n + 6, 0x8004, 0x10004000, 0xE, 0,
                    0x10000, 0x10000 | g.blocks, 0x50, 0, 0, 0, 0x51, 0, 0x40, g.rows, 0x52, 0, 0,
                    0, 0x53, 0, 0x8000 + n, 0x08000000, 0xE, 0, 0x30000000 + n, g.source, 0, 0));
  }
  EXPECT_THAT(Words(chain + 0x1B0), ElementsAre(0x70000000, 0, 0, 0));
  // A rebuild puts back the END tag that a scene build replaced, and leaves the cell alone.
  chain.As<u32>(0x1B0)[0] = 0x20000000;
  cell[0] = nullptr;
  // Unlike the first build, which returns the address after the END tag, a rebuild returns the tag
  // itself.
  EXPECT_EQ(RebuildTextureUploadChain(chain, Ptr<u8>(0x01000000)), chain.As<DmaTagRecord>(0x1B0));
  EXPECT_THAT(Words(chain + 0x1B0), ElementsAre(0x70000000, 0, 0, 0));
  EXPECT_EQ(cell[0].Load(), nullptr);
}

TEST_F(SceneUploads, TheSavedImagesChainsLieBackToBackAndRecordTheirStarts) {
  WorkPool = NewBytes(0x80).As<WorkPoolRecord>();
  WorkPool->gs_image = Ptr<void>(0x01000000);
  WorkPool->mission_gs_image = Ptr<void>(0x01100000);
  const Ptr<u8> x = NewBytes(0x300).As<u8>();
  SceneChainTail = Ptr<DmaTagRecord>(0x1111);
  const Ptr<void> second = BuildGsImageSetChain1(x);
  // Two groups of 0x90 and an END tag of 0x10 make 0x130, where the next chain can begin.
  EXPECT_EQ(second, x.As<void>(0x130));
  EXPECT_EQ(GsImageSetChain1.Load(), x.As<DmaTagRecord>());
  // The first builder leaves the tail alone; only the second one moves it, to its own start.
  EXPECT_EQ(SceneChainTail.Load(), Ptr<DmaTagRecord>(0x1111));
  EXPECT_EQ(BuildGsImageSetChain0(second), x.As<void>(0x260));
  EXPECT_EQ(SceneChainTail.Load(), x.As<DmaTagRecord>(0x130));
  // This word receives the address of the second chain's END tag, 0x120 into that chain.
  EXPECT_EQ(Ptr<u32>(0x4D947C)[0], x.address + 0x130 + 0x120);
  EXPECT_THAT(Words(x + 0x80), ElementsAre(0x30004000, 0x01100000, 0, 0));
  EXPECT_THAT(Words(x + 0x110), ElementsAre(0x30004000, 0x01140000, 0, 0));
  EXPECT_THAT(Words(x + 0x130 + 0x80), ElementsAre(0x30004000, 0x01000000, 0, 0));
  EXPECT_THAT(Words(x + 0x130 + 0x90 + 0x30), ElementsAre(0x10000, 0x12A40, 0x50, 0));
  EXPECT_THAT(Words(x + 0x130 + 0x120), ElementsAre(0x70000000, 0, 0, 0));
}

TEST_F(SceneUploads, TheSceneRenderUpdatesTheEntriesBeforeItsPassesAndStartsTheImageLast) {
  StubAllBut(SceneRender);
  GsImageSetChain1 = Ptr<DmaTagRecord>(0x2468);
  SceneRender(-1);
  EXPECT_THAT(
      StubCallNames(),
      ElementsAre("UpdateSceneEntryMatrices", "SortSceneEntriesByDepth", "BuildPlanarShadowChains",
                  "sceGsSyncPath", "DrawSceneShadows", "DrawSceneEntries", "KickVif1Chain"));
  // The return address tells which call site in the render made the call, which the name alone
  // cannot.
  EXPECT_EQ(stub_calls()[2].return_address, 0x130C04u);
  EXPECT_EQ(stub_calls()[4].return_address, 0x130C40u);
  ForgetStubCalls();
  SceneRender(0);
  EXPECT_EQ(StubCallNames().size(), 6u);
}

TEST_F(SceneUploads, ASetUpTakesTheClearColourWithoutMaskingAndStagesTheVectorsLate) {
  WorkPool = NewBytes(0x80).As<WorkPoolRecord>();
  const Ptr<u8> header = NewBytes(0x100).As<u8>();
  WorkPool->mission = header.As<MissionHeader>();
  PlantFloats(header + 128, {256, 255, 255, 0});
  for (u32 i = 0; i < 48; ++i) header[240 + i] = static_cast<u8>(i + 1);
  Ptr<u32>(0x2E9DC0)[0] = 0xCAFE;  // what the last set-up staged
  EXPECT_EQ(LoadSceneEnvironment(Ptr<void>(0x777)), Ptr<void>(0x777));
  // Red 256 spills into green.
  for (const u32 address : {0x302130u, 0x302220u, 0x302360u, 0x302450u}) {
    // Red's 0x100 falls on green's lowest bit. Joined by OR with green's 0xFF00 it stays 0xFF00,
    // where an addition would carry into blue.
    EXPECT_EQ(Ptr<u64>(address)[0].Load(), 0x180FFFF00u | 0x100u) << address;
  }
  // The old staged word arrives here while the header's bytes 1, 2, 3, 4 replace it below, so the
  // copy out of the staging area comes before the new staging.
  EXPECT_EQ(Ptr<u32>(0x2FC740)[0], 0xCAFEu);
  EXPECT_EQ(Ptr<u32>(0x2E9DC0)[0], 0x04030201u);
  EXPECT_THAT(Words(Ptr<void>(0x2FC7B0), 3), ElementsAre(0, 0, 0));
  EXPECT_EQ(HostFloat(Ptr<Vec4>(0x2FC7C0)->x), 256.0f);
}

}  // namespace
}  // namespace lifted
