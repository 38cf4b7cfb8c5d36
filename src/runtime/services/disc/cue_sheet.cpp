#include "runtime/services/disc/cue_sheet.h"

#include "base/text.h"

namespace ps2host {
namespace {

constexpr std::string_view kExtension = ".CUE";
constexpr std::string_view kFileKeyword = "FILE ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view NameOfArgument(std::string_view argument) {
  if (!argument.starts_with('"')) return argument.substr(0, argument.find_first_of(" \t"));
  argument.remove_prefix(1);
  return argument.substr(0, argument.find('"'));
}

bool IsAbsolute(std::string_view name) {
  return name.starts_with('/') || name.starts_with('\\') || (name.size() > 1 && name[1] == ':');
}

}  // namespace

bool IsCueSheetPath(std::string_view path) {
  return path.size() > kExtension.size() &&
         ToUpper(path.substr(path.size() - kExtension.size())) == kExtension;
}

std::optional<std::string> ImagePathOfCueSheet(std::string_view sheet_path,
                                               std::string_view sheet) {
  if (sheet.starts_with(kByteOrderMark)) sheet.remove_prefix(kByteOrderMark.size());
  for (std::string_view line : SplitAtAny(sheet, "\r\n")) {
    line = Trim(line);
    if (ToUpper(line.substr(0, kFileKeyword.size())) != kFileKeyword) continue;

    const std::string name(NameOfArgument(Trim(line.substr(kFileKeyword.size()))));
    if (IsAbsolute(name)) return name;
    return std::string(sheet_path.substr(0, sheet_path.find_last_of("/\\") + 1)) + name;
  }
  return std::nullopt;
}

}  // namespace ps2host
