// Stream records: the standard three, finding a free one, visiting all, and giving one its buffer.
#include "lifted/library/streams/common.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

using namespace streams;

namespace {

// Manages stream records in a chain of blocks, the first of which lies inside the ReentrancyRecord
// and holds the standard three. Flags of 0 mark a free record: StreamFindFree looks for one and
// adds a block when there is none, and StreamWalk visits the others. StreamSystemInit has to set
// up the first block before the chain is used. A claimed record starts without a buffer, and
// StreamMakeBuffer supplies one later.
void Claim(Ptr<StreamRecord> stream, u16 flags, i16 descriptor, Ptr<ReentrancyRecord> owner) {
  stream->state = owner;
  stream->flags = flags;
  stream->descriptor = descriptor;
  stream->position = nullptr;
  stream->read_count = 0;
  stream->write_count = 0;
  stream->buffer_base = nullptr;
  stream->line_buffer_size = 0;
}

void UseBuffer(Ptr<StreamRecord> stream, Ptr<char> buffer, i32 size) {
  stream->buffer_base = buffer;
  stream->position = buffer;
  stream->buffer_size = size;
}

enum FileType : u32 { kUnknown = 0, kCharacterDevice = 0x2000, kRegularFile = 0x8000 };

FileType TypeOf(Ptr<StreamRecord> stream) {
  constexpr u32 kTypeBits = 0xF000;
  const Local<StatusRecord> status;
  // A stream without a descriptor has no device to ask.
  if (stream->descriptor < 0) return kUnknown;
  if (DescriptorStatusChecked(stream->state, stream->descriptor, status) < 0) return kUnknown;
  // A mode of 0x81A4 leaves 0x8000, a regular file.
  return static_cast<FileType>(status->mode & kTypeBits);
}

}  // namespace

void StreamSystemInit::Body(Ptr<ReentrancyRecord> owner) {
  constexpr u16 kFlags[] = {FlagReading, FlagWriting | FlagLineBuffered,
                            FlagWriting | FlagUnbuffered};
  owner->cleanup_routine = StreamCleanup;
  owner->initialised = 1;
  // The index doubles as the descriptor: 0 for input, 1 for output, 2 for errors.
  for (i16 i = 0; i < 3; ++i) StreamInitStandard(owner->standard_streams[i], kFlags[i], i, owner);
  owner->stream_block->records = owner->standard_streams;
  owner->stream_block->record_count = 3;
  owner->stream_block->next_block = nullptr;
}

void StreamInitStandard::Body(Ptr<StreamRecord> stream, u16 flags, i16 descriptor,
                              Ptr<ReentrancyRecord> owner) {
  Claim(stream, flags, descriptor, owner);
  // The device routines expect the stream itself as their cookie, since they read its descriptor
  // and owner.
  stream->cookie = stream;
  stream->read_routine = StreamDeviceRead;
  stream->write_routine = StreamDeviceWrite;
  stream->seek_routine = StreamDeviceSeek;
  stream->close_routine = StreamDeviceClose;
}

Ptr<StreamBlock> StreamBlockAllocate::Body(Ptr<ReentrancyRecord> owner, i32 count) {
  const u32 record_bytes = count * StreamRecord::kSize;
  // Header and records share one allocation, so they live and die together. Four records take 12 +
  // 4 * 88 = 364 bytes.
  const auto block = HeapAllocate(owner, StreamBlock::kSize + record_bytes).As<StreamBlock>();
  if (!block) return nullptr;
  block->next_block = nullptr;
  block->record_count = count;
  block->records = (block + 1).As<StreamRecord>();
  // Zeroed flags are what makes the new records free.
  MemoryFill(block->records, 0, record_bytes);
  return block;
}

Ptr<StreamRecord> StreamFindFree::Body(Ptr<ReentrancyRecord> owner) {
  constexpr i32 kRecordsPerBlock = 4;
  constexpr u16 kTaken = 1;  // Until the caller stores the real flags.
  if (!owner->initialised) StreamSystemInit(owner);
  for (Ptr<StreamBlock> block = owner->stream_block; block; block = block->next_block) {
    for (i32 i = 0; i < block->record_count; ++i) {
      LoopHead();
      const Ptr<StreamRecord> stream = block->records[i];
      if (stream->flags != 0) continue;
      // The nonzero flags reserve the record at once, so that another search cannot hand it out
      // before the caller has filled it in.
      Claim(stream, kTaken, -1, owner);
      stream->buffer_size = 0;
      stream->push_back_base = nullptr;
      stream->push_back_size = 0;
      stream->aux_buffer_base = nullptr;
      stream->aux_buffer_size = 0;
      return stream;
    }
    // Runs when the last block is full. The loop then steps into the new block and takes its first
    // record; if the allocation failed, the chain ends here and the search reports no memory.
    if (!block->next_block) block->next_block = StreamBlockAllocate(owner, kRecordsPerBlock);
  }
  owner->error_number = kErrnoNoMemory;
  return nullptr;
}

i32 StreamWalk::Body(Ptr<ReentrancyRecord> owner, Fn<i32(Ptr<StreamRecord>)> visit) {
  i32 results = 0;
  for (Ptr<StreamBlock> block = owner->stream_block; block; block = block->next_block) {
    for (i32 i = 0; i < block->record_count; ++i) {
      LoopHead();
      // Or-ing the results lets the walk go on after a failure and still report it: the sum is 0
      // only if each visit returned 0.
      if (block->records[i]->flags != 0) results |= visit(block->records[i]);
    }
  }
  return results;
}

i32 StreamCleanup::Body(Ptr<ReentrancyRecord> owner) { return StreamWalk(owner, StreamFlush); }

i32 StreamCleanupCurrent::Body() { return StreamCleanup(CurrentReentrancyRecord); }

void StreamMakeBuffer::Body(Ptr<StreamRecord> stream) {
  // The single byte inside the record serves as the buffer, so nothing is allocated.
  if (stream->flags & FlagUnbuffered) return UseBuffer(stream, &stream->fallback_byte, 1);

  const FileType type = TypeOf(stream);
  // Only a regular file that still has the library's own seek routine qualifies for the optimised
  // seek.
  if (type == kRegularFile && stream->seek_routine.Load() == StreamDeviceSeek) {
    stream->block_size = StreamBufferSize;
    stream->flags |= FlagSeekOptimise;
  } else {
    stream->flags |= FlagNoSeekOptimise;
  }

  const Ptr<char> buffer = HeapAllocate(stream->state, StreamBufferSize).As<char>();
  if (!buffer) {
    // Without memory the stream still works, one byte at a time. Returning here keeps
    // FlagBufferAllocated off, as the byte is part of the record and not from the heap.
    stream->flags |= FlagUnbuffered;
    return UseBuffer(stream, &stream->fallback_byte, 1);
  }
  UseBuffer(stream, buffer, StreamBufferSize);
  // Registers the flush of all streams, now that this one has a buffer that can hold output back.
  stream->state->cleanup_routine = StreamCleanup;
  stream->flags |= FlagBufferAllocated;
  // A terminal is line-buffered, and only a character device is asked whether it is one.
  if (type == kCharacterDevice && TerminalTest(stream->descriptor))
    stream->flags |= FlagLineBuffered;
}

}  // namespace lifted
