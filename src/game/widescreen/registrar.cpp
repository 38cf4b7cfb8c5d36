#include "game/widescreen/registrar.h"

#include <algorithm>
#include <vector>

#include "game/widescreen/draw_scope.h"
#include "game/widescreen/geometry.h"
#include "game/widescreen/overrides.h"
#include "runtime/core/function_table.h"
#include "runtime/kernel/gif/path2_hook.h"

namespace gv2 {

const std::array<HudWidgetRow, 47> HudWidgetTable = {{
    {0x001173F8, "RADAR", "TR", 2},      {0x00117830, "AP", "TL", 1},
    {0x00117C30, "ENEMY AP", "TL", 1},   {0x00118058, "ENERGY", "ML", 1},
    {0x00118588, "WEAPON", "MR", 2},     {0x001189C0, "BOOST IND", "ML", 1},
    {0x00118B48, "SUB WEAPON", "MR", 2}, {0x00119598, "TIMER", "TC", 0},
    {0x00119868, "HEAT", "BR", 2},       {0x00119AF8, "OVERBOOST", "BC", 0},
    {0x00119D80, "ARENA BAR", "BC", 0},  {0x0011AC60, "STATUS", "BC", 0},
    {0x0011AFA8, "VS P1", "TC", 0},      {0x0011B1B8, "VS P2", "TC", 0},
    {0x0011B3D0, "HEAT NUM", "BR", 2},   {0x0011B9A0, "SPEED", "ML", 1},
    {0x0011BD08, "ALTITUDE", "TR", 2},   {0x0011C388, "TARGET AP", "TC", 0},
    {0x0011C9F0, "BL GAUGE", "BL", 1},   {0x0011CE50, "BL INFO", "BL", 1},
    {0x00119348, "EXTENSION", "TR", 2},  {0x00118D30, "AREA WARN", "TR", 2},
    {0x00119130, "WARN BOX", "TR", 2},   {0x0011DE08, "BANNER", "MC", 0},
    {0x0011E220, "BANNER", "MC", 0},     {0x0011E6E0, "BANNER", "MC", 0},
    {0x0011EC10, "BANNER", "MC", 0},     {0x0011F078, "START", "MC", 0},
    {0x0011F418, "BANNER", "MC", 0},     {0x0011F6A0, "BANNER", "MC", 0},
    {0x0011F908, "BANNER", "MC", 0},     {0x0011FBA0, "BANNER", "MC", 0},
    {0x0011FE58, "BANNER", "MC", 0},     {0x0011D060, "PITCH", "MC", 0},
    {0x001211B8, "VS RADAR", "TR", 2},   {0x00121320, "VS AP", "TL", 1},
    {0x00121C28, "VS ENERGY", "ML", 1},  {0x00121F98, "VS WEAPON", "MR", 2},
    {0x00122268, "VS IND L", "ML", 1},   {0x001223A0, "VS SUBWPN", "MR", 2},
    {0x00122588, "VS HEAT", "BR", 2},    {0x00122820, "VS BL", "BL", 1},
    {0x001229B0, "VS EXT", "TR", 2},     {0x00122BF8, "VS WARN", "TR", 2},
    {0x00123008, "VS WARN2", "TR", 2},   {0x00123220, "VS TIMER", "TC", 0},
    {0x001237F0, "REPLAY", "TL", 1},
}};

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

struct Entry {
  u32 pc;
  const char* description;
  lifted::HostFunction body;  // null: another file of the layer gives it
};

// Registration order, without the HUD slots, which come after the first four.
constexpr size_t kBeforeHudSlots = 4;
Entry g_entries[] = {
    {0x002C4D80, "GV2:BH arbitrary aspect 3D projection", nullptr},
    {0x001C73C0, "GV2:BH arbitrary aspect menu 3D projection", nullptr},
    {0x001BE1B8, "GV2:BH arbitrary aspect cutscene FOV", nullptr},
    {0x0010AD90, "GV2:BH widescreen per-frame sync (alt VSync)", nullptr},
    {0x001202B0, "GV2:BH widescreen radar blips and area bounds", RadarBlipsOverride},
    {0x001167F8, "GV2:BH widescreen VS split-screen HUD", VsSplitHudOverride},
    {0x00116998, "GV2:BH widescreen VS shared HUD", VsSharedHudOverride},
    {0x00116A08, "GV2:BH widescreen replay HUD", ReplayHudOverride},
    {0x00125D60, "GV2:BH widescreen 3D-to-2D reticle pivot capture", ReticlePivotOverride},
    {0x00163618, "GV2:BH widescreen target lock-on reticles (type 0)", LockOnReticles0Override},
    {0x00164098, "GV2:BH widescreen target lock-on reticles (type 1)", LockOnReticles1Override},
    {0x00163298, "GV2:BH widescreen target lock-on reticles (type 2)", LockOnReticles2Override},
    {0x00164AC8, "GV2:BH widescreen secondary lock reticles", SecondaryLockReticlesOverride},
    {0x00165128, "GV2:BH widescreen 3D lock-on reticle sprites", LockOnSpritesOverride},
    {0x001A08C0, "GV2:BH widescreen message box text", MessageBoxTextOverride},
    {0x001A0BF0, "GV2:BH widescreen message box frame", MessageBoxFrameOverride},
    {0x001045B8, "GV2:BH widescreen pause menu", PauseMenuOverride},
    {0x001A9AE8, "GV2:BH widescreen title screen", TitleScreenOverride},
    {0x001A9090, "GV2:BH widescreen title menu", TitleMenuOverride},
    {0x001A73D0, "GV2:BH widescreen splash and loading screens", SplashScreenOverride},
    {0x002A3A40, "GV2:BH native 4:3 pillarboxing during FMV playback", MoviePillarboxOverride},
    {0x0010DB00, "GV2:BH UI: exact 1/256 ST divisor and CLAMP wrap for F_001A72D0/73D0",
     SpriteNearestStOverride},
    {0x001A72D0, "GV2:BH UI: flag F_001A72D0 /255.0f ST divisor fix", UiQuadStOverride},
    {0x001B0488, "GV2:BH MESSAGE box: exact 1/256 ST divisor and CLAMP wrap",
     MessageSpriteStOverride},
    {0x00115A00, "GV2:BH HUD: exact 1/256 ST divisor and CLAMP wrap", HudSpriteStOverride},
    {0x00115C38, "GV2:BH HUD: CLAMP wrap on 256x256 HUD sheets", HudSetTextureOverride},
    {0x00115D60, "GV2:BH HUD: exact 1/256 ST divisor for glyph sprites", HudGlyphStOverride},
    {0x00115FF8, "GV2:BH HUD: exact 1/256 ST divisor for scaled HUD sprites",
     HudScaledSpriteStOverride},
    {0x00272C38, "GV2:BH menu: fix +1 texel UV bleed on header text", MenuHeaderTextOverride},
    {0x001D4658, "GV2:BH menu: stop F_001D15C0 text decode at NUL (avoid widescreen '!' overrun)",
     MenuGlyphDecodeOverride},
    {0x0010AF30, "GV2:BH widescreen HUD/2D GIF PATH3 rewrite", KickGifScratchpadPacketOverride},
    {0x00272730, "GV2:BH widescreen menu GIF PATH3 rewrite", MenuGifPath3Override},
    {0x002724E8, "GV2:BH widescreen menu scissor rewrite", nullptr},
    {0x00283138, "GV2:BH widescreen submenu 3D GV projection", nullptr},
    {0x00283A60, "GV2:BH widescreen submenu 3D GV submit", nullptr},
    {0x00289638, "GV2:BH widescreen submenu 2D GIF PATH3 rewrite", Submenu2DGifPath3Override},
    {0x00207200, "GV2:BH widescreen menu frame start", nullptr},
    {0x0020A3F8, "GV2:BH widescreen menu VIF1 kick 1 snapshot", nullptr},
    {0x0020A2C0, "GV2:BH widescreen menu VIF1 kick 2 snapshot", nullptr},
    {0x001C9048, "GV2:BH widescreen menu 3-slice window", nullptr},
    {0x001CA100, "GV2:BH widescreen menu bordered window", nullptr},
    {0x001CAA98, "GV2:BH widescreen menu alt window", nullptr},
    {0x001CEE68, "GV2:BH widescreen menu string span grouping", nullptr},
    {0x0021A8D0, "GV2:BH widescreen menu backdrop vignette", nullptr},
    {0x0021AA98, "GV2:BH widescreen menu clipped backdrop vignette", nullptr},
    {0x001E75E8, "GV2:BH widescreen garage 3D GV detection", nullptr},
    {0x001F87F0, "GV2:BH widescreen alt menu 3D GV detection", nullptr},
    {0x001FBD00, "GV2:BH widescreen VS menu 3D GV detection", nullptr},
};

// The entries whose body another file gives.
bool Provided(const Entry& entry) {
  static const std::vector<u32> provided = [] {
    std::vector<u32> pcs;
    for (const Entry& e : g_entries) {
      if (e.body == nullptr) pcs.push_back(e.pc);
    }
    return pcs;
  }();
  return std::find(provided.begin(), provided.end(), entry.pc) != provided.end();
}

void Register(const Entry& entry) {
  if (entry.body != nullptr) ps2host::RegisterOverride(entry.pc, entry.body, entry.description);
}

}  // namespace

bool ProvideWidescreenOverride(u32 pc, lifted::HostFunction body) {
  for (Entry& entry : g_entries) {
    if (entry.pc == pc && Provided(entry)) {
      entry.body = body;
      return true;
    }
  }
  return false;
}

void RegisterWidescreenOverrides() {
  RefreshHudLayoutProvider(HudLayoutCorners());
  for (size_t i = 0; i < kBeforeHudSlots; ++i) Register(g_entries[i]);
  const std::span<const lifted::HostFunction> slots = HudSlotOverrides();
  for (size_t row = 0; row < HudWidgetTable.size(); ++row) {
    ps2host::RegisterOverride(HudWidgetTable[row].pc, slots[row],
                              row < kFirstVersusWidget ? kHudSlot : kVersusHudSlot);
  }
  for (size_t i = kBeforeHudSlots; i < std::size(g_entries); ++i) Register(g_entries[i]);

  ps2host::Vif1DirectRewriteHook = [](std::span<u32> words, u32 source) {
    MenuDirectDataRewrite(words.data(), static_cast<u32>(words.size()), source);
  };
  ps2host::Vif1DirectRewriteFilter = IsWidescreenActive;
  RegisterWidescreenSettings();
}

}  // namespace gv2
