/*
 * Checks the path a setting takes between the stored text and the screen: parsing binding keys,
 * wording values, showing what is in force, applying a new value and resetting it. Rows come from
 * the catalogue by key, and the flag that follows a row or value is true on the launcher and false
 * in game. Settings, the texture switches, the mixer's mode and the hooks are shared by the whole
 * process, so a value set in one test can be seen by the next; several tests therefore erase or
 * set what they depend on first.
 */
#include "ui/settings/values.h"

#include <gtest/gtest.h>

#include "audio/mixer/audio_mode.h"
#include "base/settings.h"
#include "gpu/texture_switches.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"
#include "ui/settings/hooks.h"

namespace gv2::ui {
namespace {

using ps2host::Settings;

const SettingItem& Row(const char* key) {
  const SettingItem* row = SettingLabel(key);
  // Throwing ends the test with the misspelt key as its message, where a null row would be
  // dereferenced.
  if (row == nullptr) throw std::runtime_error(key);
  return *row;
}

TEST(SettingValues, BindingKeysSplitIntoProfileAndButton) {
  std::string profile;
  int button = -1;
  EXPECT_TRUE(ParseKeyBindingKey("bind.keyboard.play.l3", profile, button));
  EXPECT_EQ(profile, "play");
  EXPECT_EQ(button, 1);
  EXPECT_TRUE(ParseKeyBindingKey("bind.keyboard.game.square", profile, button));
  EXPECT_EQ(button, 15);
  // The profile is not checked against a list: even an empty one is taken as long as the button is
  // known.
  EXPECT_TRUE(ParseKeyBindingKey("bind.keyboard..up", profile, button));
  EXPECT_EQ(profile, "");
  // Refused in turn: a button in the wrong case, no button part, an empty button, another device,
  // a part too many, and an empty key.
  for (const char* key : {"bind.keyboard.play.L3", "bind.keyboard.play", "bind.keyboard.play.",
                          "bind.controller.play.l3", "bind.keyboard.play.l3.x", ""}) {
    EXPECT_FALSE(ParseKeyBindingKey(key, profile, button)) << key;
  }
  // A caller must not count on the profile being unchanged after a refusal.
  ParseKeyBindingKey("bind.keyboard.other.nothing", profile, button);
  EXPECT_EQ(profile, "other");  // Given out before the button is looked at.
}

TEST(SettingValues, StoredValuesAreShownInTheirOwnWords) {
  // The size is the multiple of 640x448, so 4x gives 4 * 640 = 2560 by 4 * 448 = 1792.
  EXPECT_EQ(FormatSettingValue(Row("resolution"), "original"), "1x (640x448)");
  EXPECT_EQ(FormatSettingValue(Row("resolution"), "4x"), "4x (2560x1792)");
  EXPECT_EQ(FormatSettingValue(Row("fullscreen"), "on"), "On");
  EXPECT_EQ(FormatSettingValue(Row("fullscreen"), "On"), "On");  // Matched exactly: unchanged.
  EXPECT_EQ(FormatSettingValue(Row("aspect"), "7:5"), "7:5");
  EXPECT_EQ(FormatSettingValue(Row("hdr_peak_nits"), "1000"), "1000 nits");
  EXPECT_EQ(FormatSettingValue(Row("master_volume"), "50"), "50%");
  // An empty value gets a visible word, for a folder as well as for a key.
  EXPECT_EQ(FormatSettingValue(Row("bind.keyboard.play.up"), ""), "NONE");
  EXPECT_EQ(FormatSettingValue(Row("bind.keyboard.play.up"), "W"), "W");
  EXPECT_EQ(FormatSettingValue(Row("gv2_save_dir"), ""), "NONE");
}

// The launcher shows the stored text in its normal form; in game the row reads the running state,
// which can differ because storing a value here does not apply it.
TEST(SettingValues, LiveStateWinsInGameAndTheFileOnTheLauncher) {
  ps2gpu::TextureSwitches& textures = ps2gpu::GetTextureSwitches();
  Settings::SetUnsaved("hd_texture_scale", "3x");
  // Stored 3x and live 4 differ on purpose, so the two answers show which source was read.
  textures.hdUpscaleFactor = 4;
  EXPECT_EQ(SettingValueText(Row("hd_texture_scale"), true), "3x");
  EXPECT_EQ(SettingValueText(Row("hd_texture_scale"), false), "4x");
  textures.hdUpscaleFactor = 2;
  EXPECT_EQ(SettingValueText(Row("hd_texture_scale"), false), "2x");

  Settings::SetUnsaved("master_volume", "250");
  // The launcher shows 250 as stored, while the game shows it limited to 100.
  EXPECT_EQ(SettingValueText(Row("master_volume"), true), "250");
  EXPECT_EQ(SettingValueText(Row("master_volume"), false), "100");

  Settings::SetUnsaved("audio_mode", "binaural");
  // Other spellings are turned into the catalogue's own: binaural becomes hrtf, and 7.1 becomes
  // surround_71.
  EXPECT_EQ(SettingValueText(Row("audio_mode"), true), "hrtf");
  Settings::SetUnsaved("audio_mode", "7.1");
  EXPECT_EQ(SettingValueText(Row("audio_mode"), true), "surround_71");
  EXPECT_EQ(SettingValueText(Row("audio_mode"), false), "stereo");  // The mixer's own.

  Settings::SetUnsaved("hd_textures", "off");
  textures.hdTexturesOn = true;
  EXPECT_EQ(SettingValueText(Row("hd_textures"), true), "off");
  EXPECT_EQ(SettingValueText(Row("hd_textures"), false), "on");
  Settings::SetUnsaved("fps_counter", "yes");
  EXPECT_EQ(SettingValueText(Row("fps_counter"), true), "on");
  EXPECT_EQ(SettingValueText(Row("refresh_lock"), true), "on");  // Its default.
  EXPECT_EQ(SettingValueText(Row("resolution"), false), "original");
}

// The brightness given to the display and the pacing in force, not the text that the file holds.
TEST(SettingValues, HdrLevelsAndPacingShowWhatIsInForce) {
  // Text that is no number gives the default of 1000, 12000 is lowered to 10000, 150 is raised to
  // 200, and 1500 lies within the limits and stays.
  const std::pair<const char*, const char*> peaks[] = {
      {"abc", "1000"}, {"12000", "10000"}, {"150", "200"}, {"1500", "1500"}};
  for (const auto& [stored, shown] : peaks) {
    Settings::SetUnsaved("hdr_peak_nits", stored);
    EXPECT_EQ(SettingValueText(Row("hdr_peak_nits"), true), shown) << stored;
    EXPECT_EQ(SettingValueText(Row("hdr_peak_nits"), false), shown) << stored;
  }
  Settings::SetUnsaved("hdr_paper_white", "-5");
  // A stored value below the range gives the lower limit of 80, whereas a missing one gives the
  // default of 200.
  EXPECT_EQ(SettingValueText(Row("hdr_paper_white"), true), "80");
  Settings::Erase("hdr_paper_white");
  EXPECT_EQ(SettingValueText(Row("hdr_paper_white"), true), "200");

  Settings::SetUnsaved("frame_pacing", "0");
  EXPECT_EQ(SettingValueText(Row("frame_pacing"), true), "off");
  Settings::SetUnsaved("frame_pacing", "yes");
  EXPECT_EQ(SettingValueText(Row("frame_pacing"), false), "on");
  Settings::Erase("frame_pacing");
  EXPECT_EQ(SettingValueText(Row("frame_pacing"), false), "on");
}

// A value that the row's reader does not take shows as the default that it takes instead; one that
// it takes stays as stored.
TEST(SettingValues, AChoiceThatIsNotInForceShowsTheDefaultThatIs) {
  struct Case {
    const char* key;
    const char* stored;
    const char* shown;
  };
  // Names are matched by case, so "Modern" falls back while "centered" stays. An aspect needs a
  // colon and a ratio within limits: 7:5 is 1.4 and is kept, 9:1 is 9 and is not. The button
  // prompts' reader does take capitals.
  const Case cases[] = {
      {"controller_layout", "Modern", "classic"},
      {"hud_layout", "CENTERED", "corners"},
      {"menu_layout", "centered", "centered"},
      {"fullscreen_mode", "Exclusive", "borderless"},
      {"resolution", "9x", "original"},
      {"msaa", "16x", "off"},
      {"antialiasing", "FXAA", "off"},
      {"antialiasing", "ssaa4", "ssaa4"},
      {"aspect", "7:5", "7:5"},
      {"aspect", "16x9", "4:3"},
      {"aspect", "9:1", "4:3"},  // Wider than the widest picture.
      {"button_prompts", "XBOX", "XBOX"},
  };
  for (const Case& c : cases) {
    Settings::SetUnsaved(c.key, c.stored);
    EXPECT_EQ(SettingValueText(Row(c.key), true), c.shown) << c.key << " = " << c.stored;
    EXPECT_EQ(SettingValueText(Row(c.key), false), c.shown) << c.key << " = " << c.stored;
    // Leaves the key missing again, so that no later case or test finds this value.
    Settings::Erase(c.key);
  }
}

TEST(SettingValues, KeyBindingsShowTheirKeyOrTheBuiltInOne) {
  EXPECT_EQ(SettingValueText(Row("bind.keyboard.play.up"), false), "W");
  EXPECT_EQ(SettingValueText(Row("bind.keyboard.game.select"), false), "BACKSPACE");
  EXPECT_EQ(SettingValueText(Row("bind.keyboard.game.l3"), false), "NONE");
  Settings::SetUnsaved("bind.keyboard.play.up", "NUM 8");
  // An unknown key name falls back to the built-in key, here S, but a stored NONE is a choice of
  // its own and leaves the button without a key.
  Settings::SetUnsaved("bind.keyboard.play.down", "NO SUCH KEY");
  Settings::SetUnsaved("bind.keyboard.play.cross", "NONE");
  EXPECT_EQ(SettingValueText(Row("bind.keyboard.play.up"), false), "NUM 8");
  EXPECT_EQ(SettingValueText(Row("bind.keyboard.play.down"), false), "S");
  EXPECT_EQ(SettingValueText(Row("bind.keyboard.play.cross"), false), "NONE");

  // The built-in tables are the catalogue's defaults.
  for (const SettingItem& row : SettingsTabs[4].items) {
    std::string profile;
    int button = 0;
    ASSERT_TRUE(ParseKeyBindingKey(row.key, profile, button));
    Settings::Erase(row.key);
    EXPECT_EQ(SettingValueText(row, true), row.default_value) << row.key;
  }
}

TEST(ApplySetting, StoresTheValueLogsItAndPutsItIntoEffect) {
  const test::ScratchDirectory directory;
  // The file does not exist yet. Loading it also makes it the one that the applied values are
  // written to, as the end of the test reads back.
  Settings::Load(directory / "pc_settings.ini");
  test::LogCapture log;

  ApplySetting(Row("fps_counter"), "TRUE", false);
  EXPECT_EQ(Settings::Get("fps_counter", ""), "on");
  // The log repeats the text as it was given, while the store holds its normal form, "on".
  EXPECT_EQ(log.Take(), "[settings] fps_counter = TRUE\n");

  // The volume's limit depends on where it is applied: in game 120 is stored as 100, on the
  // launcher it is stored as 120.
  ApplySetting(Row("master_volume"), "120", false);
  EXPECT_EQ(Settings::Get("master_volume", ""), "100");
  ApplySetting(Row("master_volume"), "120", true);
  EXPECT_EQ(Settings::Get("master_volume", ""), "120");

  ApplySetting(Row("audio_mode"), "7.1", true);
  EXPECT_EQ(Settings::Get("audio_mode", ""), "surround_71");
  // The mixer changes mode even with the launcher's flag, unlike the texture switches.
  EXPECT_EQ(sound::mixer::CurrentAudioMode(), sound::mixer::AudioMode::kSurround71);
  // The mixer outlives the test, so it goes back to stereo, the mode that the test of the live
  // state expects to find.
  ApplySetting(Row("audio_mode"), "stereo", true);

  ApplySetting(Row("hdr_peak_nits"), "50000", false);
  EXPECT_EQ(Settings::Get("hdr_peak_nits", ""), "10000");
  ApplySetting(Row("resolution"), "4x", false);
  log.Take();

  // What was applied is in the file, and a fresh start reads it back.
  const std::string file = test::ReadText(directory / "pc_settings.ini");
  EXPECT_NE(file.find("resolution=4x"), file.npos) << file;
  // Loading again shows that 4x comes from the file and not from memory.
  Settings::Load(directory / "pc_settings.ini");
  EXPECT_EQ(Settings::Get("resolution", ""), "4x");
}

// The generation counts changes in what the HD textures give. It must stay put when a value is
// applied again or when the scale moves while they are off.
TEST(ApplySetting, TextureSwitchesMoveTheGenerationOnlyWhenTheyChange) {
  ps2gpu::TextureSwitches& textures = ps2gpu::GetTextureSwitches();
  test::LogCapture log;
  textures.hdTexturesOn = false;
  textures.hdUpscaleFactor = 2;
  // Later checks are relative to this count, as earlier tests may have moved it.
  const u64 generation = textures.textureGeneration;

  ApplySetting(Row("hd_textures"), "off", false);
  EXPECT_EQ(Settings::Get("hd_textures", ""), "off");
  EXPECT_EQ(textures.textureGeneration, generation);
  ApplySetting(Row("hd_texture_scale"), "4x", false);  // HD textures are off.
  EXPECT_EQ(textures.hdUpscaleFactor, 4u);
  EXPECT_EQ(textures.textureGeneration, generation);

  ApplySetting(Row("hd_textures"), "on", false);
  EXPECT_EQ(textures.textureGeneration, generation + 1);
  ApplySetting(Row("hd_texture_scale"), "8x", false);  // Anything but 2x is 4x.
  // The factor is 4 already and 8x also means 4, so nothing changes, although the text is stored
  // as 8x. Going to 2x next is a real change and makes it two.
  EXPECT_EQ(textures.textureGeneration, generation + 1);
  EXPECT_EQ(Settings::Get("hd_texture_scale", ""), "8x");
  ApplySetting(Row("hd_texture_scale"), "2x", false);
  EXPECT_EQ(textures.textureGeneration, generation + 2);

  // The launcher only stores.
  ApplySetting(Row("hd_textures"), "off", true);
  // The switch stays on although "off" is stored.
  EXPECT_TRUE(textures.hdTexturesOn);
  EXPECT_EQ(Settings::Get("hd_textures", ""), "off");
}

// Resetting removes the key from the file instead of writing the default there. A binding also has
// its profile's keys reloaded, and another row has its default applied and logged.
TEST(ResetSetting, BindingsLeaveTheFileQuietlyAndOtherRowsApplyTheirDefault) {
  const test::ScratchDirectory directory;
  Settings::Load(directory / "pc_settings.ini");
  int play_reloads = 0, menu_reloads = 0;
  bool mouse_released = false;
  // The hooks stand in for the game's parts, so the test can tell which of them a reset or an
  // applied value calls.
  GetSettingsHooks().reload_play_key_bindings = [&] { ++play_reloads; };
  GetSettingsHooks().reload_menu_key_bindings = [&] { ++menu_reloads; };
  GetSettingsHooks().release_mouse_camera = [&] { mouse_released = true; };
  Settings::Set("bind.keyboard.play.up", "I");
  Settings::Set("resolution", "3x");

  test::LogCapture log;
  ResetSetting(Row("bind.keyboard.play.up"), false);
  ResetSetting(Row("bind.keyboard.game.up"), false);
  EXPECT_EQ(log.Take(), "");
  EXPECT_FALSE(Settings::Has("bind.keyboard.play.up"));
  // One reload each: the play profile calls only the first hook and the game profile only the
  // second, even though bind.keyboard.game.up was not stored by this test.
  EXPECT_EQ(play_reloads, 1);
  EXPECT_EQ(menu_reloads, 1);

  // A row whose built-in key is none gives its key to no other button.
  Settings::Set("bind.keyboard.game.l3", "F");
  ResetSetting(Row("bind.keyboard.game.l3"), false);
  EXPECT_EQ(SettingValueText(Row("bind.keyboard.game.l3"), false), "NONE");
  EXPECT_EQ(SettingValueText(Row("bind.keyboard.game.r3"), false), "NONE");
  // Searching for the common prefix shows that no binding is left, not even one written out as its
  // default.
  EXPECT_EQ(test::ReadText(directory / "pc_settings.ini").find("bind."), std::string::npos);

  ResetSetting(Row("resolution"), false);
  EXPECT_EQ(log.Take(), "[settings] resolution = original\n");
  EXPECT_FALSE(Settings::Has("resolution"));
  EXPECT_EQ(test::ReadText(directory / "pc_settings.ini").find("resolution"), std::string::npos);

  ApplySetting(Row("mouse_look"), "off", true);
  EXPECT_FALSE(mouse_released);  // Nothing holds the pointer before the game runs.
  ApplySetting(Row("mouse_look"), "off", false);
  EXPECT_TRUE(mouse_released);
}

}  // namespace
}  // namespace gv2::ui
