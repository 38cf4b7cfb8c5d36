#include <windows.h>

#include "base/utf8.h"
#include "updater/journal.h"
#include "updater/records.h"

#ifndef GV2_UPDATE_API_HOST
#define GV2_UPDATE_API_HOST "api.github.com"
#endif

namespace gv2::updater {

// Windows 10 1803 and later carry a tar that reads zip archives, in the system folder.
Service DefaultService() {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  std::string tar;
  if (length > 0 && length < MAX_PATH) {
    const std::u16string wide(folder, folder + length);
    tar = ps2host::WideToUtf8(wide) + "\\tar.exe";
  }
  return {GV2_UPDATE_API_HOST, "", tar};
}

std::string ExecutableFileName(std::string_view base_name) {
  return std::string(base_name) + ".exe";
}

// The executable of a running program cannot be replaced, but it can be renamed.
bool RenamesOverHeldFiles() { return false; }

}  // namespace gv2::updater
