// CUE sheets. Only the name of the first file is read: the sector layout comes from the data.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ps2host {

bool IsCueSheetPath(std::string_view path);

// The path of the file that the sheet's first FILE line names. A relative name is taken from the
// sheet's own directory. The sheet is UTF-8 text, or UTF-16 text that begins with its byte-order
// mark.
std::optional<std::string> ImagePathOfCueSheet(std::string_view sheet_path, std::string_view sheet);

}  // namespace ps2host
