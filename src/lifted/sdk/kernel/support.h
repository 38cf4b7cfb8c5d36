// What the console's libraries share.
#pragma once

#include <string_view>

#include "lifted/kit/kit.h"

namespace lifted::sdk {

// One line on the debug console.
void PrintDiagnostic(std::string_view text);

// For one thread to wait on until something has happened.
i32 CreateEmptySemaphore();

// Cuts the text to the field, and always terminates it. Returns the length stored.
i32 CopyText(Ptr<char> field, i32 field_size, Ptr<char> text);

}  // namespace lifted::sdk
