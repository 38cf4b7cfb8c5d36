// Texture formats, CLUTs, wrap modes, texture functions and filters.
#include <algorithm>

#include "support/gs/scene_builder.h"

namespace test {
namespace {

constexpr u32 kTexture = SceneBuilder::kTextureBlock;
constexpr u32 kClut = kTexture + 1024;
// TA0 is the alpha of 24-bit texels and of 16-bit ones whose top bit is clear, TA1 of those with
// it set. AEM makes black transparent unless that bit is set.
constexpr Texa kTexa{.ta0 = 0x30, .aem = true, .ta1 = 0xB0};
constexpr Prim kTextured{.tme = true};

// A texture of 16 x 16 that is shown as it is.
Tex0 Decal(Psm psm, u32 base = kTexture) {
  // TW and TH are powers of two, so 4 means 16 texels. TBW counts 64 pixels, and pages of the
  // 8-bit and 4-bit formats are 128 wide.
  return {.tbp0 = base,
          .tbw = 2,
          .psm = psm,
          .tw = 4,
          .th = 4,
          .tcc = true,
          .tfx = TextureFunction::kDecal};
}

void UploadTexture(SceneBuilder& scene, const Tex0& tex0, const PixelRule& texel) {
  scene.Upload({tex0.tbp0, tex0.tbw, tex0.psm, 0, 0, 16, 16}, texel);
}

// Black at (0, 0), with an alpha whose top bit is set in every other column.
u32 Pattern(int x, int y) { return Rgba(16 * x, 16 * y, 8 * (x ^ y), x % 2 * 0x80 + y); }

u32 Palette(int index) { return Pattern(index % 16, index / 16); }

// How a colour is stored in a direct format, and what it then reads as under `kTexa`.
u32 Narrowed(u32 rgba, Psm psm) {
  if (ValueBits(psm) != 16) return rgba;
  return Channel(rgba, 0) >> 3 | Channel(rgba, 1) >> 3 << 5 | Channel(rgba, 2) >> 3 << 10 |
         rgba >> 31 << 15;
}

// Takes the colour from before `Narrowed`. That works because Pattern's red, green and blue are
// multiples of 8, so the cut to five bits loses nothing.
u32 AsRead(u32 rgba, Psm psm) {
  const u32 rgb = rgba & 0xFFFFFF;
  if (ValueBits(psm) == 32) return rgba;
  if (ValueBits(psm) == 16 && rgba >> 31 != 0) return rgb | kTexa.ta1 << 24;
  return rgb == 0 ? 0 : rgb | kTexa.ta0 << 24;
}

// In a CLUT of 16 x 16, entries 8-15 of every 32 have changed places with entries 16-23.
void UploadClut256(SceneBuilder& scene, u32 base, Psm cpsm) {
  scene.Upload({base, 1, cpsm, 0, 0, 16, 16}, [cpsm](int x, int y) {
    const int place = 16 * y + x;
    // Place 8 is in the second eight and takes entry 16; place 16 is in the third and takes entry
    // 8. The first and fourth eights stay where they are.
    const int eighth = place / 8 % 4;
    return Narrowed(Palette(place + (eighth == 1 ? 8 : eighth == 2 ? -8 : 0)), cpsm);
  });
}

int Index8(int x, int y) { return 16 * y + x; }
int Index4(int x, int y) { return (x + 3 * y) % 16; }

GsScene TextureFormats() {
  SceneBuilder scene("texture_formats");
  scene.Write(Reg::kTexa, kTexa);
  UploadClut256(scene, kClut, Psm::kCt32);
  int cell = 0;
  for (const Psm psm : kAllPsms) {
    Tex0 tex0 = Decal(psm, kTexture + 64 * cell);
    tex0.cbp = kClut;
    tex0.cld = ClutLoad::kAlways;
    const auto index = ValueBits(psm) == 8 ? Index8 : Index4;
    UploadTexture(scene, tex0, [&](int x, int y) {
      return IsIndexed(psm) ? index(x, y) : Narrowed(Pattern(x, y), psm);
    });
    // This write also loads the CLUT, so the palette must be in memory before it.
    scene.Write(Reg::kTex0_1, tex0);
    scene.Sprite(Cell(cell), kTextured);
    scene.Expect(Cell(cell++), [&](int x, int y) {
      return IsIndexed(psm) ? Palette(index(x, y)) : AsRead(Pattern(x, y), psm);
    });
  }

  // Without AEM, black has an alpha like any other colour.
  scene.Write(
      {{Reg::kTexa, Texa{.ta0 = 0x55}.Encode()}, {Reg::kTex0_1, Decal(Psm::kCt24).Encode()}});
  // The texture is the one that cell 0 left at kTexture, so what is read here depends on the first
  // entry of kAllPsms.
  scene.Sprite(Cell(cell), kTextured);
  scene.Expect(Cell(cell), [](int x, int y) { return (Pattern(x, y) & 0xFFFFFF) | 0x55000000; });
  return scene.Finish();
}

GsScene ClutModes() {
  SceneBuilder scene("clut_modes");
  scene.Write(Reg::kTexa, kTexa);
  Tex0 t8 = Decal(Psm::kT8);
  Tex0 t4 = Decal(Psm::kT4, kTexture + 64);
  UploadTexture(scene, t8, Index8);
  UploadTexture(scene, t4, Index4);
  int cell = 0;
  // Writes the register, which may load the CLUT, and draws one cell; `entry` names the palette
  // entry that each pixel must show. The calls below fill all 16 cells, so one more would lie
  // outside the scene.
  const auto show = [&](Reg reg, const Tex0& tex0, Psm cpsm, const PixelRule& entry) {
    scene.Write(reg, tex0);
    scene.Sprite(Cell(cell), kTextured);
    scene.Expect(Cell(cell++), [&](int x, int y) { return AsRead(Palette(entry(x, y)), cpsm); });
  };
  const auto from = [](int first) {
    return [first](int x, int y) { return first + Index4(x, y); };
  };

  t8.cld = t4.cld = ClutLoad::kAlways;
  t8.cbp = kClut;
  t4.cbp = kClut + 64;
  t4.csa = 3;
  for (const Psm cpsm : {Psm::kCt32, Psm::kCt24, Psm::kCt16, Psm::kCt16S}) {
    t8.cpsm = t4.cpsm = cpsm;
    UploadClut256(scene, t8.cbp, cpsm);
    show(Reg::kTex0_1, t8, cpsm, Index8);
    // Colours 200 to 215 are not what the 8-bit load left in this part of the CLUT, so a missed
    // 4-bit load shows.
    scene.Upload({t4.cbp, 1, cpsm, 0, 0, 8, 2},
                 [&](int x, int y) { return Narrowed(Palette(200 + 8 * y + x), cpsm); });
    show(Reg::kTex0_1, t4, cpsm, from(200));
  }

  // That last load replaced entries 48 to 63 only. Another CSA selects what was there before.
  t4.cld = ClutLoad::kNever;
  // Entries 112 to 127 still come from the last 8-bit load, in the CT16S format that t4.cpsm
  // holds.
  t4.csa = 7;
  show(Reg::kTex0_1, t4, t4.cpsm, from(7 * 16));

  // A row that TEXCLUT places, loaded through TEX2, which leaves the texture where it is.
  scene.Upload({kClut + 128, 5, Psm::kCt16, 32, 9, 256, 1},
               [](int x, int) { return Narrowed(Palette(255 - x), Psm::kCt16); });
  // CBW counts 64 pixels and COU 16, so the row starts at (32, 9) in a buffer 320 wide, just as it
  // was uploaded.
  scene.Write(Reg::kTexClut, TexClut{.cbw = 5, .cou = 2, .cov = 9});
  const Tex0 row{.psm = Psm::kT4,
                 .cbp = kClut + 128,
                 .cpsm = Psm::kCt16,
                 .csm = ClutStorage::kCsm2,
                 .cld = ClutLoad::kAlways};
  show(Reg::kTex2_1, row, Psm::kCt16, [](int x, int y) { return 255 - Index4(x, y); });

  // A conditional load happens only when its base is not the remembered one.
  t4.cpsm = Psm::kCt32;
  // `in_memory` is the first palette entry put at the base, `shown` the first that must be drawn.
  // They differ where the load must be skipped.
  const auto load = [&](ClutLoad cld, u32 cbp, int in_memory, int shown) {
    scene.Upload({cbp, 1, Psm::kCt32, 0, 0, 8, 2},
                 [&](int x, int y) { return Palette(in_memory + 8 * y + x); });
    t4.cld = cld;
    t4.cbp = cbp;
    show(Reg::kTex0_1, t4, Psm::kCt32, from(shown));
  };
  load(ClutLoad::kAlwaysSetCbp0, kClut, 32, 32);
  // Base 0 is kClut already, so the CLUT keeps 32 although memory now has 96.
  load(ClutLoad::kIfNotCbp0, kClut, 96, 32);
  load(ClutLoad::kAlwaysSetCbp1, kClut + 8, 128, 128);
  load(ClutLoad::kIfNotCbp1, kClut + 8, 160, 128);
  // Base 1 is kClut + 8, so this loads. Base 0 is still kClut, so the next line loads as well.
  load(ClutLoad::kIfNotCbp1, kClut, 192, 192);
  load(ClutLoad::kIfNotCbp0, kClut + 8, 240, 240);
  return scene.Finish();
}

// Texels -4 to 11 of a texture of 8 x 8, in every pair of modes.
GsScene WrapModes() {
  // Rows are wrap modes. Texel -4 repeats to 4, clamps to 0, clamps to the region at 3, and under
  // region repeat gives (-4 & 3) | 8 = 8.
  constexpr int kTexels[4][16] = {{4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3},
                                  {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 7, 7, 7, 7},
                                  {3, 3, 3, 3, 3, 3, 3, 3, 4, 5, 6, 7, 8, 8, 8, 8},
                                  {8, 9, 10, 11, 8, 9, 10, 11, 8, 9, 10, 11, 8, 9, 10, 11}};
  SceneBuilder scene("wrap_modes");
  Tex0 tex0 = Decal(Psm::kCt32);
  UploadTexture(scene, tex0, Pattern);
  // The size drops to 2^3 = 8 only after 16 x 16 texels are uploaded, because region repeat
  // reaches texel 11, beyond the texture's edge.
  tex0.tw = tex0.th = 3;
  scene.Write(Reg::kTex0_1, tex0);
  for (int i = 0; i < 16; ++i) {
    const auto x = static_cast<float>(Cell(i).x);
    const auto y = static_cast<float>(Cell(i).y);
    // The 3 and 8 are the lowest and highest texel for region clamp, but the mask and the fixed
    // bits for region repeat.
    scene.Write(Reg::kClamp_1,
                Clamp{static_cast<WrapMode>(i % 4), static_cast<WrapMode>(i / 4), 3, 8, 3, 8});
    // S / Q runs from -1 / 2 to 3 / 2; times 8 texels that is -4 to 12, one texel a pixel.
    scene.Draw(
        {.type = PrimType::kSprite, .tme = true},
        {{.x = x, .y = y, .stq = {-1, -1, 2}}, {.x = x + 16, .y = y + 16, .stq = {3, 3, 2}}});
    scene.Expect(Cell(i),
                 [&](int u, int v) { return Pattern(kTexels[i % 4][u], kTexels[i / 4][v]); });
  }
  return scene.Finish();
}

GsScene TextureFunctionsAndFog() {
  constexpr u32 kTexel = Rgba(200, 100, 10, 0xA0);
  constexpr u32 kVertex = Rgba(0xC0, 0x40, 0x80, 0x70);
  // Modulated, the colour is (300, 50, 10) and the alpha 0x8C.
  constexpr u32 kResults[4][2] = {{Rgba(255, 50, 10, 0x70), Rgba(255, 50, 10, 0x8C)},
                                  {Rgba(200, 100, 10, 0x70), kTexel},
                                  {Rgba(255, 162, 122, 0x70), Rgba(255, 162, 122, 0xFF)},
                                  {Rgba(255, 162, 122, 0x70), Rgba(255, 162, 122, 0xA0)}};
  SceneBuilder scene("texture_functions_and_fog");
  Tex0 tex0 = Decal(Psm::kCt32);
  UploadTexture(scene, tex0, [](int, int) { return kTexel; });
  for (int i = 0; i < 8; ++i) {
    tex0.tfx = static_cast<TextureFunction>(i / 2);
    tex0.tcc = i % 2 != 0;
    scene.Write(Reg::kTex0_1, tex0);
    scene.Sprite(Cell(i), kTextured, {.rgba = kVertex});
    // Rows are texture functions, columns TCC; without TCC the alpha is the vertex's. Both
    // highlights add that alpha, 112, to the modulated colour: 50 + 112 = 162. With TCC the first
    // also adds it to the texel's alpha and stops at 0xFF.
    scene.Expect(Cell(i), kResults[i / 2][i % 2]);
  }

  scene.Write(Reg::kFogCol, FogCol{0, 64, 255});
  scene.Sprite(Cell(8), {.fge = true}, {.rgba = kTexel, .fog = 255});
  // The products are divided by 256, so even the full coefficient takes a little off: 200 * 255 /
  // 256 = 199. Alpha is not fogged.
  scene.Expect(Cell(8), Rgba(199, 99, 9, 0xA0));
  scene.Draw({.type = PrimType::kTriangleStrip, .fge = true},
             {{0, 48, kTexel},
              {.x = 64, .y = 48, .rgba = kTexel, .fog = 192},
              {0, 64, kTexel},
              {.x = 64, .y = 64, .rgba = kTexel, .fog = 192}});
  // Fog rises by 192 over 64 pixels. At x = 32 it is 96, and red is 200 * 96 / 256 = 75.
  scene.Expect({0, 48, 64, 16}, [](int x, int) {
    const int f = 3 * x;
    return Rgba(200 * f / 256, (100 * f + 64 * (255 - f)) / 256, (10 * f + 255 * (255 - f)) / 256,
                0xA0);
  });
  return scene.Finish();
}

// Two triangles over the area, with the given coordinates on its left and right.
void Quad(SceneBuilder& scene, Area area, PackedStq left, PackedStq right) {
  const auto corner = [&](int across, int down) {
    return Corner{.x = static_cast<float>(area.x + across * area.width),
                  .y = static_cast<float>(area.y + down * area.height),
                  .stq = across == 0 ? left : right};
  };
  scene.Draw({.type = PrimType::kTriangleStrip, .tme = true},
             {corner(0, 0), corner(1, 0), corner(0, 1), corner(1, 1)});
}

GsScene Filters() {
  SceneBuilder scene("filters");
  const PixelRule ramp = [](int x, int y) { return Rgba(16 * x, 16 * y, 0, 0x80); };
  UploadTexture(scene, Decal(Psm::kCt32), ramp);
  scene.Write(Reg::kTex0_1, Decal(Psm::kCt32));
  // Under repeat, the linear filter would blend texel 15 into the left and top edges.
  scene.Write(Reg::kClamp_1, Clamp{WrapMode::kClamp, WrapMode::kClamp});

  // Four times enlarged. A texel's own colour lies at its centre, two pixels in.
  scene.Draw({.type = PrimType::kSprite, .tme = true, .fst = true},
             {{0, 0}, {.x = 32, .y = 32, .u = 8, .v = 8}});
  scene.Expect({0, 0, 32, 32}, [&](int x, int y) { return ramp(x / 4, y / 4); });
  scene.Write(Reg::kTex1_1, Tex1{.mmag = true});
  scene.Draw({.type = PrimType::kTriangleStrip, .tme = true, .fst = true},
             {{32, 0},
              {.x = 64, .y = 0, .u = 8},
              {.x = 32, .y = 32, .v = 8},
              {.x = 64, .y = 32, .u = 8, .v = 8}});
  // Pixel x lies (x - 2) / 4 texels from the first centre, and each texel adds 16. At x = 10 that
  // gives 32, texel 2's own colour.
  scene.Expect({32, 0, 32, 32}, [](int x, int y) {
    return Rgba(4 * std::max(x - 2, 0), 4 * std::max(y - 2, 0), 0, 0x80);
  });

  // In perspective: the right edge is half as far away as the left.
  scene.Write(Reg::kTex1_1, 0);
  Quad(scene, {0, 32, 64, 16}, {0, 0, 1}, {2, 0, 2});
  // S / Q is 2x / (64 + x), times 16 texels. At x = 32 that is texel 10, where interpolation
  // without perspective would give 8.
  scene.Expect({0, 32, 64, 16}, [&](int x, int) { return ramp(32 * x / (64 + x), 0); });
  return scene.Finish();
}

GsScene Mipmaps() {
  SceneBuilder scene("mipmaps");
  // Red tells the level, green the texel's column in it.
  const auto texel = [](int level, int column) { return Rgba(48 * level, 16 * column, 128, 0x80); };
  for (u32 level = 0; level <= 4; ++level) {
    // These addresses must agree with the MIPTBP registers below. Level 4 is a single texel.
    scene.Upload({kTexture + 32 * level, 2, Psm::kCt32, 0, 0, 16u >> level, 16u >> level},
                 [&](int x, int) { return texel(level, x); });
  }
  scene.Write(
      {{Reg::kTex0_1, Decal(Psm::kCt32).Encode()},
       {Reg::kClamp_1, Clamp{WrapMode::kClamp, WrapMode::kClamp}.Encode()},
       {Reg::kMipTbp1_1, MipTbp{kTexture + 32, 2, kTexture + 64, 2, kTexture + 96, 2}.Encode()},
       {Reg::kMipTbp2_1, MipTbp{kTexture + 128, 2}.Encode()}});
  int cell = 0;
  // S goes from 0 to Q, so S / Q covers the 16 texels once whatever `q` is. `q` changes only the
  // level: log2(1 / q), or K / 16 instead when LCM is set.
  const auto show = [&](const Tex1& tex1, float q, const std::function<u32(int x)>& colour) {
    scene.Write(Reg::kTex1_1, tex1);
    Quad(scene, Cell(cell), {0, 0, q}, {q, 0, q});
    scene.Expect(Cell(cell++), [&](int x, int) { return colour(x); });
  };
  const auto level = [&](int n) { return [&, n](int x) { return texel(n, x >> n); }; };

  constexpr MinFilter kNearest = MinFilter::kNearestMipmapNearest;
  show({.mxl = 4, .mmin = kNearest}, 2, level(0));
  show({.mxl = 4, .mmin = kNearest}, 0.25f, level(2));
  // L doubles the level of 2 and K takes off 16 / 16, which gives 3.
  show({.mxl = 4, .mmin = kNearest, .l = 1, .k = -16}, 0.25f, level(3));
  show({.mxl = 4, .mmin = kNearest}, 1.0f / 256, level(4));
  show({.mxl = 1, .mmin = kNearest}, 0.25f, level(1));
  show({.mxl = 4, .mmin = MinFilter::kNearest}, 0.25f, level(0));
  // 23 / 16 is nearest to 1, while 24 / 16 on the next line rounds up to 2.
  show({.lcm = true, .mxl = 4, .mmin = kNearest, .k = 23}, 0.125f, level(1));
  show({.lcm = true, .mxl = 4, .mmin = kNearest, .k = 24}, 1, level(2));

  // A quarter of the way from level 1 to level 2.
  show({.lcm = true, .mxl = 4, .mmin = MinFilter::kNearestMipmapLinear, .k = 20}, 1,
       [](int x) { return Rgba(60, 12 * (x / 2) + 4 * (x / 4), 128, 0x80); });
  // Filtered, level 1 rises by 8 for each pixel and level 2 by 4, between their texels' centres.
  const auto green1 = [](int x) { return 8 * std::clamp(x - 1, 0, 14); };
  // A texel of level 2 is four pixels wide, with its centre at 2. The last centre, 12 further on,
  // gives 48.
  const auto green2 = [](int x) { return 4 * std::clamp(x - 2, 0, 12); };
  show({.lcm = true, .mxl = 4, .mmin = MinFilter::kLinearMipmapNearest, .k = 16}, 1,
       [&](int x) { return Rgba(48, green1(x), 128, 0x80); });
  // K of 24 is half way between the levels: red is 48 * 1.5 = 72, and at x = 6 green is (40 + 16)
  // / 2 = 28.
  show({.lcm = true, .mxl = 4, .mmin = MinFilter::kLinearMipmapLinear, .k = 24}, 1,
       [&](int x) { return Rgba(72, (green1(x) + green2(x)) / 2, 128, 0x80); });
  return scene.Finish();
}

// The frame as its own texture, and as the source of a local copy.
GsScene Feedback() {
  SceneBuilder scene("feedback");
  const PixelRule drawn = [](int x, int y) {
    return x < 8 ? Rgba(255, 200, 0, 0x80) : SceneBuilder::Backdrop(x, y);
  };
  scene.Fill({0, 0, 8, 16}, drawn(0, 0));
  Tex0 frame = Decal(Psm::kCt32, kSceneFramePage * kBlocksPerPage);
  // The frame buffer is 64 pixels wide, so Decal's 2 would place the rows wrongly.
  frame.tbw = 1;
  scene.Write(Reg::kTex0_1, frame);
  // Samples the pixels that the fill has just drawn, so they must be in GS memory before the
  // sprite reads them.
  scene.Sprite(Cell(10), kTextured);
  scene.Expect(Cell(10), drawn);

  scene.Transfer(TransferDirection::kLocalToLocal, {frame.tbp0, 1},
                 {frame.tbp0, 1, Psm::kCt32, 5, 3, 16, 16});
  // Source and destination overlap. The copy's expectation comes second because it must stand
  // there, worked out as if the whole source had been read first.
  scene.Expect(Cell(0), drawn);
  scene.Expect({5, 3, 16, 16}, drawn);
  return scene.Finish();
}

}  // namespace

void AddTextureScenes(std::vector<GsScene>& scenes) {
  scenes.insert(scenes.end(), {TextureFormats(), ClutModes(), WrapModes(), TextureFunctionsAndFog(),
                               Filters(), Mipmaps(), Feedback()});
}

}  // namespace test
