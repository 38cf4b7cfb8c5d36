// What the game is drawing in 2D, and the rewrite of its GIF packets for a picture that is not 4:3.
//
// The screen and HUD overrides open a DrawScope around the game's draw routines; the packets that
// those routines send are then anchored as one element (towards the left edge, the right edge or
// the centre), or scaled about a reticle's target point. Menu packets that arrive as VIF1 DIRECT
// data carry no scope: the menu frame's capture tells where each of them came from.
//
// The EE thread owns the global scope, the depth counters, the HUD editor's state and the EE-side
// menu capture. The VIF1-side menu capture is written only by jobs on the VIF1 queue and read by
// the DIRECT rewrite on the thread that runs the VIF1 stream.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/types.h"
#include "game/widescreen/geometry.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/results/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/addresses.h"
#include "lifted/menu/element_menus/routines.h"

namespace gv2 {

// A HUD or screen element: the routine that drives it (owner), the routine that draws it (site)
// and its place on the 4:3 screen: 'T', 'M' or 'B' then 'L', 'C' or 'R'; "??" when the place is
// taken from where the element is drawn.
struct HudElementKey {
  u32 owner = 0;
  u32 site = 0;
  char anchor[3] = {'?', '?', '\0'};

  bool operator==(const HudElementKey& other) const {
    return owner == other.owner && site == other.site && anchor[0] == other.anchor[0] &&
           anchor[1] == other.anchor[1];
  }
};

HudElementKey MakeHudElementKey(u32 owner, u32 site, const char* anchor);

// The routines that own elements: a scope's owner, a HUD element's driver.
inline constexpr u32 kMissionHudOwner = lifted::HudDrawMission.pc;
inline constexpr u32 kVsSplitHudOwner = lifted::HudDrawVsSplit.pc;
inline constexpr u32 kPauseMenuOwner = lifted::PauseMenu.pc;
inline constexpr u32 kMessageBoxOwner = lifted::MessageBoxUpdate.pc;
inline constexpr u32 kSplashOwner = lifted::DrawSplashSprite.pc;
inline constexpr u32 kTitleScreenOwner = lifted::TitleScreen.pc;
inline constexpr u32 kMenuPath3Owner = lifted::MenuGifPath3.pc;
inline constexpr u32 kMenuDirectOwner = kMenuPath3Owner + 1;  // the menus' DIRECT data

// Anchor choices: how an element's X follows a picture wider than 4:3.
enum HudAnchor : i32 { kAnchorCentre = 0, kAnchorLeft = 1, kAnchorRight = 2, kAnchorStretch = 3 };

// The menu packet bytes [begin, end) that one draw routine wrote, and how to place them.
struct PacketRange {
  enum Kind : i32 {
    kUnchanged = 0,
    kSplitWindow = 1,  // parts left of split_left go left, right of split_right go right
    kLeft = 2,
    kRight = 3,
    kCentre = 4,
    kSideWith3dView = 5,  // at `side` while the machine's 3D view is shown
    kByPosition = 6,      // chosen from x_min..x_max
  };
  u32 begin = 0;
  u32 end = 0;
  i32 kind = kUnchanged;
  i32 split_left = 0x8000;  // GS 12.4 X positions
  i32 split_right = 0x8000;
  i32 side = kAnchorCentre;
  float x_min = 0.0f;  // pixels
  float x_max = 0.0f;
};

// A large centred menu panel, in pixels of the 640 x 224 picture.
struct MenuRect {
  float x0 = 0.0f;
  float y0 = 0.0f;
  float x1 = 0.0f;
  float y1 = 0.0f;
};

// What one menu frame drew where.
struct MenuFrameCapture {
  u8 menu_3d_view = 0;        // the machine's 3D view is drawn in this frame
  u8 full_width_window = 0;   // a wide window low on the screen
  float window_top = 999.0f;  // its top row; 999 when there is none
  u8 extended_layout = 1;     // menu_layout is not "centered"
  std::vector<PacketRange> ranges;
  std::vector<MenuRect> rects;

  // Back to the state of a frame start, keeping the lists' storage.
  void Reset(bool extended);
};

// The copy the menu overrides fill on the EE thread during a menu frame.
MenuFrameCapture& EeMenuFrameCapture();
// The copy the DIRECT rewrite reads; change it only from jobs on the VIF1 queue.
MenuFrameCapture& VifMenuFrameCapture();

// The 2D drawing in progress.
struct DrawScope {
  enum Mode : i32 { kNone = 0, kAnchored = 1, kReticle = 2 };
  static constexpr i32 kWholeHalfWidth = 0x1400;  // 320 pixels
  static constexpr i32 kSplitHalfWidth = 0xA00;   // 160 pixels: one half of the versus split

