// A library that is loaded while the program runs. Any thread.
#pragma once

#include <string>

namespace platform {

class SharedLibrary {
 public:
  // What the system calls the library of this name: "name.dll" or "libname.so".
  static std::string FileName(const std::string& name);

  // A path without a directory is searched for. A library that cannot be loaded has no functions.
  explicit SharedLibrary(const std::string& path);
  ~SharedLibrary();

  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  template <class Function>
  bool Find(const char* name, Function*& function) const {
    function = handle_ != nullptr ? reinterpret_cast<Function*>(Address(name)) : nullptr;
    return function != nullptr;
  }

  // What has been found stays valid until the process ends.
  void KeepLoaded() { handle_ = nullptr; }

 private:
  void* Address(const char* name) const;

  void* handle_;
};

}  // namespace platform
