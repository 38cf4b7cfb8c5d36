// The colour ramps and the swatch row through the console: the ramps sent by the GS library's
// transfers read back from the palette blocks, and one frame of the swatch row sent by the menu's
// DMA chain through VIF1 to the software GS, whose pixels are looked at.
#include <vector>

#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/colour_list/records.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "support/kit/gif_decoder.h"
#include "support/runtime/gs_path3.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

constexpr u32 kBackground = 0x102030;
constexpr u32 kSheetBlock = 0x2000;

u32 Rgb(Ptr<RampEntry> entry) {
  return u32{entry->red} << 16 | u32{entry->green} << 8 | entry->blue;
}

class ColourListGs : public RuntimeTest {
 protected:
  ColourListGs() {
    for (i32 i = 0; i < 8; ++i) MenuPaletteSlots[i] = static_cast<u16>(0x3D40 + 4 * i);
    MenuChain2Ptr = chain;
    MenuSubChain2Ptr = sub_chain;
    for (i32 g = 0; g < 4; ++g) {
      for (i32 k = 0; k < 5; ++k) {
        *set->At(g, k, 0) = 40 * k;
        *set->At(g, k, 1) = 50 * g;
        *set->At(g, k, 2) = 200 - 40 * k;
      }
    }
  }

  // Sends the chain that the drawers appended, ended, through VIF1.
  void SendChain() {
    PacketWriter end(MenuChain2Ptr);
    end.Dma({.id = DmaTagId::kEnd});
    hw::Vif1Channel->qwc = 0;
    hw::Vif1Channel->tadr = chain.address;
    hw::Vif1Channel->chcr = hw::kFromMemory | hw::kChainMode | hw::kStart;
    hw::Vif1Channel->WaitUntilIdle();
    sceGsSyncPath(0, 0);
  }

  const Ptr<ColourValues> set = New<ColourValues>();
  const Ptr<void> chain = NewBytes(0x2000);
  const Ptr<void> sub_chain = NewBytes(0x4000);
};

TEST_F(ColourListGs, TheDirectUploadPutsEachGroupsRampsInItsTwoPaletteBlocksRowsInStorageOrder) {
  MenuTextureBankSelect = 1;
  Run([&] {
    path3::Boot();
    SendMenuImageToGs(set);
  });

  for (i32 g = 0; g < 4; ++g) {
    SCOPED_TRACE(g);
    const Picture a = GsPixels(0x3D80 + 8 * g, 64, 16);
    const Picture b = GsPixels(0x3D84 + 8 * g, 64, 4);
    for (i32 p = 0; p < kRampEntries; p += 7) {
      for (i32 c = 0; c < 4; ++c) {
        ASSERT_EQ(a.At(p % 16, 4 * c + p / 16), Rgb(ColourRampBuffer[g]->ramps[c]->entries + p));
      }
      ASSERT_EQ(b.At(p % 16, p / 16), Rgb(ColourRampBuffer[g]->ramps[4]->entries + p));
    }
  }
  // Colour 2 of group 1: red 80 + 30 and green 50 + 30 reached at entry 38, stored there.
  EXPECT_EQ(GsPixels(0x3D88, 64, 16).At(38 % 16, 8 + 38 / 16) >> 8, (109u << 8 | 79u));
  // Bank 0 is left alone.
  EXPECT_EQ(GsPixels(0x3D40, 64, 16).At(0, 0), 0u);
}

TEST_F(ColourListGs, OnlyTheFlushVariantBlackensTheRestOfEachFifthRampsBlock) {
  const std::vector<u32> marked(16 * 16, 0x80112233);
  const Ptr<ColourRampGroup> buffer = New<ColourRampGroup>(4);
  Picture direct, flushed;
  Run([&] {
    path3::Boot();
    path3::Upload(NewBytes(path3::UploadRoom(marked)), 0x3D44, 1, gs::Psm::kCt32, 16, 16, marked);
    SendMenuImageToGs(set);
    direct = GsPixels(0x3D44, 64, 16);
    SendMenuImageToGsFlush(set, buffer, 0);
  });
  flushed = GsPixels(0x3D44, 64, 16);
  EXPECT_EQ(direct.At(3, 2), Rgb(ColourRampBuffer[0]->ramps[4]->entries + 35));
  EXPECT_EQ(direct.At(5, 9), 0x332211u);  // red in the low byte of the word
  EXPECT_EQ(flushed.At(3, 2), Rgb((buffer + 0)->ramps[4]->entries + 35));
  EXPECT_EQ(flushed.At(5, 9), 0u);
  EXPECT_EQ(flushed.At(15, 15), 0u);
  // Four texture flushes queued on the menu chain.
  EXPECT_EQ(BytesBetween(chain, MenuChain2Ptr), 4 * 64);
  EXPECT_THAT(DecodeGif(chain.As<void>(32), 2), ElementsAre(Writes(gs::Reg::kTexFlush, u64{0})));
}

