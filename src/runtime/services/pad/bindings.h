// Which key or controller button drives each button of the emulated pad, by profile, as kept in
// the settings. Tables belong to their callers; the game profile's belongs to the EE thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/types.h"
#include "runtime/services/pad/pad_report.h"

namespace ps2host {

enum class BindingKind { kKeyboard, kController };

// For each pad button, a virtual-key code or the index of a host controller's button.
using BindingTable = std::array<i32, kPadButtonCount>;

constexpr i32 UnboundCode(BindingKind kind) { return kind == BindingKind::kKeyboard ? 0 : -1; }

inline constexpr std::array<std::string_view, kPadButtonCount> ControllerButtonNames = {
    "SELECT", "L3", "R3", "START", "DPAD UP",  "DPAD RIGHT", "DPAD DOWN", "DPAD LEFT",
    "L2",     "R2", "L1", "R1",    "TRIANGLE", "CIRCLE",     "CROSS",     "SQUARE"};

// For example "bind.keyboard.play.cross".
std::string BindingSettingKey(BindingKind kind, std::string_view profile, int button);

// What the settings hold for a code: "NONE" when it is unbound or has no name.
std::string_view BindingValueName(BindingKind kind, i32 code);

// The defaults, overlaid with every setting that is recognised. `verbose` logs those.
BindingTable LoadBindingTable(BindingKind kind, std::string_view profile,
                              const BindingTable& defaults, bool verbose);

void SaveBindingTable(BindingKind kind, std::string_view profile, const BindingTable& table);

// Binds the code to the button. A button that had the code gets this one's old code in exchange.
void SwapBinding(BindingTable& table, int button, i32 code);

// The keyboard table of profile "game", read from the settings on first use.
const BindingTable& GameKeyBindings();

// Changes that table by SwapBinding, and saves it.
void SetGameKeyBinding(int button, i32 key_code);

}  // namespace ps2host
