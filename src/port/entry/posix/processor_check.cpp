// The first static initialiser. The C library is ready, and passes it main's arguments.
#include "port/entry/processor_check.h"

#include <elf.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ps2host {
namespace {

bool TestSwitchIsSet() {
  const char* value = getenv("PS2HOST_TEST_NO_AVX2");
  return value && value[0] != '\0';
}

bool FindSse4Sibling(char (&path)[PATH_MAX]) {
  constexpr char kSuffix[] = "-sse4";
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || length + sizeof kSuffix > sizeof path) return false;
  memcpy(path + length, kSuffix, sizeof kSuffix);
  return access(path, F_OK) == 0;
}

bool ReadWhole(int file, void* into, size_t size, uint64_t offset) {
  return pread(file, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

// Whether `size` bytes at `offset` lie inside a file of `file_size` bytes, without overflow.
bool LiesInside(uint64_t offset, uint64_t size, uint64_t file_size) {
  return offset <= file_size && size <= file_size - offset;
}

// An x86-64 program whose header and segments all lie inside its file of `file_size` bytes.
bool IsWholeProgram(int file, uint64_t file_size) {
  Elf64_Ehdr header;
  if (!ReadWhole(file, &header, sizeof header, 0)) return false;
  if (memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_machine != EM_X86_64 ||
      (header.e_type != ET_EXEC && header.e_type != ET_DYN) ||
      header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 ||
      !LiesInside(header.e_phoff, uint64_t{header.e_phnum} * sizeof(Elf64_Phdr), file_size)) {
    return false;
  }
  for (uint64_t i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    if (!ReadWhole(file, &segment, sizeof segment, header.e_phoff + i * sizeof segment) ||
        !LiesInside(segment.p_offset, segment.p_filesz, file_size)) {
      return false;
    }
  }
  return true;
}

// Whether the file begins as a script, which the system runs by its interpreter.
bool IsScript(int file) {
  char start[2];
  return ReadWhole(file, start, sizeof start, 0) && start[0] == '#' && start[1] == '!';
}

// The system maps a program's segments only once it has taken this process's place: a copy cut
// short would end the process there, with a signal and not a word. Such a copy is refused as the
// system refuses one that is cut within its header. What else keeps the file from running (a
// folder, a pipe, a file that may not be run or read) is left for execv to name.
bool CannotRunWhole(const char* path) {
  // Without waiting for a writer to a pipe in the sibling's place, or taking a terminal.
  const int file = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (file < 0) return false;
  struct stat status;
  const bool cut = fstat(file, &status) == 0 && S_ISREG(status.st_mode) && !IsScript(file) &&
                   !IsWholeProgram(file, static_cast<uint64_t>(status.st_size));
  close(file);
  return cut;
}

// Where the check says why the program cannot run: standard error, or standard output when the
// process was started without standard error, as the program says it later. A reader that has
// gone away fails the write, and the process still ends with the check's own exit code.
int MessageDescriptor() {
  signal(SIGPIPE, SIG_IGN);
  return fcntl(STDERR_FILENO, F_GETFD) < 0 ? STDOUT_FILENO : STDERR_FILENO;
}

// The sibling takes this process's place, so this returns only when it could not be started.
int RelaunchSibling(const char* path, char** argv) {
  if (CannotRunWhole(path)) {
    errno = ENOEXEC;
  } else {
    execv(path, argv);
  }
  const int error = errno;
  dprintf(MessageDescriptor(), "%s: %s\n", path, strerror(error));
  return kExitSiblingFailed;
}

[[gnu::constructor(101)]] void CheckProcessorAndStart(int, char** argv) {
  if (ProcessorHasAvx2() && !TestSwitchIsSet()) return;
  char sibling[PATH_MAX];
  if (FindSse4Sibling(sibling)) _exit(RelaunchSibling(sibling, argv));
  dprintf(MessageDescriptor(), "Processor not supported\n\n" GV2_UNSUPPORTED_PROCESSOR_TEXT "\n");
  _exit(kExitUnsupportedProcessor);
}

}  // namespace
}  // namespace ps2host
