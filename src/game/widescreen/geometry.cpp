/*
 * Turns the aspect setting or the window's shape into X and Y scale factors and writes them into
 * the game's projection matrices in guest memory. WidescreenFrameSync drives this: it picks up a
 * changed HUD layout, runs the HUD editor, then works out the scale and reapplies it. A matrix is
 * rewritten only when something it depends on has changed, and from its captured base values, so
 * successive scales do not pile up. The HUD layout in force is kept behind a lock, and a refresh
 * of it also empties the anchor cache.
 */
#include "game/widescreen/geometry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <mutex>
#include <string>

#include "base/settings.h"
#include "game/widescreen/draw_scope.h"
#include "game/widescreen/hud_editor.h"
#include "game/widescreen/registrar.h"
#include "gpu/display/window/display_settings.h"
#include "gpu/display/window/window.h"
#include "lifted/kit/addresses.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/camera.h"
#include "lifted/system/debug/routines.h"
#include "runtime/core/bus.h"
#include "ui/settings/pc_menu/registry.h"

namespace gv2 {
namespace {

using ps2host::ReadGuestWord;

constexpr float kTelevisionAspect = 4.0f / 3.0f;
// The factor at an aspect of 5.0: 5 / (4/3) = 3.75. Wider pictures are held there.
constexpr float kWidestFactor = 3.75f;

// The game's matrices in guest memory, 4 x 4 floats row by row.
constexpr u32 kViewScreenMatrix =
    lifted::AddressOf(lifted::ProjectionMatrix);  // P: [0][0] the X scale, [1][1] the Y scale
constexpr u32 kViewMatrix = lifted::AddressOf(lifted::SceneMatrix);  // V: world to camera
constexpr u32 kWorldScreenMatrices[] = {
    lifted::AddressOf(lifted::CameraMatrix),
    lifted::AddressOf(lifted::CameraMatrixOfFrame)};  // V x P, twice
constexpr u32 kMenuMatrix = lifted::AddressOf(lifted::MenuProjectionMatrix);
constexpr u32 kMenuScaleY = 0x0045FFC4;
constexpr u32 kMenuCentreX = 0x0045FFD0;
constexpr u32 kMenuCentreY = 0x0045FFD4;

constexpr float kCentre = 2048.0f;
// Half of the 640 pixels to either side of the centre: 2048 - 320 and 2048 + 320.
constexpr float kLeftEdge = 1728.0f;  // of the 4:3 area, in GS coordinates
constexpr float kRightEdge = 2368.0f;
constexpr float kScreenWidth = 640.0f;

// The worker's menu rewrite looks anchors up too.
std::mutex g_hud_layout_lock;
bool g_applied_corners = true;
HudLayoutProvider g_hud_layout;

using Matrix = std::array<float, 16>;

void WriteFloat(u32 address, float value) {
  ps2host::GetBus().Write(address, std::bit_cast<u32>(value), 4);
}

// False if any element is an infinity or a NaN.
bool ReadMatrix(u32 address, Matrix& matrix) {
  for (u32 i = 0; i < 16; ++i) {
    const u32 word = ReadGuestWord(address + 4 * i);
    // The shift drops the sign, which leaves the exponent in the top byte; all ones there means
    // infinity or NaN. Minus infinity, 0xFF800000, becomes 0xFF000000 and is caught.
    if ((word << 1) >= 0xFF000000u) return false;
    matrix[i] = std::bit_cast<float>(word);
  }
  return true;
}

// Checks that the three rows have unit length and stand at right angles to each other, within
// 0.02. The translation row is not looked at.
bool IsRotation(const Matrix& m) {
  const auto dot = [&](int a, int b) {
    return m[4 * a] * m[4 * b] + m[4 * a + 1] * m[4 * b + 1] + m[4 * a + 2] * m[4 * b + 2];
  };
  constexpr float kTolerance = 0.02f;
  for (int row = 0; row < 3; ++row) {
    if (std::fabs(dot(row, row) - 1.0f) >= kTolerance) return false;
  }
  return std::fabs(dot(0, 1)) < kTolerance && std::fabs(dot(0, 2)) < kTolerance &&
         std::fabs(dot(1, 2)) < kTolerance;
}

bool SameFactors(float x, float y, float applied_x, float applied_y) {
  return x == applied_x && y == applied_y;  // A NaN is never the same.
}

void ReapplyGameMatrix(float x, float y) {
  ProjectionCapture& capture = GetProjectionCapture();
  // Until a projection has been captured there are no base values to scale.
  if (!capture.captured || SameFactors(x, y, capture.applied_x, capture.applied_y)) return;
  WriteFloat(kViewScreenMatrix, x * capture.base_x);
  // Element [1][1] is float number 5, at byte 20 = 0x14.
  WriteFloat(kViewScreenMatrix + 0x14, y * capture.base_y);
  capture.applied_x = x;
  capture.applied_y = y;

  Matrix view;
  Matrix projection;
  if (!ReadMatrix(kViewMatrix, view) || !ReadMatrix(kViewScreenMatrix, projection)) return;
  // The product goes into both camera matrices, so a view that is not a plain camera orientation
  // must not get that far.
  if (!IsRotation(view)) return;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // Both factors are local copies, so the writes to guest memory cannot disturb the sums still
      // to come.
      float sum = 0.0f;
      for (int n = 0; n < 4; ++n) sum += view[4 * i + n] * projection[4 * n + j];
      for (const u32 base : kWorldScreenMatrices) WriteFloat(base + 4 * (4 * i + j), sum);
    }
  }
}

