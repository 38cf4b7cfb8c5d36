// The picture's shape: the game draws for 4:3, and the port shows any aspect ratio. Every
// widescreen change works from the quantities here, computed afresh at each use, so a change of
// the setting or of the window shows at once. The layout settings' menu entries live here too.
// Main thread, except where a function says otherwise.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/types.h"

namespace gv2 {

struct HudCornerRow;
struct HudElementKey;

struct AspectScale {
  float x_scale = 1.0f;  // Below 1 for a picture wider than 4:3.
  float y_scale = 1.0f;  // Below 1 for a narrower one.
  bool active = false;
};

inline constexpr std::array<std::string_view, 6> AspectChoiceValues = {"4:3",  "16:10", "16:9",
                                                                       "21:9", "32:9",  "auto"};
inline constexpr std::array<std::string_view, 6> AspectChoiceLabels = {
    "4:3", "16:10", "16:9", "21:9", "32:9", "AUTO (FILL)"};

// The setting "aspect", or the window's shape for "auto", or 4:3.
float EffectiveAspect();
// How far the picture's shape is from 4:3: above 1 wider, below 1 narrower.
float WidescreenFactor();
AspectScale CurrentAspectScale();
// Any thread.
bool IsWidescreenActive();

// Where a menu 3D view centred at `centre_x` (GS coordinates) goes: a centre within half a pixel
// of the screen's stays; in a wider picture under the extended layout, a view that may be anchored
// keeps its distance, scaled, from the nearer edge of the 4:3 area; any other moves towards the
// centre by the scale.
float MenuCentreX(float centre_x, float x_scale, bool edge_anchor, bool extended);

// The current "aspect" among the choices; anything else counts as the last, "auto".
i32 AspectChoiceIndex();
void SetAspectByIndex(i32 index);

// Only the exact word "centered" chooses the centred layouts.
bool HudLayoutCorners();
bool MenuLayoutExtended();
i32 HudLayoutIndex();
void SetHudLayoutByIndex(i32 index);
i32 MenuLayoutIndex();
void SetMenuLayoutByIndex(i32 index);

// What the game asked for when it last built its main projection and its menu projection, and
// the factors applied to them since.
struct ProjectionCapture {
  bool captured = false;
  float base_x = 0.0f;
  float base_y = 0.0f;
  float applied_x = 1.0f;
  float applied_y = 1.0f;
};

struct MenuProjectionCapture {
  bool captured = false;
  float base_x = 0.0f;
  float base_y = 0.0f;
  float centre_x = 2048.0f;  // GS coordinates; 2048 is the screen's centre.
  float centre_y = 2048.0f;
  bool edge_anchor = false;  // The build may be anchored to the screen's edges.
  float applied_x = 1.0f;
  float applied_y = 1.0f;
  bool applied_extended = true;
};

ProjectionCapture& GetProjectionCapture();
MenuProjectionCapture& GetMenuProjectionCapture();

// Rewrites the game's projection matrices in guest memory for these factors, once per change.
void ReapplyProjectionScales(float x_scale, float y_scale);

// Once a picture: keeps the HUD layout, the HUD editor and the game's matrices in step with the
// settings.
void WidescreenFrameSync();

// Where the HUD layout's lookup and the HUD editor take the layout from.
struct HudLayoutProvider {
  const HudCornerRow* anchor_table = nullptr;  // the corners' default sides, or none
  i32 anchor_count = 0;
  float screen_width = 640.0f;  // the HUD's picture
  float screen_height = 224.0f;
  std::string (*element_name)(const HudElementKey&) = nullptr;
  u8 can_pause = 0;  // the HUD editor's pause key does nothing
  const char* host_label = "the game";
};
// A copy; any thread.
HudLayoutProvider GetHudLayoutProvider();

// The HUD layout last brought into effect: true for corners. Any thread.
bool AppliedHudLayoutCorners();
// Brings a HUD layout into effect: the provider offers the corner table only for corners, and the
// anchors looked up so far are forgotten.
void RefreshHudLayoutProvider(bool corners);

// Puts ASPECT RATIO, HUD LAYOUT and MENU LAYOUT on the tab DISPLAY.
void RegisterWidescreenSettings();

}  // namespace gv2
