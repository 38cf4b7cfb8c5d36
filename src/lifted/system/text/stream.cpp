// The byte stream: a buffer that refills from the file when it runs dry, and byte 26 at the end.
#include "lifted/sdk/file_io/routines.h"
#include "lifted/system/text/routines.h"

namespace lifted {

// The game's opener is an empty stub: there is never a stream.
Ptr<TextStream> TextStreamOpen::Body(Ptr<char>, i32) { return nullptr; }

i32 TextStreamClose::Body(Ptr<TextStream> stream) {
  if (!stream) return 0;
  return FileIoClose(stream->file);
}

namespace {

i32 Deliver(Ptr<TextStream> stream, i32 unread) {
  const Ptr<i8> next = stream->next;
  stream->unread = unread - 1;
  const i8 byte = *next;
  stream->next = next + 1;
  return byte;
}

}  // namespace

i32 TextStreamGetByte::Body(Ptr<TextStream> stream) {
  const i32 unread = stream->unread;
  if (unread != 0) return Deliver(stream, unread);
  const i32 read = FileIoRead(stream->file, stream->buffer.Load(), stream->buffer_size);
  // A failed read ends the stream like the end of the file, so the count never goes negative.
  stream->unread = read < 0 ? 0 : read;
  stream->next = stream->buffer;
  if (read <= 0) return kTextEnd;
  return Deliver(stream, read);
}

// What is still buffered comes first; the next refill reads from the start.
i32 TextStreamRewind::Body(Ptr<TextStream> stream) {
  if (!stream) return 0;
  FileIoSeek(stream->file, 0, 0);
  stream->line = 0;
  return 1;
}

}  // namespace lifted
