#include "platform/thread.h"

#include <bit>

#include "platform/win32/win32.h"

namespace platform {

std::uint32_t ThisThreadId() { return GetCurrentThreadId(); }

void NameThisThread(const std::string& name) {
  // Looked up because it is missing before Windows 10 1607.
  static const auto set_description = std::bit_cast<HRESULT(WINAPI*)(HANDLE, PCWSTR)>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription"));
  if (set_description) set_description(GetCurrentThread(), Widen(name).c_str());
}

}  // namespace platform
