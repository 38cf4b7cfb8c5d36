// Loads the IOP modules that must really run, and keeps the list of them. EE thread.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/types.h"

namespace ps2host::iop {

// Places the module in IOP memory, links it and runs its start routine, whose answer goes to
// `result`. `arguments` holds strings, separated by zero bytes. False, after one line in the log
// and with nothing changed, when the file is not a sound module; any other failure ends the run.
bool LoadModule(const std::string& name, std::span<const u8> file, std::span<const u8> arguments,
                i32& result);

// The host stands in for every module that is not on this list. Case does not matter.
void AddModuleToRun(std::string_view file_name);
bool IsModuleToRun(std::string_view path);

}  // namespace ps2host::iop
