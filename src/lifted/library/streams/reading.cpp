// Input, and bytes that are put back in front of it.
#include "lifted/library/streams/common.h"

namespace lifted {

using namespace streams;

namespace {

// Hands out buffered input, refills the buffer when it runs dry and takes bytes back. StreamRead
// copies `read_count` bytes from `position` and calls StreamRefill for more, which returns to the
// input saved under a push-back buffer before it asks the device. StreamRefill and StreamPushBack
// both turn a stream that is not reading round first. That takes FlagReadWrite and a successful
// flush, so waiting output is not dropped.
bool TurnToReading(Ptr<StreamRecord> stream) {
  if (!(stream->flags & FlagReadWrite)) return false;
  if (stream->flags & FlagWriting) {
    if (StreamFlush(stream) != 0) return false;
    stream->write_count = 0;
    stream->line_buffer_size = 0;
    stream->flags &= ~FlagWriting;
  }
  stream->flags |= FlagReading;
  return true;
}

// Pushed-back bytes fill their buffer from its end.
void UsePushBackBuffer(Ptr<StreamRecord> stream, Ptr<char> buffer, i32 size, i32 held) {
  stream->push_back_base = buffer;
  stream->push_back_size = size;
  // With size 1024 and 3 bytes held, reading starts at offset 1021, which leaves 1021 places in
  // front for more.
  stream->position = buffer + (size - held);
}

}  // namespace

i32 StreamRefill::Body(Ptr<StreamRecord> stream) {
  Adopt(stream);
  stream->read_count = 0;
  if (stream->flags & FlagEndOfFile) return -1;
  if (!(stream->flags & FlagReading)) {
    if (!TurnToReading(stream)) return -1;
  } else if (stream->push_back_base) {
    // The pushed-back bytes are used up. If input was left when they came, reading resumes there
    // without a call to the device.
    DropPushBackBuffer(stream);
    stream->read_count = stream->saved_read_count;
    if (stream->read_count != 0) {
      stream->position = stream->saved_position;
      return 0;
    }
  }

  if (!stream->buffer_base) StreamMakeBuffer(stream);
  // A prompt must be out before its answer is waited for.
  if (stream->flags & (FlagLineBuffered | FlagUnbuffered))
    StreamWalk(stream->state, StreamFlushCallback);

  stream->position = stream->buffer_base;
  const i32 count = stream->read_routine(stream->cookie, stream->buffer_base, stream->buffer_size);
  // A failed read must not leave a negative count behind.
  stream->read_count = Max(count, 0);
  stream->flags &= ~FlagClearedOnRefill;
  return count > 0 ? 0 : Fail(stream, count == 0 ? FlagEndOfFile : FlagError);
}

// Returns the number of whole items.
u32 StreamRead::Body(Ptr<void> to, u32 size, u32 count, Ptr<StreamRecord> stream) {
  const u32 total = size * count;
  // This also covers a size of 0, which would otherwise reach the division below.
  if (total == 0) return 0;
  if (stream->read_count < 0) stream->read_count = 0;

  for (u32 done = 0;;) {
    LoopHead();
    const u32 held = stream->read_count;
    const u32 bytes = held < total - done ? held : total - done;
    MemoryCopy(to.PlusBytes(done), stream->position, bytes);
    stream->position += bytes;
    stream->read_count -= bytes;
    done += bytes;
    if (done == total) return count;
    // With items of 4 bytes, 10 bytes read count as 2. The odd 2 bytes have been copied and
    // consumed all the same.
    if (StreamRefill(stream) != 0) return DivUnsigned(done, size);
  }
}

i32 StreamPushBack::Body(i32 character, Ptr<StreamRecord> stream) {
  if (character == -1) return -1;
  Adopt(stream);
  // Otherwise StreamRefill would go on refusing once the byte has been read again.
  stream->flags &= ~FlagEndOfFile;
  if (!(stream->flags & FlagReading) && !TurnToReading(stream)) return -1;

  const char byte = static_cast<char>(character);
  if (stream->push_back_base) {
    if (stream->read_count >= stream->push_back_size && StreamGrowPushBack(stream) != 0) return -1;
  } else if (!stream->buffer_base || stream->position <= stream->buffer_base ||
             stream->position[-1] != byte) {
    // When the byte in front of `position` is already the one put back, stepping back is enough.
    // Otherwise the real position and count are set aside and the three bytes inside the record
    // become the first push-back buffer.
    stream->saved_position = stream->position;
    stream->saved_read_count = stream->read_count;
    stream->read_count = 0;
    UsePushBackBuffer(stream, stream->push_back_bytes, stream->push_back_bytes.kCount, 0);
  }
  *--stream->position = byte;
  ++stream->read_count;
  return static_cast<u8>(byte);
}

// Called when the buffer is full, so its size is also the number of bytes held. The record's own 3
// bytes give way to 1024 on the heap, which then double. A failed allocation changes no field.
i32 StreamGrowPushBack::Body(Ptr<StreamRecord> stream) {
  const i32 held = stream->push_back_size;
  const bool built_in = stream->push_back_base == stream->push_back_bytes;
  const i32 size = built_in ? StreamBufferSize : 2 * held;
  const Ptr<void> buffer = built_in ? HeapAllocate(stream->state, size)
                                    : HeapResize(stream->state, stream->push_back_base, size);
  if (!buffer) return -1;
  UsePushBackBuffer(stream, buffer.As<char>(), size, held);
  // HeapResize leaves the old bytes at the front, but they belong at the end. As the size has
  // doubled, the two halves do not overlap.
  MemoryCopy(stream->position, built_in ? Ptr<void>(stream->push_back_bytes) : buffer, held);
  return 0;
}

}  // namespace lifted
