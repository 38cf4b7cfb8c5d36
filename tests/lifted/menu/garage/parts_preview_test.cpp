// The parts panel's 3D model of the chosen part: its window's projection and scissor, the walk of
// a part's node tree or the single model, and the images sent when the panel closes.
#include <tuple>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "preview_fixture.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Stubs stand in for the drawing calls. Each checks the arguments that stay fixed and records the
// ones that vary, and the records keep growing through a test unless it clears them.
class PartsPreview : public PreviewFixture {
 protected:
  PartsPreview() {
    GaragePartsPanelWorkPointer = work;
    // Drawing needs this step: the first test sets 9 and gets no calls at all.
    MenuScreenStep = 10;
    Stub(EmitGsRegisterPacket, [this](u32 reg, u64 value, u32 tag, u64 link) {
      EXPECT_EQ(tag, 1u);
      EXPECT_EQ(link, 0u);
      registers.emplace_back(reg, value);
    });
    // Six arguments must be the same for the window and the full screen. The centre and the far
    // depth differ between the two, so these are what gets recorded.
    Stub(Menu3DProjection, [this](Ptr<Matrix4> m, F32 d, F32 h, F32 v, F32 x, F32 y, F32 near_depth,
                                  F32 far_depth, F32 near, F32 far) {
      EXPECT_EQ(m, Ptr<Matrix4>(&MenuProjectionMatrix));
      EXPECT_EQ(std::vector<float>({HostFloat(d), HostFloat(h), HostFloat(v), HostFloat(near_depth),
                                    HostFloat(near), HostFloat(far)}),
                std::vector<float>({512, 1, 0.5, 1, 1, 65536}));
      projections.push_back({HostFloat(x), HostFloat(y), HostFloat(far_depth)});
    });
    // One recorder serves all four uploads, so tags tells how many were sent and how they were
    // linked, but not which routine sent them.
    for (const auto upload : {Vu1UploadAt0, Vu1UploadAt4, Vu1UploadAt7, Vu1UploadAt8}) {
      Stub(upload, [this](Ptr<void>, u32 tag, i32 link) { tags.emplace_back(tag, link); });
    }
    Stub(EmitDmaCallTag);
    Stub(EmitDmaRetTag);
    Stub(DrawMenuModelMesh,
         [this](Ptr<MenuModel> model, u32 mesh, i32 blended, i32, Ptr<u64> alpha, i32 bank) {
           EXPECT_EQ(blended, 1);
           EXPECT_EQ(alpha, Ptr<u64>(&work->blend_fitted));
           meshes.emplace_back(model.address, mesh, bank);
         });
    // The address tells slot and piece apart: slot 9 has 0x409000 for its first piece and 0x489000
    // for its second.
    for (i32 k = 0; k < 14; ++k) {
      player->class_buffers[k][0] = Ptr<u8>(0x400000 + 0x1000 * k);
      player->class_buffers[k][1] = Ptr<u8>(0x480000 + 0x1000 * k);
    }
    // The two far depths differ, so a recorded projection shows whether it was the window's (300)
    // or the full screen's (400).
    PlantFloats(&PartsPreviewFarDepth, {300});
    PlantFloats(&FullScreenFarDepth, {400});
  }

  const Ptr<GaragePartsPanelWork> work = New<GaragePartsPanelWork>();
  std::vector<std::pair<u32, u64>> registers;
  std::vector<std::vector<float>> projections;
  std::vector<std::pair<u32, i32>> tags;
  std::vector<std::tuple<u32, u32, i32>> meshes;
};

TEST_F(PartsPreview, BeforeThePreviewIsUnpackedOrWhileHeldOnSlot0NothingIsDrawn) {
  MenuScreenStep = 9;
  DrawGaragePreview(11);
  MenuScreenStep = 10;
  GarageNoticeByte = 1;
  GarageCursorSlot = 0;
  DrawGaragePreview(11);
  EXPECT_THAT(StubCallNames(), IsEmpty());
}

