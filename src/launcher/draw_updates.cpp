/*
 * Draws the UPDATES page from the launcher's update flags, the last check result and, during an
 * installation, the progress record. DrawUpdatesPage fills the left column, then three status rows
 * through DrawUpdateRow, then an area that holds either the progress bar or a message box, and
 * finally the buttons. The rows, the box and the buttons each pick their case with an if chain of
 * their own, so a new state has to be added to each chain it concerns. The order of the tests
 * decides what shows when several flags are set.
 */
#include <cstdio>

#include "launcher/draw_common.h"

namespace gv2::launcher {

using namespace draw;

namespace {

// The numbers must match the values stored in launcher.package_kind. A value outside 0 to 3 gives
// "Unknown", and the returned texts are literals that need no freeing.
const char* PackageKindText(i32 kind) {
  switch (kind) {
    case 0: return "Windows x64 (.zip)";
    case 1: return "Linux x64 (.tar.gz)";
    case 2: return "Linux x64 (.AppImage)";
    case 3: return "Unsupported platform";
    default: return "Unknown";
  }
}

// Here y is in page units, not pixels. The tone indexes both colour tables without a range check,
// so callers must pass 0 to 3: 0 gives a hollow marker and muted text, 1 cyan, 2 green and 3 red.
// Callers place rows 46 units apart, 44 for the row and 2 for the hairline.
void DrawUpdateRow(const Page& p, float y, i32 tone, std::string_view label,
                   const std::string& value) {
  static constexpr Colour kValue[] = {kMuted, kCyan, kGreen, kRed};
  static constexpr Colour kLabel[] = {0x91F5ECD6, kCream, kCream, kCream};
  const i32 t = p.Thin();
  p.canvas.FillRect(p.R(476), p.R(y + 44), p.R(742), t, kHairline);
  const i32 m = std::max(1, p.R(12));
  if (tone == 0) {
    p.Frame(p.R(480), p.R(y + 16), m, m, t, kMuted);
  } else {
    p.canvas.FillRect(p.R(480), p.R(y + 16), m, m, kValue[tone]);
  }
  p.Text(kF2, 18, 0.8f, label, 506, y, 44, kLabel[tone]);
  // Shortened to 440 units before being right-aligned at 1214, so a long package name reaches no
  // further left than 774 and keeps away from the label at 506.
  const std::string cut = ui::EllipsizeText(kF0, p.Px(13), 0.8f * p.s, value, 440 * p.s);
  p.TextRight(kF0, 13, 0.8f, cut, 1214, y, 44, kValue[tone]);
}

}  // namespace

void DrawUpdatesPage(LattorinLauncher& launcher, UiCanvas& canvas, float s) {
  const Page p{canvas, s};
  const gv2::updater::CheckResult& check = launcher.update_result;
  const gv2::updater::ReleaseInfo& release = check.release;
  const std::string& repository = launcher.updater_config.repository;
  ui::DrawPageHeader(canvas, "UPDATES", "GITHUB", s);

  p.LeftHeading("GITHUB RELEASES", 186, "PORT UPDATES");
  float y =
      p.Wrapped(kF2, 17, 23, "Checks GitHub for newer Quorrel releases and installs them in place.",
                52, 196 * s, 360, 90, kBody);
  y = p.Wrapped(kF2, 17, 23,
                "Updating replaces the port executable and keeps your disc setting, memory card, "
                "and texture packs untouched.",
                52, y + 10 * s, 360, 110, kBody);
  y = p.Wrapped(kF2, 16, 22, "Repository: " + repository, 52, y + 16 * s, 360, 44, kYellow);
  p.Wrapped(kF2, 16, 22, std::string("Package: ") + PackageKindText(launcher.package_kind), 52,
            y + 4 * s, 360, 44, kMuted);

  p.Panel(450, 96, 794, 512);
  p.Text(kF0, 13, 2.8f, "RELEASE STATUS", 476, 118, 22, kYellow);
  if (!repository.empty()) p.TextRight(kF0, 12, 2, Upper(repository), 1218, 118, 22, kMuted);

  const bool checked_ok = launcher.update_checked && check.ok;
  // Prefers the version recorded by the check, so the row agrees with the comparison that was
  // made. Without a check, or when it recorded none, the configured version is shown.
  const std::string installed = launcher.update_checked && !check.current_version.empty()
                                    ? check.current_version
                                    : launcher.config->version;
  DrawUpdateRow(p, 148, 2, "Installed version", "V" + Upper(installed));
  std::string state = "NOT CHECKED";
  i32 tone = 0;
  // A managed launcher reports that before any check state, and a running check hides the previous
  // result. "NOT CHECKED" and "NO RELEASES" both keep tone 0, the hollow marker.
  if (launcher.managed) {
    state = "MANAGED BY PELORIN";
    tone = 2;
  } else if (launcher.update_checking) {
    state = "CHECKING...";
    tone = 1;
  } else if (launcher.update_checked && !check.ok) {
    state = "CHECK FAILED";
    tone = 3;
  } else if (checked_ok && !check.has_release) {
    state = "NO RELEASES";
  } else if (checked_ok && check.update_available) {
    state = "V" + Upper(release.version) + " AVAILABLE";
    tone = 1;
  } else if (checked_ok) {
    state = "V" + Upper(release.version) + " (UP TO DATE)";
    tone = 2;
  }
  DrawUpdateRow(p, 194, tone, "Latest GitHub release", state);
  // A name without a download URL counts as no package, so the row then reads "NONE FOR THIS
  // PLATFORM" once a release is known.
  const bool has_package = !release.asset_name.empty() && !release.asset_download_url.empty();
  std::string package = "-";
  i32 package_tone = 0;
  if (checked_ok && check.has_release && has_package) {
    package = release.asset_name;
    if (release.size > 0) {
      char size[32];
      // Sizes are in decimal megabytes: 52428800 bytes give " (52.4 MB)". A size of 0 adds no
      // text.
      std::snprintf(size, sizeof size, " (%.1f MB)", static_cast<double>(release.size) / 1e6);
      package += size;
    }
    // Green means the launcher can install the package itself, cyan that the package exists but
    // self-update is not possible.
    package_tone = launcher.can_self_update ? 2 : 1;
  } else if (checked_ok && check.has_release) {
    package = "NONE FOR THIS PLATFORM";
    package_tone = 3;
  }
  DrawUpdateRow(p, 240, package_tone, "Release package", package);

  const i32 t = p.Thin();
  if (launcher.installing) {
    gv2::updater::Progress shown;
    {
      // The whole record is copied, text included, so that stage, counts and message come from one
      // moment and drawing goes on without the lock.
      std::lock_guard lock(launcher.mutex);
      shown = launcher.progress;
    }
    p.Text(kF0, 12, 2.4f, "INSTALLING UPDATE", 476, 304, 20, kYellow);
    // Only stage 1 has a measured fraction; the other stages show a full bar. A total of 0 gives
    // 0% instead of a division by zero, and the cap at 1.0 keeps a done count above the total from
    // overfilling the bar.
    float f = 1;
    if (shown.stage == 1) {
      f = shown.total > 0 ? static_cast<float>(std::min(1.0, static_cast<double>(shown.done) /
                                                                 static_cast<double>(shown.total)))
                          : 0.0f;
    }
    // Adding 0.5 before the cast rounds to the nearest whole number: 0.254 gives 25%, and 0.996
    // already reads 100%.
    const std::string percent = std::to_string(static_cast<i32>(f * 100 + 0.5f)) + "%";
    const float w = ui::MeasureText(kF1, p.Px(44), s, percent);
    p.Text(kF1, 44, 1, percent, 476, 336, 52, 0xFFFFB43F);
    const i32 px = p.Px(17);
    // The message starts 16 units after the percentage, and its limit shrinks by the same measured
    // width, so its right end stays at 1202 however wide the number is.
    ui::DrawText(canvas, kF2, px, 0.5f * s, shown.text, 492 * s + w,
                 ui::CentredBaseline(kF2, px, 354 * s, 26 * s), kCream, 710 * s - w);
    const i32 X = p.R(476), Y = p.R(404), W = p.R(742), H = p.R(20);
    if (W > 0 && H > 0) {
      canvas.FillRect(X, Y, W, H, kFieldFill);
      p.Frame(X, Y, W, H, t, kGold);
      const i32 inset = std::max(2, p.R(2));
      const i32 inner_w = std::max(0, W - 2 * inset), inner_h = std::max(1, H - 2 * inset);
      const i32 filled = static_cast<i32>(f * static_cast<float>(inner_w));
      // The lower bounds keep the step above the block, so gaps remain at small scales and the
      // loop always advances. With a step of 13, a block of 10 and 369 filled pixels, the last
      // block starts at 364 and is cut to 5.
      const i32 step = std::max(4, p.R(13)), block = std::max(3, p.R(10));
      for (i32 i = 0; i < filled; i += step) {
        canvas.FillRect(X + inset + i, Y + inset, std::min(block, filled - i), inner_h, 0xFFFFB43F);
      }
    }
    p.Wrapped(kF2, 15, 21,
              "The download is verified with SHA-256 before replacing any files. Quorrel will "
              "restart automatically when done.",
              476, 442 * s, 742, 64, kBody);
  } else {
    p.Text(kF0, 12, 2.4f, launcher.update_checked && !check.ok ? "ERROR DETAILS" : "RELEASE NOTES",
           476, 302, 20, kYellow);
    canvas.FillRect(p.R(476), p.R(328), p.R(742), p.R(192), kFieldFill);
    p.Frame(p.R(476), p.R(328), p.R(742), p.R(192), t, 0x40FFB43F);
    if (launcher.managed) {
      p.Wrapped(kF2, 16, 22,
                "Pelorin keeps this up to date. Built-in update checks and in-place self-updates "
                "are disabled while running under Pelorin.",
                492, 340 * s, 710, 160, kBody);
    } else if (launcher.update_checking) {
      p.Text(kF2, 17, 0.5f, "Contacting " + launcher.updater_config.service.api_host + "...", 492,
             340, 26, kCyan);
    } else if (launcher.update_checked && !check.ok) {
      p.Wrapped(kF2, 17, 23, check.message.empty() ? "Unable to contact GitHub." : check.message,
                492, 340 * s, 710, 160, kRed);
    } else if (checked_ok && check.has_release) {
      // Lines start at 340 and advance by 27, so six of them end with one at 475. A seventh would
      // start at 502, past the limit of 492, and be left out by the loop's own test.
      const std::vector<std::string> lines = gv2::updater::ReleaseNotesLines(release.body, 6);
      if (lines.empty()) {
        p.Wrapped(kF2, 16, 22,
                  "Release " + release.tag +
                      " has no release notes. Use OPEN RELEASE to view it on GitHub.",
                  492, 340 * s, 710, 160, kBody);
      }
      float line_y = 340;
      for (const std::string& line : lines) {
        if (line_y > 492) break;
        p.Text(kF2, 16, 0.4f, ui::EllipsizeText(kF2, p.Px(16), 0.4f * s, line, 710 * s), 492,
               line_y, 24, kBody, 710 * s);
        line_y += 27;
      }
    } else {
      p.Wrapped(kF2, 16, 22,
                "Press CHECK NOW to query GitHub Releases, or OPEN RELEASES to browse them in your "
                "browser.",
                492, 340 * s, 710, 160, kBody);
    }
  }

  const i32 n = launcher.UpdateButtonCount();
  // The index selects both the rectangle and the updates_focus value, so it has to be below the
  // button count n. The three layouts share the right edge 1218 and gaps of 12 units, for example
  // 824 + 178 = 1002 followed by 1014.
  const auto DrawUpdateButton = [&](i32 index, std::string_view label, bool primary) {
    static constexpr UiRect kOne[] = {{1014, 542, 204, 42}};
    static constexpr UiRect kTwo[] = {{824, 542, 178, 42}, {1014, 542, 204, 42}};
    static constexpr UiRect kThree[] = {
        {640, 542, 178, 42}, {830, 542, 194, 42}, {1036, 542, 182, 42}};
    const UiRect* rects = n == 1 ? kOne : n == 2 ? kTwo : kThree;
    DrawLauncherButton(canvas, rects[index], launcher.updates_focus == index, primary, s, label, 13,
                       1.6f);
  };
  if (launcher.managed) {
    DrawUpdateButton(0, "OPEN RELEASES", false);
  } else if (launcher.installing) {
    DrawUpdateButton(0, "CANCEL", false);
  } else if (n == 3) {
    DrawUpdateButton(0, "CHECK AGAIN", false);
    DrawUpdateButton(1, "OPEN RELEASE", false);
    DrawUpdateButton(2, "UPDATE NOW", true);
  } else {
    // CHECK NOW is the primary button until a check has succeeded. While a check runs the button
    // stays in place and only its label changes.
    DrawUpdateButton(0, launcher.update_checking ? "CHECKING..." : "CHECK NOW", !checked_ok);
    DrawUpdateButton(1, "OPEN RELEASES", false);
  }
  p.StatusAndFooter(launcher, "Toggle automatic checks in SYSTEM · Check for updates", true);
}

}  // namespace gv2::launcher