void ReapplyMenuMatrix(float x, float y) {
  MenuProjectionCapture& capture = GetMenuProjectionCapture();
  if (!capture.captured) return;
  const bool extended = MenuLayoutExtended();
  // The layout is compared as well, because the X centre depends on it even when the scale stays
  // the same.
  if (x == capture.applied_x && y == capture.applied_y && extended == capture.applied_extended) {
    return;
  }
  WriteFloat(kMenuMatrix, x * capture.base_x);
  WriteFloat(kMenuScaleY, y * capture.base_y);
  WriteFloat(kMenuCentreX, MenuCentreX(capture.centre_x, x, capture.edge_anchor, extended));
  // The offset from the middle shrinks with the scale: at 0.75 a centre of 2000 moves to 2012.
  WriteFloat(kMenuCentreY, kCentre + y * (capture.centre_y - kCentre));
  capture.applied_x = x;
  capture.applied_y = y;
  capture.applied_extended = extended;
}

// An unknown word counts as the first choice, index 0.
i32 IndexOfWord(const char* key, const char* fallback, std::string_view second) {
  return ps2host::Settings::Get(key, fallback) == second ? 1 : 0;
}

}  // namespace

// A ratio above zero from the settings wins, then the window's own shape; without a display or a
// usable window size it is 4:3.
float EffectiveAspect() {
  const float aspect = ps2host::AspectRatio();
  if (aspect > 0) return aspect;
  if (const ps2gpu::Display* display = ps2host::CurrentDisplay()) {
    if (const float window = display->WindowAspect(); window > 0) return window;
  }
  return kTelevisionAspect;
}

// The aspect relative to 4:3: 16:9 gives 1.333. The result stays within 0.375 and 3.75.
float WidescreenFactor() {
  float aspect = EffectiveAspect();
  if (!(aspect > 0)) aspect = kTelevisionAspect;
  if (aspect > 5.0f) return kWidestFactor;
  return std::max(aspect, 0.5f) / kTelevisionAspect;
}

AspectScale CurrentAspectScale() {
  const float k = WidescreenFactor();
  if (std::fabs(k - 1.0f) < 1e-4f) return {};
  // The picture is only ever shrunk along one axis: 16:9 scales X by 0.75, and 5:4 scales Y by
  // 0.9375.
  if (k > 1.0f) return {1.0f / k, 1.0f, true};
  return {1.0f, k, true};
}

bool IsWidescreenActive() { return CurrentAspectScale().active; }

// Moves a menu view's centre along with the X scale. With edge anchoring, the distance to the
// nearer 4:3 edge is scaled: at 0.75 a centre of 1848 lies 120 from the left edge and moves to
// 1818, and its mirror image 2248 moves to 2278. Otherwise the distance to the middle is scaled,
// and 1848 moves to 1898.
float MenuCentreX(float centre_x, float x_scale, bool edge_anchor, bool extended) {
  const float c = centre_x;
  if (std::fabs(c - kCentre) <= 0.5f) return c;
  if (edge_anchor && x_scale < 1.0f && extended) {
    // Centres from 2040 to 2056 count as central and take the plain scaling below.
    if (c < 2040.0f) return kLeftEdge + x_scale * (c - kLeftEdge);
    if (c > 2056.0f) return kRightEdge - x_scale * (kScreenWidth - (c - kLeftEdge));
  }
  return kCentre + (c - kCentre) * x_scale;
}

i32 AspectChoiceIndex() {
  const std::string aspect = ps2host::Settings::Get("aspect", "4:3");
  for (size_t i = 0; i < AspectChoiceValues.size(); ++i) {
    if (aspect == AspectChoiceValues[i]) return static_cast<i32>(i);
  }
  // A value that is not in the list, such as a typed ratio, shows as the last choice.
  return static_cast<i32>(AspectChoiceValues.size()) - 1;
}

