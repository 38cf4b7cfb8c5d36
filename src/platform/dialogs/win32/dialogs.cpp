/*
 * Windows dialogs and shell commands, with text widened to UTF-16 on the way in and narrowed to
 * UTF-8 on the way out. Files are chosen through the common dialog and folders through the shell's
 * COM dialog, both blocking the caller. Raising a window is left to a detached thread, because the
 * caller is about to block in the box that has to be raised.
 */
#include "platform/dialogs/dialogs.h"

#include <thread>

#include "platform/win32/win32.h"

// After windows.h.
#include <commdlg.h>
#include <shellapi.h>
#include <shobjidl.h>

namespace platform {
namespace {

// Pairs of a description and its patterns, each ended by a null character.
std::wstring FilterList(const std::vector<FileFilter>& filters) {
  std::string list;
  for (const FileFilter& filter : filters) {
    list += filter.description + '\0';
    for (const std::string& extension : filter.extensions) list += "*." + extension + ';';
    // Turns the last semicolon into the end of the patterns: "Images" with iso and bin gives
    // "Images", null, "*.iso;*.bin", null. The string's own terminator adds the second null that
    // ends the whole list.
    list.back() = '\0';
  }
  return Widen(list);
}

}  // namespace

void BringWindowToFront(const std::string& title) {
  // The thread owns its copy of the title, as the caller's string may be gone before the window
  // appears.
  std::thread([title = Widen(title)] {
    // Looks every 50 ms, for about 3 seconds in all, then gives up if no such window has appeared.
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
  // Zeroed because the dialog also reads this buffer, as the file name to start with; an empty
  // string means none.
  std::wstring path(32768, L'\0');
  // OFN_NOCHANGEDIR keeps the process's current directory, on which relative paths depend, from
  // following the player's browsing.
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
  // Through c_str(), so that the text ends at the first null and not after all 32768 characters.
  return Narrow(path.c_str());
}

// The shell's file dialog in its folder form, with COM for this thread for as long as it is open.
std::optional<std::string> ChooseFolder(const std::string& title) {
  // Fails if the thread already runs COM in another mode. The dialog is tried all the same, but
  // only a successful call, which includes COM being on already, is balanced by CoUninitialize.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  std::optional<std::string> chosen;
  IFileOpenDialog* dialog = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_PPV_ARGS(&dialog)))) {
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // Adds to the default options. FOS_FORCEFILESYSTEM keeps out shell items without a path, which
    // GetDisplayName could not name below.
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    if (!title.empty()) dialog->SetTitle(Widen(title).c_str());
    IShellItem* item = nullptr;
    // Show also reports a failure when the player cancels, which leaves `chosen` empty.
    if (SUCCEEDED(dialog->Show(nullptr)) && SUCCEEDED(dialog->GetResult(&item))) {
      PWSTR path = nullptr;
      if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
        chosen = Narrow(path);
        // The shell allocated this string and leaves it to the caller to free.
        CoTaskMemFree(path);
      }
      item->Release();
    }
    // Must come before CoUninitialize, after which the object may no longer be used.
    dialog->Release();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return chosen;
}

void OpenWebPage(const std::string& address) {
  ShellExecuteW(nullptr, L"open", Widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void ShowInFolder(const std::string& file) {
  // Explorer takes neither relative paths nor forward slashes.
  std::wstring path(32768, L'\0');
  GetFullPathNameW(Widen(file).c_str(), static_cast<DWORD>(path.size()), path.data(), nullptr);
  // The quotes keep a path with spaces or commas in one piece, and c_str() drops the unused rest
  // of the buffer.
  const std::wstring parameters = L"/select,\"" + std::wstring(path.c_str()) + L'"';
  ShellExecuteW(nullptr, L"open", L"explorer.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

}  // namespace platform
