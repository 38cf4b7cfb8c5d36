// What every Win32 backend needs: the system header, text conversion and handle ownership.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The system's description of an error code, on one line.
std::string ErrorText(DWORD code = GetLastError());

// The command line from which a child's C runtime gets these arguments back.
std::wstring CommandLineOf(const std::string& program, const std::vector<std::string>& arguments);

struct HandleCloser {
  void operator()(HANDLE handle) const {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

}  // namespace platform
