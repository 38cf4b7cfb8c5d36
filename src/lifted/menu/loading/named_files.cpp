// Files by name, through the file I/O client. Their open step is the debug print, which gives no
// descriptor, so on this console they read nothing; they are kept as the game has them.
#include "lifted/flow/boot/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4CE7B0, NamedFilePathFormat, char[]);
GLOBAL(0x4D9958, FilePathFormat, char[]);

constexpr i32 kFromStart = 0;
constexpr i32 kFromEnd = 2;

struct PathText : Record {
  SIZE(128);
  FIELD(0, text, char[128]);
};
struct NamedFilePath : Record {
  SIZE(320);
  FIELD(0, text, char[320]);
};

}  // namespace

// The formatted path with each '/' as '\'; 0 when it does not fit, and then it has no end.
i32 FormatFilePath::Body(i32 argument, Ptr<char> to, i32 capacity) {
  const Local<PathText> path;
  FormatString(path->text, FilePathFormat, {argument});
  const Ptr<char> text = path->text;
  if (capacity < 1 || text[0] == '\0') {
    to[0] = '\0';
    return 1;
  }
  i32 i = 0;
  for (; text[i] != '\0'; ++i) {
    LoopHead();
    if (i > capacity - 2) return 0;
    const char c = text[i];
    to[i] = c == '/' ? '\\' : c;
  }
  to[i] = '\0';
  return 1;
}

void LoadNamedFile::Body(Ptr<char> name, Ptr<void> to, i32, i32, i32 bytes) {
  const Local<NamedFilePath> path;
  FormatString(path->text, NamedFilePathFormat, {name});
  FlushCache(0);
  const i32 file = DebugPrint(path->text);  // the open step
  const i32 size = FileIoSeek(file, 0, kFromEnd);
  const i32 count = bytes != 0 ? bytes : size;
  FileIoSeek(file, 0, kFromStart);
  FileIoRead(file, to, count);
  FileIoClose(file);
  FlushCache(0);
}

void LoadWholeFile::Body(Ptr<char> path, Ptr<void> to) {
  FlushCache(0);
  const i32 file = DebugPrint(path);  // the open step
  const i32 size = FileIoSeek(file, 0, kFromEnd);
  FileIoSeek(file, 0, kFromStart);
  FileIoRead(file, to, size);
  FileIoClose(file);
  FlushCache(0);
}

}  // namespace lifted