// The window's projection is centred at 1728 + 100 + 5 = 1833 across and 1936 + 20 + 6 = 1962
// down. The full screen has 2048 for both.
TEST_F(PartsPreview, APartsTreeIsDrawnInTheWindowsProjectionAndTheFullScreenOneIsPutBack) {
  const auto& nodes = Stub(DrawGaragePreviewNode);
  work->category = 9;
  work->committed_part = 3;
  work->category_model = Ptr<u8>(0x300000);
  work->unkA4C = 0x310000;
  PlantFloats(&work->x, {100, 20});
  PlantFloats(&work->centre_x, {5, 6});
  GaragePairFlag = 1;
  GarageRefreshedSlot = 10;
  DrawGaragePreview(11);
  // The window's scissor and projection must come before the nodes. The full-screen pair follows
  // them, or later drawing would stay clipped to the window.
  EXPECT_EQ(StubCallNames(),
            (std::vector<std::string>{"Vu1UploadAt7", "EmitGsRegisterPacket", "Vu1UploadAt8",
                                      "EmitGsRegisterPacket", "Menu3DProjection",
                                      "DrawGaragePreviewNode", "DrawGaragePreviewNode",
                                      "Menu3DProjection", "EmitGsRegisterPacket"}));
  // Register 0x40 holds the scissor as 16-bit fields from the low end: left, right, top, bottom.
  // The window is 0x28 to 0x12F by 0x36 to 0x87, that is 40 to 303 by 54 to 135, and the full
  // screen is 0 to 639 by 0 to 223.
  EXPECT_THAT(registers,
              ElementsAre(std::pair(0x47u, u64{0x7100F}), std::pair(0x40u, u64{0x00870036012F0028}),
                          std::pair(0x40u, u64{0x00DF0000027F0000})));
  EXPECT_EQ(projections, (std::vector<std::vector<float>>{{1833, 1962, 300}, {2048, 2048, 400}}));
  // Each root lies 16 bytes into its model, and each tree has its own matrix block. The second
  // tree goes out as kind 11 with slot 10 refreshed; the next test, which leaves that slot unset,
  // gets 10.
  EXPECT_THAT(nodes, ElementsAre(std::tuple(Ptr<u8>(0x300000), Ptr<MenuModelNode>(0x300010),
                                            Ptr<Matrix4>(work->node_matrices), 9, 1),
                                 std::tuple(Ptr<u8>(0x310000), Ptr<MenuModelNode>(0x310010),
                                            Ptr<Matrix4>(work->second_node_matrices), 11, 0)));
}

// A tree of more nodes than its block of matrices (32 and 5), or one that leads back into itself,
// is not drawn.
TEST_F(PartsPreview, ATreeThatOutgrowsItsMatrixBlockIsNotDrawn) {
  const auto& nodes = Stub(DrawGaragePreviewNode);
  // Links are byte offsets from the start of the model, and 0 means no link. Node 0 at 0x10 points
  // to 0x50, node 1 to 0x90, and the last node to nothing.
  const auto chain = [](u32 model, i32 count) {
    for (i32 n = 0; n < count; ++n) {
      Ptr<u8>(model).As<MenuModelNode>(0x10 + 0x40 * n)->first_child =
          n + 1 < count ? 0x50 + 0x40 * n : 0;
    }
  };
  work->category = 9;
  work->committed_part = 3;
  work->category_model = Ptr<u8>(0x300000);
  work->unkA4C = 0x310000;
  GaragePairFlag = 1;
  // Both trees are one node too long here: 33 against 32 and 6 against 5.
  chain(0x300000, 33);
  chain(0x310000, 6);
  DrawGaragePreview(11);
  EXPECT_THAT(nodes, IsEmpty());
  chain(0x300000, 32);
  chain(0x310000, 5);
  // The root becomes its own sibling, so the first tree is refused although its 32 nodes would
  // fit. The second has exactly 5 and is drawn, which shows that each tree is judged by itself.
  Ptr<u8>(0x300000).As<MenuModelNode>(0x10)->next_sibling = 0x10;
  DrawGaragePreview(11);
  EXPECT_THAT(nodes, ElementsAre(std::tuple(Ptr<u8>(0x310000), Ptr<MenuModelNode>(0x310010),
                                            Ptr<Matrix4>(work->second_node_matrices), 10, 0)));
}

TEST_F(PartsPreview, OtherCategoriesOrAPartWithoutATreeDrawTheSingleModel) {
  const auto& models = Stub(DrawGaragePreviewModel);
  Stub(DrawGaragePreviewNode);
  struct Case {
    u8 category;
    u8 committed;
    i32 part;
    bool single;
  } const cases[] = {
      {6, 3, 4, true}, {2, 0xFF, kEmptySlot, true}, {14, 0, 1, true}, {13, 0, 1, false}};
  for (const Case& c : cases) {
    work->category = c.category;
    work->committed_part = c.committed;
    // Category 14 lies past the slots written here, so its case sets no part and must still draw
    // the single model.
    if (c.category < 14) PartSlotTables[1][c.category] = c.part;
    const size_t before = models.size();
    DrawGaragePreview(11);
    // The stub's record grows over the cases, so each case is judged by the difference.
    EXPECT_EQ(models.size() - before, c.single ? 1u : 0u) << int{c.category};
  }
  // The first case has a part fitted and takes the fitted blend. The second has 0xFF committed and
  // an empty slot, and takes the empty one.
  EXPECT_EQ(std::get<0>(models[0]), Ptr<u64>(&work->blend_fitted));
  EXPECT_EQ(std::get<0>(models[1]), Ptr<u64>(&work->blend_empty));
  EXPECT_EQ(std::get<1>(models[1]), 2);
}

