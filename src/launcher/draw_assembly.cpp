/*
 * Draws the launcher page on which the player picks the disc image and the save folder.
 * DrawAssemblyPage reads the disc check's result, the configuration and the saves found, turns
 * them into texts, status squares and colours, and changes none of them. Positions are in design
 * units that Page scales; names ending in `_px`, and the y that Wrapped returns, are in pixels
 * already. The panel and the fields come before the texts that lie on them.
 */
#include <cstdio>

#include "launcher/draw_common.h"

namespace gv2::launcher {

using namespace draw;

namespace {

// In the order of assembly_focus: BROWSE and CHECK for the disc, BROWSE and AUTO for the saves,
// then MAIN MENU and SORTIE. Each pair ends at x 1218, as 1118 + 100 and 1082 + 136 do, and so do
// the hairlines.
constexpr UiRect kButtons[] = {{996, 138, 114, 38},  {1118, 138, 100, 38}, {996, 392, 114, 38},
                               {1118, 392, 100, 38}, {866, 544, 204, 42},  {1082, 544, 136, 42}};

// An empty `found` matches nothing, not even an empty `expected`.
bool Matches(const std::string& expected, const std::string& found) {
  return !found.empty() && Upper(expected) == Upper(found);
}

// "..." and the end of the path that fits, but never fewer than its last 16 bytes.
std::string FitPathToWidth(float s, const std::string& path, const char* placeholder, i32 size,
                           float max_width) {
  // `size` and `max_width` are in pixels, so only the letter spacing is scaled here. Its 0.5 must
  // stay the one that the callers draw with, or the measured width is not the drawn one.
  if (path.empty()) return placeholder;
  if (ui::MeasureText(kF2, size, 0.5f * s, path) <= max_width) return path;
  std::string tail = path;
  // Bytes go from the front, so a path of 40 loses 24 at most. One of 16 or fewer stays whole
  // behind the dots even if too wide, which is why the callers also pass the limit to Text.
  while (tail.size() > 16 && ui::MeasureText(kF2, size, 0.5f * s, "..." + tail) > max_width) {
    tail.erase(0, 1);
  }
  return "..." + tail;
}

void PathField(const Page& p, float x, float y, float w, float h) {
  const i32 X = p.R(x), Y = p.R(y), W = p.R(w), H = p.R(h);
  p.canvas.FillRect(X, Y, W, H, kFieldFill);
  p.Frame(X, Y, W, H, p.Thin(), kGold);
}

// The status square of a row: 0 hollow, 1 checking, 2 good, 3 wrong.
void Square(const Page& p, float x, float y_px, i32 status) {
  // At a scale of 0.04 the side of 11 would round from 0.44 to 0, so one pixel is the least.
  // Status 0 draws a frame and leaves kFill[0] unread.
  const i32 d = std::max(1, p.R(11));
  const i32 X = p.R(x), Y = ui::Nearest(y_px);
  static constexpr Colour kFill[] = {0, kCyan, kGreen, kRed};
  if (status == 0) {
    p.Frame(X, Y, d, d, p.Thin(), kMuted);
  } else {
    p.canvas.FillRect(X, Y, d, d, kFill[status]);
  }
}

void Hairline(const Page& p, float y_px) {
  if (p.R(742) <= 0) return;
  p.canvas.FillRect(p.R(476), ui::Nearest(y_px), p.R(742), p.Thin(), kHairline);
}

// A row is a band of 33 units with its line at the bottom, and the callers place rows 34 apart.
// The square of 11 starts 11 down, which centres it: for a top of 184 it spans 195 to 206, and the
// line is at 217. Status 3 reddens the value alone.
void DrawDiscInfoRow(const Page& p, float top, std::string_view label, std::string_view value,
                     i32 status) {
  Hairline(p, (top + 33) * p.s);
  Square(p, 480, (top + 11) * p.s, status);
  static constexpr Colour kLabel[] = {0x82F5ECD6, kCream, kCream, kCream};
  static constexpr Colour kValue[] = {0x82FFFFFF, kWhite, kWhite, kRed};
  p.Text(kF2, 17, 0.8f, label, 504, top, 33, kLabel[status]);
  p.TextRight(kF0, 13, 0.8f, value, 1214, top, 33, kValue[status]);
}

}  // namespace

void DrawAssemblyPage(LattorinLauncher& launcher, UiCanvas& canvas, float s) {
  const Page p{canvas, s};
  const DiscCheckResult& disc = launcher.disc;
  const LauncherConfig& config = *launcher.config;
  ui::DrawPageHeader(canvas, "ASSEMBLY", "DISC & SAVES", s);

  p.LeftHeading("DISC & SAVE DATA", 162, "SETUP & IMPORT");
  float y = p.Wrapped(kF2, 17, 23,
                      "Choose the ISO or CHD you dumped from your own PlayStation 2 disc. Nothing "
                      "is downloaded or sent anywhere.",
                      52, 196 * s, 360, 105, kBody);
  // Each paragraph starts from the y returned by the one above, so it follows however many lines
  // that took.
  y = p.Wrapped(kF2, 17, 23,
                "The port reads game data directly from your disc image and saves your choices in "
                "pc_settings.ini.",
                52, y + 10 * s, 360, 100, kBody);
  p.Wrapped(kF2, 16, 22,
            "Gorvath 2 (Velmora) saves are detected automatically, or choose any Velmora or PS2 "
            "memcard folder to convert your GV and emblems in-game.",
            52, y + 14 * s, 360, 120, kYellow);

  p.Panel(450, 96, 794, 512);

  // Disc.
  p.Text(kF0, 13, 2.8f, "DISC IMAGE", 476, 112, 20, kYellow);
  p.TextRight(kF0, 12, 2, Upper(config.title) + " / " + Upper(config.boot_file), 1218, 112, 20,
              kMuted);
  PathField(p, 476, 138, 510, 38);
  p.Text(kF2, 16, 0.5f,
         FitPathToWidth(s, disc.path, "No disc image selected (.iso, .chd, .cue, .bin)", p.Px(16),
                        482 * s),
         490, 138, 38, disc.path.empty() ? 0xFF8A7855 : kWhite, 482 * s);
  const auto DrawAssemblyButton = [&](i32 index, std::string_view label, bool primary) {
    DrawLauncherButton(canvas, kButtons[std::min(index, 5)], launcher.assembly_focus == index,
                       primary, s, label, 13, 1.8f);
  };
  DrawAssemblyButton(0, "BROWSE", false);
  DrawAssemblyButton(1, "CHECK", false);

  const bool checking = disc.state == Checking;
  char size_text[32] = "-";
  if (disc.has_size) {
    // Decimal gigabytes: 4,700,000,000 bytes show as 4.70 GB. The check gives a size only for a
    // regular file; other images keep the dash.
    std::snprintf(size_text, sizeof size_text, "%.2f GB", static_cast<double>(disc.size) / 1e9);
  } else if (disc.state == NoFile) {
    std::snprintf(size_text, sizeof size_text, "NOT FOUND");
  }
  // Checking must be tested first: BeginDiscRequest sets only the path, state and message, so the
  // size and boot file of the previous result can still be here.
  DrawDiscInfoRow(p, 184, "Disc image found", size_text,
                  checking               ? 1
                  : disc.has_size        ? 2
                  : disc.state == NoFile ? 3
                                         : 0);
  const bool matches = Matches(config.boot_file, disc.boot_file);
  DrawDiscInfoRow(p, 218, "PlayStation 2 boot executable",
                  disc.boot_file.empty() ? "-" : disc.boot_file,
                  checking                 ? 1
                  : disc.boot_file.empty() ? 0
                  : matches                ? 2
                                           : 3);
  // A region counts as good only with the right boot file: another game's disc shows its region
  // beside a hollow square.
  DrawDiscInfoRow(p, 252, "Region", disc.region.empty() ? "-" : disc.region,
                  !disc.region.empty() && matches ? 2 : 0);
  const bool digest_row = !disc.digest.empty();
  if (digest_row) {
    DrawDiscInfoRow(p, 286, "Executable checksum (SHA-256)", disc.digest.substr(0, 12) + "...",
                    disc.state == Verified ? 2 : 3);
  }
  if (!disc.message.empty()) {
    // The message stands where the checksum row would be, or under that row, which covers 286 to
    // 319.
    p.Text(kF2, 15, 0.4f, disc.message, 480, digest_row ? 324 : 290, 24,
           disc.state == Verified ? kGreen : kBody, 734 * s);
  }

  // Saves.
  const Gv2SaveDiscovery& saves = launcher.saves;
  p.Text(kF0, 13, 2.8f, "GV2 SAVE DATA", 476, 366, 20, kYellow);
  p.TextRight(kF0, 12, 2, "VELMORA / SLUS-27731", 1218, 366, 20, kMuted);
  PathField(p, 476, 392, 510, 38);
  const std::string& folder = saves.folder.empty() ? saves.configured_folder : saves.folder;
  p.Text(kF2, 16, 0.5f,
         FitPathToWidth(s, folder, "Auto-detect (Velmora default save folder)", p.Px(16), 482 * s),
         490, 392, 38, folder.empty() ? 0xFF8A7855 : kWhite, 482 * s);
  DrawAssemblyButton(2, "BROWSE", false);
  DrawAssemblyButton(3, "AUTO", false);

  const bool custom = saves.source == SaveSource::Custom;
  const bool found = !saves.entries.empty();
  const char* tag = "NONE";
  Colour tag_colour = kMuted;
  if (found) {
    tag_colour = kGreen;
    tag = saves.source == SaveSource::Local    ? "LOCAL"
          : saves.source == SaveSource::Auto   ? "AUTO"
          : saves.source == SaveSource::Custom ? "CUSTOM"
                                               : "NONE";
  } else if (custom) {
    // A folder of the player's own choice without saves is marked as wrong; when detection finds
    // none, the tag stays a muted NONE and the square hollow.
    tag = "EMPTY";
    tag_colour = kRed;
  }
  Hairline(p, (438 + 36) * s);
  const bool hollow = !custom && !found;
  if (hollow) {
    Square(p, 480, 450 * s, 0);
  } else {
    Square(p, 480, 450 * s, found ? 2 : 3);
  }
  // Measured with the font, size and spacing of the TextRight below. The summary starts at 504 and
  // may take 694 less the tag, so it ends by 1198 less the tag, 16 units short of where the tag
  // begins.
  const float tag_width = ui::MeasureText(kF0, p.Px(13), 0.8f * s, tag);
  p.Text(kF2, 17, 0.6f, SaveSummaryText(saves), 504, 438, 36, hollow ? 0x8CF5ECD6 : 0xFFF5ECD6,
         694 * s - tag_width);
  p.TextRight(kF0, 13, 0.8f, tag, 1214, 438, 36, tag_colour);
  p.Wrapped(kF2, 15, 20,
            "Detected saves appear read-only on Memory Card Slot 1 under LOAD GAME -> CONVERT DATA "
            "(GV2) and SYSTEM -> EMBLEM_LOAD.",
            480, 482 * s, 734, 48, kBody);

  if (disc.state == Verified) {
    DrawAssemblyButton(4, "MAIN MENU", false);
    DrawAssemblyButton(5, "SORTIE", true);
  }
  p.StatusAndFooter(launcher, "Paths are saved in pc_settings.ini · Velmora saves are read-only",
                    true);
}

}  // namespace gv2::launcher
