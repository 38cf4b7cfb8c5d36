/*
 * Loads a library through dlopen and looks up its functions; RTLD_NOW makes unresolved symbols
 * fail the load, leaving a null handle.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace platform {

std::string SharedLibrary::FileName(const std::string& name) { return "lib" + name + ".so"; }

SharedLibrary::SharedLibrary(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW)) {}

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

void* SharedLibrary::Address(const char* name) const { return dlsym(handle_, name); }

}  // namespace platform
