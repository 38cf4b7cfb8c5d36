// Blending, the three tests, and the masks and formats of the buffers.
#include <algorithm>
#include <cmath>

#include "support/gs/scene_builder.h"

namespace test {
namespace {

// The alpha, 0x50, has its top bit clear, so the forced alpha bit of FBA shows up in the result.
constexpr u32 kSource = Rgba(220, 40, 130, 0x50);
constexpr u32 kDepth = SceneBuilder::kBackdropDepth;

// Every choice of A, B, C and D.
GsScene Blends(bool clamp) {
  // A factor of 224 / 128 = 1.75, enough to push colours past 255 and show clamping apart from
  // wrapping: 220 * 1.75 is 385, which clamps to 255 or wraps to 129.
  constexpr int kFix = 0xE0;
  SceneBuilder scene(clamp ? "blends_clamped" : "blends_wrapping");
  scene.Write(Reg::kColClamp, clamp);
  for (int i = 0; i < 81; ++i) {
    // Reads i as four base-3 digits, so the 81 cells cover each combination once. For i = 50 they
    // are a = 2, b = 1, c = 2, d = 1: zero minus the backdrop, times the fixed factor, plus the
    // backdrop.
    const int a = i % 3, b = i / 3 % 3, c = i / 9 % 3, d = i / 27;
    scene.Write(Reg::kAlpha_1,
                Alpha{static_cast<BlendColour>(a), static_cast<BlendColour>(b),
                      static_cast<BlendFactor>(c), static_cast<BlendColour>(d), kFix});
    scene.Sprite(Cell(i, 7), {.abe = true}, {.rgba = kSource});
    scene.ExpectOver(Cell(i, 7), [&](u32 backdrop) {
      // The order of these entries, and of `colours` below, has to match the numeric values of the
      // enums that the digits are cast to above.
      const int factors[] = {Channel(kSource, 3), Channel(backdrop, 3), kFix};
      const auto channel = [&](int index) {
        const int colours[] = {Channel(kSource, index), Channel(backdrop, index), 0};
        // Rounds down rather than towards zero, which matters when A - B is negative: -10 * 80 /
        // 128 is -6.25 and must give -7, where integer division would give -6.
        const int value =
            static_cast<int>(std::floor((colours[a] - colours[b]) * factors[c] / 128.0)) +
            colours[d];
        return clamp ? std::clamp(value, 0, 255) : value & 0xFF;
      };
      // Blending touches the colours only; the source's alpha is written as it is.
      return Rgba(channel(0), channel(1), channel(2), Channel(kSource, 3));
    });
  }
  return scene.Finish();
}

// A source alpha above 0x80 weighs the colour more than once.
GsScene StrongSourceAlpha() {
  SceneBuilder scene("strong_source_alpha");
  scene.Write(Reg::kColClamp, 1);
  const int alphas[] = {0x80, 0xC0, 0xF2, 0xFF};
  // The first four cells show the weighted source alone, the last four add the backdrop.
  for (int i = 0; i < 8; ++i) {
    const int alpha = alphas[i % 4];
    const bool over = i >= 4;
    const u32 source = Rgba(100, 60, 20, alpha);
    scene.Write(Reg::kAlpha_1,
                Alpha{BlendColour::kSource, BlendColour::kZero, BlendFactor::kSourceAlpha,
                      over ? BlendColour::kDestination : BlendColour::kZero});
    scene.Sprite(Cell(i), {.abe = true}, {.rgba = source});
    scene.ExpectOver(Cell(i), [&](u32 backdrop) {
      const auto channel = [&](int index) {
        // 0x80 weighs as one, so 0xC0 turns 100 into 150 and 0xFF turns it into 199. No term is
        // negative here, so integer division rounds as the blend does.
        return std::min(
            Channel(source, index) * alpha / 128 + (over ? Channel(backdrop, index) : 0), 255);
      };
      return Rgba(channel(0), channel(1), channel(2), alpha);
    });
  }
  return scene.Finish();
}

// Each comparison and each way of failing, with an alpha below, at and above the reference.
GsScene AlphaTests() {
  // Indexed by the comparison, then by whether alpha is below, at or above the reference; "++-" is
  // less or equal.
  constexpr const char* kPasses[8] = {"---", "+++", "+--", "++-", "-+-", "-++", "--+", "+-+"};
  // The bits of the frame still written when the test fails, by AFAIL: none, all, none (depth
  // only), and colour without alpha.
  constexpr u32 kWrittenOnFailure[4] = {0, 0xFFFFFFFF, 0, 0x00FFFFFF};
  SceneBuilder scene("alpha_tests");
  for (int atst = 0; atst < 8; ++atst) {
    for (int afail = 0; afail < 4; ++afail) {
      scene.Write(Reg::kTest_1, Test{.ate = true,
                                     .atst = static_cast<AlphaTest>(atst),
                                     .aref = 0x51,
                                     .afail = static_cast<AlphaFail>(afail),
                                     .zte = true,
                                     .ztst = DepthTest::kAlways});
      for (int step = 0; step < 3; ++step) {
        const Area area{16 * afail + 5 * step, 8 * atst, 4, 7};
        // Alphas 0x50, 0x51 and 0x52 against the reference 0x51.
        const u32 colour = kSource + Rgba(0, 0, 0, step);
        const bool passes = kPasses[atst][step] == '+';
        const u32 written = passes ? 0xFFFFFFFF : kWrittenOnFailure[afail];
        scene.Sprite(area, {}, {.rgba = colour, .z = 5});
        scene.ExpectOver(area,
                         [&](u32 backdrop) { return (colour & written) | (backdrop & ~written); });
        // Depth changes on a pass, or on a failure whose action is to write depth alone.
        if (passes || afail == 2) scene.ExpectDepth(area, [](int, int) { return 5; });
      }
    }
  }
  return scene.Finish();
}

// Each comparison with a depth behind, at and before the buffer's: written, masked, and not tested.
void DrawDepthTests(SceneBuilder& scene) {
  // By comparison, then depth below, equal to or above the buffer's. Greater depths are nearer, so
  // the third row is greater or equal.
  constexpr const char* kPasses[4] = {"---", "+++", "-++", "--+"};
  for (int row = 0; row < 3; ++row) {
    Zbuf zbuf = scene.ZbufRegister();
    // Only the middle row masks depth writes; the register is written again for each sprite, so
    // the last row leaves it unmasked.
    zbuf.zmsk = row == 1;
    const bool tested = row != 2;
    for (int i = 0; i < 12; ++i) {
      const Area area{16 * (i / 3) + 5 * (i % 3), 8 * row, 4, 7};
      const u32 z = kDepth - 1 + i % 3;
      scene.Write(
          {{Reg::kZbuf_1, zbuf.Encode()},
           {Reg::kTest_1, Test{.zte = tested, .ztst = static_cast<DepthTest>(i / 3)}.Encode()}});
      scene.Sprite(area, {}, {.rgba = kSource, .z = z});
      if (tested && kPasses[i / 3][i % 3] == '-') continue;
      scene.Expect(area, kSource);
      // The masked row and the row with testing off must both leave the depth at the backdrop's
      // value.
      if (row == 0) scene.ExpectDepth(area, [z](int, int) { return z; });
    }
  }
}

// A 24-bit frame has no alpha, and so passes.
void DrawDestinationAlphaTests(SceneBuilder& scene, Psm psm) {
  for (const bool datm : {false, true}) {
    scene.Write(Reg::kTest_1, Test{.date = true, .datm = datm});
    scene.Fill(Cell(8 + datm), kSource);
    scene.ExpectOver(Cell(8 + datm), [&](u32 backdrop) {
      // The test compares the top bit of the stored alpha with DATM. That bit survives in 16-bit
      // frames too, so one rule serves them and 32-bit ones.
      return psm == Psm::kCt24 || (backdrop >> 31 != 0) == datm ? kSource : backdrop;
    });
  }
  // Turns the tests off again, or they would reject pixels in the cells drawn next.
  scene.Write(Reg::kTest_1, 0);
}

// Expects the tests to be off and the registers otherwise as the scene began. It leaves the last
// frame mask set, so it has to be the last to draw in a scene.
void DrawMasksAndBlends(SceneBuilder& scene, Psm psm) {
  // The backdrop as blending reads it from this frame.
  const auto read = [psm](u32 backdrop) {
    // A missing alpha reads as 0x80, a factor of one. A 16-bit frame gives back the top five bits
    // of each colour and an alpha of 0 or 0x80.
    if (psm == Psm::kCt24) return (backdrop & 0xFFFFFF) | 0x80000000;
    return psm == Psm::kCt32 ? backdrop : backdrop & 0x80F8F8F8;
  };

  // The source times the destination's alpha.
  scene.Write(Reg::kAlpha_1, Alpha{BlendColour::kSource, BlendColour::kZero,
                                   BlendFactor::kDestinationAlpha, BlendColour::kZero});
  scene.Sprite(Cell(10), {.abe = true}, {.rgba = Rgba(128, 64, 0, 0)});
  scene.ExpectOver(Cell(10), [&](u32 backdrop) {
    const int alpha = Channel(read(backdrop), 3);
    // 128 * alpha / 128 is alpha itself and 64 * alpha / 128 is half of it, so the destination's
    // alpha can be read off the red channel.
    return Rgba(alpha, alpha / 2, 0, 0);
  });

  // PABE blends only where the source's alpha has its top bit.
  scene.Write({{Reg::kAlpha_1, SceneBuilder::kAdditive.Encode()}, {Reg::kPabe, 1}});
  scene.Sprite(Cell(11), {.abe = true}, {.rgba = Rgba(0, 96, 0, 0x7F)});
  scene.Expect(Cell(11), Rgba(0, 96, 0, 0x7F));
  scene.Sprite(Cell(12), {.abe = true}, {.rgba = Rgba(0, 96, 0, 0x80)});
  // Adds whole words, which is right only while the backdrop's green plus 96 stays within 255 and
  // carries nothing into blue.
  scene.ExpectOver(
      Cell(12), [&](u32 backdrop) { return (read(backdrop) & 0xFFFFFF) + Rgba(0, 96, 0, 0x80); });

  scene.Write(Reg::kFba_1, 1);
  scene.Fill(Cell(13), kSource);
  // 0x50 becomes 0xD0 where the frame stores alpha.
  scene.Expect(Cell(13), kSource | 0x80000000);
  scene.Write(Reg::kFba_1, 0);

  int cell = 14;
  // Set bits are protected. The first mask lets only alpha through; the second cuts through
  // channels, so red 0xDC writes just 0xC0 over the backdrop's low six bits.
  for (const u32 mask : {0x00FFFFFFu, 0x80F0003Fu}) {
    Frame frame = scene.FrameRegister();
    frame.fbmsk = mask;
    scene.Write(Reg::kFrame_1, frame);
    scene.Fill(Cell(cell), kSource);
    scene.ExpectOver(Cell(cell++),
                     [&](u32 backdrop) { return (backdrop & mask) | (kSource & ~mask); });
  }
}

GsScene Buffers(const char* name, Psm frame_psm, Psm depth_psm) {
  SceneBuilder scene(name, frame_psm, depth_psm);
  DrawDepthTests(scene);
  DrawDestinationAlphaTests(scene, frame_psm);
  DrawMasksAndBlends(scene, frame_psm);
  return scene.Finish();
}

}  // namespace

void AddPixelScenes(std::vector<GsScene>& scenes) {
  scenes.insert(
      scenes.end(),
      {Blends(true), Blends(false), AlphaTests(), Buffers("buffers_32", Psm::kCt32, Psm::kZ32),
       Buffers("buffers_24", Psm::kCt24, Psm::kZ24), Buffers("buffers_16", Psm::kCt16, Psm::kZ16),
       Buffers("buffers_16s", Psm::kCt16S, Psm::kZ16S), StrongSourceAlpha()});
}

}  // namespace test
