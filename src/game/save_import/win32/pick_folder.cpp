/*
 * Runs the shell's file dialog in folder mode and returns the choice as UTF-8; a cancelled dialog
 * gives an empty string.
 */
#include <shobjidl.h>
#include <windows.h>

#include "base/utf8.h"
#include "game/save_import/overlay.h"

namespace gv2 {

std::string PickFolder(const std::string& title) {
  const HRESULT entered =
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  std::string picked;
  IFileOpenDialog* dialog = nullptr;
  if (SUCCEEDED(
          CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&dialog)))) {
    FILEOPENDIALOGOPTIONS options = 0;
    if (SUCCEEDED(dialog->GetOptions(&options))) {
      // FOS_FORCEFILESYSTEM limits the choice to items that have a file system path, which is what
      // is asked for below.
      dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    }
    if (!title.empty()) {
      const std::wstring wide(title.begin(), title.end());
      dialog->SetTitle(wide.c_str());
    }
    IShellItem* item = nullptr;
    if (SUCCEEDED(dialog->Show(nullptr)) && SUCCEEDED(dialog->GetResult(&item)) &&
        item != nullptr) {
      PWSTR path = nullptr;
      if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path != nullptr) {
        const std::wstring_view view(path);
        picked = ps2host::WideToUtf8(std::u16string(view.begin(), view.end()));
        // The shell allocated the string and leaves it to the caller to free.
        CoTaskMemFree(path);
      }
      item->Release();
    }
    dialog->Release();
  }
  // S_FALSE, for a thread already initialised, counts as success and needs this call too; a failed
  // CoInitializeEx must not be balanced.
  if (SUCCEEDED(entered)) CoUninitialize();
  return picked;
}

}  // namespace gv2