TEST_F(ColourListGs, AQueuedRampLandsInItsRowsWhenTheMenuChainIsSent) {
  for (i32 k = 0; k < 5; ++k) *ColourSettings->values->At(2, k, 2) = 20 + 30 * k;
  ColourSettings->part_cursor = 3;
  ColourSettings->colour_slot = 2;
  u32 before = 1;
  Run([&] {
    path3::Boot();
    QueueColourRampUpload();
    before = GsPixels(0x3D50, 64, 16).At(0, 8);
    SendChain();
  });
  const Picture block = GsPixels(0x3D50, 64, 16);
  EXPECT_EQ(before, 0u);
  for (i32 p = 0; p < kRampEntries; ++p) {
    ASSERT_EQ(block.At(p % 16, 8 + p / 16), Rgb(ColourRampBuffer[2]->ramps[2]->entries + p)) << p;
  }
  EXPECT_EQ(block.At(0, 7), 0u);
  EXPECT_EQ(block.At(0, 12), 0u);
  EXPECT_EQ(block.At(38 % 16, 8 + 38 / 16) & 0xFF, 109u);  // blue 80 + 30 at entry 38
}

TEST_F(ColourListGs, OneFrameOfTheSwatchRowShowsTheGroupsFiveColoursSideBySide) {
  // A sheet of mid grey, which the swatches' colours modulate to themselves.
  MenuTextureList[1]->tex0 = gs::Tex0{.tbp0 = kSheetBlock,
                                      .tbw = 4,
                                      .psm = gs::Psm::kCt32,
                                      .tw = 8,
                                      .th = 8,
                                      .tfx = gs::TextureFunction::kModulate}
                                 .Encode();
  ColourSettings->part_cursor = 3;  // group 2
  PlantFloats(&SwatchRowFadeInStep, {64.0});
  PlantFloats(&SwatchColourScale, {1.0});
  SwatchRowPointer = New<SwatchRowBlock>();
  std::vector<std::vector<DecodedWrite>> sprites;
  Run([&] {
    path3::Boot();
    path3::Clear2dFrame(NewBytes(512), 0x10, 0x20, 0x30);
    path3::Upload(NewBytes(path3::UploadRoom(std::vector<u32>(256 * 256))), kSheetBlock, 4,
                  gs::Psm::kCt32, 256, 256, std::vector<u32>(256 * 256, 0x80808080));
    SendMenuImageToGs(set);
    CreateColourSwatchRow();
    for (i32 frame = 0; frame < 2; ++frame) UpdateColourSwatchRow(321);
    DrawColourSwatchRow(321);
    for (i32 i = 0; i < 5; ++i) sprites.push_back(DecodeGif(sub_chain.As<void>(240 * i + 32), 13));
    SendChain();
  });

  ASSERT_EQ(BytesBetween(sub_chain, MenuSubChain2Ptr), 5 * 240 + 16);
  const std::vector<u64> corners = ValuesOf(gs::Reg::kXyzf2, sprites[4]);
  ASSERT_EQ(corners.size(), 2u);
  EXPECT_EQ(corners[0] & 0xFFFFFFFF, (0x7900u + 8 * 360) << 16 | (0x6C00 + 16 * (48 + 4 * 56)));
  const Picture frame = GsPixels(0, 640, 224);
  frame.SavePng(testing::TempDir() + "colour_swatches.png");
  // Swatch k from x 48 + 56k to 84 + 56k, lines 180 to 192, in colour k of group 2.
  for (u32 k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const u32 colour = (40 * k) << 16 | 100 << 8 | (200 - 40 * k);
    EXPECT_EQ(frame.At(50 + 56 * k, 182), colour);
    EXPECT_EQ(frame.At(82 + 56 * k, 190), colour);
    EXPECT_EQ(frame.At(90 + 56 * k, 186), kBackground);  // the gap after it
  }
  EXPECT_EQ(frame.At(60, 178), kBackground);
  EXPECT_EQ(frame.At(60, 193), kBackground);
}

}  // namespace
}  // namespace lifted
