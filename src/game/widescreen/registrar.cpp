/*
 * Holds the tables of the widescreen layer and registers its overrides with the runtime. Entries
 * whose body lives in another part of the layer start out null; ProvideWidescreenOverride fills
 * them in, and RegisterWidescreenOverrides then walks the table once and passes on each body it
 * finds. So the bodies must be provided before the registration, as one that comes later is stored
 * but does not reach the runtime. The registration also sets the hook and the filter for the VIF1
 * worker's DIRECT data.
 */
#include "game/widescreen/registrar.h"

#include <algorithm>
#include <vector>

#include "game/widescreen/draw_scope.h"
#include "game/widescreen/geometry.h"
#include "game/widescreen/overrides.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/results/routines.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/radar/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/addresses.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/script/mission/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/movie/routines.h"
#include "runtime/core/function_table.h"
#include "runtime/kernel/gif/path2_hook.h"

namespace gv2 {

// Each row gives the widget's guest PC, its name, its default anchor and a number for the side.
// The anchor's first letter is T, M or B for top, middle or bottom, and its second L, C or R for
// left, centre or right. The number follows the second letter: 0 for C, 1 for L and 2 for R, so
// RADAR with "TR" has 2. The row's index matters: HudSlotOverrides has one function per index, and
// rows from kFirstVersusWidget on count as versus widgets. A new row changes the size here and the
// count in hud_slots.cpp, where a static_assert compares the two.
const std::array<HudWidgetRow, 47> HudWidgetTable = {{
    {lifted::HudRadar.pc, "RADAR", "TR", 2},
    {lifted::HudAp.pc, "AP", "TL", 1},
    {lifted::HudEnemyAp.pc, "ENEMY AP", "TL", 1},
    {lifted::HudEnergy.pc, "ENERGY", "ML", 1},
    {lifted::HudWeapon.pc, "WEAPON", "MR", 2},
    {lifted::HudBoostIndicator.pc, "BOOST IND", "ML", 1},
    {lifted::HudSubWeapon.pc, "SUB WEAPON", "MR", 2},
    {lifted::HudTimer.pc, "TIMER", "TC", 0},
    {lifted::HudHeat.pc, "HEAT", "BR", 2},
    {lifted::HudOverboost.pc, "OVERBOOST", "BC", 0},
    {lifted::HudArenaBar.pc, "ARENA BAR", "BC", 0},
    {lifted::HudStatus.pc, "STATUS", "BC", 0},
    {lifted::HudVsP1.pc, "VS P1", "TC", 0},
    {lifted::HudVsP2.pc, "VS P2", "TC", 0},
    {lifted::HudHeatNum.pc, "HEAT NUM", "BR", 2},
    {lifted::HudSpeed.pc, "SPEED", "ML", 1},
    {lifted::HudAltitude.pc, "ALTITUDE", "TR", 2},
    {lifted::HudTargetAp.pc, "TARGET AP", "TC", 0},
    {lifted::HudBlGauge.pc, "BL GAUGE", "BL", 1},
    {lifted::HudBlInfo.pc, "BL INFO", "BL", 1},
    {lifted::HudExtension.pc, "EXTENSION", "TR", 2},
    {lifted::HudAreaWarn.pc, "AREA WARN", "TR", 2},
    {lifted::HudWarnBox.pc, "WARN BOX", "TR", 2},
    {lifted::HudBanner.pc, "BANNER", "MC", 0},
    {lifted::HudPanelBanner.pc, "BANNER", "MC", 0},
    {lifted::HudBannerPlate.pc, "BANNER", "MC", 0},
    {lifted::HudPlatePanelBanner.pc, "BANNER", "MC", 0},
    {lifted::HudStartBanner.pc, "START", "MC", 0},
    {lifted::HudPostStartBanner.pc, "BANNER", "MC", 0},
    {lifted::HudVictoryBanner.pc, "BANNER", "MC", 0},
    {lifted::HudDefeatBanner.pc, "BANNER", "MC", 0},
    {lifted::HudTieBanner.pc, "BANNER", "MC", 0},
    {lifted::HudTimeUpBanner.pc, "BANNER", "MC", 0},
    {lifted::HudPitch.pc, "PITCH", "MC", 0},
    {lifted::HudVsRadar.pc, "VS RADAR", "TR", 2},
    {lifted::HudVsAp.pc, "VS AP", "TL", 1},
    {lifted::HudVsEnergy.pc, "VS ENERGY", "ML", 1},
    {lifted::HudVsWeapon.pc, "VS WEAPON", "MR", 2},
    {lifted::HudVsIndicatorLeft.pc, "VS IND L", "ML", 1},
    {lifted::HudVsSubWeapon.pc, "VS SUBWPN", "MR", 2},
    {lifted::HudVsHeat.pc, "VS HEAT", "BR", 2},
    {lifted::HudVsBl.pc, "VS BL", "BL", 1},
    {lifted::HudVsExtension.pc, "VS EXT", "TR", 2},
    {lifted::HudVsWarn.pc, "VS WARN", "TR", 2},
    {lifted::HudVsWarn2.pc, "VS WARN2", "TR", 2},
    {lifted::HudVsTimer.pc, "VS TIMER", "TC", 0},
    {lifted::HudReplay.pc, "REPLAY", "TL", 1},
}};

// Layout keys with a side number of 1 or 2. There are 12 with 1 and 16 with 2, as many as
// HudWidgetTable has rows with these numbers; its rows with 0 add nothing to the count. Under each
// of the two leading numbers, the keys with 1 stand before those with 2.
const std::array<HudCornerRow, 28> HudCornerTable = {{
    {"hud.116628.117830.", 1}, {"hud.116628.117C30.", 1}, {"hud.116628.118058.", 1},
    {"hud.116628.1189C0.", 1}, {"hud.116628.11B9A0.", 1}, {"hud.116628.11C9F0.", 1},
    {"hud.116628.11CE50.", 1}, {"hud.116628.1173F8.", 2}, {"hud.116628.118588.", 2},
    {"hud.116628.118B48.", 2}, {"hud.116628.119868.", 2}, {"hud.116628.11B3D0.", 2},
    {"hud.116628.11BD08.", 2}, {"hud.116628.119348.", 2}, {"hud.116628.118D30.", 2},
    {"hud.116628.119130.", 2}, {"hud.1167F8.121320.", 1}, {"hud.1167F8.121C28.", 1},
    {"hud.1167F8.122268.", 1}, {"hud.1167F8.122820.", 1}, {"hud.1167F8.1237F0.", 1},
    {"hud.1167F8.1211B8.", 2}, {"hud.1167F8.121F98.", 2}, {"hud.1167F8.1223A0.", 2},
    {"hud.1167F8.122588.", 2}, {"hud.1167F8.1229B0.", 2}, {"hud.1167F8.122BF8.", 2},
    {"hud.1167F8.123008.", 2},
}};

namespace {

constexpr const char* kHudSlot = "GV2 widescreen HUD slot";
constexpr const char* kVersusHudSlot = "GV2 widescreen VS HUD slot";

// One override of a guest routine: where it goes, the text that the runtime is given with it, and
// the function to run. The body is the only field that changes after start-up.
struct Entry {
  u32 pc;
  const char* description;
  lifted::HostFunction body;  // null: another file of the layer gives it
};

// Registration order, without the HUD slots, which come after the first four.
constexpr size_t kBeforeHudSlots = 4;
// Not const, because ProvideWidescreenOverride writes the missing bodies into it. The first four
// entries must stay in front, since kBeforeHudSlots counts them by position; an entry put among
// them would push the last of them behind the HUD slots. The 19 entries with a null body match the
// rows that ProvideMenuOverrides hands over: 4 for projections, 3 for the menu view and 12 for the
// menus.
Entry g_entries[] = {
    {lifted::BuildViewScreenMatrix.pc, "GV2:BH arbitrary aspect 3D projection", nullptr},
    {lifted::Menu3DProjection.pc, "GV2:BH arbitrary aspect menu 3D projection", nullptr},
    {lifted::SetCutsceneFov.pc, "GV2:BH arbitrary aspect cutscene FOV", nullptr},
    {lifted::FlipFrame.pc, "GV2:BH widescreen per-frame sync (alt VSync)", nullptr},
    {lifted::HudRadarBlips.pc, "GV2:BH widescreen radar blips and area bounds", RadarBlipsOverride},
    {lifted::HudDrawVsSplit.pc, "GV2:BH widescreen VS split-screen HUD", VsSplitHudOverride},
    {lifted::HudDrawVsShared.pc, "GV2:BH widescreen VS shared HUD", VsSharedHudOverride},
    {lifted::HudDrawReplay.pc, "GV2:BH widescreen replay HUD", ReplayHudOverride},
    {lifted::ProjectToScreen.pc, "GV2:BH widescreen 3D-to-2D reticle pivot capture",
     ReticlePivotOverride},
    {lifted::DrawLockReticleType0.pc, "GV2:BH widescreen target lock-on reticles (type 0)",
     LockOnReticles0Override},
    {lifted::DrawLockReticleType1.pc, "GV2:BH widescreen target lock-on reticles (type 1)",
     LockOnReticles1Override},
    {lifted::DrawLockReticleType2.pc, "GV2:BH widescreen target lock-on reticles (type 2)",
     LockOnReticles2Override},
    {lifted::DrawAimDiamond.pc, "GV2:BH widescreen secondary lock reticles",
     SecondaryLockReticlesOverride},
    {lifted::SendReticleSprite.pc, "GV2:BH widescreen 3D lock-on reticle sprites",
     LockOnSpritesOverride},
    {lifted::MessageBoxText.pc, "GV2:BH widescreen message box text", MessageBoxTextOverride},
    {lifted::MessageBoxFrame.pc, "GV2:BH widescreen message box frame", MessageBoxFrameOverride},
    {lifted::DrawPauseMenu.pc, "GV2:BH widescreen pause menu", PauseMenuOverride},
    {lifted::TitleScreen.pc, "GV2:BH widescreen title screen", TitleScreenOverride},
    {lifted::TitleMenu.pc, "GV2:BH widescreen title menu", TitleMenuOverride},
    {lifted::DrawSplashSprite.pc, "GV2:BH widescreen splash and loading screens",
     SplashScreenOverride},
    {lifted::MoviePlay.pc, "GV2:BH native 4:3 pillarboxing during FMV playback",
     MoviePillarboxOverride},
    {lifted::DrawTexturedSpriteNearest.pc,
     "GV2:BH UI: exact 1/256 ST divisor and CLAMP wrap for F_001A72D0/73D0",
     SpriteNearestStOverride},
    {lifted::DrawUiSprite.pc, "GV2:BH UI: flag F_001A72D0 /255.0f ST divisor fix",
     UiQuadStOverride},
    {lifted::DrawTexturedSpriteClut.pc, "GV2:BH MESSAGE box: exact 1/256 ST divisor and CLAMP wrap",
     MessageSpriteStOverride},
    {lifted::HudDrawSprite.pc, "GV2:BH HUD: exact 1/256 ST divisor and CLAMP wrap",
     HudSpriteStOverride},
    {lifted::HudSetTexture.pc, "GV2:BH HUD: CLAMP wrap on 256x256 HUD sheets",
     HudSetTextureOverride},
    {lifted::HudDrawGlyph.pc, "GV2:BH HUD: exact 1/256 ST divisor for glyph sprites",
     HudGlyphStOverride},
    {lifted::HudDrawScaledSprite.pc, "GV2:BH HUD: exact 1/256 ST divisor for scaled HUD sprites",
     HudScaledSpriteStOverride},
    {lifted::MenuHeaderText.pc, "GV2:BH menu: fix +1 texel UV bleed on header text",
     MenuHeaderTextOverride},
    {lifted::MenuTextToGlyphCodes.pc,
     "GV2:BH menu: stop F_001D15C0 text decode at NUL (avoid widescreen '!' overrun)",
     MenuGlyphDecodeOverride},
    {lifted::KickGifScratchpadPacket.pc, "GV2:BH widescreen HUD/2D GIF PATH3 rewrite",
     KickGifScratchpadPacketOverride},
    {lifted::MenuGifPath3.pc, "GV2:BH widescreen menu GIF PATH3 rewrite", MenuGifPath3Override},
    {lifted::MenuGsRegisterWrite.pc, "GV2:BH widescreen menu scissor rewrite", nullptr},
    {lifted::Submenu3DGvProjection.pc, "GV2:BH widescreen submenu 3D GV projection", nullptr},
    {lifted::Submenu3DGvSubmit.pc, "GV2:BH widescreen submenu 3D GV submit", nullptr},
    {lifted::Submenu2DGifPath3.pc, "GV2:BH widescreen submenu 2D GIF PATH3 rewrite",
     Submenu2DGifPath3Override},
    {lifted::MenuFrameStart.pc, "GV2:BH widescreen menu frame start", nullptr},
    {lifted::MenuVif1Kick1.pc, "GV2:BH widescreen menu VIF1 kick 1 snapshot", nullptr},
    {lifted::MenuVif1Kick2.pc, "GV2:BH widescreen menu VIF1 kick 2 snapshot", nullptr},
    {lifted::Menu3SliceWindow.pc, "GV2:BH widescreen menu 3-slice window", nullptr},
    {lifted::MenuBorderedWindow.pc, "GV2:BH widescreen menu bordered window", nullptr},
    {lifted::MenuAltWindow.pc, "GV2:BH widescreen menu alt window", nullptr},
    {lifted::MenuStringSpanGrouping.pc, "GV2:BH widescreen menu string span grouping", nullptr},
    {lifted::MenuBackdropVignette.pc, "GV2:BH widescreen menu backdrop vignette", nullptr},
    {lifted::MenuClippedBackdropVignette.pc, "GV2:BH widescreen menu clipped backdrop vignette",
     nullptr},
    {lifted::GaragePreviewDrawMachine.pc, "GV2:BH widescreen garage 3D GV detection", nullptr},
    {lifted::DrawScreenModelBodyTree.pc, "GV2:BH widescreen alt menu 3D GV detection", nullptr},
    {lifted::DrawModelViewBodyTree.pc, "GV2:BH widescreen VS menu 3D GV detection", nullptr},
};

// The entries whose body another file gives.
bool Provided(const Entry& entry) {
  // The list is made once, on the first call, and kept. That call comes from
  // ProvideWidescreenOverride before it stores its first body, so the list holds each entry that
  // began as null. Testing entry.body directly would not do: once a body is stored, the entry
  // would look like one with its own, and providing it a second time would be refused.
  static const std::vector<u32> provided = [] {
    std::vector<u32> pcs;
    for (const Entry& e : g_entries) {
      if (e.body == nullptr) pcs.push_back(e.pc);
    }
    return pcs;
  }();
  return std::find(provided.begin(), provided.end(), entry.pc) != provided.end();
}

// An entry that is still null is passed over, so the game's routine at that PC gets no override
// from this table.
void Register(const Entry& entry) {
  if (entry.body != nullptr) ps2host::RegisterOverride(entry.pc, entry.body, entry.description);
}

}  // namespace

// Stores the body and answers true when the PC belongs to an entry that began as null; a second
// call for the same PC replaces the first body. For a PC that is not in the table, or one whose
// entry came with its own body, it changes nothing and answers false. The runtime is not told
// here: RegisterWidescreenOverrides passes the bodies on.
bool ProvideWidescreenOverride(u32 pc, lifted::HostFunction body) {
  for (Entry& entry : g_entries) {
    if (entry.pc == pc && Provided(entry)) {
      entry.body = body;
      return true;
    }
  }
  return false;
}

// To be called after the bodies have been provided. The order is the first four entries, the HUD
// slots, and then the rest of the table.
void RegisterWidescreenOverrides() {
  RefreshHudLayoutProvider(HudLayoutCorners());
  for (size_t i = 0; i < kBeforeHudSlots; ++i) Register(g_entries[i]);
  // Slot and table row share an index, so slots[row] draws the widget of that row. The
  // static_assert in hud_slots.cpp keeps the two equally long, which the loop relies on, as it
  // checks only the table's size.
  const std::span<const lifted::HostFunction> slots = HudSlotOverrides();
  for (size_t row = 0; row < HudWidgetTable.size(); ++row) {
    // The description is the same for a whole group of widgets; only the versus rows have a
    // different one.
    ps2host::RegisterOverride(HudWidgetTable[row].pc, slots[row],
                              row < kFirstVersusWidget ? kHudSlot : kVersusHudSlot);
  }
  // Goes on where the first loop stopped, so no entry is registered twice.
  for (size_t i = kBeforeHudSlots; i < std::size(g_entries); ++i) Register(g_entries[i]);

  // Adapts the runtime's span to the pointer and length that the rewrite takes. The length is in
  // 32-bit words, not bytes: a span of 8 words passes 8. The words are handed over in place,
  // without a copy.
  ps2host::Vif1DirectRewriteHook = [](std::span<u32> words, u32 source) {
    MenuDirectDataRewrite(words.data(), static_cast<u32>(words.size()), source);
  };
  // The function itself is stored, not its present answer, so a change of the picture's shape
  // counts without registering again.
  ps2host::Vif1DirectRewriteFilter = IsWidescreenActive;
  RegisterWidescreenSettings();
}

}  // namespace gv2
