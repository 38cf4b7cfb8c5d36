/*
 * Holds the table of settings that the menus and the launcher show, grouped into tabs, and picks
 * the rows to list. Small constexpr builders fill one row each, the rows form one array per tab,
 * and SettingsTabs strings the arrays together. BuildSettingsTabRows filters these through Listed
 * and hands out pointers into the table, while SettingLabel searches it unfiltered. The key ties a
 * row to the rest of the program: it names the stored setting and selects the rule that Route in
 * apply.cpp follows.
 */
#include "ui/settings/catalogue.h"

#include <cstring>
#include <string_view>

#include "gpu/texture_switches.h"

namespace gv2::ui {
namespace {

// The values are what gets stored, the labels what is shown. The two arrays of a choice pair up by
// index, so an entry added to or moved in one needs the same change in the other.
constexpr const char* kOffOn[] = {"off", "on"};
constexpr const char* kOffOnLabels[] = {"Off", "On"};
// The same two words the other way round. The rows below use this order when the default is "on"
// and the first order when it is "off", so the default stands first.
constexpr const char* kOnOff[] = {"on", "off"};
constexpr const char* kOnOffLabels[] = {"On", "Off"};

// Stored words, not sizes. "display" has no fixed factor and stands last, after the growing
// multiples.
constexpr const char* kResolutions[] = {"original", "2x", "3x", "4x", "5x", "6x", "display"};
// Each size is 640x448 times the factor: 6x gives 6 * 640 = 3840 by 6 * 448 = 2688.
constexpr const char* kResolutionLabels[] = {
    "1x (640x448)",   "2x (1280x896)",      "3x (1920x1344)",  "4x (2560x1792)",
    "5x (3200x2240)", "6x (3840x2688, 4K)", "Match the screen"};
// Route compares "display", "144" and "unlocked" literally to decide on the native refresh, so
// renaming one here without changing it there would lose that effect.
constexpr const char* kFrameRates[] = {"60", "120", "144", "display", "unlocked"};
constexpr const char* kFrameRateLabels[] = {"60 (Original)", "120", "144", "Display", "Unlocked"};
// The fixed ratios come first and "auto" last, although the row's default is "4:3".
constexpr const char* kAspects[] = {"4:3", "16:10", "16:9", "21:9", "32:9", "auto"};
constexpr const char* kAspectLabels[] = {"4:3",  "16:10", "16:9",
                                         "21:9", "32:9",  "Auto (fill window)"};
// The first word is the default of the row, as it is for the menu layouts below.
constexpr const char* kHudLayouts[] = {"corners", "centered"};
constexpr const char* kHudLayoutLabels[] = {"Corners", "Centered (4:3)"};
// Shares the word "centered" with the HUD layouts, but the two are stored under separate keys and
// can differ.
constexpr const char* kMenuLayouts[] = {"extended", "centered"};
constexpr const char* kMenuLayoutLabels[] = {"Extended", "Centered (4:3)"};
// The refresh rates appear in the label only; the stored word is plain "exclusive".
constexpr const char* kFullscreenModes[] = {"borderless", "exclusive"};
constexpr const char* kFullscreenModeLabels[] = {"Borderless", "Exclusive (60/120 Hz)"};
// Filters over the finished picture, stored under a key apart from "msaa", so one of each can be
// chosen together.
constexpr const char* kAntialiasing[] = {"off", "fxaa", "smaa"};
constexpr const char* kAntialiasingLabels[] = {"Off", "FXAA", "SMAA"};
// MsaaSamples in apply.cpp knows these words and takes any other as 1 sample, so a new entry such
// as "16x" would draw without MSAA until it is added there.
constexpr const char* kMsaa[] = {"off", "2x", "4x", "8x"};
constexpr const char* kMsaaLabels[] = {"Off", "2x", "4x", "8x"};
// Serves as both values and labels of its row. SetUpscaleFactor tests only for "2x" and takes
// anything else as 4, so a third scale needs a test of its own there.
constexpr const char* kTextureScales[] = {"2x", "4x"};
// These words go through ParseAudioMode before they are stored, so a new one has to be known to
// that function as well.
constexpr const char* kAudioModes[] = {"stereo", "hrtf", "surround_51", "surround_71"};
constexpr const char* kAudioModeLabels[] = {"Stereo (Original)", "Headphones (3D HRTF)",
                                            "5.1 Surround", "7.1 Surround"};
// Route has no rule for the key of this choice, so the word is stored exactly as written here.
constexpr const char* kControllerLayouts[] = {"classic", "modern"};
constexpr const char* kControllerLayoutLabels[] = {"Classic", "Modern"};
// The same words in the same order as the first words of kSettingWords in selection.cpp. The index
// of a choice there is the index here: 3 is "switch" in both. Reordering only one of them would
// make SetButtonPromptChoice store a different family from the one shown.
constexpr const char* kPrompts[] = {"auto", "playstation", "xbox", "switch", "keyboard"};
constexpr const char* kPromptLabels[] = {"Auto", "PlayStation", "Xbox", "Nintendo Switch",
                                         "Keyboard"};

// The spans do not own their arrays, so these must outlive the row, as the constants above do. The
// default is given as a stored value, not as a label or an index. Leaving out the group puts the
// row in the launcher and the in-game menu alike; naming one hides it from the launcher.
constexpr SettingItem ChoiceRow(const char* key, const char* label,
                                std::span<const char* const> values,
                                std::span<const char* const> labels, const char* default_value,
                                const char* description, const char* group = "") {
  return {.key = key,
          .label = label,
          .kind = SettingKind::Choice,
          .choice_values = values,
          .choice_labels = labels,
          .default_value = default_value,
          .description = description,
          .group = group};
}

// The limits are numbers but the default is text, because settings are stored as text. The limits
// are not enforced here or in Route, which passes the number on as it reads it.
constexpr SettingItem RangeRow(const char* key, const char* label, i32 min, i32 max, i32 step,
                               const char* unit, const char* default_value,
                               const char* description) {
  return {.key = key,
          .label = label,
          .kind = SettingKind::Range,
          .min = min,
          .max = max,
          .step = step,
          .unit = unit,
          .default_value = default_value,
          .description = description};
}

// The default is the name of a key. For a key that parses as a binding, ResetSetting takes the
// built-in binding table instead of this text, so a changed default has to be changed in both
// places.
constexpr SettingItem BindingRow(const char* key, const char* label, const char* default_value,
                                 const char* description) {
  return {.key = key,
          .label = label,
          .kind = SettingKind::KeyBinding,
          .default_value = default_value,
          .description = description};
}

// Gives no default value. Listed turns away every row of this kind, so a folder row is found
// through SettingLabel and not among the built tab rows.
constexpr SettingItem FolderRow(const char* key, const char* label, const char* description,
                                const char* group) {
  return {.key = key,
          .label = label,
          .kind = SettingKind::Path,
          .description = description,
          .group = group};
}

// The rows are listed in the order they have here. None has a group, so the launcher and the game
// list the same ones. A key must be spelled as Route spells it: a mistyped one would compile and
// be stored, but nothing would be applied. The ranges start at the minimum and go up by the step,
// so peak brightness from 400 to 2000 by 100 has 17 positions and paper white from 100 to 400 by
// 25 has 13; both defaults fall on a step.
constexpr SettingItem kDisplay[] = {
    ChoiceRow(
        "resolution", "Resolution", kResolutions, kResolutionLabels, "original",
        "The resolution the game is drawn at. Higher is sharper and costs more GPU; 6x is 4K."),
    ChoiceRow("frame_rate", "Frame rate", kFrameRates, kFrameRateLabels, "60",
              "Target pictures a second during gameplay. Simulation and physics stay at 60 Hz; "
              "Unlocked removes the frame cap."),
    ChoiceRow(
        "aspect", "Aspect ratio", kAspects, kAspectLabels, "4:3",
        "Arbitrary aspect ratio scaling (Hor+ for widescreen, Vert+ for narrower ratios) with "
        "aspect-corrected HUD and menus. Custom W:H also works in pc_settings.ini."),
    ChoiceRow("hud_layout", "HUD layout", kHudLayouts, kHudLayoutLabels, "corners",
              "Corners pushes outer in-game HUD elements (AP, Energy, Radar, Weapon, Heat) to the "
              "screen corners; Centered keeps them in the 4:3 safe area. Press F10 in-game to "
              "customize individual elements."),
    ChoiceRow("menu_layout", "Menu layout", kMenuLayouts, kMenuLayoutLabels, "extended",
              "Extended stretches menu header/footer bars across the full width and anchors Garage "
              "and Assembly panels to the screen edges; Centered keeps menu panels in the 4:3 safe "
              "area."),
    ChoiceRow("fullscreen", "Fullscreen", kOffOn, kOffOnLabels, "off",
              "Play in a window or on the whole screen. F11 also switches it."),
    ChoiceRow("fullscreen_mode", "Fullscreen mode", kFullscreenModes, kFullscreenModeLabels,
              "borderless",
              "Borderless doesn't flicker and keeps other screens usable. Exclusive switches the "
              "screen to 60 or 120 Hz for no judder."),
    ChoiceRow("vsync", "V-sync", kOffOn, kOffOnLabels, "off",
              "Wait for the screen's refresh so the picture never tears."),
    ChoiceRow("vrr", "VRR", kOffOn, kOffOnLabels, "off",
              "For a G-Sync or FreeSync screen: its refresh follows the game's pictures."),
    ChoiceRow("frame_pacing", "Frame pacing", kOnOff, kOnOffLabels, "on",
              "Shows the pictures at an even pace, so motion stays smooth."),
    ChoiceRow("hdr", "HDR output", kOffOn, kOffOnLabels, "off",
              "Outputs HDR10 (PQ / Rec.2020) or scRGB where the display supports it, expanding "
              "bright highlights while keeping menus at paper white. Falls back to SDR on SDR "
              "displays."),
    RangeRow("hdr_peak_nits", "HDR peak brightness", 400, 2000, 100, " nits", "1000",
             "Peak display luminance in nits for HDR highlight expansion and HDR10 metadata. Match "
             "your monitor or TV's peak HDR brightness."),
    RangeRow("hdr_paper_white", "HDR paper white", 100, 400, 25, " nits", "200",
             "Reference SDR white and UI brightness in nits when HDR is active. 200 nits is the "
             "BT.2408 standard; raise it for bright rooms or lower it for dark rooms."),
};

// The first three rows have no group and are listed everywhere. The other five belong to "mods",
// which the launcher leaves out; in the game Listed decides on each by its key. A new row in this
// group therefore stays hidden in both places until Listed gets a test for it.
constexpr SettingItem kGraphics[] = {
    ChoiceRow("antialiasing", "Anti-aliasing", kAntialiasing, kAntialiasingLabels, "off",
              "Smooths edges over the finished picture: FXAA is soft and cheap, SMAA is sharper."),
    ChoiceRow(
        "msaa", "MSAA", kMsaa, kMsaaLabels, "off",
        "Draws the 3D's edges with 2 to 8 samples a pixel for clean, steady edges. Costs GPU."),
    ChoiceRow("gpu_boost", "GPU boost", kOnOff, kOnOffLabels, "on",
              "Keeps an NVIDIA GPU's clocks up so a new scene doesn't hitch. Off saves battery."),
    ChoiceRow("hd_textures", "HD Texture Pack (Built-in)", kOnOff, kOnOffLabels, "on",
              "Built-in HD texture mod: neural/edge-aware GPU upscaling of all game textures with "
              "mipmaps and 16x anisotropic filtering. Press Tab in-game to compare.",
              "mods"),
    ChoiceRow(
        "hd_texture_scale", "HD texture scale", kTextureScales, kTextureScales, "4x",
        "Upscale factor for the built-in HD texture pack mod. 4x gives the sharpest mech armor "
        "and HUD detail.",
        "mods"),
    ChoiceRow(
        "hd_fonts", "HD UI Fonts", kOnOff, kOnOffLabels, "on",
        "Replaces Gorvath 2: Brineholt's low-resolution PS2 menu, dialogue, and HUD fonts with "
        "the built-in HD font package closely mimicking the game's original typography.",
        "mods"),
    ChoiceRow("texture_pack", "Texture pack", kOnOff, kOnOffLabels, "on",
              "Use the texture pack's textures instead of the game's own. Tab switches it in game.",
              "mods"),
    FolderRow("texture_pack_dir", "Texture pack folder",
              "Where the texture pack is. Empty means the \"texture pack\" folder beside the "
              "settings file.",
              "mods"),
};

// The volume runs from 0 to 100 by 5, which makes 21 positions with the default of 50 in the
// middle. Outside the launcher a change goes straight to the audio output, while the output mode
// is applied from the launcher too.
constexpr SettingItem kAudio[] = {
    RangeRow("master_volume", "Master volume", 0, 100, 5, "%", "50",
             "The game's sound, from silent to full."),
    ChoiceRow(
        "audio_mode", "Output mode", kAudioModes, kAudioModeLabels, "stereo",
        "Spatial audio powered by Steam Audio. Headphones (3D HRTF) renders full 3D binaural "
        "audio over stereo headphones; 5.1 and 7.1 output discrete surround channels with LFE "
        "bass management and surround reverb."),
};

// The two invert settings are separate keys, one for the right stick and one for the mouse, so
// each device can have its own direction. Both are only stored by Route, as are the layout and the
// sensitivity; switching the mouse camera off in the game also calls a hook.
constexpr SettingItem kControls[] = {
    ChoiceRow(
        "controller_layout", "Controller layout", kControllerLayouts, kControllerLayoutLabels,
        "classic",
        "Modern plays missions and the arena twin-stick: the left stick moves, the right stick "
        "looks, R2 fires and L2 swings the blade; menus work as before."),
    ChoiceRow("invert_look_y", "Invert look Y", kOffOn, kOffOnLabels, "off",
              "With the Modern controller layout, pushing the right stick up looks down."),
    ChoiceRow("mouse_look", "Mouse camera", kOnOff, kOnOffLabels, "on",
              "Native raw mouse camera in missions and the arena: moves GV yaw and pitch directly "
              "(not emulated), LMB fires, RMB blade/event, wheel swaps weapon, MMB centers camera. "
              "Releases cursor in menus and pause."),
    RangeRow("mouse_sensitivity", "Mouse sensitivity", 10, 200, 10, "%", "100",
             "Native mouse camera speed (10% to 200%)."),
    ChoiceRow("invert_mouse_y", "Invert mouse Y", kOffOn, kOffOnLabels, "off",
              "With native mouse camera on, moving the mouse up looks down."),
    ChoiceRow("button_prompts", "Button prompts", kPrompts, kPromptLabels, "auto",
              "Which button icons appear in menus and Key Assign. Auto switches live between "
              "Keyboard (reflecting your current keybindings), PlayStation, Xbox, and Nintendo "
              "Switch as you use them."),
};

// The part of the key after "bind.keyboard." is the profile, "play" or "game", and then the pad
// button. Each profile has its own binding table, so one key may serve in both: X is R1 in play
// and Cross in the menus. The play rows leave out L2 and R2, while the game rows cover all sixteen
// buttons. "NONE" means no key, and more than one button may have it, as L3 and R3 do here.
constexpr SettingItem kKeyboard[] = {
    BindingRow("bind.keyboard.play.up", "Move forward", "W",
               "Moves your GV forward in missions and the arena."),
    BindingRow("bind.keyboard.play.down", "Move back", "S",
               "Moves your GV backward in missions and the arena."),
    BindingRow("bind.keyboard.play.left", "Strafe left", "A",
               "Strafes left in missions and the arena."),
    BindingRow("bind.keyboard.play.right", "Strafe right", "D",
               "Strafes right in missions and the arena."),
    BindingRow("bind.keyboard.play.cross", "Boost / jump", "SPACE",
               "Jumps and fires boosters in missions and the arena."),
    BindingRow("bind.keyboard.play.l3", "Over boost", "LEFT SHIFT",
               "Activates Over Boost in missions and the arena."),
    BindingRow(
        "bind.keyboard.play.r1", "Limiter release", "X",
        "Activates Limiter Release on cores with OB Limit (infinite energy for a limited time; "
        "equivalent to holding L1+R1+L2+R2 and pressing R3)."),
    BindingRow("bind.keyboard.play.square", "Fire weapon (also LMB)", "F",
               "Fires the active weapon. Left mouse button also fires when Mouse camera is on."),
    BindingRow("bind.keyboard.play.circle", "Blade / event (also RMB)", "E",
               "Swings the laser blade and activates switches/doors. Right mouse button also "
               "activates this."),
    BindingRow("bind.keyboard.play.triangle", "Change weapon (also wheel)", "Q",
               "Cycles equipped weapons. The mouse wheel also swaps weapons."),
    BindingRow("bind.keyboard.play.l1", "Extension", "R",
               "Triggers your GV's equipped Extension part."),
    BindingRow(
        "bind.keyboard.play.r3", "Center camera (also MMB)", "C",
        "Resets vertical camera pitch to level. Middle mouse button also centers the camera."),
    BindingRow("bind.keyboard.play.select", "Map", "M",
               "Opens and closes the mission map overlay."),
    BindingRow("bind.keyboard.play.start", "Pause (also Esc)", "ENTER",
               "Pauses a mission or skips dialogue cutscenes. Esc also pauses and resumes."),
    BindingRow("bind.keyboard.game.up", "Menu up", "UP ARROW",
               "Moves up in menus (W also moves up unless rebound)."),
    BindingRow("bind.keyboard.game.down", "Menu down", "DOWN ARROW",
               "Moves down in menus (S also moves down unless rebound)."),
    BindingRow("bind.keyboard.game.left", "Menu left", "LEFT ARROW",
               "Moves left in menus (A also moves left unless rebound)."),
    BindingRow("bind.keyboard.game.right", "Menu right", "RIGHT ARROW",
               "Moves right in menus (D also moves right unless rebound)."),
    BindingRow("bind.keyboard.game.cross", "Menu confirm (Cross)", "X",
               "Confirms in menus (Space also confirms unless rebound)."),
    BindingRow("bind.keyboard.game.circle", "Menu back (Circle)", "C",
               "Goes back or cancels in menus (Esc also goes back)."),
    BindingRow("bind.keyboard.game.square", "Menu Square", "Z", "Presses Square in menus."),
    BindingRow("bind.keyboard.game.triangle", "Menu Triangle", "V", "Presses Triangle in menus."),
    BindingRow("bind.keyboard.game.l1", "Menu L1", "Q",
               "Presses L1 in menus (switches tabs / rotates GV in Garage)."),
    BindingRow("bind.keyboard.game.r1", "Menu R1", "E",
               "Presses R1 in menus (switches tabs / rotates GV in Garage)."),
    BindingRow("bind.keyboard.game.l2", "Menu L2", "1", "Presses L2 in menus."),
    BindingRow("bind.keyboard.game.r2", "Menu R2", "3", "Presses R2 in menus."),
    BindingRow("bind.keyboard.game.l3", "Menu L3", "NONE", "Presses L3 in menus."),
    BindingRow("bind.keyboard.game.r3", "Menu R3", "NONE", "Presses R3 in menus."),
    BindingRow("bind.keyboard.game.start", "Menu Start", "ENTER",
               "Presses Start on the title screen and in menus."),
    BindingRow("bind.keyboard.game.select", "Menu Select", "BACKSPACE", "Presses Select in menus."),
};

// Route stores the first four rows as on/off values and does nothing more with them. The folder
// row is not listed, both for its kind and for its group.
constexpr SettingItem kSystem[] = {
    ChoiceRow("fps_counter", "FPS counter", kOffOn, kOffOnLabels, "off",
              "Shows the pictures a second in a corner. F1 also switches it."),
    ChoiceRow("fps_detail", "FPS detail", kOffOn, kOffOnLabels, "off",
              "With the FPS counter on, also shows how busy the CPU threads and GPU are."),
    ChoiceRow("refresh_lock", "Refresh lock", kOnOff, kOnOffLabels, "on",
              "Locks the game's frames to the screen's refresh for even motion. Ignored with VRR "
              "on."),
    ChoiceRow("update_check", "Check for updates", kOnOff, kOnOffLabels, "on",
              "Automatically check GitHub for newer Quorrel releases when the launcher opens. You "
              "can still check manually in UPDATES."),
    FolderRow("gv2_save_dir", "GV2 save folder",
              "Optional path to an Gorvath 2 (Velmora) memcard or BASLUS-27731 save folder. Empty "
              "auto-detects Velmora's default save location.",
              "setup"),
};

// The order of the tests matters: unlisted rows and folders drop out first, then the launcher gets
// its simple rule, and only the game's menu looks at the state of the textures.
bool Listed(const SettingItem& row, bool launcher) {
  // The builders above set no flags, so their rows carry whatever SettingItem gives by default.
  if ((row.flags & SettingItem::kListed) == 0 || row.kind == SettingKind::Path) return false;
  // As string_views the comparisons below are of the text; comparing the raw pointers would test
  // addresses.
  const std::string_view group = row.group, key = row.key;
  if (launcher) return group.empty();
  const ps2gpu::TextureSwitches& textures = ps2gpu::GetTextureSwitches();
  // Without the upscaler neither its switch nor its scale would have any effect, so both rows go
  // together.
  if (key == "hd_textures" || key == "hd_texture_scale") return textures.hdUpscalerAvailable;
  if (key == "hd_fonts") return true;
  // The row appears only when the pack has at least one image. The count is read at each call, so
  // a list built earlier does not follow a later change.
  if (key == "texture_pack") return textures.texturePackImageCount != 0;
  // Any other row with a group, such as one in "setup", stays out of the game's menu.
  return group.empty();
}

}  // namespace

// The order here is the order of the tabs. The size is written out: a seventh entry without
// raising it does not compile, and raising it alone would leave an empty tab. Each tab only refers
// to its array above, which lives as long as the program.
const std::array<SettingsTab, 6> SettingsTabs = {{
    {"display", "DISPLAY", kDisplay},
    {"graphics", "GRAPHICS", kGraphics},
    {"audio", "AUDIO", kAudio},
    {"controls", "CONTROLS", kControls},
    {"keyboard", "KEYBOARD", kKeyboard},
    {"system", "SYSTEM", kSystem},
}};

// Returns the whole row, not just its label, and finds rows that Listed would hide. An unknown key
// gives null, so the caller has to check. The search goes tab by tab from the start, so "vsync" is
// found at the eighth comparison, and of two rows with the same key the first would win.
const SettingItem* SettingLabel(const char* key) {
  if (key == nullptr) return nullptr;
  for (const SettingsTab& tab : SettingsTabs) {
    for (const SettingItem& row : tab.items) {
      // The whole key must match, case included: "fullscreen" does not find "fullscreen_mode".
      if (std::strcmp(row.key, key) == 0) return &row;
    }
  }
  return nullptr;
}

std::vector<SettingsTabRows> BuildSettingsTabRows(bool launcher) {
  std::vector<SettingsTabRows> tabs;
  // Taken by reference, because the address of the tab goes into the result; a copy would be gone
  // after the turn of the loop.
  for (const SettingsTab& tab : SettingsTabs) {
    SettingsTabRows entry{&tab, {}};
    for (const SettingItem& row : tab.items) {
      // The pointer leads into the constant table, so it stays valid after the list is dropped and
      // nothing has to free it.
      if (Listed(row, launcher)) entry.rows.push_back(&row);
    }
    // A tab whose rows were all filtered out is left out altogether, so the position in the result
    // need not equal the one in SettingsTabs.
    if (!entry.rows.empty()) tabs.push_back(std::move(entry));
  }
  return tabs;
}

}  // namespace gv2::ui