  i32 mode = kNone;
  HudElementKey element;
  i32 half_width = kWholeHalfWidth;  // half the drawing area in GS 12.4 units
  u8 pivot_valid = 0;                // a reticle's target point was captured in this scope
  i32 pivot_x = 0x8000;
  i32 pivot_y = 0x8000;
  u8 reserved = 0;
  u8 menu_direct = 0;  // the scope of menu DIRECT data
  const PacketRange* range = nullptr;
};

// The scope every PATH3 packet of the EE thread is rewritten under.
DrawScope& CurrentDrawScope();

// A scope with the given mode and element, every other field as at program start.
DrawScope MakeDrawScope(i32 mode, u32 owner, u32 site, const char* anchor,
                        i32 half_width = DrawScope::kWholeHalfWidth);

// Opens a scope for as long as it lives: the previous scope comes back when it ends, on an
// exception too. Overrides run the game's routine while one is alive.
class ScopedDrawScope {
 public:
  explicit ScopedDrawScope(const DrawScope& scope) : saved_(CurrentDrawScope()) {
    CurrentDrawScope() = scope;
  }
  ~ScopedDrawScope() { CurrentDrawScope() = saved_; }
  ScopedDrawScope(const ScopedDrawScope&) = delete;
  ScopedDrawScope& operator=(const ScopedDrawScope&) = delete;

 private:
  DrawScope saved_;
};

// Nesting counters that overrides raise around the game's routine and others consult.
inline i32 ClampWrapDepth = 0;    // CLAMP_1 = REPEAT becomes CLAMP in PATH3 packets
inline i32 HeaderTextDepth = 0;   // menu PATH3 packets get the header text's UV fix
inline i32 SubmenuViewDepth = 0;  // the submenu's PATH3 packets are left alone
inline i32 VsSplitDepth = 0;      // the versus split-screen HUD is drawing
inline i32 MessageFrameDepth = 0;
inline i32 SplashSpriteDepth = 0;

// Raises a counter for as long as it lives.
class DepthGuard {
 public:
  explicit DepthGuard(i32& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  i32& depth_;
};

// Rewrites `count` words of GIF packet data in place. Scaling needs `scale_vertices` and an active
// scale; the two texture fixes work at any aspect.
void RewriteGifPacket(u32* words, u32 count, const AspectScale& scale, const DrawScope& scope,
                      bool scale_vertices, bool clamp_fix, bool uv_fix);

// The rewrite of the menus' VIF1 DIRECT data, from guest address `source`.
void MenuDirectDataRewrite(u32* words, u32 count, u32 source);

// A SCISSOR value for the scale, anchored like the element it clips. Only the four edges survive.
u64 RemapScissor(u64 value, const AspectScale& scale, i32 anchor);

// Where a menu element goes, from its box in pixels and the VIF1-side capture: an HudAnchor.
i32 ChooseMenuAnchor(float x_min, float x_max, float y_min, float y_max);

// "hud.%06X.%06X.%s": the setting that holds an element's anchor choice.
std::string HudAnchorKey(const HudElementKey& key);

struct HudAnchorChoice {
  i32 anchor = kAnchorCentre;
  u8 chosen = 0;  // from the corner layout or a setting, not the plain default
};

// The element's anchor: its setting ("left", "right", "centre", "stretch"), else its corner row
// while the HUD layout is "corners", else the centre. Answers are kept until the layout changes.
HudAnchorChoice HudAnchorFor(const HudElementKey& key);

// Stores a choice made for the element until the next layout change (the setting is the caller's).
void SetHudAnchorCache(const std::string& key, HudAnchorChoice choice);
// Forgets every kept answer; each refresh of the HUD layout does this.
void ClearHudAnchorCache();

// The HUD editor's state, which the slot overrides and the packet rewrite mark elements in.
struct HudElementKeyLess {
  bool operator()(const HudElementKey& a, const HudElementKey& b) const;
};
struct HudEditorState {
  u8 open = 0;
  HudElementKey selected;  // owner and site 0 when nothing is selected
  std::map<HudElementKey, i64, HudElementKeyLess> last_seen;  // steady-clock nanoseconds
};
HudEditorState& GetHudEditorState();

// While the editor is open, the element was drawn now.
void HudEditorMarkDrawn(const HudElementKey& key);
// The editor's selection is hidden 250 ms out of every 500 ms: true while it is.
bool HudEditorHides(const HudElementKey& key);
// For an override about to draw the element: while the editor is open over a wide picture, marks
// it as drawn (when `mark` says so) and answers whether the blink hides it now.
bool HudEditorSkipsDraw(const HudElementKey& key, bool mark);

// The name the HUD editor shows for an element: a screen's name or the HUD widget's label.
std::string ScreenContextName(const HudElementKey& key);

}  // namespace gv2
