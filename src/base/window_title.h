// The title of the game's window. Main thread only.
#pragma once

#include <string>

namespace ps2host {

// Empty until it is set; the window then keeps the title that it was opened with.
const std::string& WindowTitle();
void SetWindowTitle(std::string title);

}  // namespace ps2host
