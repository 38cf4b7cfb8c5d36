/*
 * Draws the launcher's PARTS page from the current settings and the stored result of the texture
 * pack scan. Setting values come through the ui catalogue, while the scan's folder, existence flag
 * and file count are copied out under the launcher mutex before any drawing starts. DrawPartsPage
 * then paints explanatory text on the left and a panel of rows on the right, comparing fixed row
 * indices with launcher.parts_focus to show the focus. It only reads that focus, so the indices 0
 * to 4 have to agree with the code that moves it.
 */
#include "launcher/draw_common.h"
#include "ui/settings/catalogue.h"
#include "ui/settings/values.h"

namespace gv2::launcher {

using namespace draw;

namespace {

// The fallback serves only a key the catalogue does not hold. An item whose text is empty gives
// back that empty text.
std::string ValueOr(const char* key, const char* fallback) {
  const ui::SettingItem* item = ui::SettingLabel(key);
  return item ? ui::SettingValueText(*item, true) : fallback;
}

// The noun has to bring its own leading space, since nothing is put between number and word: 1
// with " custom file" gives "1 custom file", and 0 gives "0 custom files".
std::string Plural(i32 count, const char* one) {
  return std::to_string(count) + one + (count == 1 ? "" : "s");
}

}  // namespace

// Page helpers take positions in unscaled page units, apart from the y of Wrapped and the width
// limit of Text, which are in pixels. Direct canvas and ui calls get values already multiplied by
// s. A mix-up does not show at a scale of 1.
void DrawPartsPage(LattorinLauncher& launcher, UiCanvas& canvas, float s) {
  const Page p{canvas, s};
  ui::DrawPageHeader(canvas, "PARTS", "MODS", s);

  const bool hd_textures = ui::ParseBoolText(ValueOr("hd_textures", "on"));
  const std::string scale = Upper(ValueOr("hd_texture_scale", "4x"));
  const bool hd_fonts = ui::ParseBoolText(ValueOr("hd_fonts", "on"));
  const bool texture_pack = ui::ParseBoolText(ValueOr("texture_pack", "on"));
  std::string folder;
  bool exists = false;
  i32 count = 0;
  {
    // One lock covers the three reads, so a thread holding the same mutex cannot change a field
    // between them. It ends with this block and is not held while text is measured and painted.
    std::lock_guard lock(launcher.mutex);
    folder = launcher.pack_scan_folder;
    exists = launcher.pack_folder_exists;
    count = launcher.pack_file_count;
  }
  // With no folder stored by a scan, the path is derived from the config, so the panel still has
  // one to show.
  if (folder.empty()) folder = TexturePackFolder(*launcher.config);

  p.LeftHeading("BUILT-IN & CUSTOM MODS", 220, "MODS & TEXTURES");
  float y = p.Wrapped(kF2, 17, 23,
                      "The built-in HD Texture Pack upscales every game texture on the GPU with "
                      "neural/edge-aware super-resolution, mipmaps and 16x anisotropic filtering, "
                      "including custom GV paint schemes.",
                      52, 196 * s, 360, 130, kBody);
  // The y that Wrapped returns is in pixels already, so only the 10-unit gap is scaled. Scaling y
  // again would misplace the later paragraphs.
  y = p.Wrapped(kF2, 17, 23,
                "HD UI Fonts replaces the game's low-res menu, dialogue, and HUD fonts with crisp "
                "high-res typography closely matching the original game.",
                52, y + 10 * s, 360, 105, kBody);
  p.Wrapped(kF2, 16, 22,
            exists ? Plural(count, " custom pack file") + " found."
                   : "No custom pack folder yet. OPEN FOLDER creates it.",
            52, y + 10 * s, 360, 60, kYellow);

  p.Panel(450, 96, 794, 512);
  const auto DrawPartsSectionHeader = [&](float top, std::string_view title, std::string_view tag) {
    p.Text(kF0, 13, 2.8f, title, 476, top, 22, kYellow);
    p.TextRight(kF0, 12, 2, tag, 1218, top, 22, kMuted);
  };
  const i32 t = p.Thin();
  // Takes its position in pixels, unlike the row helpers' top. The 18-unit knob covers 3 to 21 of
  // the 46-unit track when off and 23 to 41 when on.
  const auto DrawPartsToggle = [&](float x, float y_px, bool on) {
    const i32 X = ui::Nearest(x), Y = ui::Nearest(y_px), W = p.R(46), H = p.R(22);
    canvas.FillRect(X, Y, W, H, kFieldFill);
    p.Frame(X, Y, W, H, t, kGold);
    canvas.FillRect(X + (on ? p.R(23) : p.R(3)), Y + p.R(3), p.R(18), p.R(14),
                    on ? kYellow : 0xFF665433);
  };
  // The hairline is moved up by its own thickness to stay inside the row, and the focus glow is
  // shortened by the same amount. Row 0 thus ends at 140 + 56 = 196, two units above row 1.
  const auto row = [&](i32 index, float top, float height) {
    const i32 x0 = ui::Truncate(476 * s), w = ui::Truncate(742 * s);
    if (launcher.parts_focus == index) {
      canvas.FillGradientRect(x0, ui::Truncate(top * s), w, ui::Truncate(height * s) - t,
                              0x56FFB43F, 0x0AFFB43F);
    }
    canvas.FillRect(x0, ui::Truncate((top + height) * s) - t, w, t, kHairline);
  };
  const auto switch_row = [&](i32 index, float top, bool on, std::string_view label, bool badge,
                              std::string_view second, const std::string& value) {
    row(index, top, 56);
    DrawPartsToggle(476 * s + 8 * s, (top + 17) * s, on);
    const bool focused = launcher.parts_focus == index;
    p.Text(kF2, 18, 0.8f, label, 544, top + 6, 22, focused ? kWhite : kCream);
    if (badge) {
      // Measured with the font, size and spacing the label is drawn with, so the badge starts 10
      // units after the label whatever its length.
      const float w = ui::MeasureText(kF2, p.Px(18), 0.8f * s, label);
      const float bx = 544 * s + w + 10 * s, by = (top + 8) * s;
      const i32 X = ui::Nearest(bx), Y = ui::Nearest(by), W = p.R(74), H = p.R(18);
      canvas.FillRect(X, Y, W, H, 0x2EC49F2C);
      p.Frame(X, Y, W, H, t, kGold);
      ui::DrawTextCentered(canvas, kF0, p.Px(10), 1.2f * s, "BUILT-IN", {bx, by, 74 * s, 18 * s},
                           kYellow);
    }
    p.Text(kF2, 13, 0.4f, second, 544, top + 30, 20, kMuted);
    // Right alignment by hand: at a scale of 1, a value 60 pixels wide starts at 1218 - 60 - 8 =
    // 1150.
    const float v = ui::MeasureText(kF0, p.Px(14), s, value);
    ui::DrawText(canvas, kF0, p.Px(14), s, value, 1218 * s - v - 8 * s,
                 ui::CentredBaseline(kF0, p.Px(14), top * s, 56 * s), on ? kWhite : kMuted);
  };

  DrawPartsSectionHeader(112, "BUILT-IN MODS", "GPU + FONTS");
  switch_row(0, 140, hd_textures, "HD Texture Pack", true,
             "Upscales all decoded textures on the GPU (no extra disc assets needed).",
             hd_textures ? scale + " ON" : "OFF");
  row(1, 198, 44);
  const bool focused1 = launcher.parts_focus == 1;
  // The alpha byte is replaced, not multiplied: with HD textures off, 0xFFF5ECD6 would become
  // 0x78F5ECD6. The row still shows its focus while dimmed.
  const Colour dim = hd_textures ? 0xFF000000 : 0x78000000;
  const auto dimmed = [&](Colour c) { return (c & 0x00FFFFFF) | dim; };
  p.Text(kF2, 17, 0.8f, "Upscale resolution", 484, 198, 44, dimmed(focused1 ? kWhite : kCream));
  p.Text(kF2, 13, 0.4f, "4x is sharpest; 2x uses less VRAM", 654, 198, 44, dimmed(kMuted));
  {
    const float v = ui::MeasureText(kF0, p.Px(14), s, scale);
    ui::DrawText(canvas, kF0, p.Px(14), s, scale, 1218 * s - v - 8 * s,
                 ui::CentredBaseline(kF0, p.Px(14), 198 * s, 44 * s), dimmed(kWhite));
  }
  switch_row(2, 244, hd_fonts, "HD UI Fonts", true,
             "Replaces low-res PS2 menu, dialogue, and HUD fonts with custom HD typography.",
             hd_fonts ? "ON" : "OFF");
  DrawPartsSectionHeader(310, "CUSTOM TEXTURE PACK", "PCSX2 FORMAT");
  switch_row(3, 336, texture_pack, "Use custom texture pack", false,
             "Overrides built-in HD textures with PNG/DDS files in the pack folder.",
             texture_pack ? "ON" : "OFF");

  p.Text(kF0, 12, 2.4f, "PACK FOLDER", 476, 400, 20, kYellow);
  canvas.FillRect(p.R(476), p.R(474), p.R(742), t, kHairline);
  const i32 side = std::max(1, p.R(12));
  if (exists) {
    canvas.FillRect(p.R(480), p.R(444), side, side, kGreen);
  } else {
    p.Frame(p.R(480), p.R(444), side, side, t, kMuted);
  }
  std::string count_text = "NOT FOUND";
  if (exists) count_text = std::to_string(count) + (count == 1 ? " FILE" : " FILES");
  // The count is measured first because the path gets what is left. The path starts at 506 and may
  // take 690 units less the count's width, and the count ends at 1214, so 18 units stay free
  // between them.
  const float c = ui::MeasureText(kF0, p.Px(14), 0.8f * s, count_text);
  p.Text(kF2, 17, 0.4f, folder, 506, 428, 44, exists ? kCream : 0x82F5ECD6, 690 * s - c);
  ui::DrawText(canvas, kF0, p.Px(14), 0.8f * s, count_text, 1214 * s - c,
               ui::CentredBaseline(kF0, p.Px(14), 428 * s, 44 * s), exists ? kWhite : kMuted);
  p.Text(kF2, 15, 0.4f,
         "Drop PNG or DDS texture replacements in this folder beside pc_settings.ini.", 476, 484,
         26, kBody);

  DrawLauncherButton(canvas, {1018, 540, 200, 42}, launcher.parts_focus == 4, false, s,
                     "OPEN FOLDER", 14, 1.8f);

  // Builds, for example, "HD Textures (4X) · HD Fonts on · 3 custom files". The file count depends
  // on the folder alone and appears even when the texture_pack setting is off.
  std::string footer = hd_textures ? "HD Textures (" + scale + ")" : "HD Textures off";
  footer += hd_fonts ? " · HD Fonts on" : " · HD Fonts off";
  if (exists && count > 0) footer += " · " + Plural(count, " custom file");
  p.StatusAndFooter(launcher, footer, true);
}

}  // namespace gv2::launcher
