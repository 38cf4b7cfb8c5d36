/*
 * Loads a DLL on construction, finds its exports by name and frees it on destruction; a failed
 * load leaves a null handle, which the destructor skips.
 */
#include "platform/shared_library.h"

#include "platform/win32/win32.h"

namespace platform {

std::string SharedLibrary::FileName(const std::string& name) { return name + ".dll"; }

SharedLibrary::SharedLibrary(const std::string& path)
    : handle_(LoadLibraryW(Widen(path).c_str())) {}

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* SharedLibrary::Address(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

}  // namespace platform
