// Output: into the buffer, past it to the device, or into a string.
#include "lifted/library/streams/common.h"
#include "lifted/library/strings/routines.h"

namespace lifted {

using namespace streams;

namespace {

// Caps one write of an unbuffered stream: 3000 bytes go out as 1024, 1024 and 952 if the device
// takes each piece whole.
constexpr u32 UnbufferedChunkLimit = 1024;

u32 Smaller(u32 a, u32 b) { return a < b ? a : b; }

// A fully buffered stream counts its free space down from buffer_size. The other two kinds start
// at 0, so bytes pending in a line buffer take write_count below zero.
i32 RoomWhenEmpty(Ptr<StreamRecord> stream) {
  return stream->flags & (FlagLineBuffered | FlagUnbuffered) ? 0 : stream->buffer_size;
}

// Does no bounds check: callers must keep `bytes` within the free space.
void Append(Ptr<StreamRecord> stream, Ptr<char> data, u32 bytes) {
  MemoryMove(stream->position, data, bytes);
  stream->position += bytes;
  stream->write_count -= bytes;
}

// The steps return how many bytes they have dealt with, or -1.

i32 WriteToDevice(Ptr<StreamRecord> stream, Ptr<char> data, u32 bytes) {
  // A result of 0 is a failure too, since the loops that call this would otherwise repeat without
  // progress.
  const i32 written = stream->write_routine(stream->cookie, data, bytes);
  return written > 0 ? written : -1;
}

// Tops up a buffer that is begun; whole bufferfuls otherwise go straight to the device.
i32 WriteThroughBuffer(Ptr<StreamRecord> stream, Ptr<char> data, u32 bytes, u32 room) {
  // With 24 bytes of room and 100 to write, 24 are added and flushed, and the caller comes back
  // with 76. A full buffer has room 0, so the step only flushes and returns 0, which is not a
  // failure.
  if (stream->position > stream->buffer_base && room < bytes) {
    Append(stream, data, room);
    return StreamFlush(stream) == 0 ? room : -1;
  }
  const u32 buffer_size = stream->buffer_size;
  // Only an empty buffer gets here with this many bytes, so writing directly cannot overtake
  // pending output.
  if (bytes >= buffer_size) return WriteToDevice(stream, data, buffer_size);
  Append(stream, data, bytes);
  return bytes;
}

i32 WriteLine(Ptr<StreamRecord> stream, Ptr<char> data, u32 bytes) {
  const Ptr<char> newline = MemoryFindByte(data, '\n', bytes);
  // Takes the text up to and including the first newline: "ab\ncd" gives 3 bytes, and "cd" is left
  // for the next step.
  const i32 line = newline ? newline - data + 1 : bytes;
  // write_count is minus the pending bytes here, so adding the size gives the room: -10 + 1024 =
  // 1014.
  const i32 done =
      WriteThroughBuffer(stream, data, line, stream->write_count + stream->buffer_size);
  // Flushes only once the newline itself has been dealt with; a partial step leaves that to a
  // later one.
  return newline && done == line && StreamFlush(stream) != 0 ? -1 : done;
}

i32 WriteStep(Ptr<StreamRecord> stream, Ptr<char> data, u32 bytes) {
  const u16 flags = stream->flags;
  if (flags & FlagUnbuffered)
    return WriteToDevice(stream, data, Smaller(bytes, UnbufferedChunkLimit));
  if (flags & FlagLineBuffered) return WriteLine(stream, data, bytes);
  if (!(flags & FlagString)) return WriteThroughBuffer(stream, data, bytes, stream->write_count);
  Append(stream, data, Smaller(bytes, stream->write_count));  // The rest is dropped.
  return bytes;
}

}  // namespace

i32 StreamWriteSetup::Body(Ptr<StreamRecord> stream) {
  Adopt(stream);
  if (!(stream->flags & FlagWriting)) {
    if (!(stream->flags & FlagReadWrite)) return -1;
    if (stream->flags & FlagReading) {
      // Unread input is discarded on the turn from reading to writing, and output starts at the
      // buffer's base.
      if (stream->push_back_base) DropPushBackBuffer(stream);
      stream->flags &= ~(FlagReading | FlagEndOfFile);
      stream->read_count = 0;
      stream->position = stream->buffer_base;
    }
    stream->flags |= FlagWriting;
  }
  if (!stream->buffer_base) StreamMakeBuffer(stream);
  // Counts the buffer as empty, so StreamWriteVector calls this only when the stream is not yet
  // writing or has no buffer.
  stream->write_count = RoomWhenEmpty(stream);
  if (stream->flags & FlagLineBuffered) stream->line_buffer_size = -stream->buffer_size;
  return 0;
}

i32 StreamWriteVector::Body(Ptr<StreamRecord> stream, Ptr<WriteVector> vector) {
  if (vector->remaining == 0) return 0;
  const bool ready = (stream->flags & FlagWriting) && stream->buffer_base;
  if (!ready && StreamWriteSetup(stream) != 0) return -1;

  // No count of ranges is kept: `remaining` must equal the sum of their lengths, or the walk ends
  // in the wrong place.
  for (Ptr<ByteRange> range = vector->ranges; vector->remaining != 0; ++range) {
    for (u32 done = 0; done < range->length;) {
      LoopHead();
      const i32 step = WriteStep(stream, range->address + done, range->length - done);
      if (step < 0) return Fail(stream, FlagError);
      done += step;
      vector->remaining -= step;
    }
  }
  return 0;
}

// A null stream stands for all. After a failure the bytes not yet written are lost.
i32 StreamFlush::Body(Ptr<StreamRecord> stream) {
  if (!stream) return StreamWalk(CurrentReentrancyRecord, Self);
  Adopt(stream);
  if (!(stream->flags & FlagWriting) || !stream->buffer_base) return 0;

  const Ptr<char> end = stream->position;
  // The stream is already empty when the device is called; `end` keeps the old extent for the
  // loop, which also handles partial writes.
  stream->position = stream->buffer_base;
  stream->write_count = RoomWhenEmpty(stream);
  for (Ptr<char> next = stream->buffer_base; next < end;) {
    LoopHead();
    const i32 written = WriteToDevice(stream, next, end - next);
    if (written < 0) return Fail(stream, FlagError);
    next += written;
  }
  return 0;
}

i32 StreamFlushCallback::Body(Ptr<StreamRecord> stream) { return StreamFlush(stream); }

}  // namespace lifted
