/*
 * Checks the software rasteriser against slower, plainer ways to draw. A `DrawJob`, made of a
 * `RasterState` and vertices, is drawn from the same noise pixel by pixel and by the quick loops,
 * and then memory and pixel counts must agree. `SpriteCase` and `StateOf` describe a state by
 * hand, and `RandomStates` makes them from a seed. Other tests look at when queued jobs must be
 * finished before another joins them, how bands share rows, when a job conflicts with itself, and
 * how mipmap levels and textures are worked out.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <random>

#include "gs_test_support.h"
#include "runtime/gs/raster/footprint.h"
#include "runtime/gs/raster/job_pool.h"
#include "runtime/gs/raster/pixel_pipeline.h"
#include "runtime/gs/raster/primitives.h"

namespace ps2host::gs {
namespace {

using testing::ElementsAre;

// Draws sprites 64 rows high through the registers of a model with software drawing on, so that
// the length of the job queue can be read after each. The scissor is opened first, because a zero
// one would leave a single pixel.
struct Canvas {
  Canvas() { model.WriteRegister(Reg::kScissor_1, Scissor{0, 2047, 0, 2047}.Encode()); }

  // Frame and texture are written before the positions, since the second XYZ2 completes the sprite
  // and draws with the registers as they stand. Without a texture TEX0 keeps its last value, but
  // TME is off, so it has no part in the draw.
  void Sprite(const Frame& frame, std::optional<Tex0> texture = {}, u32 width = 64) {
    model.WriteRegister(Reg::kFrame_1, frame.Encode());
    if (texture) model.WriteRegister(Reg::kTex0_1, texture->Encode());
    model.WriteRegister(Reg::kPrim,
                        Prim{.type = PrimType::kSprite, .tme = texture.has_value()}.Encode());
    model.WriteRegister(Reg::kXyz2, At(0, 0));
    model.WriteRegister(Reg::kXyz2, At(width, 64));
  }

  size_t queued() { return model.rasteriser().queued_jobs(); }

  Gs model;
};

// Whether a missing flush shows in the pixels depends on timing; the queue's length does not.
TEST(Rasteriser, ABatchEndsWhereBandsCouldSeeEachOther) {
  // A 64 by 64 sprite in a 32-bit frame of width 1 covers two pages of 32 blocks: `a` takes blocks
  // 0 to 63, `b` 64 to 127 and `c` 128 to 191. `from_b` starts at block 64, just where `b` does.
  const Frame a{.fbp = 0, .fbw = 1};
  const Frame b{.fbp = 2, .fbw = 1};
  const Frame c{.fbp = 4, .fbw = 1};
  const Tex0 from_b{.tbp0 = 64, .tbw = 1, .tw = 6, .th = 6};
  // Each case begins with one queued job that writes `a` and reads `b`. A second job that can run
  // beside it makes 2. One that touches what the first wrote or read, or uses its frame in another
  // layout, has the first finished and then waits alone, which makes 1. One that conflicts with
  // itself leaves nothing queued. Block 63 is the last of `a`, and column 64 of a frame 64 wide
  // falls on the page that holds rows 32 and up.
  const struct {
    const char* what;
    std::function<void(Canvas&)> then;
    size_t queued;
  } cases[] = {
      {"the same frame and texture", [&](Canvas& gs) { gs.Sprite(a, from_b); }, 2},
      {"a frame of its own", [&](Canvas& gs) { gs.Sprite(c, from_b); }, 2},
      {"reads what was drawn", [&](Canvas& gs) { gs.Sprite(c, Tex0{.tbp0 = 63}); }, 1},
      {"draws over what was read", [&](Canvas& gs) { gs.Sprite(b); }, 1},
      {"the frame in another format", [&](Canvas& gs) { gs.Sprite({.fbw = 1, .psm = Psm::kCt16}); },
       1},
      {"reads its own frame", [&](Canvas& gs) { gs.Sprite(b, from_b); }, 0},
      {"wider than its frame", [&](Canvas& gs) { gs.Sprite(c, {}, 65); }, 0},
  };
  for (const auto& test_case : cases) {
    Canvas gs;
    gs.Sprite(a, from_b);
    test_case.then(gs);
    EXPECT_EQ(gs.queued(), test_case.queued) << test_case.what;
    // Some jobs may still be waiting, and their pixels are counted only when drawn. The last case
    // is 65 wide, hence "at least".
    gs.model.FinishJobs();
    EXPECT_GE(gs.model.rasteriser().pixels_drawn(), 2u * 64 * 64) << test_case.what;
  }
}

// A band passes over a primitive only when none of its rows are the band's.
TEST(Rasteriser, ABandMeetsAPrimitiveThatHasOneOfItsRows) {
  for (u32 count = 1; count <= 9; ++count) {
    for (u32 index = 0; index < count; ++index) {
      const Band band{index, count};
      for (i32 y0 = 0; y0 < 90; y0 += 3) {
        for (i32 y1 = y0; y1 < y0 + 90; y1 += 5) {
          bool owns_one = false;
          // Both `y0` and `y1` belong to the primitive, so asking about each row from one to the
          // other gives the plain answer that `Meets` has to match.
          for (i32 y = y0; y <= y1; ++y) owns_one |= band.Owns(y);
          ASSERT_EQ(band.Meets(y0, y1), owns_one)
              << index << "/" << count << " " << y0 << "-" << y1;
        }
      }
    }
  }
}

TEST(Rasteriser, TheQueueIsBoundedAndOnlyFrameWritesAreCounted) {
  Canvas gs;
  // One job short of the limit. All of them draw to the same frame in the same format, so no
  // conflict ends the batch early.
  for (size_t i = 1; i < Rasteriser::kMaxQueuedJobs; ++i) gs.Sprite({.fbw = 1}, {}, 1);
  EXPECT_EQ(gs.queued(), 1023u);
  // The 1024th job fills the queue, which is then drawn and emptied. Its mask protects all frame
  // bits, so it adds nothing to the 1023 sprites of 1 by 64 pixels.
  gs.Sprite({.fbw = 1, .fbmsk = 0xFFFFFFFF}, {}, 1);
  EXPECT_EQ(gs.queued(), 0u);
  EXPECT_EQ(gs.model.rasteriser().pixels_drawn(), 1023u * 64);

  // One worker fewer than threads, but 1 for no threads and no more than 7 for sixteen.
  for (const auto [threads, workers] : {std::array{0u, 1u}, {2, 1}, {4, 3}, {16, 7}}) {
    EXPECT_EQ(JobPool::WorkersFor(threads), workers);
  }
}

// The state of a sprite, as far as it decides how its pixels can be worked out.
struct SpriteCase {
  const char* what;
  Prim prim;
  gs::Test test;
  // The defaults keep the buffers apart: frame from page 8, depth from page 24, texture from page
  // 64. `tbp0` counts blocks, 32 to a page, while the other two count pages. A case that wants an
  // overlap moves one of them.
  Frame frame{.fbp = 8, .fbw = 4};
  Zbuf zbuf{.zbp = 24, .psm = Psm::kZ24};
  Tex0 tex0{.tbp0 = 64 * 32, .tbw = 2, .psm = Psm::kT8, .tw = 7, .th = 6, .tcc = true};
  Tex1 tex1;
  Clamp clamp;
  Alpha alpha{.b = BlendColour::kDestination, .d = BlendColour::kDestination};
  bool fba = false;
  u32 fog = 0;
  float q = 1;
};

// Turns a case into what the rasteriser takes. The texture fields go through encoded registers,
// because `Texture` reads them from a context, and page numbers become block numbers. PABE and
// COLCLAMP have no field in `SpriteCase`, so a caller that wants them sets them on the result.
RasterState StateOf(const SpriteCase& sprite, const std::shared_ptr<const Clut>& clut) {
  ContextRegisters context;
  context.tex0 = sprite.tex0.Encode();
  context.tex1 = sprite.tex1.Encode();
  context.clamp = sprite.clamp.Encode();
  RasterState state;
  state.prim = sprite.prim;
  state.scissor = {.scax0 = 0, .scax1 = 2047, .scay0 = 0, .scay1 = 2047};
  state.texture = Texture(context, Texa{.ta0 = 0x40, .aem = true}.Encode(), clut);
  state.fog_colour = {0x10, 0x90, 0xF0, 0};
  state.test = sprite.test;
  state.alpha = sprite.alpha;
  state.fba = sprite.fba;
  state.fbmsk = sprite.frame.fbmsk;
  state.zmsk = sprite.zbuf.zmsk;
  state.frame = {sprite.frame.fbp * kBlocksPerPage, sprite.frame.fbw, sprite.frame.psm};
  // The depth buffer has no width of its own and goes by the frame's.
  state.depth = {sprite.zbuf.zbp * kBlocksPerPage, sprite.frame.fbw, sprite.zbuf.psm};
  return state;
}

// A sprite drawn a row at a time, in bands or at once, stores what pixel after pixel does, and
// writes as many frame pixels. Memory starts out as noise, so the tests and blends see both
// outcomes.
TEST(Rasteriser, SpritesByRowsStoreWhatPixelByPixelDoes) {
  // `Test` alone would mean `testing::Test` here, since `TEST` derives the surrounding class from
  // it.
  constexpr gs::Test kClears{.zte = true, .ztst = DepthTest::kAlways};
  constexpr gs::Test kDepthTested{.zte = true, .ztst = DepthTest::kGreaterEqual};
  constexpr Prim kFlat{.type = PrimType::kSprite};
  constexpr Prim kTextured{.type = PrimType::kSprite, .tme = true, .fst = true};
  constexpr Prim kBlendedTexture{.type = PrimType::kSprite, .tme = true, .abe = true, .fst = true};
  constexpr Tex0 kHighBitsOfTheFrame{
      .tbp0 = 64 * 32, .tbw = 2, .psm = Psm::kT8H, .tw = 7, .th = 6, .tcc = true};
  // Limits of 10 to 10 and 20 to 20 hold all samples at texel (10, 20). Where texture and frame
  // share a page and a layout, the sprite draws that very pixel, so pixels before it can see the
  // old value and those after it the new one. A loop that reads its texels ahead of its writes
  // would then store something else.
  constexpr Clamp kOneTexelThatIsDrawn{.wms = WrapMode::kRegionClamp,
                                       .wmt = WrapMode::kRegionClamp,
                                       .minu = 10,
                                       .maxu = 10,
                                       .minv = 20,
                                       .maxv = 20};
  // Each case changes the default sprite only in the fields that it names. In the repeated region,
  // `minu` is a mask and `maxu` is set on top: u = 77 becomes (77 & 0x3C) | 0x02 = 14.
  const SpriteCase cases[] = {
      {.what = "a clear of frame and depth", .prim = kFlat, .test = kClears},
      {.what = "a 16-bit frame with FBA and no depth test",
       .prim = kFlat,
       .frame = {.fbp = 8, .fbw = 4, .psm = Psm::kCt16},
       .fba = true},
      {.what = "a 24-bit frame over a 16-bit depth",
       .prim = kFlat,
       .test = kClears,
       .frame = {.fbp = 8, .fbw = 4, .psm = Psm::kCt24},
       .zbuf = {.zbp = 24, .psm = Psm::kZ16S}},
      {.what = "fogged",
       .prim = {.type = PrimType::kSprite, .fge = true},
       .test = kClears,
       .fog = 0x60},
      {.what = "a depth test that never passes",
       .prim = kFlat,
       .test = {.zte = true, .ztst = DepthTest::kNever}},
      {.what = "an alpha test that keeps depth alone",
       .prim = kFlat,
       .test =
           {.ate = true, .afail = AlphaFail::kDepthOnly, .zte = true, .ztst = DepthTest::kAlways}},
      {.what = "an alpha test that keeps the alpha",
       .prim = kFlat,
       .test =
           {.ate = true, .afail = AlphaFail::kRgbOnly, .zte = true, .ztst = DepthTest::kAlways}},
      {.what = "a frame mask",
       .prim = kFlat,
       .test = kClears,
       .frame = {.fbp = 8, .fbw = 4, .fbmsk = 0x00FF00FF}},
      {.what = "depth in the frame's words",
       .prim = kFlat,
       .test = kClears,
       .zbuf = {.zbp = 8, .psm = Psm::kZ16}},
      {.what = "a frame narrower than the sprite",
       .prim = kFlat,
       .test = kClears,
       .frame = {.fbp = 8, .fbw = 1}},
      {.what = "the destination alpha test", .prim = kFlat, .test = {.date = true, .datm = true}},
      {.what = "blended", .prim = {.type = PrimType::kSprite, .abe = true}, .test = kClears},
      {.what = "depth tested", .prim = kFlat, .test = kDepthTested},
      {.what = "an indexed texture, blended and depth tested",
       .prim = kBlendedTexture,
       .test = kDepthTested},
      {.what = "a 32-bit texture repeated beyond its size",
       .prim = kTextured,
       .tex0 = {.tbp0 = 64 * 32, .tbw = 1, .tw = 5, .th = 4, .tfx = TextureFunction::kDecal}},
      {.what = "a 4-bit texture in a repeated region",
       .prim = kTextured,
       .test = kClears,
       .tex0 = {.tbp0 = 64 * 32, .tbw = 2, .psm = Psm::kT4, .tw = 7, .th = 7, .csa = 3},
       .clamp = {.wms = WrapMode::kRegionRepeat,
                 .wmt = WrapMode::kRegionClamp,
                 .minu = 0x3C,
                 .maxu = 0x02,
                 .minv = 5,
                 .maxv = 40}},
      {.what = "a 24-bit texture from ST and Q, clamped",
       .prim = {.type = PrimType::kSprite, .tme = true},
       .test = kDepthTested,
       .tex0 = {.tbp0 = 64 * 32, .tbw = 2, .psm = Psm::kCt24, .tw = 7, .th = 6},
       .clamp = {.wms = WrapMode::kClamp, .wmt = WrapMode::kClamp},
       .q = 0.75f},
      {.what = "a texture that is its own frame, read at a pixel that it draws",
       .prim = kBlendedTexture,
       .frame = {.fbp = 64, .fbw = 2},
       .tex0 = {.tbp0 = 64 * 32, .tbw = 2, .tw = 7, .th = 6},
       .clamp = {.wms = WrapMode::kRegionClamp,
                 .wmt = WrapMode::kRegionClamp,
                 .minu = 10,
                 .maxu = 10,
                 .minv = 20,
                 .maxv = 20}},
      {.what =
           "an 8-bit texture in the bits that its 24-bit frame leaves, at a pixel that it draws",
       .prim = kBlendedTexture,
       .frame = {.fbp = 64, .fbw = 2, .psm = Psm::kCt24},
       .tex0 = kHighBitsOfTheFrame,
       .clamp = kOneTexelThatIsDrawn},
      {.what = "an 8-bit texture in the high bits of its 32-bit frame, at a pixel that it draws",
       .prim = kBlendedTexture,
       .frame = {.fbp = 64, .fbw = 2},
       .tex0 = kHighBitsOfTheFrame,
       .clamp = kOneTexelThatIsDrawn},
      {.what = "a 4-bit texture in the bits that its 24-bit depth leaves",
       .prim = kTextured,
       .test = kClears,
       .zbuf = {.zbp = 64, .psm = Psm::kZ24},
       .tex0 = {.tbp0 = 64 * 32, .tbw = 4, .psm = Psm::kT4HH, .tw = 8, .th = 7}},
      {.what = "a texture over a depth buffer of an unknown format",
       .prim = kTextured,
       .test = kDepthTested,
       .zbuf = {.zbp = 24, .psm = Psm{0x05}}},
      {.what = "a bilinear texture",
       .prim = kTextured,
       .tex1 = {.mmag = true, .mmin = MinFilter::kLinear}},
      {.what = "a mipmapped texture",
       .prim = {.type = PrimType::kSprite, .tme = true},
       .tex1 = {.mxl = 2, .mmin = MinFilter::kNearestMipmapNearest, .k = 20}},
  };
  // The fixed seed gives the same palette and noise in each run, so a failing case can be
  // repeated.
  std::mt19937 random(5);
  auto clut = std::make_shared<Clut>();
  for (u32& entry : *clut) entry = random();
  const LocalMemory noise = [&] {
    LocalMemory memory;
    for (u32& word : std::span(memory.words(), kMemoryBytes / 4)) word = random();
    return memory;
  }();

  for (const SpriteCase& sprite : cases) {
    // The left edge lies on a quarter of a pixel and the lower one on a half, so the rules for
    // partly covered pixels matter. Only the second vertex gets a depth and a colour, as a sprite
    // takes both from its last vertex.
    Vertex first{.x = 3.25f, .y = 2, .fog = sprite.fog};
    Vertex second{.x = 205, .y = 71.5f, .z = 0x00C0FFEE, .rgba = 0x70C0A0FF, .fog = sprite.fog};
    // U and V count sixteenths of a texel and apply where FST is set; S, T and Q serve the other
    // textured cases. They run to texel 300 by 150, well beyond the default texture of 128 by 64,
    // so wrapping takes part.
    first.u = 16 * 5 + 3;
    first.v = 16 * 2;
    second.u = 16 * 300;
    second.v = 16 * 150 + 9;
    first.s = 0.1f, first.t = 0.05f;
    second.s = 1.7f, second.t = 1.3f;
    first.q = second.q = sprite.q;
    const DrawJob job(StateOf(sprite, clut), std::array{first, second});

    LocalMemory by_pixel;
    std::memcpy(by_pixel.words(), noise.words(), kMemoryBytes);
    const u64 pixels = DrawSpriteByPixel(by_pixel, job, Band{});
    // The rasteriser shares out only a sprite whose rows keep to words of their own.
    for (const u32 bands : {1u, Footprint::ConflictsWithItself(job) ? 1u : 3u}) {
      LocalMemory by_rows;
      std::memcpy(by_rows.words(), noise.words(), kMemoryBytes);
      u64 written = 0;
      // The bands run one after another, so a difference comes from the sharing of rows and not
      // from timing. The counts add up to the whole only if no row is drawn twice or left out. A
      // job that conflicts with itself just repeats the single band.
      for (u32 band = 0; band < bands; ++band) written += DrawSprite(by_rows, job, {band, bands});
      EXPECT_EQ(written, pixels) << sprite.what;
      EXPECT_EQ(std::memcmp(by_rows.words(), by_pixel.words(), kMemoryBytes), 0)
          << sprite.what << ", in " << bands << " bands";
    }
  }
}

// Random states for sprites: every format, test, blend, texture function, wrap, filter and CLUT
// offset.
// Half of them keep to the usual ways to shade, which have loops of their own, and differ from
// those in one field at most, so that a loop entered one field too widely shows.
class RandomStates {
 public:
  // `common_` has to be filled before the noise, which takes about half of its words from it.
  explicit RandomStates(u32 seed) : random_(seed) {
    for (u32& entry : *clut_) entry = Draw();
    for (u32& value : common_) value = Draw();
    for (u32& word : std::span(noise_.words(), kMemoryBytes / 4))
      word = Chance(2) ? Draw() : Pick(common_);
  }

  // All choices come from this one generator, so a draw added or removed anywhere changes the
  // cases that follow it.
  u32 Draw() { return static_cast<u32>(random_()); }
  // `n` must not be 0, as it is the divisor.
  u32 Below(u32 n) { return Draw() % n; }
  // True about once in `n` times, so `!Chance(3)` holds for two cases in three.
  bool Chance(u32 n) { return Below(n) == 0; }
  // Returns a copy, so the choice outlives a caller's local array.
  template <typename Choices>
  auto Pick(const Choices& choices) -> std::remove_cvref_t<decltype(choices[0])> {
    return choices[Below(static_cast<u32>(std::size(choices)))];
  }

  // Half of the words hold one of a few values, which `Depth` draws from too, so that the depth
  // tests see equal depths.
  const LocalMemory& noise() const { return noise_; }
  u32 Depth(Psm psm) {
    return Chance(2) ? Draw() : Pick(common_) & u32{0xFFFFFFFF} >> (32 - ValueBits(psm));
  }

  // The case, and its state.
  std::pair<SpriteCase, RasterState> Next(bool usual) {
    constexpr Psm kFrames[] = {Psm::kCt32, Psm::kCt24, Psm::kCt16, Psm::kCt16S};
    constexpr Psm kDepths[] = {Psm::kZ32, Psm::kZ24, Psm::kZ16, Psm::kZ16S};
    // Over, add and subtract.
    constexpr std::array<BlendColour, 2> kBlends[] = {
        {BlendColour::kSource, BlendColour::kDestination},
        {BlendColour::kSource, BlendColour::kZero},
        {BlendColour::kZero, BlendColour::kSource}};
    SpriteCase sprite{.what = "random"};
    sprite.prim = {.type = PrimType::kSprite, .tme = !Chance(3), .abe = !Chance(3), .fst = true};
    sprite.test = {.zte = !Chance(4), .ztst = static_cast<DepthTest>(Below(4))};
    const std::array<BlendColour, 2> blend = Pick(kBlends);
    sprite.alpha = {
        .a = blend[0], .b = blend[1], .d = BlendColour::kDestination, .fix = Below(256)};
    // The buffers in the first half of memory, the texture mostly in the second.
    sprite.frame = {.fbp = Below(256), .fbw = 1 + Below(10), .psm = Pick(kFrames)};
    sprite.zbuf = {.zbp = Below(256), .psm = Pick(kDepths), .zmsk = Chance(4)};
    // The buffers start below page 256, which is block 8192, and seven textures in eight start at
    // or above it. The eighth may start anywhere, so some textures share memory with the frame or
    // the depth.
    sprite.tex0 = {.tbp0 = Chance(8) ? Below(16384) : 8192 + Below(8192),
                   .tbw = 1 + Below(8),
                   .psm = Pick(kAllPsms),
                   .tw = Below(Chance(4) ? 11 : 9),
                   .th = Below(Chance(4) ? 11 : 9),
                   .tcc = Chance(2),
                   .csa = Below(32)};
    sprite.clamp = {.wms = static_cast<WrapMode>(Below(4)),
                    .wmt = static_cast<WrapMode>(Below(4)),
                    .minu = Below(1024),
                    .maxu = Below(1024),
                    .minv = Below(1024),
                    .maxv = Below(1024)};
    // Kept aside until the state exists, since `SpriteCase` has no place for these two.
    bool pabe = false;
    const bool colclamp = !Chance(4);
    // One field off the usual ways, or any state at all.
    switch (usual ? Below(12) : 12) {
      // Each of these cases leaves the usual ways in one respect at most. Cases 7, 8 and 10 may
      // pick the value that is already there, and the state is then still a usual one.
      case 0: sprite.test.ate = true, sprite.test.atst = static_cast<AlphaTest>(Below(8)); break;
      case 1: sprite.test.date = true, sprite.test.datm = Chance(2); break;
      case 2: sprite.prim.fge = true, sprite.fog = Below(256); break;
      // This mask protects the top byte of a 32-bit pixel, its alpha; otherwise any bits at all
      // may be protected.
      case 3: sprite.frame.fbmsk = Chance(2) ? 0xFF000000 : Draw(); break;
      case 4: sprite.fba = true; break;
      case 5: pabe = true; break;
      case 6: sprite.tex0.tfx = static_cast<TextureFunction>(1 + Below(3)); break;
      case 7: sprite.alpha.a = static_cast<BlendColour>(Below(3)); break;
      case 8: sprite.alpha.b = static_cast<BlendColour>(Below(3)); break;
      case 9: sprite.alpha.c = static_cast<BlendFactor>(1 + Below(2)); break;
      case 10: sprite.alpha.d = static_cast<BlendColour>(Below(3)); break;
      // Nothing is changed, so the plain usual state gets its share of the cases too.
      case 11: break;
      // Decoding random bits reaches combinations that the choices above leave out, so the test
      // and blend from there are replaced as a whole.
      default:
        sprite.test = gs::Test::Decode(Draw());
        sprite.alpha = Alpha::Decode(u64{Draw()} << 32 | Draw());
        sprite.prim.fge = Chance(2), sprite.fog = Below(256);
        sprite.frame.fbmsk = Chance(2) ? 0 : Draw();
        sprite.fba = Chance(2), pabe = Chance(2);
        sprite.tex0.tfx = static_cast<TextureFunction>(Below(4));
    }
    // Filtered or not, and now and then with mipmaps, which are sampled by the plain form alone.
    sprite.tex1 = {.mxl = Chance(6) ? 1 + Below(6) : 0,
                   .mmag = Chance(2),
                   .mmin = static_cast<MinFilter>(Below(6)),
                   .k = static_cast<i32>(Below(64)) - 32};
    // Comes after the switch because `StateOf` copies the fields; a later change to `sprite` would
    // not reach the state.
    RasterState state = StateOf(sprite, clut_);
    state.pabe = pabe;
    state.colclamp = colclamp;
    return {sprite, state};
  }

 private:
  std::mt19937 random_;
  std::shared_ptr<Clut> clut_ = std::make_shared<Clut>();
  // So few values that stored and incoming depths are often equal, which is what tells a test for
  // greater from one for greater or equal.
  std::array<u32, 4> common_;
  LocalMemory noise_;
};

// A pixel shaded through the loop that its state's kind has stores what the plain pipeline does.
TEST(Rasteriser, ShadingByKindStoresWhatThePlainPipelineDoes) {
  // Both memories start with the same noise and are not reset, so each fragment is drawn over what
  // the earlier ones left.
  RandomStates random(7);
  LocalMemory plain;
  LocalMemory by_kind;
  std::memcpy(plain.words(), random.noise().words(), kMemoryBytes);
  std::memcpy(by_kind.words(), random.noise().words(), kMemoryBytes);
  u32 of_a_kind = 0;
  for (int n = 0; n < 20000; ++n) {
    const auto [sprite, raster_state] = random.Next(n % 2 == 0);
    const ShadeState state(raster_state);
    // Counts the states that have a loop of their own. Without the check at the end, the test
    // could pass while nearly all cases went the plain way.
    of_a_kind += ShadeKindOf(state).has_value();
    const Fragment fragment{.x = random.Below(640),
                            .y = random.Below(448),
                            .z = random.Depth(sprite.zbuf.psm),
                            .colour = Colour::Unpack(random.Draw()),
                            .fog = static_cast<i32>(random.Below(256)),
                            .u = static_cast<float>(random.Below(4096)) / 4,
                            .v = static_cast<float>(random.Below(4096)) / 4};
    const bool wrote = ShadePixel(plain, raster_state, fragment);
    // The callable gets the state that the chosen loop works with, and has to shade with that one,
    // not with `state` from outside. Its result comes back through `WithShadeKind` and must agree
    // with `ShadePixel`.
    EXPECT_EQ(WithShadeKind(state,
                            [&](const ShadeState& fixed) {
                              return ShadeFragment(by_kind.words(), fixed, by_kind, fragment);
                            }),
              wrote)
        << "case " << n;
    // Only the words of this fragment's own frame and depth pixels are compared, since all of
    // memory would be too much for 20000 cases; the sprite tests do compare all of it. A bit
    // address divided by 32 gives the index of the word.
    for (const PixelBuffer& buffer : {raster_state.frame, raster_state.depth}) {
      const u32 word = buffer.BitAddress(fragment.x, fragment.y) / 32;
      ASSERT_EQ(by_kind.words()[word], plain.words()[word]) << "case " << n;
    }
  }
  EXPECT_GT(of_a_kind, 2000u);
}

// The same for sprites of random states and places, with edges anywhere in a block or page and at
// each of the memory's ends.
TEST(Rasteriser, RandomSpritesByRowsStoreWhatPixelByPixelDoes) {
  RandomStates random(11);
  const auto below = [&](u32 n) { return random.Below(n); };
  const auto chance = [&](u32 n) { return random.Chance(n); };
  LocalMemory by_pixel;
  LocalMemory by_rows;
  const LocalMemory& noise = random.noise();

  u32 by_rows_drawn = 0;
  for (int n = 0; n < 400; ++n) {
    const auto [sprite, state] = random.Next(n % 2 == 0);
    // x lies on quarters of a pixel and y on halves. The second corner is at least one pixel
    // further right and down, so the corners come in order and the sprite has an area.
    Vertex first{.x = static_cast<float>(below(700)) + 0.25f * below(4),
                 .y = static_cast<float>(below(300)) + 0.5f * below(2),
                 .fog = sprite.fog};
    Vertex second = first;
    // Width and height are chosen apart: mostly up to 40 by 24, and one time in four each up to
    // 600 or 200, enough to cross several pages.
    second.x += static_cast<float>(1 + below(chance(4) ? 600 : 40));
    second.y += static_cast<float>(1 + below(chance(4) ? 200 : 24));
    second.z = random.Depth(sprite.zbuf.psm);
    second.rgba = random.Draw();
    // Up to 1200 texels, past the largest texture size of 1024, so wrapping comes into play at all
    // sizes.
    first.u = below(16 * 1200), first.v = below(16 * 1200);
    second.u = below(16 * 1200), second.v = below(16 * 1200);
    // Drawn in one band, because random buffers and textures may overlap, and the result then
    // depends on the order of the rows.
    const DrawJob job(state, std::array{first, second});
    if (job.bounds.empty()) continue;

    std::memcpy(by_pixel.words(), noise.words(), kMemoryBytes);
    std::memcpy(by_rows.words(), noise.words(), kMemoryBytes);
    const u64 pixels = DrawSpriteByPixel(by_pixel, job, Band{});
    EXPECT_EQ(DrawSprite(by_rows, job, Band{}), pixels) << "case " << n;
    ASSERT_EQ(std::memcmp(by_rows.words(), by_pixel.words(), kMemoryBytes), 0) << "case " << n;
    // Compares the reference with the noise, to count the cases that changed memory. Two sprites
    // that both store nothing would agree without proving much.
    by_rows_drawn += std::memcmp(by_pixel.words(), noise.words(), kMemoryBytes) != 0;
  }
  EXPECT_GT(by_rows_drawn, 200u);  // Most cases store something.
}

// Triangles of random states, shapes and places, drawn in one band or in one of three, store what
// testing every pixel of their bounds does. Their corners lie on whole pixels, halves or
// sixteenths, so that edges run through pixels' centres, flat and upright ones among them, some
// are slivers or have no area at all, some reach beyond the scissor, and a few lie off the grid.
TEST(Rasteriser, RandomTrianglesStoreWhatTestingEveryPixelDoes) {
  RandomStates random(13);
  const auto below = [&](u32 n) { return random.Below(n); };
  const auto chance = [&](u32 n) { return random.Chance(n); };
  // From 0 up to, but not including, `most`, in 65536 steps.
  const auto uniform = [&](float most) {
    return most * static_cast<float>(below(1 << 16)) / 65536;
  };
  LocalMemory by_pixel;
  LocalMemory by_rows;
  const LocalMemory& noise = random.noise();
  constexpr PrimType kTriangles[] = {PrimType::kTriangle, PrimType::kTriangleStrip,
                                     PrimType::kTriangleFan};

  u32 drawn = 0;
  for (int n = 0; n < 500; ++n) {
    // The state was made for a sprite, so the type, the kind of shading and the kind of texture
    // coordinates are chosen again. Without FST the texture goes by S, T and Q.
    auto [sprite, state] = random.Next(n % 2 == 0);
    state.prim.type = random.Pick(kTriangles);
    state.prim.iip = chance(2);
    state.prim.fst = chance(2);
    // One triangle in three gets a small scissor that can cut it or miss it. Its limits are
    // inclusive, so a random size of 0 still leaves one column or row.
    if (chance(3)) {
      const u32 x0 = below(400), y0 = below(300);
      state.scissor = {
          .scax0 = x0, .scax1 = x0 + below(300), .scay0 = y0, .scay1 = y0 + below(200)};
    }
    const float grid = std::array{1.0f, 0.5f, 0.0625f}[below(3)];
    // Corners lie from `reach` before the middle to just under `reach` beyond it, so a small
    // triangle spans about 24 pixels at most and a large one about 1200.
    const u32 reach = chance(3) ? 12 : 600;
    const auto place = [&](float from) {
      const float offset = static_cast<float>(below(2 * reach)) - static_cast<float>(reach);
      // Rounds to the grid: 10.3 becomes 10.5 on a grid of halves. One coordinate in forty then
      // gets 1/64 more, a quarter of the finest step, which puts it off all three grids.
      return std::round((from + offset) / grid) * grid + (chance(40) ? 1.0f / 64 : 0.0f);
    };
    const float x = static_cast<float>(below(700)) - 50;
    const float y = static_cast<float>(below(450)) - 30;
    std::array<Vertex, 3> corners;
    for (Vertex& corner : corners) {
      // Q is 0 at one corner in eight, so that dividing by it is covered; elsewhere it lies from
      // 0.25 up to 2.25.
      corner = {.x = place(x),
                .y = place(y),
                .z = random.Depth(sprite.zbuf.psm),
                .rgba = random.Draw(),
                .s = uniform(2),
                .t = uniform(2),
                .q = chance(8) ? 0 : 0.25f + uniform(2),
                .u = below(16 * 1200),
                .v = below(16 * 1200),
                .fog = below(256)};
    }
    if (chance(10)) {  // On one line, or all but on it.
      // Puts the third corner as far beyond the second as the second is from the first: (10, 20)
      // and (14, 22) give (18, 24), which has no area. Half of the time y then gets one grid step
      // more, which leaves a sliver.
      corners[2].x = corners[0].x + 2 * (corners[1].x - corners[0].x);
      corners[2].y = corners[0].y + 2 * (corners[1].y - corners[0].y) + (chance(2) ? grid : 0);
    }
    const DrawJob job(state, corners);
    // Happens where the scissor or the shape leaves nothing to draw.
    if (job.bounds.empty()) continue;
    // Both ways of drawing get the same band, so one band of three is checked by itself and not
    // only as part of a sum.
    const Band band = chance(3) ? Band{below(3), 3} : Band{};

    std::memcpy(by_pixel.words(), noise.words(), kMemoryBytes);
    std::memcpy(by_rows.words(), noise.words(), kMemoryBytes);
    const u64 pixels = DrawTriangleByPixel(by_pixel, job, band);
    EXPECT_EQ(DrawTriangle(by_rows, job, band), pixels) << "case " << n;
    ASSERT_EQ(std::memcmp(by_rows.words(), by_pixel.words(), kMemoryBytes), 0) << "case " << n;
    drawn += std::memcmp(by_pixel.words(), noise.words(), kMemoryBytes) != 0;
  }
  EXPECT_GT(drawn, 200u);  // Most cases store something.
}

// Bands need words of their own; one thread drawing a sprite by rows needs only that it never
// writes the bits that it samples, which a 24-bit buffer leaves to a texture in the high bits.
TEST(Footprint, ATextureInTheBitsThatABufferLeavesConflictsOnlyInWords) {
  constexpr Prim kTextured{.type = PrimType::kSprite, .tme = true, .fst = true};
  constexpr gs::Test kClears{.zte = true, .ztst = DepthTest::kAlways};
  // In the last case there is no texture: frame and depth both start at page 8 and write the same
  // 24 bits, so the job conflicts with itself through its writes alone.
  const struct {
    SpriteCase sprite;
    // Whether two uses of memory meet in the same 32-bit word. This is the default question, the
    // one that decides about sharing rows among bands.
    bool in_words;
    // Whether they meet in the same bits of a word. A 24-bit depth writes bits 0 to 23 and kT4HH
    // reads 28 to 31, so they share words but no bits; a 32-bit depth writes those bits too.
    bool in_bits;
  } cases[] = {
      {{.what = "a texture of its own", .prim = kTextured}, false, false},
      {{.what = "in the high bits of a 24-bit depth",
        .prim = kTextured,
        .test = kClears,
        .zbuf = {.zbp = 64, .psm = Psm::kZ24},
        .tex0 = {.tbp0 = 64 * 32, .tbw = 4, .psm = Psm::kT4HH, .tw = 8, .th = 7}},
       true,
       false},
      {{.what = "in the high bits of a 32-bit depth",
        .prim = kTextured,
        .test = kClears,
        .zbuf = {.zbp = 64, .psm = Psm::kZ32},
        .tex0 = {.tbp0 = 64 * 32, .tbw = 4, .psm = Psm::kT4HL, .tw = 8, .th = 7}},
       true,
       true},
      {{.what = "in the high bits of a 24-bit frame",
        .prim = kTextured,
        .frame = {.fbp = 64, .fbw = 2, .psm = Psm::kCt24},
        .tex0 = {.tbp0 = 64 * 32, .tbw = 2, .psm = Psm::kT8H, .tw = 7, .th = 6}},
       true,
       false},
      {{.what = "an 8-bit texture in a 24-bit frame",
        .prim = kTextured,
        .frame = {.fbp = 64, .fbw = 2, .psm = Psm::kCt24},
        .tex0 = {.tbp0 = 64 * 32, .tbw = 2, .psm = Psm::kT8, .tw = 7, .th = 6}},
       true,
       true},
      {{.what = "a 24-bit frame over a 24-bit depth",
        .prim = {.type = PrimType::kSprite},
        .test = kClears,
        .frame = {.fbp = 8, .fbw = 4, .psm = Psm::kCt24},
        .zbuf = {.zbp = 8, .psm = Psm::kZ24}},
       true,
       true},
  };
  const auto clut = std::make_shared<Clut>();
  for (const auto& test_case : cases) {
    const DrawJob job(StateOf(test_case.sprite, clut),
                      std::array{Vertex{.x = 0, .y = 0}, Vertex{.x = 64, .y = 32}});
    EXPECT_EQ(Footprint::ConflictsWithItself(job), test_case.in_words) << test_case.sprite.what;
    EXPECT_EQ(Footprint::ConflictsWithItself(job, Footprint::Sharing::kBits), test_case.in_bits)
        << test_case.sprite.what;
  }
}

TEST(Mipmaps, LevelsAndKeys) {
  // With MTBA, levels 1 to 3 are placed right behind level 0. That one has 256 by 256 texels of 4
  // bytes, or 1024 blocks, and the next two take 256 and 64, so the levels start at 1024, 1280 and
  // 1344. The width halves from 4 to 2 to 1 and stays there. Levels 4 to 6 come from MIPTBP2.
  ContextRegisters context{.tex0 = Tex0{.tbw = 4, .tw = 8, .th = 8}.Encode(),
                           .miptbp2 = MipTbp{40, 1, 50, 2, 60, 3}.Encode()};
  // MXL 7 is more than the last level, 6, so the chain has seven levels and the key holds 6.
  Tex1 tex1{.mxl = 7,
            .mmag = true,
            .mmin = MinFilter::kLinearMipmapNearest,
            .mtba = true,
            .l = 2,
            .k = -1};
  context.tex1 = tex1.Encode();
  EXPECT_EQ(MipLevels(context),
            (MipChain{7, {0, 1024, 1280, 1344, 40, 50, 60}, {4, 2, 1, 1, 1, 2, 3}}));
  // K = -1 goes into the key as twelve bits, hence 0xFFF.
  EXPECT_EQ(MipmapKey(context), 2u | 6 << 2 | 4 << 5 | 1 << 8 | 2 << 10 | 0xFFF << 16);

  // LCM takes the level from K alone, and with K = -1 the key is 0, even though the filter still
  // names mipmaps.
  tex1.lcm = true;
  context.tex1 = tex1.Encode();
  EXPECT_EQ(MipmapKey(context), 0u);
  // This filter uses no mipmaps, so the chain is level 0 alone in spite of MXL 3.
  context.tex1 = Tex1{.mxl = 3, .mmin = MinFilter::kLinear}.Encode();
  EXPECT_EQ(MipLevels(context), (MipChain{1, {0}, {4}}));
}

TEST(Texture, DecodesTheCurrentTextureWithoutADraw) {
  Gs model;
  model.software_raster = false;
  std::vector<u32> pixels;
  u32 width = 0;
  u32 height = 0;
  // Called before any texture is set, when the call merely has to return; its result is not
  // checked.
  model.DecodeTexture(pixels, width, height);
  // The upload is 2 by 2 pixels with values 1 to 4, but TW 1 and TH 0 make the texture 2 by 1, so
  // only 1 and 2 come out. A 24-bit texel has no alpha of its own and gets TA0, here 9, in its top
  // byte.
  model.GifData(
      3, GifBuilder()
             .Upload({64, 1, Psm::kCt24, 0, 0, 2, 2}, [](int x, int y) { return 1 + x + 2 * y; })
             .Write(Reg::kTexa, Texa{.ta0 = 9})
             .Write(Reg::kTex0_1, Tex0{.tbp0 = 64, .tbw = 1, .psm = Psm::kCt24, .tw = 1})
             .words());
  model.DecodeTexture(pixels, width, height);
  EXPECT_THAT(pixels, ElementsAre(0x09000001, 0x09000002));
  EXPECT_EQ(width, 2u);
}

}  // namespace
}  // namespace ps2host::gs
