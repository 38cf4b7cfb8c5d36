/*
 * Turns stored setting texts into checked values and carries changes to the display. A setter
 * stores first and applies second, because much of what it applies is read back from the settings,
 * often combined with other keys. With no display the value is just stored; aspect and
 * antialiasing changes are also just stored while the launcher is active. Fullscreen can change
 * from the window's side as well, so a per-frame check writes that back.
 */
#include "gpu/display/window/display_settings.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "base/settings.h"
#include "base/text.h"
#include "gpu/display/window/window.h"

namespace ps2host {
namespace {

using ps2gpu::Antialiasing;
using ps2gpu::Display;
using ps2gpu::NitsRange;

constexpr float kTelevisionAspect = 4.0f / 3.0f;
constexpr float kNarrowestAspect = 0.5f;
constexpr float kWidestAspect = 5.0f;

std::string FrameRateText() { return Settings::Get("frame_rate", "60"); }
std::string AntialiasingText() { return Settings::Get("antialiasing", "off"); }

// A missing or unreadable number gives the usual value, one out of range the nearest limit.
// Parsing as i64 lets a number such as 3000000000, too large for i32, still be clamped.
i32 ReadNits(std::string_view key, const NitsRange& range) {
  const i64 nits = ParseNumber<i64>(Settings::Get(key, "")).value_or(range.usual);
  return static_cast<i32>(std::clamp<i64>(nits, range.least, range.most));
}

void StoreNits(std::string_view key, const NitsRange& range, i32 nits) {
  Settings::Set(key, std::to_string(range.Clamp(nits)));
  ApplyHdrSettings();
}

// The launcher lays its pages out for the whole window and wants them sharp.
Display* DisplayShowingTheGame() {
  // Null tells the caller to leave the display alone, either because there is none or because the
  // launcher has it.
  return GetWindowState().launcherActive ? nullptr : CurrentDisplay();
}

void ApplyAspect() {
  if (Display* display = DisplayShowingTheGame()) display->SetAspect(AspectRatio());
}

}  // namespace

bool FrameRateKeepsDesktopMode() {
  // The texts are compared exactly, so "60" or "120" gives false.
  constexpr std::string_view kRates[] = {"144", "display", "unlocked", "uncapped", "unlimited"};
  return std::ranges::count(kRates, FrameRateText()) != 0;
}

bool BorderlessFullscreenWanted(bool keep_desktop_mode) {
  // One reason is enough. Any mode text other than "exclusive" counts as borderless, an unknown
  // one included.
  return keep_desktop_mode || GetVrrSetting() ||
         Settings::Get("fullscreen_mode", "borderless") != "exclusive";
}

float AspectRatio() {
  const std::string text = Settings::Get("aspect", "4:3");
  if (text == "auto") return 0;
  // "16:9" gives about 1.78; "6:1" is wider than the limit and gives 4:3, as does text that cannot
  // be read.
  return ReadAspectRatio(text).value_or(kTelevisionAspect);
}

std::optional<float> ReadAspectRatio(const std::string& text) {
  float width = 0;
  float height = 0;
  // Both numbers and the colon are needed: "16/9" yields one number and is refused. Text after the
  // second number is ignored.
  if (std::sscanf(text.c_str(), "%f:%f", &width, &height) != 2) return std::nullopt;
  // A zero or negative side becomes ratio 0, which avoids the division and then fails the lower
  // limit.
  const float ratio = width > 0 && height > 0 ? width / height : 0;
  if (ratio >= kNarrowestAspect && ratio <= kWidestAspect) return ratio;
  return std::nullopt;
}

Antialiasing AntialiasingSetting() {
  // Supersampling shares the "antialiasing" key with the filters, so the two exclude each other.
  // Text that is none of the known modes means off.
  if (SupersamplingFactor() > 1) return Antialiasing::kSupersampling;
  const std::string text = AntialiasingText();
  return text == "fxaa"   ? Antialiasing::kFxaa
         : text == "smaa" ? Antialiasing::kSmaa
                          : Antialiasing::kOff;
}

u32 SupersamplingFactor() {
  const std::string text = AntialiasingText();
  return text == "ssaa2" ? 2 : text == "ssaa4" ? 4 : 1;
}

bool HdrSettingOn() { return Settings::GetBool("hdr", false); }
i32 HdrPeakNits() { return ReadNits("hdr_peak_nits", ps2gpu::kPeakNits); }
i32 HdrPaperWhiteNits() { return ReadNits("hdr_paper_white", ps2gpu::kPaperWhiteNits); }
bool GetVrrSetting() { return Settings::GetBool("vrr", false); }
bool GpuBoostSetting() { return Settings::GetBool("gpu_boost", true); }

bool VsyncOn() {
  const Display* display = CurrentDisplay();
  return display ? display->IsVsync() : Settings::GetBool("vsync", false);
}

bool FullscreenOn() {
  const Display* display = CurrentDisplay();
  return display ? display->IsFullscreen() : Settings::GetBool("fullscreen", false);
}

void SetFullscreen(bool on) {
  Settings::SetBool("fullscreen", on);
  if (Display* display = CurrentDisplay()) display->ApplyFullscreen(on);
}

// A player who picks a mode gets it at once, at any frame rate but the screen's own.
void SetFullscreenModeSetting(std::string_view mode) {
  Settings::Set("fullscreen_mode", mode);
  if (Display* display = CurrentDisplay()) {
    // Only "display" counts as a frame rate that keeps the desktop mode here. At "144" with
    // "exclusive" chosen and VRR off this passes false, whereas SetVrrSetting would pass true.
    display->SetNativeRefresh(BorderlessFullscreenWanted(FrameRateText() == "display"));
  }
}

void SetAspectSetting(std::string_view aspect) {
  Settings::Set("aspect", aspect);
  ApplyAspect();
}

void SetAspectSettingUnsaved(std::string_view aspect) {
  Settings::SetUnsaved("aspect", aspect);
  ApplyAspect();
}

void SetAntialiasingSetting(std::string_view mode) {
  Settings::Set("antialiasing", mode);
  // The display gets the mode decoded from the stored text: "ssaa2" and "ssaa4" both arrive as
  // kSupersampling, and the factor is read separately through SupersamplingFactor.
  if (Display* display = DisplayShowingTheGame()) display->SetAntialiasing(AntialiasingSetting());
}

void SetHdrSetting(bool on) {
  Settings::SetBool("hdr", on);
  ApplyHdrSettings();
}

void SetHdrPeakNits(i32 nits) { StoreNits("hdr_peak_nits", ps2gpu::kPeakNits, nits); }
void SetHdrPaperWhite(i32 nits) { StoreNits("hdr_paper_white", ps2gpu::kPaperWhiteNits, nits); }

void ApplyHdrSettings() {
  if (Display* display = CurrentDisplay()) {
    // The display takes the three HDR values together, so changing one sends the other two again
    // from the settings.
    display->SetHdr({HdrSettingOn(), static_cast<float>(HdrPeakNits()),
                     static_cast<float>(HdrPaperWhiteNits())});
  }
}

void SetVsyncSetting(bool on) {
  Settings::SetBool("vsync", on);
  if (Display* display = CurrentDisplay()) display->SetVsync(on);
}

void SetVrrSetting(bool on) {
  Settings::SetBool("vrr", on);
  if (Display* display = CurrentDisplay()) {
    display->SetVrr(on);
    // VRR has to be stored by now, since BorderlessFullscreenWanted reads it. Turning it on gives
    // true for any mode; turning it off leaves the choice to the frame rate and the fullscreen
    // mode.
    display->SetNativeRefresh(BorderlessFullscreenWanted(FrameRateKeepsDesktopMode()));
  }
}

void SetGpuBoostSetting(bool on) {
  Settings::SetBool("gpu_boost", on);
  if (Display* display = CurrentDisplay()) display->SetGpuBoost(on);
}

void SyncFullscreenSetting() {
  static std::optional<bool> lastFullscreen;
  const bool now = CurrentDisplay() && CurrentDisplay()->IsFullscreen();
  // The first call has nothing to compare with and stores nothing. After that only a change
  // between two calls is written, not every frame's state.
  if (lastFullscreen.value_or(now) != now) Settings::SetBool("fullscreen", now);
  lastFullscreen = now;
}

void SetWindowTitleSuffix(std::string_view suffix) {
  // Each call starts from the plain title, so a new suffix replaces the last one instead of
  // following it.
  std::string title = GetWindowState().windowTitle;
  if (!suffix.empty()) title.append("  -  ").append(suffix);
  if (Display* display = CurrentDisplay()) display->SetTitle(std::move(title));
}

}  // namespace ps2host
