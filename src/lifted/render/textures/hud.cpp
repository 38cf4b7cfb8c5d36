// The HUD's texture archive, and the texture words through which the HUD draws from it.
#include "lifted/render/textures/routines.h"
#include "runtime/gs/registers/texture.h"

namespace lifted {

namespace {

namespace gs = ps2host::gs;

// Each with its own palette, loaded when its base is not the one loaded last.
constexpr gs::Tex0 HudTexture(u32 base, u32 width, gs::Psm format, u32 log2_width, u32 log2_height,
                              u32 palette) {
  return {.tbp0 = base,
          .tbw = width,
          .psm = format,
          .tw = log2_width,
          .th = log2_height,
          .tcc = true,
          .cbp = palette,
          .cld = gs::ClutLoad::kIfNotCbp0};
}

using enum gs::Psm;
constexpr gs::Tex0 kAtlasLow0 = HudTexture(0x1180, 4, kT4HL, 8, 8, 0x3F60);
constexpr gs::Tex0 kAtlasHigh0 = HudTexture(0x1180, 4, kT4HH, 8, 8, 0x3F60);
constexpr gs::Tex0 kAtlasLow1 = HudTexture(0x1580, 4, kT4HL, 8, 8, 0x3F60);
constexpr gs::Tex0 kAtlasHigh1 = HudTexture(0x1580, 4, kT4HH, 8, 8, 0x3F60);
constexpr gs::Tex0 kWideImage = HudTexture(0x39C0, 4, kT8, 8, 7, 0x3F04);
constexpr gs::Tex0 kSquareImage = HudTexture(0x3980, 2, kT8, 7, 7, 0x3F68);

// Every image goes where its own TEX0 says; then the words are written in the game's order.
void LoadHud(Ptr<void> archive) {
  UploadTextureArchive(archive, 1);
  HudTextureWords[0] = kAtlasLow0.Encode();
  HudTextureWords[5] = kSquareImage.Encode();
  HudTextureWords[1] = kAtlasHigh0.Encode();
  HudTextureWords[2] = kAtlasLow1.Encode();
  HudTextureWords[3] = kAtlasHigh1.Encode();
  HudTextureWords[4] = kWideImage.Encode();
}

}  // namespace

// The three have the same code.
void LoadHudTexturesA::Body(i32, Ptr<void> archive) { LoadHud(archive); }
void LoadHudTextures::Body(i32, Ptr<void> archive) { LoadHud(archive); }
void LoadHudTexturesB::Body(i32, Ptr<void> archive) { LoadHud(archive); }

}  // namespace lifted
