#include "runtime/services/disc/cue_sheet.h"

#include "base/text.h"
#include "base/utf8.h"

namespace ps2host {
namespace {

constexpr std::string_view kExtension = ".CUE";
constexpr std::string_view kFileKeyword = "FILE ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// As an editor marks a sheet that it saved as UTF-16 ("Unicode"), little-endian or big-endian.
constexpr std::string_view kLittleEndianMark = "\xFF\xFE", kBigEndianMark = "\xFE\xFF";

// A sheet saved as UTF-16 names its file in that encoding, and the name may lie outside ASCII, so
// it is read as UTF-8 after conversion rather than refused. A last odd byte is no character.
std::optional<std::string> Utf16SheetAsUtf8(std::string_view sheet) {
  const bool little = sheet.starts_with(kLittleEndianMark);
  if (!little && !sheet.starts_with(kBigEndianMark)) return std::nullopt;
  sheet.remove_prefix(kLittleEndianMark.size());
  std::u16string wide(sheet.size() / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i) {
    const auto first = static_cast<unsigned char>(sheet[2 * i]);
    const auto second = static_cast<unsigned char>(sheet[2 * i + 1]);
    wide[i] = static_cast<char16_t>(little ? second << 8 | first : first << 8 | second);
  }
  return WideToUtf8(wide);
}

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
  const std::optional<std::string> converted = Utf16SheetAsUtf8(sheet);
  if (converted) sheet = *converted;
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
