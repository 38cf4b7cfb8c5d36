#include "platform/dialogs/dialogs.h"

#include <thread>

#include "platform/win32/win32.h"

// After windows.h.
#include <commdlg.h>
#include <shellapi.h>

namespace platform {
namespace {

// Pairs of a description and its patterns, each ended by a null character.
std::wstring FilterList(const std::vector<FileFilter>& filters) {
  std::string list;
  for (const FileFilter& filter : filters) {
    list += filter.description + '\0';
    for (const std::string& extension : filter.extensions) list += "*." + extension + ';';
    list.back() = '\0';
  }
  return Widen(list);
}

}  // namespace

void BringWindowToFront(const std::string& title) {
  std::thread([title = Widen(title)] {
    for (int attempt = 0; attempt < 60; ++attempt) {
      Sleep(50);
      const HWND window = FindWindowW(nullptr, title.c_str());
      if (!window) continue;
      SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
      SetForegroundWindow(window);
      return;
    }
  }).detach();
}

std::optional<std::string> ChooseFile(const std::string& title,
                                      const std::vector<FileFilter>& filters) {
  const std::wstring filter_list = FilterList(filters);
  const std::wstring wide_title = Widen(title);
  std::wstring path(32768, L'\0');
  OPENFILENAMEW dialog = {
      .lStructSize = sizeof dialog,
      .lpstrFilter = filter_list.c_str(),
      .nFilterIndex = 1,
      .lpstrFile = path.data(),
      .nMaxFile = static_cast<DWORD>(path.size()),
      .lpstrTitle = wide_title.c_str(),
      .Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY,
  };
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  return Narrow(path.c_str());
}

void OpenWebPage(const std::string& address) {
  ShellExecuteW(nullptr, L"open", Widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void ShowInFolder(const std::string& file) {
  // Explorer takes neither relative paths nor forward slashes.
  std::wstring path(32768, L'\0');
  GetFullPathNameW(Widen(file).c_str(), static_cast<DWORD>(path.size()), path.data(), nullptr);
  const std::wstring parameters = L"/select,\"" + std::wstring(path.c_str()) + L'"';
  ShellExecuteW(nullptr, L"open", L"explorer.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

}  // namespace platform
