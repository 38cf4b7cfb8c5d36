#include "platform/crash.h"

#include <atomic>
#include <csignal>

#include "platform/process.h"
#include "platform/win32/stack_walk.h"
#include "platform/win32/timeout.h"

namespace platform {
namespace {

// The handler may need a lock that the crashed code holds.
constexpr DWORD kHandlerMs = 15'000;

constinit std::atomic<void (*)(const Crash&)> crash_handler = nullptr;
constinit std::atomic<wchar_t*> child_command_line = nullptr;
constinit std::atomic<DWORD> crashed_thread = 0;

void StartChild() {
  STARTUPINFOW startup{.cb = sizeof startup};
  PROCESS_INFORMATION child;
  if (child_command_line && CreateProcessW(nullptr, child_command_line, nullptr, nullptr, FALSE, 0,
                                           nullptr, nullptr, &startup, &child)) {
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
}

DWORD WINAPI Report(void* pointers) {
  StartChild();
  const auto [record, context] = *static_cast<EXCEPTION_POINTERS*>(pointers);
  Crash crash{.code = record->ExceptionCode, .thread_id = crashed_thread};
  if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
    crash.bad_access = {record->ExceptionInformation[1], record->ExceptionInformation[0] != 0};
  }
  WalkStack(*context, crash.frames);
  crash_handler.load()(crash);
  return 0;
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* pointers) {
  DWORD first = 0;
  if (!crashed_thread.compare_exchange_strong(first, GetCurrentThreadId())) {
    Sleep(kHandlerMs);  // The first crash ends the process when it has been reported.
  } else if (const UniqueHandle reporter{CreateThread(nullptr, 0, Report, pointers, 0, nullptr)}) {
    // On a thread of its own, because this one may have run out of stack.
    WaitForSingleObject(reporter.get(), kHandlerMs);
  } else {
    Report(pointers);
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void SetCrashHandler(void (*handler)(const Crash&)) {
  crash_handler = handler;
  SetUnhandledExceptionFilter(OnCrash);
  // The C library's abort would end the process without passing the filter.
  std::signal(SIGABRT, [](int) {
    constexpr DWORD kFatalAppExit = 0x40000015;
    RaiseException(kFatalAppExit, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  });
}

void StartChildOnCrash(const std::vector<std::string>& arguments) {
  static auto& line = *new std::wstring;
  line = CommandLineOf(ExecutablePath(), arguments);
  child_command_line = line.data();
}

void WaitForProcessEnd(std::uint32_t process_id, std::int64_t timeout_ns) {
  if (const UniqueHandle process{OpenProcess(SYNCHRONIZE, FALSE, process_id)}) {
    WaitForSingleObject(process.get(), TimeoutMs(timeout_ns));
  }
}

bool DebuggerAttached() { return IsDebuggerPresent(); }

}  // namespace platform
