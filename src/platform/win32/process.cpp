#include "platform/process.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/win32/timeout.h"
#include "platform/win32/win32.h"

namespace platform {
namespace {

constexpr UINT kKilledExitCode = 137;  // What a SIGKILL gives on Linux.

// Quotes an argument so that the child's C runtime splits it back out unchanged: backslashes are
// literal unless they come before a quote.
std::string Quote(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    return argument;
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char character : argument) {
    if (character == '"') quoted.append(backslashes + 1, '\\');
    backslashes = character == '\\' ? backslashes + 1 : 0;
    quoted += character;
  }
  return quoted.append(backslashes, '\\') + '"';
}

// Opens the inheritable handle that the child writes to, and for a capture our end of it.
UniqueHandle OpenChildOutput(ChildOutput output, UniqueHandle& our_end) {
  SECURITY_ATTRIBUTES inheritable{.nLength = sizeof inheritable, .bInheritHandle = TRUE};
  if (output == ChildOutput::kDiscard) {
    return UniqueHandle(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inheritable, OPEN_EXISTING, 0, nullptr));
  }
  HANDLE read_end, write_end;
  if (!CreatePipe(&read_end, &write_end, &inheritable, 1 << 16)) return nullptr;
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  our_end.reset(read_end);
  return UniqueHandle(write_end);
}

}  // namespace

std::wstring CommandLineOf(const std::string& program, const std::vector<std::string>& arguments) {
  std::string line = Quote(program);
  for (const std::string& argument : arguments) line += ' ' + Quote(argument);
  return Widen(line);
}

std::string ExecutablePath() {
  constexpr DWORD kLongestPath = 32768;
  std::wstring path(kLongestPath, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), kLongestPath));
  return Narrow(path);
}

std::uint32_t ProcessId() { return GetCurrentProcessId(); }

void ExitNow(int code) {
  for (;;) TerminateProcess(GetCurrentProcess(), code);
}

void IgnoreBrokenPipes() {}  // A write to a closed pipe fails with ERROR_NO_DATA: no signal.

void FailWritesPastTheFileSizeLimit() {}  // A write past a quota fails with an error: no signal.

void EndForkedChildrenAtOnce() {}

namespace {

std::atomic<int> g_exit_code = 0;
std::atomic<bool> g_guarded = false;

void ExitWithChosenCode() {
  std::fflush(nullptr);
  ExitNow(g_exit_code);
}

}  // namespace

// Registered at each call, so that it comes before the destructors of what was made since.
void ExitWithIfALibraryExits(int code) {
  g_exit_code = code;
  g_guarded = true;
  std::atexit(ExitWithChosenCode);
}

void RenewLibraryExitGuard() {
  if (g_guarded) std::atexit(ExitWithChosenCode);
}

struct Process::State {
  UniqueHandle process;
  UniqueHandle output;
  // The child and every process that it starts, so that a kill leaves none behind; null where the
  // system cannot put it in a job.
  UniqueHandle job;
};

Process::Process(std::unique_ptr<State> state) : state_(std::move(state)) {}

Process::~Process() = default;

std::unique_ptr<Process> Process::Start(const std::string& program,
                                        const std::vector<std::string>& arguments,
                                        const ProcessOptions& options, std::string& error) {
  auto state = std::make_unique<State>();
  STARTUPINFOW startup{.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES};
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);

  UniqueHandle childs_output;
  if (options.output != ChildOutput::kInherit) {
    childs_output = OpenChildOutput(options.output, state->output);
    if (!childs_output) {
      error = ErrorText();
      return nullptr;
    }
    startup.hStdOutput = startup.hStdError = childs_output.get();
  }

  if (!options.inherit_handles) startup = {.cb = sizeof startup};
  std::wstring command_line = CommandLineOf(program, arguments);
  const std::wstring directory = Widen(options.directory);

  // Suspended until it is in its job, before it can start a process of its own.
  PROCESS_INFORMATION child;
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, options.inherit_handles,
                      (childs_output ? CREATE_NO_WINDOW : 0) | CREATE_SUSPENDED, nullptr,
                      directory.empty() ? nullptr : directory.c_str(), &startup, &child)) {
    error = ErrorText();
    return nullptr;
  }
  state->job.reset(CreateJobObjectW(nullptr, nullptr));
  if (state->job && !AssignProcessToJobObject(state->job.get(), child.hProcess)) state->job.reset();
  ResumeThread(child.hThread);
  CloseHandle(child.hThread);
  state->process.reset(child.hProcess);
  return std::unique_ptr<Process>(new Process(std::move(state)));
}

std::uint32_t Process::id() const { return GetProcessId(state_->process.get()); }

std::optional<int> Process::Wait(std::int64_t timeout_ns) {
  if (WaitForSingleObject(state_->process.get(), TimeoutMs(timeout_ns)) == WAIT_TIMEOUT) {
    return std::nullopt;
  }
  DWORD code;
  return GetExitCodeProcess(state_->process.get(), &code) ? static_cast<int>(code) : -1;
}

// A child killed while it starts can leave behind a process that it started: under Wine the host of
// its hidden console, which keeps this process's standard error open for ever.
void Process::Kill() {
  if (state_->job) TerminateJobObject(state_->job.get(), kKilledExitCode);
  TerminateProcess(state_->process.get(), kKilledExitCode);
}

std::optional<std::string> Process::Read(std::int64_t timeout_ns) {
  const HANDLE pipe = state_->output.get();
  if (!pipe) return std::nullopt;

  // An anonymous pipe cannot be waited on with a time-out. The child's end closes when it ends, but
  // a process that it started can hold a copy of that end for ever: the host of its hidden console
  // under Wine does when the child is killed while starting. So an ended child whose output has
  // been read has no more: it ended before the peek, so all that it wrote is in the pipe by then.
  const std::int64_t start = MonotonicNs();
  DWORD count = 0;
  for (;;) {
    const bool ended = WaitForSingleObject(state_->process.get(), 0) == WAIT_OBJECT_0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &count, nullptr)) return std::nullopt;
    if (count > 0) break;
    if (ended) return std::nullopt;
    if (MonotonicNs() - start >= timeout_ns) return "";
    Sleep(1);
  }
  std::string text(count, '\0');
  if (!ReadFile(pipe, text.data(), count, &count, nullptr)) return std::nullopt;
  text.resize(count);
  return text;
}

}  // namespace platform
