// Movies shown at 4:3, and the texture coordinates of the game's 2D art: the game divides sprite
// coordinates by 255 where the sheets are 256 texels wide, and leaves CLAMP_1 at REPEAT, so its
// sprites drift by up to a texel and bleed from the sheet's far edge. These overrides give the
// exact coordinates and CLAMP for the routines concerned, and put back whatever of the game's own
// data they changed for the call.
#include <cmath>
#include <string>

#include "base/settings.h"
#include "game/widescreen/draw_scope.h"
#include "game/widescreen/overrides.h"
#include "gpu/display/window/display_settings.h"
#include "lifted/flow/results/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/addresses.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/text/returns.h"
#include "lifted/menu/text/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/system/movie/routines.h"
#include "runtime/core/function_table.h"
#include "runtime/core/guest_memory.h"
#include "runtime/gs/registers/numbers.h"
#include "runtime/gs/registers/texture.h"
#include "video/mpeg/mpeg_library.h"
#include "video/mpeg/picture_path.h"

namespace gv2 {
namespace {

namespace gs = ps2host::gs;

constexpr u32 kMoviePlay = lifted::MoviePlay.pc;
constexpr u32 kDrawTexturedSpriteNearest = lifted::DrawTexturedSpriteNearest.pc;
constexpr u32 kDrawUiSprite = lifted::DrawUiSprite.pc;
constexpr u32 kDrawTexturedSpriteClut = lifted::DrawTexturedSpriteClut.pc;
constexpr u32 kDrawHudSprite = lifted::HudDrawSprite.pc;
constexpr u32 kHudSetTexture = lifted::HudSetTexture.pc;
constexpr u32 kHudDrawGlyph = lifted::HudDrawGlyph.pc;
constexpr u32 kHudDrawScaledSprite = lifted::HudDrawScaledSprite.pc;
constexpr u32 kMenuHeaderText = lifted::MenuHeaderText.pc;
constexpr u32 kMenuTextToGlyphCodes = lifted::MenuTextToGlyphCodes.pc;
constexpr u32 kGlyphCodesToNul = lifted::MenuTextToGlyphCodesUntilNul.pc;
constexpr u32 kFromMenuTextDecode = lifted::kTextDecoderFromGlyphCodes;
constexpr u32 kHudPacketPointer = lifted::AddressOf(lifted::HudPacketCursor);  // gp - 0x4B40

constexpr float kSheetFactor = 255.0f / 256.0f;
constexpr u64 kClampBothWays =
    gs::Clamp{.wms = gs::WrapMode::kClamp, .wmt = gs::WrapMode::kClamp}.Encode();

using ps2host::GuestLoad;
using ps2host::GuestStore;

bool Normalised(float value) { return value >= 0.0f && value <= 1.01f; }  // false for a NaN

// A coordinate of the game's, pixel / (n - 1) in the guest's rounding, times (n - 1) / n: pixel / n
// exactly. The plain product lands a little below it about every other time, and a sprite drawn
// texel for pixel then shows each pixel the texel before its own.
float ExactCoordinate(float value, float factor) {
  const double product = static_cast<double>(value) * factor;
  const double size = 1.0 / (1.0 - static_cast<double>(factor));
  const double texels = product * size;
  const double nearest = std::round(texels);
  if (std::fabs(texels - nearest) < 1e-3) return static_cast<float>(nearest / size);
  return static_cast<float>(product);
}

gs::Tex0 TextureIn(const lifted::Context& ctx, lifted::reg::Gpr r) {
  return gs::Tex0::Decode(ctx.gpr[r]);
}
bool IsSheet256(const gs::Tex0& tex0) { return tex0.tw == 8 && tex0.th == 8; }
// The HUD's sheets are 16 to 1024 texels on each side.
bool IsHudSheet(const gs::Tex0& tex0) {
  const auto fits = [](u32 log) { return log >= 4 && log <= 10; };
  return fits(tex0.tw) && fits(tex0.th);
}

// The rectangle's four words as the game wrote them, to be put back after its routine.
class SavedRect {
 public:
  explicit SavedRect(u32 p) : p_(p) {
    if (p_ != 0) {
      for (u32 i = 0; i < 4; ++i) words_[i] = GuestLoad<u32>(p_ + 4 * i);
    }
  }
  void Restore() const {
    for (u32 i = 0; i < 4; ++i) GuestStore(p_ + 4 * i, words_[i]);
  }