void SetAspectByIndex(i32 index) {
  if (index < 0 || index >= static_cast<i32>(AspectChoiceValues.size())) return;
  ps2host::SetAspectSetting(AspectChoiceValues[index]);
}

bool HudLayoutCorners() { return ps2host::Settings::Get("hud_layout", "corners") != "centered"; }
bool MenuLayoutExtended() {
  return ps2host::Settings::Get("menu_layout", "extended") != "centered";
}
i32 HudLayoutIndex() { return IndexOfWord("hud_layout", "corners", "centered"); }
i32 MenuLayoutIndex() { return IndexOfWord("menu_layout", "extended", "centered"); }

void SetHudLayoutByIndex(i32 index) {
  ps2host::Settings::Set("hud_layout", index == 1 ? "centered" : "corners");
  // Applied at once, without waiting for the next frame sync to notice the change.
  RefreshHudLayoutProvider(HudLayoutCorners());
}

void SetMenuLayoutByIndex(i32 index) {
  // The menu matrix reads the flag afresh at its next sync.
  ps2host::Settings::Set("menu_layout", index == 1 ? "centered" : "extended");
}

ProjectionCapture& GetProjectionCapture() {
  static ProjectionCapture capture;
  return capture;
}

MenuProjectionCapture& GetMenuProjectionCapture() {
  static MenuProjectionCapture capture;
  return capture;
}

void ReapplyProjectionScales(float x_scale, float y_scale) {
  ReapplyGameMatrix(x_scale, y_scale);
  ReapplyMenuMatrix(x_scale, y_scale);
}

bool AppliedHudLayoutCorners() {
  const std::lock_guard hold(g_hud_layout_lock);
  return g_applied_corners;
}

HudLayoutProvider GetHudLayoutProvider() {
  const std::lock_guard hold(g_hud_layout_lock);
  // Returned as a copy made under the lock, so the table pointer and its count belong together
  // even if a refresh follows.
  return g_hud_layout;
}

void RefreshHudLayoutProvider(bool corners) {
  {
    const std::lock_guard hold(g_hud_layout_lock);
    g_applied_corners = corners;
    g_hud_layout = {.anchor_table = corners ? HudCornerTable.data() : nullptr,
                    .anchor_count = corners ? static_cast<i32>(HudCornerTable.size()) : 0,
                    .element_name = ScreenContextName};
  }
  // Cleared once the new table is in place, or a lookup in between could store an answer from the
  // old one again. The layout's lock is already released here.
  ClearHudAnchorCache();
}

void WidescreenFrameSync() {
  // Compares the setting with what was last applied, so a change made by some other route than the
  // menu is picked up too.
  if (const bool corners = HudLayoutCorners(); corners != AppliedHudLayoutCorners()) {
    RefreshHudLayoutProvider(corners);
  }
  HudEditorUpdate();
  const AspectScale scale = CurrentAspectScale();
  ReapplyProjectionScales(scale.x_scale, scale.y_scale);
}

void RegisterWidescreenSettings() {
  const ui::MenuItem items[] = {
      {"DISPLAY",
       "ASPECT RATIO",
       "Screen ratio scaling: 4:3, 16:10, 16:9, 21:9, 32:9, or AUTO (fill any window aspect "
       "ratio). Any custom W:H also works in pc_settings.ini.",
       {AspectChoiceLabels.begin(), AspectChoiceLabels.end()},
       AspectChoiceIndex,
       SetAspectByIndex},
      {"DISPLAY",
       "HUD LAYOUT",
       "CORNERS pushes outer in-game HUD elements (AP, Energy, Radar, Weapon, Heat) to the screen "
       "corners; CENTERED keeps them in the 4:3 safe area. Press F10 in-game to customize "
       "individual elements.",
       {"CORNERS", "CENTERED"},
       HudLayoutIndex,
       SetHudLayoutByIndex},
      {"DISPLAY",
       "MENU LAYOUT",
       "EXTENDED stretches menu header/footer bars across the full width and anchors "
       "Garage/Assembly panels to the edges; CENTERED keeps menu panels in the 4:3 safe area.",
       {"EXTENDED", "CENTERED"},
       MenuLayoutIndex,
       SetMenuLayoutByIndex},
  };
  ui::RegisterMenuItems(items);
  // The applied flag starts as true, so with the default setting the frame sync would see no
  // change and the corner table would stay unset. This first refresh puts it in place.
  RefreshHudLayoutProvider(HudLayoutCorners());
}

}  // namespace gv2
