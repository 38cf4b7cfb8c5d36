// Stream records: the standard three, finding a free one, visiting all, and giving one its buffer.
#include "lifted/library/streams/common.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

using namespace streams;

namespace {

void Claim(Ptr<StreamRecord> stream, u16 flags, i16 descriptor, Ptr<ReentrancyRecord> owner) {
  stream->state = owner;
  stream->flags = flags;
  stream->descriptor = descriptor;
  stream->position = nullptr;
  stream->readCount = 0;
  stream->writeCount = 0;
  stream->bufferBase = nullptr;
  stream->lineBufferSize = 0;
}

void UseBuffer(Ptr<StreamRecord> stream, Ptr<char> buffer, i32 size) {
  stream->bufferBase = buffer;
  stream->position = buffer;
  stream->bufferSize = size;
}

enum FileType : u32 { kUnknown = 0, kCharacterDevice = 0x2000, kRegularFile = 0x8000 };

FileType TypeOf(Ptr<StreamRecord> stream) {
  constexpr u32 kTypeBits = 0xF000;
  const Local<StatusRecord> status;
  if (stream->descriptor < 0) return kUnknown;
  if (DescriptorStatusChecked(stream->state, stream->descriptor, status) < 0) return kUnknown;
  return static_cast<FileType>(status->mode & kTypeBits);
}

}  // namespace

void StreamSystemInit::Body(Ptr<ReentrancyRecord> owner) {
  constexpr u16 kFlags[] = {FlagReading, FlagWriting | FlagLineBuffered,
                            FlagWriting | FlagUnbuffered};
  owner->cleanupRoutine = StreamCleanup;
  owner->initialised = 1;
  for (i16 i = 0; i < 3; ++i) StreamInitStandard(owner->standardStreams[i], kFlags[i], i, owner);
  owner->streamBlock->records = owner->standardStreams;
  owner->streamBlock->recordCount = 3;
  owner->streamBlock->nextBlock = nullptr;
}

void StreamInitStandard::Body(Ptr<StreamRecord> stream, u16 flags, i16 descriptor,
                              Ptr<ReentrancyRecord> owner) {
  Claim(stream, flags, descriptor, owner);
  stream->cookie = stream;
  stream->readRoutine = StreamDeviceRead;
  stream->writeRoutine = StreamDeviceWrite;
  stream->seekRoutine = StreamDeviceSeek;
  stream->closeRoutine = StreamDeviceClose;
}

Ptr<StreamBlock> StreamBlockAllocate::Body(Ptr<ReentrancyRecord> owner, i32 count) {
  const u32 record_bytes = count * StreamRecord::kSize;
  const auto block = HeapAllocate(owner, StreamBlock::kSize + record_bytes).As<StreamBlock>();
  if (!block) return nullptr;
  block->nextBlock = nullptr;
  block->recordCount = count;
  block->records = (block + 1).As<StreamRecord>();
  MemoryFill(block->records, 0, record_bytes);
  return block;
}

Ptr<StreamRecord> StreamFindFree::Body(Ptr<ReentrancyRecord> owner) {
  constexpr i32 kRecordsPerBlock = 4;
  constexpr u16 kTaken = 1;  // Until the caller stores the real flags.
  if (!owner->initialised) StreamSystemInit(owner);
  for (Ptr<StreamBlock> block = owner->streamBlock; block; block = block->nextBlock) {
    for (i32 i = 0; i < block->recordCount; ++i) {
      LoopHead();
      const Ptr<StreamRecord> stream = block->records[i];
      if (stream->flags != 0) continue;
      Claim(stream, kTaken, -1, owner);
      stream->bufferSize = 0;
      stream->pushBackBase = nullptr;
      stream->pushBackSize = 0;
      stream->auxBufferBase = nullptr;
      stream->auxBufferSize = 0;
      return stream;
    }
    if (!block->nextBlock) block->nextBlock = StreamBlockAllocate(owner, kRecordsPerBlock);
  }
  owner->errorNumber = kErrnoNoMemory;
  return nullptr;
}

i32 StreamWalk::Body(Ptr<ReentrancyRecord> owner, Fn<i32(Ptr<StreamRecord>)> visit) {
  i32 results = 0;
  for (Ptr<StreamBlock> block = owner->streamBlock; block; block = block->nextBlock) {
    for (i32 i = 0; i < block->recordCount; ++i) {
      LoopHead();
      if (block->records[i]->flags != 0) results |= visit(block->records[i]);
    }
  }
  return results;
}

i32 StreamCleanup::Body(Ptr<ReentrancyRecord> owner) { return StreamWalk(owner, StreamFlush); }

i32 StreamCleanupCurrent::Body() { return StreamCleanup(CurrentReentrancyRecord); }

void StreamMakeBuffer::Body(Ptr<StreamRecord> stream) {
  if (stream->flags & FlagUnbuffered) return UseBuffer(stream, &stream->fallbackByte, 1);

  const FileType type = TypeOf(stream);
  if (type == kRegularFile && stream->seekRoutine.Load() == StreamDeviceSeek) {
    stream->blockSize = StreamBufferSize;
    stream->flags |= FlagSeekOptimise;
  } else {
    stream->flags |= FlagNoSeekOptimise;
  }

  const Ptr<char> buffer = HeapAllocate(stream->state, StreamBufferSize).As<char>();
  if (!buffer) {
    stream->flags |= FlagUnbuffered;
    return UseBuffer(stream, &stream->fallbackByte, 1);
  }
  UseBuffer(stream, buffer, StreamBufferSize);
  stream->state->cleanupRoutine = StreamCleanup;
  stream->flags |= FlagBufferAllocated;
  if (type == kCharacterDevice && TerminalTest(stream->descriptor))
    stream->flags |= FlagLineBuffered;
}

}  // namespace lifted