// A root without a mesh, then four nodes with meshes, each the child of the one before.
TEST_F(PartsPreview, TheNodeWalkCountsEveryNodeAndTheSlot3FilterKeepsSomeMeshes) {
  const Ptr<u8> model = New<u8>(0x400);
  for (u32 i = 0; i < 5; ++i) {
    Node(model, 0x10 + 0x40 * i, i == 0 ? kUnposedNode : 1, 0, i < 4 ? 0x50 + 0x40 * i : 0, 0);
  }
  const auto walk = [&](i32 kind, i32 variant) {
    // The counter lives in the work record and numbers the nodes, so it must be zero before a walk
    // or the meshes would be numbered on from the last one.
    work->node_counter = 0;
    DrawGaragePreviewNode(model, (model + 0x10).As<MenuModelNode>(), work->node_matrices, kind,
                          variant);
  };
  walk(9, 1);
  EXPECT_EQ(work->node_counter, 5);
  // A mesh takes its node's place in the walk. The meshless root uses up 0, so the others are 1 to
  // 4, and variant 1 picks the second piece at 0x489000.
  EXPECT_THAT(meshes, ElementsAre(std::tuple(0x489000u, 1u, 9), std::tuple(0x489000u, 2u, 9),
                                  std::tuple(0x489000u, 3u, 9), std::tuple(0x489000u, 4u, 9)));
  // Two matrices for each of the four nodes with a mesh make 8; the root sends none.
  EXPECT_EQ(tags.size(), 8u);

  // Part 31 of slot 3 keeps nodes 0, 6 and 12; part 30 nodes 0, 4, 5, 10 and 11.
  GarageRefreshedSlot = 3;
  // The chain reaches only node 4 and node 0 has no mesh, so part 31 has nothing left to draw and
  // part 30 just node 4. Part 35 is not filtered.
  for (const auto& [part, kept] :
       {std::pair(31, std::vector<u32>{}), std::pair(30, std::vector<u32>{4}),
        std::pair(35, std::vector<u32>{1, 2, 3, 4})}) {
    PartSlotTables[1][3] = part;
    meshes.clear(), tags.clear();
    walk(3, 0);
    std::vector<u32> drawn;
    for (const auto& m : meshes) drawn.push_back(std::get<1>(m));
    EXPECT_EQ(drawn, kept) << part;
    EXPECT_EQ(tags.size(), 8u);  // the left-out nodes' matrices go all the same
  }
}

TEST_F(PartsPreview, TheSingleModelsSecondUploadCallsTheSubChainAndAnEmptyModelDrawsNothing) {
  const auto& lists = Stub(DrawMenuModelBlended);
  const Ptr<MenuModel> model = New<u8>(0x100).As<MenuModel>();
  work->model = model.As<u8>();
  DrawGaragePreviewModel(&work->blend_empty, 4, 7, work);
  // Both uploads go out even while the model is not loaded. In a DMA chain tag 1 continues and tag
  // 5 calls, so the second upload is the one that enters the sub-chain.
  EXPECT_THAT(tags, ElementsAre(std::pair(1u, 0), std::pair(5u, 1)));
  EXPECT_THAT(lists, IsEmpty());
  model->loaded = 1;
  DrawGaragePreviewModel(&work->blend_empty, 4, 7, work);
  EXPECT_THAT(lists, ElementsAre(std::tuple(model, Ptr<u64>(&work->blend_empty), 4, 7)));
}

