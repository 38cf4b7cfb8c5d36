// Which family of buttons the player should see: the one forced by the setting "button_prompts", or
// else that of the device last touched. For the main thread, which later is the EE thread.
#pragma once

#include <optional>
#include <string_view>

#include "gpu/display/input_records.h"
#include "runtime/services/pad/input_hooks.h"
#include "ui/prompts/family.h"

namespace gv2::ui {

using ControllerKind = ps2gpu::PadFamily;

// Never Keyboard. The name counts only for a controller of no known kind.
PromptFamily ControllerFamilyFromName(ControllerKind kind, std::string_view name);

// Whether a button, a trigger or a stick is away from rest.
bool ShowsInput(const ps2gpu::PadState& pad);

// Of the first controller that shows input, or else of the first; nothing without a controller.
std::optional<PromptFamily> ConnectedControllerFamily();

// What the player has been seen to use. Frames are vertical blanks.
class PromptSelectionState {
 public:
  void NotePad(PromptFamily family, u64 frame);
  void NoteKeyboard(u64 frame);

  // Nothing while there is no controller and no device has been touched.
  std::optional<PromptFamily> Choose(std::optional<PromptFamily> connected,
                                     ps2host::InputSourceChange pad_service_note);

 private:
  PromptFamily last_family_ = PromptFamily::Xbox;
  ps2host::InputSourceChange last_source_;
};

// A sample at rest notes nothing.
void NotePadActivity(const ps2gpu::PadState& sample);
void NotePadActivity(const ps2host::ControllerState& sample);
void NoteKeyboardActivity();

PromptFamily CurrentPromptFamily();

// The setting as the index of a menu choice: 0 is automatic, the others are a family plus 1.
i32 ButtonPromptSetting();
inline i32 GetButtonPromptChoice() { return ButtonPromptSetting(); }
void SetButtonPromptChoice(i32 index);

// The game's prompts must be applied again; see game_prompts.h.
inline bool prompts_changed = false;

}  // namespace gv2::ui
