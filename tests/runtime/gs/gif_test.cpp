/*
 * Feeds GIF packets and register writes to a GS model and checks what comes out: draws, register
 * values, hook calls and trace text. `GifBuilder` makes the packets, `GifData` takes them for a
 * numbered path, and position writes gather vertices until one completes a primitive. Where
 * vertices or draw state matter, `WatchedGs` collects the draws in place of pixels; the test of
 * FINISH uses a plain `Gs`, since it needs a pixel in memory.
 */
#include <gmock/gmock.h>

#include "gs_test_support.h"
#include "support/log/log_capture.h"

namespace ps2host::gs {
namespace {

using testing::ElementsAre;

TEST(Gif, KicksByPrimitiveType) {
  // Vertices 0 to 4; in the second round, number 2 is written without a drawing kick.
  const struct {
    PrimType type;
    std::string all;
    std::string without_kick;
  } cases[] = {{PrimType::kPoint, "0 1 2 3 4 ", "0 1 3 4 "},
               {PrimType::kLine, "01 23 ", "01 23 "},
               {PrimType::kLineStrip, "01 12 23 34 ", "01 23 34 "},
               {PrimType::kTriangle, "012 ", ""},
               {PrimType::kTriangleStrip, "012 123 234 ", "123 234 "},
               {PrimType::kTriangleFan, "012 023 034 ", "023 034 "},
               {PrimType::kSprite, "01 23 ", "01 23 "},
               {PrimType::kReserved, "", ""}};
  // One model serves all cases, so writing PRIM has to drop waiting vertices: after two lines,
  // vertex 4 is left over and must not begin the next round's primitive.
  WatchedGs gs;
  for (const auto& c : cases) {
    for (const bool quiet : {false, true}) {
      gs.draws.clear();
      gs.model.WriteRegister(Reg::kPrim, Prim{c.type}.Encode());
      // XYZ3 queues its vertex without drawing. A line strip loses 12 but still uses vertex 2 in
      // 23; separate triangles lose 012 and then have just 3 and 4, too few for another.
      for (u32 i = 0; i < 5; ++i)
        gs.model.WriteRegister(quiet && i == 2 ? Reg::kXyz3 : Reg::kXyz2, At(i));
      std::string drawn;
      for (const auto& draw : gs.draws) {
        for (const Vertex& vertex : draw) drawn += std::to_string(static_cast<int>(vertex.x));
        drawn += ' ';
      }
      EXPECT_EQ(drawn, quiet ? c.without_kick : c.all);
    }
  }
}

TEST(Gif, PackedQWaitsForTheColourAndATagResetsIt) {
  // The primitive is a point, so each position draws at once and shows the state of that moment. Q
  // = 4 arrives with ST but reaches the vertex only when RGBAQ is written: the first draw has q 0,
  // the second 4. The second tag sets the waiting Q back to 1, and its own RGBAQ takes that.
  WatchedGs gs;
  // A packed colour keeps the low byte of each word, so 0x101 gives 1 and the whole is 0x04030201.
  const Quadword colour = Quadword::FromWords(0x101, 2, 3, 4);
  const Quadword position = PackedXyzf{24, 40, 0xABCDEF, 0x55}.Encode();
  const Quadword first[] = {PackedStq{0.25f, 0.5f, 4}.Encode(),
                            Quadword::FromWords(0x4001, 2, 0, 0), position, colour, position};
  const Quadword second[] = {colour, PackedFog{9}.Encode(), PackedAt(1)};
  gs.model.GifData(
      1, GifBuilder()
             .Packed({}, {GifReg::kSt, GifReg::kUv, GifReg::kXyzf2, GifReg::kRgbaq, GifReg::kXyzf2},
                     first)
             .Packed({}, {GifReg::kRgbaq, GifReg::kFog, GifReg::kXyz2}, second)
             .words());
  EXPECT_THAT(
      gs.draws,
      ElementsAre(ElementsAre(Vertex{1.5, 2.5, 0xABCDEF, 0, 0.25, 0.5, 0, 1, 2, 0x55}),
                  ElementsAre(Vertex{1.5, 2.5, 0xABCDEF, 0x04030201, 0.25, 0.5, 4, 1, 2, 0x55}),
                  ElementsAre(Vertex{1, 0, 0, 0x04030201, 0.25, 0.5, 1, 1, 2, 9})));
  EXPECT_EQ(gs.model.Statistics(),
            "GIF tags: PATH1 2, PATH2 0, PATH3 0; image 0 quadwords; register writes: 00:2 04:2 "
            "05:1 0A:1");
}

TEST(Gif, RegListsSkipDescriptorsIgnorePreAndEndInHalfAQuadword) {
  WatchedGs gs;
  GifBuilder gif;
  gif.Tag({});  // No loops, so the next quadword is a tag too.
  // Three registers fill one and a half quadwords, so At(8) is padding. At(7) falls to the A+D
  // descriptor, which a register list skips. PRIM 6 is a sprite: if PRE counted here, positions 1
  // and 2 would make one draw and not two points.
  gif.Tag({.nloop = 1,
           .pre = true,
           .prim = 6,
           .flg = GifFormat::kRegList,
           .nreg = 3,
           .regs = GifRegs({GifReg::kAddressData, GifReg::kXyz2, GifReg::kXyz2})});
  gif.Add({At(7), At(1)}).Add({At(2), At(8)});
  // NREG 0 means 16 registers, hence eight quadwords. Descriptors are read from the lowest nibble
  // up: fifteen are F and do nothing, and the last is 5, XYZ2, so just the final At(3) draws.
  gif.Tag({.nloop = 1, .flg = GifFormat::kRegList, .nreg = 0, .regs = 0x5FFFFFFFFFFFFFFF});
  for (u32 i = 0; i < 8; ++i) gif.Add({At(9), At(3)});
  gs.model.GifData(2, gif.words());
  ASSERT_EQ(gs.draws.size(), 3u);
  for (u32 i = 0; i < 3; ++i) EXPECT_EQ(gs.draws[i].back().x, i + 1);
  EXPECT_TRUE(gs.model.gif().paths[2].ExpectsTag());
}

TEST(Gif, PathsKeepTheirOwnPlaceInAPacket) {
  Gs model;
  const auto a = GifBuilder().Write(Reg::kTexa, 0x1100000022).words();
  const auto b = GifBuilder().Write(Reg::kFogCol, 0x33).words();
  // The packet is eight words: four of tag, two of value, two with the register's address. Six
  // words end after the value, so TEXA cannot change until the rest names it.
  model.GifData(2, std::span(a).first(6));
  model.GifData(3, b);
  EXPECT_EQ(model.registers().texa, 0u);
  model.GifWord(2, a[6]);
  model.GifWord(2, a[7]);
  EXPECT_EQ(model.registers().texa, 0x1100000022u);
  EXPECT_EQ(model.registers().fogcol, 0x33u);

  model.GifData(2, std::span(a).first(5));
  // Without the reset, path 2 would still be inside the data quadword and take the new tag's first
  // words for the rest of it.
  model.ResetPaths();
  model.GifData(2, GifBuilder().Write(Reg::kTexa, 1).words());
  EXPECT_EQ(model.registers().texa, 1u);
}

TEST(Gif, FieldModeDropsTheOffsetsFractionOfALine) {
  const auto y_of = [](u32 address, u64 smode2, bool rule) {
    WatchedGs gs({.half_line_rule = rule});
    gs.model.WritePrivileged(address, smode2);
    // In sixteenths, 0x8008 is 2048.5 and the position 0x8010 is 2049, a difference of 0.5.
    // Dropping the offset's fraction makes it 1.0.
    gs.model.WriteRegister(Reg::kXyOffset_1, XyOffset{0, 0x8008}.Encode());
    gs.model.WriteRegister(Reg::kXyz2, Xyz{0, 0x8010}.Encode());
    return gs.draws.at(0)[0].y;
  };
  EXPECT_EQ(y_of(privileged::kSmode2, 3, true), 1.0f);
  EXPECT_EQ(y_of(privileged::kSmode2, 3, false), 0.5f);
  EXPECT_EQ(y_of(privileged::kSmode2, 1, true), 0.5f);
  EXPECT_EQ(y_of(privileged::kSmode2 + 8, 3, true), 0.5f);
}

TEST(Gif, DrawsCarryTheirStateAndItsGeneration) {
  WatchedGs gs;
  // PRMODECONT 0 takes the attributes from PRMODE, so the ABE bit in PRIM has no effect.
  gs.model.GifData(1, GifBuilder()
                          .Write({{Reg::kPrMode, Prim{.tme = true, .ctxt = 1}.Encode()},
                                  {Reg::kPrModeCont, 0},
                                  {Reg::kPrim, Prim{.abe = true}.Encode()},
                                  {Reg::kPabe, 1},
                                  {Reg::kXyz2, 0},
                                  {Reg::kRgbaq, 5},
                                  {Reg::kXyz2, 0},
                                  {Reg::kTexFlush, 0},
                                  {Reg::kXyz2, 0}})
                          .words());
  ASSERT_EQ(gs.states.size(), 3u);
  EXPECT_EQ(gs.states[0].prim, (Prim{.tme = true, .ctxt = 1}.Encode()));
  // The state points into the model's live registers, so a collected state shows later register
  // writes through this pointer.
  EXPECT_EQ(gs.states[0].context, &gs.model.registers().contexts[1]);
  EXPECT_TRUE(gs.states[0].pabe);
  EXPECT_EQ(gs.states[1].generation, gs.states[0].generation);
  // A colour belongs to the vertex and leaves the generation alone; TEXFLUSH begins another.
  EXPECT_NE(gs.states[2].generation, gs.states[1].generation);
}

TEST(Gif, EffectsGetTheirParametersAndFinishComesAfterTheDrawing) {
  Gs model;
  std::vector<u64> seen;
  model.hooks.on_effect = [&](u64 value, const EffectParameters& p) {
    seen = {value, p.front(), p.back()};
  };
  // The first word of memory is 4 only if the point sent just before FINISH has been rasterised by
  // the time the hook runs.
  model.hooks.on_finish = [&] { seen.push_back(model.memory().words()[0]); };
  model.GifData(3, GifBuilder()
                       .Write({{EffectParameter(0), 1},
                               {EffectParameter(13), 2},
                               {Reg::kRunEffect, 3},
                               {Reg::kRgbaq, 4},
                               {Reg::kXyz2, 0},
                               {Reg::kFinish, 0}})
                       .words());
  EXPECT_THAT(seen, ElementsAre(3, 1, 2, 4));
}

TEST(Gif, RestoreBringsBackRegistersClutAndAHalfMadePrimitive) {
  WatchedGs gs;
  const auto load_clut = [&](u32 colour) {
    gs.model.GifData(
        3, GifBuilder()
               .Upload({100, 1, Psm::kCt32, 0, 0, 8, 2}, [=](int, int) { return colour; })
               .Write(Reg::kTex0_1, Tex0{.psm = Psm::kT4, .cbp = 100, .cld = ClutLoad::kAlways})
               .words());
  };
  load_clut(1);
  gs.model.WriteRegister(Reg::kPrim, Prim{PrimType::kLine}.Encode());
  gs.model.WriteRegister(Reg::kXyz2, At(5));
  const auto saved = gs.model.Save();

  for (u32 colour = 2; colour < 6; ++colour) load_clut(colour);  // Enough for tables to be reused.
  gs.model.WriteRegister(Reg::kPrim, Prim{PrimType::kSprite}.Encode());
  const u64 generation = gs.model.generation();
  const u64 clut_generation = gs.model.clut_generation();
  gs.model.Restore(*saved);

  // The counter moves on and does not return to its saved value, which would repeat a number that
  // other state has had.
  EXPECT_EQ(gs.model.generation(), generation + 1);
  EXPECT_NE(gs.model.clut_generation(), clut_generation);
  EXPECT_EQ((*gs.model.clut())[0], 1u);
  // Vertex 5 was waiting when the state was saved, so a single position now completes the line.
  gs.model.WriteRegister(Reg::kXyz2, At(6));
  ASSERT_EQ(gs.draws.size(), 1u);
  EXPECT_EQ(gs.draws[0][0].x, 5);
  EXPECT_EQ(Prim::Decode(gs.states[0].prim).type, PrimType::kLine);
}

TEST(Gif, TraceNamesWhereEachThingCameFrom) {
  test::LogCapture log;
  WatchedGs gs;
  gs.model.trace().enabled = true;
  const Quadword data[] = {PackedRgba{1, 2, 3, 4}.Encode(), PackedAt(3, 4)};
  GifBuilder gif;
  gif.Write(Reg::kXyOffset_2, XyOffset{32, 48}).Packed({}, {GifReg::kRgbaq, GifReg::kXyz2}, data);
  // The trace gives the address of a quadword's last word. The colour is the fourth quadword, at
  // 0x1030, and the position the fifth, at 0x1040, hence 103C and 104C.
  gs.model.GifData(3, gif.words(), 0x1000);
  gs.model.WriteRegister(Reg::kTrxDir, 3);
  EXPECT_EQ(
      log.Take(),
      "[gs] tag path 3 nloop 1 eop 1 pre 0 prim 0 flg 0 nreg 1 regs 000000000000000E\n"
      "[gs] xyoffset_2 (2, 3)\n"
      "[gs] tag path 3 nloop 1 eop 1 pre 1 prim 0 flg 0 nreg 2 regs 0000000000000051\n"
      "[gs] prim 0 tex0 tbp 0 tbw 0 psm 00 1x1 cbp 0 cpsm 0 csm 0 csa 0 cld 0 | "
      "(3.0,4.0)-(3.0,4.0) uv (0,0)-(0,0) st (0.000,0.000)-(0.000,0.000) q 1.000-1.000 "
      "rgba 01020304 z 0-0 from 0000103C xyz 0000104C\n"
      "[gs]   tex1 0 clamp 0 texa 0 tfx 0 tcc 0\n"
      "[gs]   frame fbp 0 fbw 0 psm 00 fbmsk 00000000; zbuf zbp 0 psm 00 zmsk 0; test 0 alpha 0\n"
      "[gs] transfer dir 3: src 0/0 psm 00 (0,0) -> dst 0/0 psm 00 (0,0), 0x0\n");
}

}  // namespace
}  // namespace ps2host::gs
