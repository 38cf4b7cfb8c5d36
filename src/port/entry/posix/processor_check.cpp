// The first static initialiser. The C library is ready, and passes it main's arguments.
#include "port/entry/processor_check.h"

#include <elf.h>
#include <fcntl.h>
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

// The system maps a program's segments only once it has taken this process's place: a copy cut
// short would end the process there, with a signal and not a word. Such a copy is refused as the
// system refuses one that is cut within its header. What else keeps the file from running (a
// folder, a file that may not be run or read) is left for execv to name.
bool CannotRunWhole(const char* path) {
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  struct stat status;
  const bool cut = fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
                   !IsWholeProgram(file, static_cast<uint64_t>(status.st_size));
  close(file);
  return cut;
}

// The sibling takes this process's place, so this returns only when it could not be started.
int RelaunchSibling(const char* path, char** argv) {
  if (CannotRunWhole(path)) {
    errno = ENOEXEC;
  } else {
    execv(path, argv);
  }
  perror(path);
  return kExitSiblingFailed;
}

[[gnu::constructor(101)]] void CheckProcessorAndStart(int, char** argv) {
  if (ProcessorHasAvx2() && !TestSwitchIsSet()) return;
  char sibling[PATH_MAX];
  if (FindSse4Sibling(sibling)) _exit(RelaunchSibling(sibling, argv));
  fputs("Processor not supported\n\n" GV2_UNSUPPORTED_PROCESSOR_TEXT "\n", stderr);
  _exit(kExitUnsupportedProcessor);
}

}  // namespace
}  // namespace ps2host
