// The system headers of the Windows-only files here, and what goes with COM. It comes before
// sdl_window_display.h.
#pragma once

#include "platform/win32/win32.h"

#include <d3d11_1.h>
#include <dxgi1_5.h>
#include <wrl/client.h>

#include <string>

#include "base/text.h"

// windows.h takes the name of SdlWindowDisplay::CreateWindow for a macro.
#undef CreateWindow

namespace ps2gpu {

using Microsoft::WRL::ComPtr;

// Null when the object is null or lacks the interface.
template <typename Interface, typename Object>
ComPtr<Interface> Query(const ComPtr<Object>& object) {
  ComPtr<Interface> other;
  if (object) object->QueryInterface(IID_PPV_ARGS(other.GetAddressOf()));
  return other;
}

// True on success; otherwise writes "<what> failed (HRESULT ...)" into `error`, which may be null.
inline bool HrSucceeded(HRESULT result, const char* what, std::string* error) {
  if (FAILED(result) && error) {
    *error =
        ps2host::Format("%s failed (HRESULT 0x%08lX)", what, static_cast<unsigned long>(result));
  }
  return SUCCEEDED(result);
}

}  // namespace ps2gpu
