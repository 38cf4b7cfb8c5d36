// The window's settings. A setter stores its value and passes it to the display, if there is one.
// For the window's thread; the plain readers for any.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/types.h"
#include "gpu/display/display.h"

namespace ps2host {

// The frame rate is one that a 60 Hz multiple would not suit.
bool FrameRateKeepsDesktopMode();
bool BorderlessFullscreenWanted(bool keep_desktop_mode);
// The picture's width over its height; 0 follows the window.
float AspectRatio();
// The ratio of a text W:H that the setting "aspect" takes, or none when it falls back to 4:3.
std::optional<float> ReadAspectRatio(const std::string& text);
ps2gpu::Antialiasing AntialiasingSetting();
// How much larger the GPU front end draws for supersampling: 1, 2 or 4.
u32 SupersamplingFactor();
bool HdrSettingOn();
i32 HdrPeakNits();
i32 HdrPaperWhiteNits();
bool GetVrrSetting();
bool GpuBoostSetting();
// The display's state while there is one, else the setting.
bool VsyncOn();
bool FullscreenOn();

void SetFullscreen(bool on);
void SetFullscreenModeSetting(std::string_view mode);
void SetAspectSetting(std::string_view aspect);
// For a while, such as a movie's length; the file keeps the player's choice.
void SetAspectSettingUnsaved(std::string_view aspect);
void SetAntialiasingSetting(std::string_view mode);
void SetHdrSetting(bool on);
void SetHdrPeakNits(i32 nits);
void SetHdrPaperWhite(i32 nits);
void ApplyHdrSettings();
void SetVsyncSetting(bool on);
void SetVrrSetting(bool on);
void SetGpuBoostSetting(bool on);

// Every frame: stores a change that Alt+Return made, so that it holds at the next start.
void SyncFullscreenSetting();

// An empty suffix restores the plain title.
void SetWindowTitleSuffix(std::string_view suffix);

}  // namespace ps2host
