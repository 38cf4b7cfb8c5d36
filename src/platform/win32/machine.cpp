/*
 * Answers questions about the system, its memory, the user's home and calendar time, and pins the
 * process to processors. Failed queries give an empty string or 0.
 */
#include "platform/machine.h"

#include "platform/environment.h"
#include "platform/win32/win32.h"

namespace platform {

const char* SystemName() { return "Windows"; }

// GetVersionEx would answer with the version that the executable's manifest asks for.
std::string SystemVersion() {
  // ntdll.dll is loaded in every Windows process, so its handle needs no load or release.
  const auto get_version = reinterpret_cast<LONG(WINAPI*)(OSVERSIONINFOW*)>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  OSVERSIONINFOW version{.dwOSVersionInfoSize = sizeof version};
  // RtlGetVersion returns a status where 0 is success, unlike the BOOL of most Win32 calls.
  if (!get_version || get_version(&version) != 0) return "";
  return std::to_string(version.dwMajorVersion) + '.' + std::to_string(version.dwMinorVersion) +
         '.' + std::to_string(version.dwBuildNumber);
}

std::uint64_t PhysicalMemoryBytes() {
  MEMORYSTATUSEX status{.dwLength = sizeof status};
  return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
}

std::string HomeDirectory() { return GetEnv("USERPROFILE").value_or(""); }

std::tm LocalTime(std::time_t time) {
  std::tm parts{};
  localtime_s(&parts, &time);
  return parts;
}

std::tm UtcTime(std::time_t time) {
  std::tm parts{};
  gmtime_s(&parts, &time);
  return parts;
}

bool SetProcessAffinity(std::uint64_t mask) {
  // Bit n stands for processor n: a mask of 5 allows processors 0 and 2.
  return SetProcessAffinityMask(GetCurrentProcess(), mask);
}

}  // namespace platform
