#include "platform/thread.h"

#include <bit>
#include <cstdio>
#include <cstdlib>

#include "platform/thread_value.h"
#include "platform/win32/win32.h"

namespace platform {

std::uint32_t NewThreadSlot() {
  const DWORD slot = TlsAlloc();
  if (slot == TLS_OUT_OF_INDEXES) {
    std::fputs("no thread-local storage slot is left\n", stderr);
    std::abort();
  }
  return slot;
}

// TlsGetValue clears the thread's last error, which the caller may not have read yet.
void* ReadThreadSlot(std::uint32_t slot) {
  const DWORD error = GetLastError();
  void* const value = TlsGetValue(slot);
  SetLastError(error);
  return value;
}

void WriteThreadSlot(std::uint32_t slot, void* value) { TlsSetValue(slot, value); }

std::uint32_t ThisThreadId() { return GetCurrentThreadId(); }

void NameThisThread(const std::string& name) {
  // Looked up because it is missing before Windows 10 1607.
  static const auto set_description = std::bit_cast<HRESULT(WINAPI*)(HANDLE, PCWSTR)>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription"));
  if (set_description) set_description(GetCurrentThread(), Widen(name).c_str());
}

}  // namespace platform
