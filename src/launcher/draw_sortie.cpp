/*
 * Draws the launcher's main page and defines two helpers the other pages share, Upper and
 * Page::StatusAndFooter. DrawSortiePage first turns settings, disc state, saves and the update
 * result into badge texts and colours, then paints the menu rows, the emblem, the status panel and
 * the readiness panel with its frame rate and display summary. Scaled copies of the icon and
 * emblem stay in the shared image store between draws and are rebuilt when the wanted size
 * changes. LoadLauncherImages has to run before that store is used.
 */
#include <cctype>

#include "launcher/draw_common.h"
#include "ui/settings/catalogue.h"
#include "ui/settings/values.h"
#include "ui/widgets/page.h"

namespace gv2::launcher {
namespace draw {

// Changes only the bytes a to z, so digits and UTF-8 sequences pass through untouched and the
// result does not depend on the locale: "0.1.0-dev" becomes "0.1.0-DEV".
std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

// StatusText fills both the message and the error flag. The label is drawn without a test for an
// empty message, and pages call this after their own content, so it lands on top.
void Page::StatusAndFooter(const LattorinLauncher& launcher, std::string_view footer,
                           bool with_back) const {
  std::string text;
  bool is_error = false;
  launcher.StatusText(text, is_error);
  ui::DrawFramedLabel(canvas, ui::kStatusArea.Scaled(s), text, is_error, s);
  ui::DrawLauncherFooter(canvas, s, footer, with_back);
}

}  // namespace draw

using namespace draw;

namespace {

// The three pointers refer to string literals, while badge owns its text because it may be built
// from a version or a setting. An empty badge means none is drawn and its colour goes unread. The
// dimmed flag affects the title colour only.
struct MenuRow {
  const char* number;
  const char* title;
  const char* subtitle;
  bool dimmed;
  std::string badge;
  Colour badge_colour;
};

std::string ValueOr(const char* key, const char* fallback) {
  const ui::SettingItem* item = ui::SettingLabel(key);
  return item ? ui::SettingValueText(*item, true) : fallback;
}

// A key that is absent from the catalogue counts as on, because "on" is the fallback text.
bool On(const char* key) { return ui::ParseBoolText(ValueOr(key, "on")); }

// The caller owns scaled, which acts as a cache between draws: ScaleImage runs only when its
// stored width or height differs from n. An empty source leaves the cache as it was, and an empty
// cache draws nothing.
void DrawScaledImage(UiCanvas& canvas, const ui::RgbaImage& source, ui::RgbaImage& scaled, i32 n,
                     float x, float y) {
  if (!source.rgba.empty() && (scaled.width != n || scaled.height != n)) {
    scaled = ui::ScaleImage(source, n, n);
  }
  if (!scaled.rgba.empty()) {
    canvas.BlitImage(ui::Nearest(x), ui::Nearest(y), scaled.rgba.data(), scaled.width,
                     scaled.height);
  }
}

// Missing settings and empty texts are dropped before a separator is added, so the line cannot
// start with a dot or hold two in a row. HDR is named only when on, whereas the fullscreen setting
// gives a word for either state.
std::string DisplaySummary() {
  std::string line;
  const auto add = [&line](const std::string& part) {
    if (part.empty()) return;
    if (!line.empty()) line += " · ";
    line += part;
  };
  for (const char* key : {"resolution", "aspect"}) {
    if (const ui::SettingItem* item = ui::SettingLabel(key)) {
      add(ui::FormatSettingValue(*item, ui::SettingValueText(*item, true)));
    }
  }
  if (const ui::SettingItem* item = ui::SettingLabel("fullscreen")) {
    add(ui::ParseBoolText(ui::SettingValueText(*item, true)) ? "Fullscreen" : "Windowed");
  }
  if (const ui::SettingItem* item = ui::SettingLabel("hdr")) {
    if (ui::ParseBoolText(ui::SettingValueText(*item, true))) add("HDR");
  }
  return line;
}

}  // namespace

void DrawSortiePage(LattorinLauncher& launcher, UiCanvas& canvas, float s, bool blink) {
  const Page p{canvas, s};
  LoadLauncherImages();
  LauncherImageStore& images = LauncherImages();
  DrawScaledImage(canvas, images.icon, images.icon_scaled, std::max(16, p.R(64)), 52 * s, 40 * s);

  p.Text(kF1, 21, 2, "QUORREL", 130, 46, 28, 0xFFF5ECD6);
  p.Text(kF2, 14, 3.2f, "GV2:BH RECOMP · V" + Upper(launcher.config->version), 130, 74, 22, kMuted);

  // Badges.
  const std::string scale = Upper(ValueOr("hd_texture_scale", "4x"));
  i32 pack_files = 0;
  {
    std::lock_guard lock(launcher.mutex);
    pack_files = launcher.pack_file_count;
  }
  std::string parts_badge = "OFF";
  Colour parts_colour = kMuted;
  // The first match wins: with HD textures on at 4x the badge reads "HD 4X" even if fonts and a
  // pack are on too. A pack counts only when the scan found at least one file, otherwise the badge
  // stays "OFF".
  if (On("hd_textures")) {
    parts_badge = "HD " + scale;
    parts_colour = kRed;
  } else if (On("hd_fonts")) {
    parts_badge = "HD FONT";
    parts_colour = kRed;
  } else if (On("texture_pack") && pack_files > 0) {
    parts_badge = "PACK";
    parts_colour = kRed;
  }
  const gv2::updater::CheckResult& check = launcher.update_result;
  const bool newer = launcher.update_checked && check.ok && check.update_available;
  std::string updates_badge;
  Colour updates_colour = kCyan;
  // Work in progress outranks the stored result, so a repeated check shows CHECKING instead of the
  // earlier LATEST. A check that failed or has not run matches no branch and leaves the badge
  // empty.
  if (launcher.installing) {
    updates_badge = "UPDATING";
  } else if (launcher.update_checking) {
    updates_badge = "CHECKING";
  } else if (newer) {
    updates_badge = "V" + Upper(check.release.version);
    updates_colour = kRed;
  } else if (launcher.update_checked && check.ok) {
    updates_badge = "LATEST";
    updates_colour = kGreen;
  }
  const bool verified = launcher.disc.state == Verified;
  const MenuRow rows[] = {
      {"01", "SORTIE", "Play the game", !verified, "", 0},
      {"02", "ASSEMBLY", "Disc image & GV2 saves", false,
       launcher.saves.entries.empty() ? "" : "GV2 SAVE", kGreen},
      {"03", "PARTS", "Mods and textures", false, parts_badge, parts_colour},
      {"04", "SYSTEM", "Display, graphics, controls", false, "", 0},
      {"05", "UPDATES", "GitHub releases & version", false, updates_badge, updates_colour},
      {"06", "EXIT", "Close the launcher", false, "", 0},
  };
  // Rows are 68 units apart and plates 60 high, which leaves gaps of 8; the last starts at 144 +
  // 68 * 5 = 484. The index is compared with main_focus, so reordering rows also changes which
  // entry a focus value highlights.
  for (i32 i = 0; i < 6; ++i) {
    const MenuRow& row = rows[i];
    const float t = 144.0f + 68.0f * static_cast<float>(i);
    const bool focused = i == launcher.main_focus;
    const ui::UiPoint plate[] = {{52 * s, t * s},
                                 {432 * s, t * s},
                                 {432 * s, (t + 48) * s},
                                 {420 * s, (t + 60) * s},
                                 {52 * s, (t + 60) * s}};
    if (focused) {
      canvas.FillPolygon(plate, 0x6CFFB43F, ui::Gradient{0x16FFB43F, 52 * s, 432 * s});
      canvas.OutlinePolygon(plate, kYellow, std::max(1.0f, 1.4f * s));
      const ui::UiPoint marker[] = {
          {58 * s, (t + 22) * s}, {68 * s, (t + 30) * s}, {58 * s, (t + 38) * s}};
      canvas.FillPolygon(marker, kCyan);
    } else {
      canvas.FillPolygon(plate, 0x762C2009);
      canvas.OutlinePolygon(plate, 0x4AFFB43F, std::max(1.0f, s));
    }
    p.Text(kF0, 12, 0.8f, row.number, 76, t, 60, kGold);
    // The dimmed test comes before the focus test, so the SORTIE title stays grey until the disc
    // is verified, even when focused. The plate and marker still show the focus.
    p.Text(kF1, 21, 2.6f, row.title, 112, t + 7, 26,
           row.dimmed ? 0xFF8A7A5F
           : focused  ? kWhite
                      : 0xFFF0E6CF);
    p.Text(kF2, 15, 0.8f, row.subtitle, 112, t + 33, 20, kMuted);
    if (!row.badge.empty()) {
      // The frame is 18 units wider than its text, 9 on either side, and ends at 432 - 18 = 414.
      // At 22 units high it is centred in the 60-unit plate by the offset of 19.
      const float w = ui::MeasureText(kF3, p.Px(12), 2 * s, row.badge);
      const float bw = 18 * s + w;
      const float bx = 432 * s - bw - 18 * s;
      const float by = (t + 19) * s;
      p.Frame(ui::Nearest(bx), ui::Nearest(by), ui::Nearest(bw), ui::Nearest(22 * s), p.Thin(),
              row.badge_colour);
      ui::DrawTextCentered(canvas, kF3, p.Px(12), 2 * s, row.badge, {bx, by, bw, 22 * s},
                           row.badge_colour);
    }
  }

  // Emblem.
  const i32 m = std::max(32, p.R(296));
  // Resizing has to come before the blit, which passes m as both width and height. With m at 296
  // and a scale of 1, the emblem is centred at x = 480 + (764 - 296) / 2 = 714.
  if (!images.emblem.rgba.empty() &&
      (images.emblem_scaled.width != m || images.emblem_scaled.height != m)) {
    images.emblem_scaled = ui::ScaleImage(images.emblem, m, m);
  }
  if (!images.emblem_scaled.rgba.empty()) {
    const float x = 480 * s + (764 * s - static_cast<float>(m)) / 2;
    canvas.FillCircle(x + static_cast<float>(m) / 2, 102 * s + static_cast<float>(m) / 2 + 8 * s,
                      0.45f * static_cast<float>(m), 0x58000000);
    canvas.BlitImage(ui::Nearest(x), ui::Nearest(102 * s), images.emblem_scaled.rgba.data(), m, m);
  }

  p.Panel(520, 418, 348, 190);
  p.Panel(886, 418, 318, 190);
  canvas.DrawSlantedPanel(538 * s, 430 * s, 114 * s, 26 * s, 13 * s, 0x5FC49F2C, 0x46C49F2C, kGold,
                          std::max(1.0f, 1.1f * s));
  p.Text(kF3, 14, 2.2f, "STATUS", 550, 430, 26, kWhite);

  // Indexed by disc.state, so the order of the texts must follow the state codes. The known test
  // keeps a value outside 0 to 6 from reading beyond the table.
  static constexpr const char* kDiscValues[] = {"NOT SET",  "CHECKING",   "NOT FOUND", "WRONG DISC",
                                                "BAD DUMP", "UNREADABLE", "VERIFIED"};
  const i32 state = launcher.disc.state;
  const bool known = state >= 0 && state <= 6;
  const Colour disc_colour = state == 0 || state == 1 ? kCyan : state == 6 ? kGreen : kRed;
  const size_t save_count = launcher.saves.entries.size();
  // Shows the release's version when a newer one was found, and otherwise the running version,
  // which also covers a failed or missing check.
  const std::string build = newer ? "V" + Upper(check.release.version) + " AVAIL"
                                  : "V" + Upper(launcher.config->version) + " READY";
  const struct {
    const char* label;
    std::string value;
    Colour colour;
  } status[] = {
      {"DISC IMAGE", known ? kDiscValues[state] : "NOT SET", disc_colour},
      {"REGION", launcher.disc.region.empty() ? "-" : launcher.disc.region, kWhite},
      {"GV2 SAVES", save_count ? std::to_string(save_count) + " FOUND" : "NONE",
       save_count ? kGreen : kMuted},
      {"NATIVE BUILD", build, newer ? kCyan : kGreen},
  };
  for (i32 i = 0; i < 4; ++i) {
    const float y = 466.0f + 32.0f * static_cast<float>(i);
    p.Text(kF2, 17, 1.2f, status[i].label, 538, y, 28, 0xFFEEE0BF);
    p.TextRight(kF0, 13, 0.8f, status[i].value, 850, y, 28, status[i].colour);
  }

  const char* ready = verified            ? "SYSTEM READY"
                      : state == Checking ? "CHECKING DISC"
                                          : "DISC NEEDED";
  const Colour ready_colour = verified ? kGreen : state == Checking ? kCyan : kRed;
  const i32 q = std::max(1, p.R(10));
  // Blinking changes only the alpha, from 0xFF to 0x44, so the square dims instead of vanishing
  // and keeps the colour of the text beside it.
  canvas.FillRect(p.R(908), p.R(456), q, q, ui::WithAlpha(ready_colour, blink ? 0xFF : 0x44));
  p.Text(kF3, 15, 2.8f, ready, 926, 448, 26, ready_colour);

  const std::string rate = ValueOr("frame_rate", "60");
  std::string figure;
  float k = 30;
  // The empty test is needed because find_first_not_of returns npos for an empty string as well,
  // which would then pass as a number. "60" is drawn at size 54 and "unlocked" at 30, while a
  // formatted text of nine or more characters drops to 24.
  if (!rate.empty() && rate.find_first_not_of("0123456789") == std::string::npos) {
    figure = rate;
    k = 54;
  } else if (rate == "unlocked" || rate == "display") {
    figure = Upper(rate);
  } else {
    const ui::SettingItem* item = ui::SettingLabel("frame_rate");
    figure = Upper(item ? ui::FormatSettingValue(*item, rate) : rate);
    k = figure.size() < 9 ? 30 : 24;
  }
  p.Text(kF1, k, 1, figure, 908, 484, 64, 0xFFFFB43F, 226 * s);
  const float wf = ui::MeasureText(kF1, p.Px(k), s, figure);
  const i32 fps = p.Px(15);
  // The cap equals the width limit given to the figure, so "FPS" starts 10 units after the
  // figure's end and at most at 918 + 226 = 1144.
  ui::DrawText(canvas, kF0, fps, 2.4f * s, "FPS", 918 * s + std::min(226 * s, wf),
               ui::CentredBaseline(kF0, fps, 510 * s, 26 * s), kYellow);
  p.Text(kF2, 16, 0.4f, DisplaySummary(), 908, 558, 26, kBody, 274 * s);

  p.StatusAndFooter(launcher, "Requires your own disc image · no game assets included", false);
}

}  // namespace gv2::launcher
