// Notes: "[host]" lines that report a condition once instead of on every occurrence. They are
// diagnostics (LogDiagnostic), for the log. Any thread may call.
#pragma once

#include <string_view>

namespace ps2host {

// Prints `text` the first time that `key` comes up. A key names the condition, such as
// "copy 0x00100000".
void NoteOnce(std::string_view key, std::string_view text);

// Whether NoteOnce would print. Ask first when the text is expensive to build.
bool WouldNote(std::string_view key);

// The --notes switch: a repeated note prints too, marked " (again)".
void SetRepeatNotes(bool repeat);
bool RepeatsNotes();

}  // namespace ps2host
