// The settings of keyboard, mouse and controller play, read afresh at each use so that a change
// acts on the next game step, and the port's two keyboard tables: "play" for missions and "game"
// for the menus. Main thread.
#pragma once

#include "runtime/services/pad/bindings.h"
#include "ui/prompts/atlas.h"

namespace gv2 {

// Only the exact word "modern" chooses the modern layout.
bool IsModernLayout();
bool InvertLookY();
bool MouseLookOn();
// 10 to 200, in percent; 100 when the setting is no number.
i32 MouseSensitivity();
bool InvertMouseY();

const ps2host::BindingTable& PlayKeyDefaults();
const ps2host::BindingTable& GameKeyDefaults();

// Both tables, read from the settings on first use.
const ps2host::BindingTable& PlayKeys();
const ps2host::BindingTable& GameKeys();
// Builds both tables when they have not been built yet.
void EnsureKeyTables();
// The "game" table as the button prompts take it.
ui::PromptKeyTable PromptKeys();
// Read a table again after its bindings were saved.
void ReloadPlayKeys();
void ReloadGameKeys();

// Puts the five settings of the tab CONTROLS and the two keyboard pages into the PC menu.
void RegisterInputOverrides();

}  // namespace gv2