 private:
  u32 p_;
  u32 words_[4] = {};
};

// Runs the routine with CLAMP wrap, and with the rectangle at p scaled when `scaled` says it was;
// the rectangle's own values come back afterwards, on an exception too.
void RunWithClamp(lifted::Context& ctx, u32 pc, const SavedRect* scaled) {
  struct Undo {
    const SavedRect* rect;
    ~Undo() {
      if (rect != nullptr) rect->Restore();
    }
  } undo{scaled};
  const DepthGuard clamp(ClampWrapDepth);
  ps2host::CallTranslatedFunction(ctx, pc);
}

// The rectangle at a3 is read only when the condition holds.
void RunRectFix(lifted::Context& ctx, u32 pc, bool condition) {
  if (!condition) {
    ps2host::CallTranslatedFunction(ctx, pc);
    return;
  }
  const u32 p = ctx.Word(lifted::reg::a3);
  const SavedRect saved(p);
  if (ScaleTexRect(p, kSheetFactor, kSheetFactor)) {
    RunWithClamp(ctx, pc, &saved);
    return;
  }
  ps2host::CallTranslatedFunction(ctx, pc);
}

// For the glyph and scaled sprites that the HUD appends at its packet pointer.
void RunGlyphFix(lifted::Context& ctx, u32 pc) {
  const u32 p = GuestLoad<u32>(kHudPacketPointer);
  const bool sheet_256 = IsSheet256(TextureIn(ctx, lifted::reg::t0));
  ps2host::CallTranslatedFunction(ctx, pc);
  if (sheet_256) FixGlyphSpriteSt(p);
}

}  // namespace

bool ScaleTexRect(u32 p, float s_factor, float t_factor) {
  if (p == 0) return false;
  float values[4];
  for (u32 i = 0; i < 4; ++i) {
    values[i] = GuestLoad<float>(p + 4 * i);
    if (!Normalised(values[i])) return false;
  }
  const float factors[4] = {s_factor, t_factor, s_factor, t_factor};
  for (u32 i = 0; i < 4; ++i) GuestStore(p + 4 * i, ExactCoordinate(values[i], factors[i]));
  return true;
}

void FixGlyphSpriteSt(u32 p) {
  for (const u32 offset : {16u, 20u, 64u, 68u}) {
    const float value = GuestLoad<float>(p + offset);
    if (Normalised(value)) GuestStore(p + offset, ExactCoordinate(value, kSheetFactor));
  }
}

void MoviePillarboxOverride(lifted::Context& ctx) {
  const std::string aspect = ps2host::Settings::Get("aspect", "4:3");
  const bool changed = aspect != "4:3";
  if (changed) ps2host::SetAspectSettingUnsaved("4:3");
  struct After {
    bool changed;
    const std::string& aspect;
    ~After() {
      ps2host::NativeVideoActive = false;
      ps2host::ClearNativeVideoPicture();
      // A choice the player made during the movie stays.
      if (changed && ps2host::Settings::Get("aspect", "4:3") == "4:3") {
        ps2host::SetAspectSettingUnsaved(aspect);
      }
    }
  } after{changed, aspect};
  ps2host::CallTranslatedFunction(ctx, kMoviePlay);
}

void SpriteNearestStOverride(lifted::Context& ctx) {
  RunRectFix(ctx, kDrawTexturedSpriteNearest, SplashSpriteDepth > 0);
}

void UiQuadStOverride(lifted::Context& ctx) {
  const DepthGuard splash(SplashSpriteDepth);
  ps2host::CallTranslatedFunction(ctx, kDrawUiSprite);
}

void MessageSpriteStOverride(lifted::Context& ctx) {
  const bool condition = MessageFrameDepth > 0 && (ctx.Word(lifted::reg::t0) & 0x80000) != 0 &&
                         IsSheet256(TextureIn(ctx, lifted::reg::a2));
  RunRectFix(ctx, kDrawTexturedSpriteClut, condition);
}

void HudSpriteStOverride(lifted::Context& ctx) {
  const gs::Tex0 tex0 = TextureIn(ctx, lifted::reg::a2);
  const u32 p = ctx.Word(lifted::reg::a3);
  if (!IsHudSheet(tex0) || p == 0) {
    ps2host::CallTranslatedFunction(ctx, kDrawHudSprite);
    return;
  }
  const float width = std::ldexp(1.0f, static_cast<int>(tex0.tw));
  const float height = std::ldexp(1.0f, static_cast<int>(tex0.th));
  const SavedRect saved(p);
  const bool scaled = ScaleTexRect(p, (width - 1) / width, (height - 1) / height);
  RunWithClamp(ctx, kDrawHudSprite, scaled ? &saved : nullptr);
}

void HudSetTextureOverride(lifted::Context& ctx) {
  const u32 p = GuestLoad<u32>(kHudPacketPointer);
  const bool hud_sheet = IsHudSheet(TextureIn(ctx, lifted::reg::a0));
  ps2host::CallTranslatedFunction(ctx, kHudSetTexture);
  if (!hud_sheet) return;
  // The block's last A+D quadword: CLAMP_1's value, then its register.
  constexpr u32 kClampValue = 48;
  constexpr u32 kClampRegister = 56;
  if (GuestLoad<u64>(p + kClampRegister) == static_cast<u64>(gs::Reg::kClamp_1) &&
      GuestLoad<u64>(p + kClampValue) == 0) {
    GuestStore(p + kClampValue, kClampBothWays);
  }
}

void HudGlyphStOverride(lifted::Context& ctx) { RunGlyphFix(ctx, kHudDrawGlyph); }

void HudScaledSpriteStOverride(lifted::Context& ctx) { RunGlyphFix(ctx, kHudDrawScaledSprite); }

void MenuHeaderTextOverride(lifted::Context& ctx) {
  const DepthGuard header(HeaderTextDepth);
  ps2host::CallTranslatedFunction(ctx, kMenuHeaderText);
}

void MenuGlyphDecodeOverride(lifted::Context& ctx) {
  const bool from_decode = ctx.Word(lifted::reg::ra) == kFromMenuTextDecode;
  ps2host::CallTranslatedFunction(ctx, from_decode ? kGlyphCodesToNul : kMenuTextToGlyphCodes);
}

}  // namespace gv2
