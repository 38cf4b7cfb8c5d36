// The animated textures of the missions drawn by the software GS into their targets: two layers of
// a source of four coloured quadrants, each sampled where its moving texture coordinates put it,
// mixed by the layer's alpha.
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "lifted/effects/flares/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/tables.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/runtime/gs_path3.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using path3::Boot;
using path3::Upload;

using Rgb = std::array<double, 3>;

// Texture coordinates of one layer at the centre of a target pixel.
struct Uv {
  double u, v;
};
using LayerAt = std::function<Uv(double px, double py)>;

// The source's quadrants: top left 1, top right 0, bottom left 2, bottom right 3.
u8 QuadrantIndex(i32 x, i32 y, i32 size) {
  const bool right = x >= size / 2, bottom = y >= size / 2;
  return bottom ? (right ? 3 : 2) : (right ? 0 : 1);
}

double Wrap(double coordinate) { return coordinate - std::floor(coordinate); }

// A sample well inside a quadrant, or false where filtering would mix two of them.
bool Inside(const Uv& at) {
  const double margin = 3.0 / 128;
  for (const double c : {Wrap(at.u), Wrap(at.v)}) {
    if (std::fabs(c - 0.5) < margin || c < margin || c > 1 - margin) return false;
  }
  return true;
}

u8 IndexAt(const Uv& at) {
  return QuadrantIndex(static_cast<i32>(Wrap(at.u) * 128), static_cast<i32>(Wrap(at.v) * 128), 128);
}

Rgb Channels(u32 abgr) {
  return {static_cast<double>(abgr & 0xFF), static_cast<double>(abgr >> 8 & 0xFF),
          static_cast<double>(abgr >> 16 & 0xFF)};
}

class ScrollPixels : public RuntimeTest {
 protected:
  ScrollPixels() {
    Packet2dBuffers[0] = buffers[0], Packet2dBuffers[1] = buffers[1];
    Stub(KickGifScratchpadPacket, [](Ptr<void> packet, i32 quadwords) {
      hw::GifChannel->WaitUntilIdle();
      hw::GifChannel->madr = packet.address;
      hw::GifChannel->qwc = static_cast<u32>(quadwords);
      hw::GifChannel->chcr = hw::kStart | hw::kFromMemory;
    });
  }

  // A source of four quadrants, 128 x 128 unless `size` says otherwise, at `block`, 8-bit or 4-bit,
  // with its palette at `palette`; `upside_down` exchanges its top and bottom halves.
  void UploadSource(u32 block, gs::Psm psm, u32 palette, const std::array<u32, 4>& colours,
                    bool upside_down = false, i32 size = 128) {
    std::vector<u32> texels;
    const bool nibbles = psm == gs::Psm::kT4;
    const i32 per_word = nibbles ? 8 : 4;
    for (i32 y = 0; y < size; ++y) {
      for (i32 x = 0; x < size; x += per_word) {
        u32 word = 0;
        for (i32 i = 0; i < per_word; ++i) {
          const u32 index = QuadrantIndex(x + i, upside_down ? size - 1 - y : y, size);
          word |= nibbles ? index << (4 * i) : index << (8 * i);
        }
        texels.push_back(word);
      }
    }
    Upload(NewBytes(path3::UploadRoom(texels)), block, static_cast<u32>(size / 64), psm,
           static_cast<u32>(size), static_cast<u32>(size), texels);
    // The palette's first entries lie in its first row under either layout.
    std::vector<u32> entries(nibbles ? 16 : 256, 0x80FFFFFF);
    for (size_t i = 0; i < colours.size(); ++i) entries[i] = colours[i];
    Upload(NewBytes(path3::UploadRoom(entries)), palette, 1, gs::Psm::kCt32, nibbles ? 8 : 16,
           nibbles ? 2 : 16, entries);
  }

  Picture Draw(const std::function<void()>& upload, Fn<void()> routine, u32 target, u32 size,
               const std::string& name) {
    Run([&] {
      Boot();
      upload();
      routine();
      hw::GifChannel->WaitUntilIdle();
      sceGsSyncPath(0, 0);
    });
    Picture picture = GsPixels(target, size, size);
    picture.SavePng(name + ".png");
    return picture;
  }

