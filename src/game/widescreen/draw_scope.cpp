/*
 * Decides where a 2D element goes on a picture that is not 4:3 and holds the state behind those
 * decisions. An anchor lookup tries the cache, then the corner table and the settings, and its
 * answer stays cached until the cache is cleared. Scissor edges are moved by that kind of anchor,
 * while menu boxes are placed from the VIF1-side capture. The editor functions note when an
 * element was drawn and blink the selected one. Only the anchor cache has a lock; the scope, the
 * captures and the editor's state rely on their threads.
 */
#include "game/widescreen/draw_scope.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <tuple>

#include "base/clock.h"
#include "base/settings.h"
#include "game/widescreen/registrar.h"
#include "runtime/gs/registers/pixel.h"

namespace gv2 {
namespace {

namespace gs = ps2host::gs;

constexpr i64 kBlinkNanoseconds = 250'000'000;

// Screens that are elements of their own, by the routine that drives them.
struct ScreenName {
  u32 owner;
  const char* name;
};
constexpr ScreenName kScreenNames[] = {
    {kPauseMenuOwner, "PAUSE"},   {kMessageBoxOwner, "MESSAGE"}, {kSplashOwner, "SPLASH"},
    {kTitleScreenOwner, "TITLE"}, {kMenuPath3Owner, "MENU"},     {kMenuDirectOwner, "MENU"},
};

struct HudAnchorCache {
  std::mutex lock;  // the menu rewrite asks from the VIF1 worker
  std::map<std::string, HudAnchorChoice, std::less<>> answers;
};

HudAnchorCache& GetHudAnchorCache() {
  static HudAnchorCache cache;
  return cache;
}

// An edge field of SCISSOR has 11 bits, hence the limit of 2047.
i32 ClampEdge(double value) { return static_cast<i32>(std::clamp(value, 0.0, 2047.0)); }

// The two edges of one axis, about the pivot, for a scale factor.
void RemapEdges(u32& lo, u32& hi, double pivot, double factor) {
  const i32 new_lo = ClampEdge(std::floor(pivot + (static_cast<double>(lo) - pivot) * factor));
  // The high edge is inclusive, so hi + 1 is scaled and the one taken off again. Floor and ceil
  // round outwards to keep partly covered pixels: about 320 at 0.75, edges 100..199 become
  // 155..229.
  i32 new_hi = static_cast<i32>(std::ceil(pivot + (hi + 1.0 - pivot) * factor)) - 1;
  // An area pushed past the left or top border keeps one column or row, so the edges do not cross.
  new_hi = std::min(std::max(new_hi, new_lo), 2047);
  lo = static_cast<u32>(new_lo);
  hi = static_cast<u32>(new_hi);
}

}  // namespace

HudElementKey MakeHudElementKey(u32 owner, u32 site, const char* anchor) {
  HudElementKey key{.owner = owner, .site = site};
  key.anchor[0] = anchor[0];
  // An empty anchor string has no second letter to read.
  key.anchor[1] = anchor[0] != '\0' ? anchor[1] : '\0';
  return key;
}

void MenuFrameCapture::Reset(bool extended) {
  menu_3d_view = 0;
  full_width_window = 0;
  window_top = 999.0f;
  extended_layout = extended ? 1 : 0;
  ranges.clear();
  rects.clear();
}

MenuFrameCapture& EeMenuFrameCapture() {
  static MenuFrameCapture capture;
  return capture;
}

MenuFrameCapture& VifMenuFrameCapture() {
  static MenuFrameCapture capture;
  return capture;
}

DrawScope& CurrentDrawScope() {
  static DrawScope scope;
  return scope;
}

DrawScope MakeDrawScope(i32 mode, u32 owner, u32 site, const char* anchor, i32 half_width) {
  DrawScope scope;
  scope.mode = mode;
  scope.element = MakeHudElementKey(owner, site, anchor);
  scope.half_width = half_width;
  return scope;
}

u64 RemapScissor(u64 value, const AspectScale& scale, i32 anchor) {
  if (anchor == kAnchorStretch || !scale.active) return value;
  gs::Scissor scissor = gs::Scissor::Decode(value);
  // A scissor over the whole width is left alone, give or take a pixel. At 0.75 it would shrink
  // from 0..639 to 80..559 and cut off everything drawn towards the sides.
  if (scale.x_scale != 1.0f && !(scissor.scax0 <= 1 && scissor.scax1 >= 639)) {
    // The pivot is the edge that stays put: anchored right at 0.75, 600..639 becomes 610..639.
    const double pivot = anchor == kAnchorLeft ? 0.0 : anchor == kAnchorRight ? 640.0 : 320.0;
    RemapEdges(scissor.scax0, scissor.scax1, pivot, scale.x_scale);
  }
  if (scale.y_scale != 1.0f && !(scissor.scay0 <= 1 && scissor.scay1 >= 223)) {
    RemapEdges(scissor.scay0, scissor.scay1, 112.0, scale.y_scale);
  }
  return scissor.Encode();
}

// The first matching test wins: the top rows, the wide low window, the large panels, then the two
// sides of a 3D view. With that view shown and no panel around its centre, a box at x 20..200, y
// 40..100 goes left.
i32 ChooseMenuAnchor(float x_min, float x_max, float y_min, float y_max) {
  const MenuFrameCapture& capture = VifMenuFrameCapture();
  const float cx = (x_min + x_max) / 2;
  const float cy = (y_min + y_max) / 2;
  if (y_max <= 24) return cx < 280 ? kAnchorLeft : kAnchorRight;
  if (capture.full_width_window == 1 && y_min >= capture.window_top) return kAnchorLeft;
  for (const MenuRect& rect : capture.rects) {
    if (cx >= rect.x0 - 4 && cx <= rect.x1 + 4 && cy >= rect.y0 - 4 && cy <= rect.y1 + 4) {
      return kAnchorCentre;
    }
  }
  const float bottom = capture.full_width_window == 1 ? capture.window_top : 204.0f;
  if (y_min >= 22 && capture.menu_3d_view != 0 && y_max <= bottom) {
    // A box that lies wholly within 300..312 passes both tests and goes left; one that reaches
    // beyond both limits stays centred.
    if (x_max <= 312) return kAnchorLeft;
    if (x_min >= 300) return kAnchorRight;
  }
  return kAnchorCentre;
}

std::string HudAnchorKey(const HudElementKey& key) {
  char text[40];
  std::snprintf(text, sizeof text, "hud.%06X.%06X.%s", key.owner, key.site, key.anchor);
  return text;
}

HudAnchorChoice HudAnchorFor(const HudElementKey& key) {
  if (key.site == 0) return {};
  const std::string name = HudAnchorKey(key);
  HudAnchorCache& cache = GetHudAnchorCache();
  {
    // Held only for the search. The layout has a lock of its own, which is thus not taken under
    // this one.
    const std::lock_guard hold(cache.lock);
    if (const auto found = cache.answers.find(name); found != cache.answers.end()) {
      return found->second;
    }
  }
  HudAnchorChoice choice;
  const HudLayoutProvider layout = GetHudLayoutProvider();
  for (i32 i = 0; i < layout.anchor_count; ++i) {
    const HudCornerRow& row = layout.anchor_table[i];
    if (name == row.key_prefix ||
        (row.key_prefix.ends_with('.') && name.starts_with(row.key_prefix))) {
      // There is no break, so the last matching row wins. A prefix that ends in a dot matches each
      // name that begins with it.
      choice = {static_cast<i32>(row.side), 1};
    }
  }
  const std::string setting = ps2host::Settings::Get(name, "");
  constexpr std::pair<const char*, i32> kWords[] = {{"left", kAnchorLeft},
                                                    {"right", kAnchorRight},
                                                    {"centre", kAnchorCentre},
                                                    {"stretch", kAnchorStretch}};
  for (const auto& [word, anchor] : kWords) {
    // A setting overrides the corner row; an unknown word changes nothing.
    if (setting == word) choice = {anchor, 1};
  }
  const std::lock_guard hold(cache.lock);
  // An answer stored by someone else in the meantime stays, since emplace does not overwrite.
  cache.answers.emplace(name, choice);
  return choice;
}

void SetHudAnchorCache(const std::string& key, HudAnchorChoice choice) {
  HudAnchorCache& cache = GetHudAnchorCache();
  const std::lock_guard hold(cache.lock);
  cache.answers[key] = choice;
}

void ClearHudAnchorCache() {
  HudAnchorCache& cache = GetHudAnchorCache();
  const std::lock_guard hold(cache.lock);
  cache.answers.clear();
}

// As the screen reads: top to bottom, then left to right; then by widget and by driver.
bool HudElementKeyLess::operator()(const HudElementKey& a, const HudElementKey& b) const {
  const auto place = [](const HudElementKey& key) {
    // A letter outside the bands comes after all three.
    return std::tuple(std::string_view("TMB").find(key.anchor[0]),
                      std::string_view("LCR").find(key.anchor[1]), key.site, key.owner);
  };
  return place(a) < place(b);
}

HudEditorState& GetHudEditorState() {
  static HudEditorState state;
  return state;
}

void HudEditorMarkDrawn(const HudElementKey& key) {
  HudEditorState& editor = GetHudEditorState();
  if (editor.open == 0 || key.site == 0) return;
  editor.last_seen[key] = static_cast<i64>(ps2host::MonotonicNanoseconds());
}

bool HudEditorHides(const HudElementKey& key) {
  const HudEditorState& editor = GetHudEditorState();
  if (editor.open == 0 || !(editor.selected == key)) return false;
  // Odd quarter seconds hide the element: 300 ms gives 1, hidden, and 600 ms gives 2, shown.
  return (static_cast<i64>(ps2host::MonotonicNanoseconds()) / kBlinkNanoseconds) % 2 == 1;
}

bool HudEditorSkipsDraw(const HudElementKey& key, bool mark) {
  if (!IsWidescreenActive() || GetHudEditorState().open == 0) return false;
  // Marked before the blink is asked, so an element counts as drawn even while it is hidden.
  if (mark) HudEditorMarkDrawn(key);
  return HudEditorHides(key);
}

std::string ScreenContextName(const HudElementKey& key) {
  // Screens go by owner and come first, so a screen's name wins over the label of a widget with
  // the same site.
  for (const ScreenName& screen : kScreenNames) {
    if (screen.owner == key.owner) return screen.name;
  }
  for (const HudWidgetRow& row : HudWidgetTable) {
    if (row.pc == key.site) return std::string(row.label);
  }
  return "";
}

}  // namespace gv2
