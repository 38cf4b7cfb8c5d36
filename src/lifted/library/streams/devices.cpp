// Streams that sit on the kernel library's descriptors, and the bindings that carry its error
// number over to the caller's.
#include "lifted/library/streams/common.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {
namespace {

// Wraps the kernel library's calls so that a failure reaches the caller's record, and builds the
// stream device routines on those wrappers. This number is shared by all of them: Checked clears
// it before a call and reads it straight after. The device routines also keep a stream's `offset`
// and FlagOffsetKnown in step with what the descriptor did.
GLOBAL(0x4DA340, LibraryErrorNumber, i32);

auto Checked(Ptr<ReentrancyRecord> owner, const auto& routine, auto... arguments) {
  // Cleared so that an earlier call's error is not taken for this one's. A failure that sets no
  // number leaves the owner's as it was.
  LibraryErrorNumber = 0;
  const auto result = routine(arguments...);
  // Comparing the register's value lets one test serve both the integer results and the pointer
  // from HeapBreak.
  const bool failed = ToRegister(result) == UINT64_MAX;
  if (failed && LibraryErrorNumber != 0) owner->error_number = LibraryErrorNumber;
  return result;
}

}  // namespace

i32 DescriptorWriteChecked::Body(Ptr<ReentrancyRecord> owner, i32 descriptor, Ptr<char> from,
                                 i32 bytes) {
  return Checked(owner, DescriptorWrite, descriptor, from, bytes);
}

i32 DescriptorReadChecked::Body(Ptr<ReentrancyRecord> owner, i32 descriptor, Ptr<char> to,
                                i32 bytes) {
  return Checked(owner, DescriptorRead, descriptor, to, bytes);
}

i32 DescriptorSeekChecked::Body(Ptr<ReentrancyRecord> owner, i32 descriptor, i32 offset,
                                i32 whence) {
  return Checked(owner, DescriptorSeek, descriptor, offset, whence);
}

i32 DescriptorCloseChecked::Body(Ptr<ReentrancyRecord> owner, i32 descriptor) {
  return Checked(owner, DescriptorClose, descriptor);
}

i32 DescriptorStatusChecked::Body(Ptr<ReentrancyRecord> owner, i32 descriptor,
                                  Ptr<StatusRecord> status) {
  return Checked(owner, DescriptorStatus, descriptor, status);
}

Ptr<void> HeapBreakChecked::Body(Ptr<ReentrancyRecord> owner, i32 increment) {
  return Checked(owner, HeapBreak, increment);
}

i32 StreamDeviceRead::Body(Ptr<StreamRecord> stream, Ptr<char> to, i32 bytes) {
  const i32 count = DescriptorReadChecked(stream->state, stream->descriptor, to, bytes);
  // After a failed read the device's position is in doubt, so `offset` is no longer to be relied
  // on.
  if (count < 0) {
    stream->flags &= ~FlagOffsetKnown;
  } else {
    stream->offset += count;
  }
  return count;
}

i32 StreamDeviceWrite::Body(Ptr<StreamRecord> stream, Ptr<char> from, i32 bytes) {
  constexpr i32 kFromEnd = 2;
  // Each write to an appending stream first moves to the end, wherever earlier seeks left the
  // descriptor. The seek's own result is ignored.
  if (stream->flags & FlagAppend)
    DescriptorSeekChecked(stream->state, stream->descriptor, 0, kFromEnd);
  // `offset` is not advanced by a write, so it stops being known.
  stream->flags &= ~FlagOffsetKnown;
  return DescriptorWriteChecked(stream->state, stream->descriptor, from, bytes);
}

i32 StreamDeviceSeek::Body(Ptr<StreamRecord> stream, i32 offset, i32 whence) {
  const i32 position = DescriptorSeekChecked(stream->state, stream->descriptor, offset, whence);
  // Only -1 is a failure; any other result is the new position and makes `offset` known again.
  if (position == -1) {
    stream->flags &= ~FlagOffsetKnown;
  } else {
    stream->offset = position;
    stream->flags |= FlagOffsetKnown;
  }
  return position;
}

i32 StreamDeviceClose::Body(Ptr<StreamRecord> stream) {
  return DescriptorCloseChecked(stream->state, stream->descriptor);
}

}  // namespace lifted