  // Compares every pixel whose samples lie inside a quadrant with `expected`; returns how many.
  static i32 Compare(const Picture& picture,
                     const std::function<bool(double, double, Rgb&)>& expected) {
    i32 checked = 0;
    for (u32 y = 0; y < picture.height; ++y) {
      for (u32 x = 0; x < picture.width; ++x) {
        Rgb want;
        if (!expected(x + 0.5, y + 0.5, want)) continue;
        const u32 got = picture.At(x, y);
        const Rgb have = {static_cast<double>(got >> 16 & 0xFF),
                          static_cast<double>(got >> 8 & 0xFF), static_cast<double>(got & 0xFF)};
        for (i32 c = 0; c < 3; ++c) {
          if (std::fabs(have[c] - want[c]) > 2) {
            ADD_FAILURE() << "pixel " << x << ", " << y << " channel " << c << ": " << have[c]
                          << " for " << want[c];
            return checked;
          }
        }
        ++checked;
      }
    }
    return checked;
  }

  const Ptr<void> buffers[2] = {NewBytes(2048), NewBytes(2048)};
};

constexpr std::array<u32, 4> kQuadrants{0x800000FF, 0x8000FF00, 0x80FF0000, 0x80FFFFFF};

// The second layer over the first, both opaque texels: (second - first) x alpha / 128 + first.
bool Blended(const LayerAt& first, const LayerAt& second, double alpha, double px, double py,
             Rgb& out) {
  const Uv a = first(px, py), b = second(px, py);
  if (!Inside(a) || !Inside(b)) return false;
  const Rgb under = Channels(kQuadrants[IndexAt(a)]), over = Channels(kQuadrants[IndexAt(b)]);
  for (i32 c = 0; c < 3; ++c) out[c] = (over[c] - under[c]) * alpha / 128 + under[c];
  return true;
}

TEST_F(ScrollPixels, TheMirrorTextureShowsItsSourceMovedLeftUnderItselfFlippedAndMovedRight) {
  // c = 512: the first layer starts a quarter of the way across, the second three quarters back
  // from twice that; the sine of 1 gives the second layer alpha 80. The second routine's own
  // blend and test are replaced before it draws, so its picture is the same.
  BattleFrameCounter = 512;
  SineTable[0] = 1.0f;
  const double x = 0.25;
  const LayerAt first = [&](double px, double py) { return Uv{x + px / 128, py / 128}; };
  const LayerAt second = [&](double px, double py) { return Uv{x + 2 - px / 128, 1 - py / 128}; };
  for (const auto& [routine, name] : {std::pair{RenderScrollTextureMirror, "scroll_mirror"},
                                      {RenderScrollTextureMirror2, "scroll_mirror2"}}) {
    SCOPED_TRACE(name);
    const Picture picture = Draw([&] { UploadSource(0x3040, gs::Psm::kT8, 0x3E60, kQuadrants); },
                                 routine, 0x2F40, 128, name);
    const i32 checked = Compare(picture, [&](double px, double py, Rgb& out) {
      return Blended(first, second, 80, px, py, out);
    });
    EXPECT_GT(checked, 128 * 128 / 2);
  }
}

TEST_F(ScrollPixels, EachPanelShowsItsSourceUnderItselfFlippedWithTheOffsetsExchanged) {
  const Ptr<MissionHeader> header = NewBytes(0x200).As<MissionHeader>();
  CurrentMission = header;
  const auto& flares = Stub(DrawLightFlare);
  ObjectPools[1] = New<ObjectRecord>(81);
  struct Case {
    Fn<void()> routine;
    u32 target, size, source, second, palette;
    bool crossing;
    const char* name;
  };
  const std::vector<Case> cases{
      {RenderScrollTextureA, 0x3540, 128, 0x3240, 0x3240, 0x3E40, false, "panel_a"},
      {DrawFlareAndScrollTextureA, 0x3540, 128, 0x3240, 0x3240, 0x3E40, false, "flare_panel_a"},
      {RenderScrollTextureB, 0x3140, 64, 0x3180, 0x3180, 0x3E28, false, "panel_b"},
      {RenderScrollTextureC, 0x3340, 128, 0x3440, 0x3440, 0x3E60, false, "panel_c"},
      {AnimateObjectsAndScrollTexture, 0x3540, 128, 0x33C0, 0x3400, 0x3E40, true,
       "crossing_panel"}};
  // c = 1024 + 256: S0 = 1280 / 2048 and T0 = 256 / 1024; the sine of -0.5 gives alpha 56.
  BattleFrameCounter = 1024 + 256;
  SineTable[0] = -0.5f;
  const double s0 = 1280.0 / 2048, t0 = 0.25, back = (2048 - 1280) / 2048.0;
  // The second source of the crossing panel, under the same palette, is the first upside down,
  // so that a layer drawn from the wrong one shows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture picture = Draw(
        [&] {
          UploadSource(c.source, gs::Psm::kT8, c.palette, kQuadrants);
          if (c.second != c.source)
            UploadSource(c.second, gs::Psm::kT8, c.palette, kQuadrants, true);
        },
        c.routine, c.target, c.size, c.name);
    const double across = c.size;
    const LayerAt first = [&](double px, double py) {
      return Uv{s0 + px / across, t0 + py / across};
    };
    const LayerAt second = [&](double px, double py) {
      if (c.crossing) return Uv{back + px / across, 1 - (t0 + py / across)};
      return Uv{t0 + 1 - px / across, s0 + 1 - py / across};
    };
    const i32 checked = Compare(picture, [&](double px, double py, Rgb& out) {
      return Blended(first, second, 56, px, py, out);
    });
    EXPECT_GT(checked, static_cast<i32>(c.size * c.size / 3));
  }
  EXPECT_THAT(flares, ElementsAre(std::tuple(Ptr<Vec4>(header.address + 0x1E0))));
}

