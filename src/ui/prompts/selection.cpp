/*
 * Picks the prompt family in three steps: a forced setting wins, then the device used last, then a
 * guess from a launcher's hint or the window. Activity notes stamp one shared state with the
 * vertical blank count, and the choice weighs that stamp against the pad service's own note. A
 * connected controller is looked up afresh for each unforced choice, so its family follows a
 * change of controller. Changing the setting only stores a word and raises prompts_changed for the
 * per-frame check to act on.
 */
#include "ui/prompts/selection.h"

#include <algorithm>
#include <string>

#include "base/settings.h"
#include "base/switches.h"
#include "base/text.h"
#include "base/timing.h"
#include "gpu/display/window/input.h"
#include "gpu/display/window/window.h"

namespace gv2::ui {
namespace {

using ps2host::InputSource;
using enum PromptFamily;

constexpr std::string_view kSettingKey = "button_prompts";
// By the index of the choice. The first word of each is the one that is stored.
constexpr std::string_view kSettingWords[] = {"auto", "playstation ps ps2 dualshock", "xbox",
                                              "switch nintendo", "keyboard kb kbm"};
constexpr i32 kChoiceCount = std::size(kSettingWords);

// Searched for as substrings of a lowercased name, so an entry with a capital letter would match
// nothing.
constexpr std::string_view kNintendoNames[] = {"nintendo", "switch",         "joy-con",
                                               "joycon",   "pro controller", "ns pro",
                                               "pokken",   "gamecube",       "wii"};
constexpr std::string_view kPlayStationNames[] = {
    "playstation", "dualshock", "dualsense", "sony", "ps1", "ps2", "ps3", "ps4", "ps5"};

// Both limits are exclusive: a trigger at 64 or a stick 48 from its centre still counts as rest,
// which keeps slight drift from passing for use.
constexpr int kTriggerRest = 64;
constexpr int kStickRest = 48;

PromptSelectionState& GetPromptSelectionState() {
  static PromptSelectionState state;
  return state;
}

// With a display, its closed flag decides; without one, the plain window's handle does.
bool WindowOpen() {
  const ps2host::WindowState& window = ps2host::GetWindowState();
  return window.currentDisplay ? !window.windowClosed : window.gdiWindow != nullptr;
}

// Before any input: what an outside launcher says the player holds.
PromptFamily GuessedFamily() {
  const std::string hint = ps2host::ToLower(ps2host::SwitchText("PELORIN_PAD").value_or(""));
  if (hint == "playstation") return PlayStation;
  if (hint == "xbox") return Xbox;
  if (hint == "switch") return Nintendo;
  return WindowOpen() ? Keyboard : PlayStation;
}

}  // namespace

PromptFamily ControllerFamilyFromName(ControllerKind kind, std::string_view name) {
  if (kind == ControllerKind::kPlayStation) return PlayStation;
  if (kind == ControllerKind::kXbox) return Xbox;
  const std::string folded = ps2host::ToLower(name);
  const auto in_name = [&](std::string_view word) { return folded.find(word) != folded.npos; };
  // The Nintendo words are tried first, so a name with words from both lists is Nintendo. A name
  // with none of them ends as Xbox.
  if (std::ranges::any_of(kNintendoNames, in_name)) return Nintendo;
  return std::ranges::any_of(kPlayStationNames, in_name) ? PlayStation : Xbox;
}

bool ShowsInput(const ps2gpu::PadState& pad) {
  const auto tilted = [](u8 axis) {
    return std::abs(axis - ps2gpu::PadState::kStickCentre) > kStickRest;
  };
  return pad.buttons != 0 || pad.left_trigger > kTriggerRest || pad.right_trigger > kTriggerRest ||
         tilted(pad.left_x) || tilted(pad.left_y) || tilted(pad.right_x) || tilted(pad.right_y);
}

std::optional<PromptFamily> ConnectedControllerFamily() {
  const std::vector<ps2gpu::ControllerInfo> controllers = ps2host::ListControllerNames();
  if (controllers.empty()) return std::nullopt;
  auto chosen = std::ranges::find_if(controllers, [](const ps2gpu::ControllerInfo& controller) {
    ps2gpu::PadState pad;
    return ps2host::CurrentDisplay()->PadLayout(controller.id, &pad) && ShowsInput(pad);
  });
  // An idle controller still yields a family, so prompts can be chosen before its first press.
  if (chosen == controllers.end()) chosen = controllers.begin();
  return ControllerFamilyFromName(chosen->family, chosen->name);
}

void PromptSelectionState::NotePad(PromptFamily family, u64 frame) {
  last_family_ = family;
  last_source_ = {InputSource::kController, frame};
}

// Leaves last_family_ alone, so the controller's family is still known when the player goes back
// to it.
void PromptSelectionState::NoteKeyboard(u64 frame) {
  last_source_ = {InputSource::kKeyboard, frame};
}

std::optional<PromptFamily> PromptSelectionState::Choose(
    std::optional<PromptFamily> connected, ps2host::InputSourceChange pad_service_note) {
  // A tie goes to this state's own note: a key noted here at frame 100 beats a pad service note of
  // frame 100 but loses to one of frame 101.
  const bool ours_is_latest =
      last_source_.kind != InputSource::kNone && last_source_.frame >= pad_service_note.frame;
  const InputSource latest = ours_is_latest ? last_source_.kind : pad_service_note.kind;
  // Done before the keyboard can win, so the family is remembered even while keyboard prompts show
  // and after the controller is unplugged.
  if (connected) last_family_ = *connected;
  if (latest == InputSource::kKeyboard) return Keyboard;
  if (connected || latest == InputSource::kController) return last_family_;
  return std::nullopt;
}

void NotePadActivity(const ps2gpu::PadState& sample) {
  if (!ShowsInput(sample)) return;
  const PromptFamily family =
      ConnectedControllerFamily().value_or(ControllerFamilyFromName(sample.family, ""));
  GetPromptSelectionState().NotePad(family, ps2host::VblankCount());
}

void NotePadActivity(const ps2host::ControllerState& sample) {
  const auto [right_x, right_y, left_x, left_y] = sample.sticks;
  NotePadActivity(ps2gpu::PadState{sample.buttons, right_x, right_y, left_x, left_y, sample.l2,
                                   sample.r2, static_cast<ControllerKind>(sample.kind)});
}

void NoteKeyboardActivity() { GetPromptSelectionState().NoteKeyboard(ps2host::VblankCount()); }

PromptFamily CurrentPromptFamily() {
  // Index 0 is automatic and tests false. Index 2, "xbox", becomes family value 1.
  if (const i32 forced = ButtonPromptSetting()) return static_cast<PromptFamily>(forced - 1);
  const auto used =
      GetPromptSelectionState().Choose(ConnectedControllerFamily(), ps2host::LastInputSource);
  return used ? *used : GuessedFamily();
}

i32 ButtonPromptSetting() {
  const std::string value = ps2host::ToLower(ps2host::Settings::Get(kSettingKey, "auto"));
  for (i32 index = 0; index < kChoiceCount; ++index) {
    // Compares whole words, so "ps2" gives 1 while "play" matches nothing and ends as 0,
    // automatic.
    if (std::ranges::count(ps2host::Split(kSettingWords[index], ' '), value) != 0) return index;
  }
  return 0;
}

void SetButtonPromptChoice(i32 index) {
  const std::string_view words = kSettingWords[std::clamp(index, 0, kChoiceCount - 1)];
  // For a one-word entry find returns npos, and substr then takes the whole text.
  ps2host::Settings::Set(kSettingKey, words.substr(0, words.find(' ')));
  prompts_changed = true;
}

}  // namespace gv2::ui