// Each upload is recorded with 0 or 1 in front for the routine that sent it, since the two take
// the same arguments.
class PanelClose : public PartsPreview {
 protected:
  PanelClose() {
    Stub(UploadMenuTexture, [this](Ptr<void> image, u32 flag, u32 path, i32 a, i32 b) {
      EXPECT_EQ(flag, 0u);
      uploads.emplace_back(0, image.address, path, a, b);
      return 1;
    });
    Stub(UploadMenuTextureB, [this](Ptr<void> image, u32 flag, u32 path, i32 a, i32 b) {
      EXPECT_EQ(flag, 0u);
      uploads.emplace_back(1, image.address, path, a, b);
      return 1;
    });
    work->slot = 11;
    work->upload_offset = 1536;
    work->upload_rows = 64;
    // The entries only have to be non-zero, so that emptying the slot can be seen.
    MenuSlotTables->updates[11] = MenuSlotRoutine(0x10);
    MenuSlotTables->draws[11] = MenuSlotRoutine(0x20);
    MenuSlotTables->finals[11] = MenuSlotRoutine(0x30);
    // Four different values show which pair was used: 1 and 2 for bank 0, 3 and 4 for bank -1.
    Class4TextureBlock = 1, Class4PaletteBlock = 2, Class4TextureBlockB = 3,
    Class4PaletteBlockB = 4;
  }
  // The list must hold four addresses; a zero leaves that image out.
  void Images(std::vector<u32> addresses) {
    for (i32 i = 0; i < 4; ++i) work->images[i] = Ptr<u8>(addresses[static_cast<size_t>(i)]);
  }
  std::vector<std::tuple<i32, u32, u32, i32, i32>> uploads;
};

TEST_F(PanelClose, WithoutACloseRequestNothingHappens) {
  Images({0x100, 0, 0, 0});
  UploadGaragePreviewImages(11);
  EXPECT_THAT(uploads, IsEmpty());
  EXPECT_EQ(GaragePartsPanelWorkPointer.Load(), work);
  EXPECT_EQ(work->images[0], Ptr<u8>(0x100));
}

TEST_F(PanelClose, TheHeldImagesGoByTheirCategoryThenTheBaseImageAndTheSlotEmpties) {
  // The request is set once and still stands for the later cases, so a close does not clear it.
  GaragePanelCloseRequest = 1;
  struct Case {
    i32 category;
    i8 bank;
    std::vector<std::tuple<i32, u32, u32, i32, i32>> uploads;
  } const cases[] = {
      {2, 0, {{0, 0x100, 0, 1536, 64}, {0, 0x300, 1, 1536, 64}}},
      {1, 0, {{0, 0x100, 0, 1536, 64}, {0, 0x300, 0, 1536, 64}}},
      {4, 0, {{1, 0x100, 1, 1, 2}, {1, 0x300, 1, 1, 2}}},
      {4, -1, {{1, 0x100, 1, 3, 4}, {1, 0x300, 1, 3, 4}}},
      {7, 0, {}},
      {12, 0, {{0, 0x100, 1, 1536, 64}, {0, 0x300, 1, 1536, 64}}},
  };
  for (const Case& c : cases) {
    // A close empties this pointer, so each case has to put it back.
    GaragePartsPanelWorkPointer = work;
    Images({0x100, 0, 0, 0x300});
    GarageCursorSlot = c.category;
    MenuTextureBankSelect = c.bank;
    uploads.clear();
    UploadGaragePreviewImages(11);
    auto expected = c.uploads;
    // The base image starts at the player record itself and goes last, even for category 7, which
    // sends none of its held images.
    expected.emplace_back(0, player.address, 1, 1536, 64);
    EXPECT_EQ(uploads, expected) << c.category;
    // The images are let go whether or not they were sent.
    for (i32 i = 0; i < 4; ++i) EXPECT_EQ(work->images[i], Ptr<u8>()) << c.category;
  }
  EXPECT_EQ(GaragePartsPanelWorkPointer.Load(), Ptr<GaragePartsPanelWork>());
  EXPECT_EQ(MenuSlotTables->updates[11].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->draws[11].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->finals[11].Load().pc, 0u);
}

TEST_F(PanelClose, Slot10sPairedPartSendsItsExtraImageToo) {
  GaragePanelCloseRequest = 1;
  GarageCursorSlot = 10;
  player->class11_image_copy = Ptr<u8>(0x900);
  // The extra image needs a pair byte of 1, a kept byte of 0 and an image address. Each later case
  // breaks one of these, leaving the base image alone: one upload instead of two.
  struct Case {
    u8 pair, kept;
    u32 extra;
    bool sent;
  } const cases[] = {
      {1, 0, 0x900, true}, {0, 0, 0x900, false}, {1, 1, 0x900, false}, {1, 0, 0, false}};
  for (const Case& c : cases) {
    GaragePartsPanelWorkPointer = work;
    Ptr<u8>(UpperPartRecord(10))[kLinkByte] = c.pair;
    player->unk8B60 = c.kept;
    player->class11_image_copy = Ptr<u8>(c.extra);
    uploads.clear();
    UploadGaragePreviewImages(11);
    EXPECT_EQ(uploads.size(), c.sent ? 2u : 1u) << int{c.pair} << int{c.kept} << c.extra;
  }
}

}  // namespace
}  // namespace lifted