TEST_F(ScrollPixels, TheCrossTextureAddsHalfItsSecondSourceOverItsFirstAtHalfSize) {
  const Ptr<MissionHeader> header = NewBytes(0x200).As<MissionHeader>();
  CurrentMission = header;
  const auto& flares = Stub(DrawLightFlare);
  // c = 256: both layers start a quarter of the way down, the first a quarter and the second
  // three quarters across.
  BattleFrameCounter = 256 + 1024;
  constexpr std::array<u32, 4> kFirst{0x800000C0, 0x8000C000, 0x80C00000, 0x80606060};
  constexpr std::array<u32, 4> kSecond{0x80000060, 0x80006000, 0x80600000, 0x80303030};
  const double x = 0.25, back = 0.75;
  for (const auto& [routine, name] : {std::pair{RenderScrollTextureCross, "scroll_cross"},
                                      {DrawFlareAndScrollTextureCross, "flare_scroll_cross"}}) {
    SCOPED_TRACE(name);
    const Picture picture = Draw(
        [&] {
          UploadSource(0x3380, gs::Psm::kT4, 0x3E64, kFirst);
          UploadSource(0x33A0, gs::Psm::kT4, 0x3E65, kSecond);
        },
        routine, 0x3340, 64, name);
    const i32 checked = Compare(picture, [&](double px, double py, Rgb& out) {
      const Uv a{x + px / 64, x + py / 64}, b{back + px / 64, x + py / 64};
      if (!Inside(a) || !Inside(b)) return false;
      const Rgb under = Channels(kFirst[IndexAt(a)]), over = Channels(kSecond[IndexAt(b)]);
      // Vertex alpha 64 halves the texels' 0x80.
      for (i32 c = 0; c < 3; ++c) out[c] = under[c] + over[c] * 64 / 128;
      return true;
    });
    EXPECT_GT(checked, 64 * 64 / 3);
  }
  EXPECT_THAT(flares, ElementsAre(std::tuple(Ptr<Vec4>(header.address + 0x1E0))));
}

TEST_F(ScrollPixels, TheSlidingTextureMovesUnderItsStillOverlayMixedByThePulse) {
  // c = 4096 + 1024: the base starts a quarter of the way across; the sine of 0.5 gives the
  // overlay alpha 80. The split-screen variant draws the same panel and hands the right half
  // back; the jitter variant draws its own panel before it shakes the frame.
  BattleFrameCounter = 4096 + 1024;
  SineTable[0] = 0.5f;
  constexpr std::array<u32, 4> kOverlay{0x80000000, 0x80FFFFFF, 0x80FF00FF, 0x8000FFFF};
  struct Case {
    Fn<void()> routine;
    u32 target, base, base_palette, overlay, overlay_palette;
    const char* name;
  };
  for (const Case& c :
       {Case{RenderScrollTexturePulse, 0x2D40, 0x2D80, 0x3DFC, 0x2DC0, 0x3E00, "sliding_panel"},
        {RenderScrollPulsePanelSplit, 0x2D40, 0x2D80, 0x3DFC, 0x2DC0, 0x3E00,
         "sliding_panel_split"},
        {RenderScrollPulsePanelAndJitter, 0x3340, 0x3380, 0x3E20, 0x33C0, 0x3E24,
         "sliding_panel_jitter"}}) {
    SCOPED_TRACE(c.name);
    const Picture picture = Draw(
        [&] {
          UploadSource(c.base, gs::Psm::kT8, c.base_palette, kQuadrants);
          UploadSource(c.overlay, gs::Psm::kT8, c.overlay_palette, kOverlay);
        },
        c.routine, c.target, 64, c.name);
    const double x = 0.25;
    const i32 checked = Compare(picture, [&](double px, double py, Rgb& out) {
      const Uv a{x + px / 64, py / 64}, b{px / 64, py / 64};
      if (!Inside(a) || !Inside(b)) return false;
      const Rgb under = Channels(kQuadrants[IndexAt(a)]), over = Channels(kOverlay[IndexAt(b)]);
      for (i32 ch = 0; ch < 3; ++ch) out[ch] = (over[ch] - under[ch]) * 80 / 128 + under[ch];
      return true;
    });
    EXPECT_GT(checked, 64 * 64 / 3);
  }
}

TEST_F(ScrollPixels, EachGlowIsAddedOverItsBaseByThePulseAndTheLastImageIsItsGlowOverTheClear) {
  // c = 0 and a sine of 0: each glow adds its colour weighted by its image's alpha (64, 80, 80
  // and 32 of 128) over its opaque base, and the last, which has none, over the clear's black.
  // The second and third images read 256 x 256 4-bit bases, the second an 8-bit glow as large.
  // The two four-panel routines draw the same images and hand the right half back.
  BattleFrameCounter = 0;
  SineTable[0] = 0.0f;
  constexpr std::array<u32, 4> kBase{0x800000C0, 0x8000C000, 0x80C00000, 0x80606060};
  constexpr std::array<u32, 4> kGlow{0x80000000, 0x80606060, 0x80600060, 0x80006060};
  constexpr std::array<u32, 4> kOtherBase{0x80C0C000, 0x80C000C0, 0x8000C0C0, 0x80404040};
  constexpr std::array<u32, 4> kOtherGlow{0x80606000, 0x80000060, 0x80006000, 0x80303030};
  struct Image {
    u32 target;
    const std::array<u32, 4>* base;  // none for the last image
    const std::array<u32, 4>& glow;
    double weight;
    const char* name;
  };
  const Image images[] = {{0x32E0, &kBase, kGlow, 64, "glow_first"},
                          {0x3200, &kOtherBase, kOtherGlow, 80, "glow_second"},
                          {0x34C0, &kBase, kOtherGlow, 80, "glow_third"},
                          {0x35C0, nullptr, kBase, 32, "glow_last"}};
  for (const auto& [routine, name] : {std::pair{RenderGlowTextures, "whole"},
                                      {RenderFourPulsePanelsA, "split_a"},
                                      {RenderFourPulsePanelsB, "split_b"}}) {
    SCOPED_TRACE(name);
    Run([&] {
      Boot();
      UploadSource(0x3380, gs::Psm::kT8, 0x3E04, kBase);
      UploadSource(0x3340, gs::Psm::kT8, 0x3E00, kGlow);
      UploadSource(0x2FC0, gs::Psm::kT4, 0x3DF1, kOtherBase, false, 256);
      UploadSource(0x33C0, gs::Psm::kT8, 0x3E08, kOtherGlow, false, 256);
      UploadSource(0x3500, gs::Psm::kT4, 0x3DE6, kBase, false, 256);
      UploadSource(0x3580, gs::Psm::kT8, 0x3E0C, kOtherGlow);
      UploadSource(0x3600, gs::Psm::kT8, 0x3E14, kBase);
      routine();
      hw::GifChannel->WaitUntilIdle();
      sceGsSyncPath(0, 0);
    });
    for (const Image& image : images) {
      SCOPED_TRACE(image.name);
      Picture picture = GsPixels(image.target, 64, 64);
      picture.SavePng(std::string(image.name) + "_" + name + ".png");
      const i32 checked = Compare(picture, [&](double px, double py, Rgb& out) {
        const Uv at{px / 64, py / 64};
        if (!Inside(at)) return false;
        const Rgb added = Channels(image.glow[IndexAt(at)]);
        const Rgb base = image.base ? Channels((*image.base)[IndexAt(at)]) : Rgb{0, 0, 0};
        for (i32 c = 0; c < 3; ++c) out[c] = base[c] + added[c] * image.weight / 128;
        return true;
      });
      EXPECT_GT(checked, 64 * 64 / 2);
    }
  }
}

}  // namespace
}  // namespace lifted
