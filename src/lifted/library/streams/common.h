// Steps that the reading and the writing side share.
#pragma once

#include "lifted/library/heap/routines.h"
#include "lifted/library/state.h"
#include "lifted/library/streams/routines.h"

namespace lifted::streams {

inline constexpr i32 StreamBufferSize = 1024;

// A stream without an owner adopts the current one, whose stream system starts on first use.
inline void Adopt(Ptr<StreamRecord> stream) {
  if (!stream->state) stream->state = CurrentReentrancyRecord;
  if (!stream->state->initialised) StreamSystemInit(stream->state);
}

inline void DropPushBackBuffer(Ptr<StreamRecord> stream) {
  if (stream->push_back_base != stream->push_back_bytes)
    HeapFree(stream->state, stream->push_back_base);
  stream->push_back_base = nullptr;
}

inline i32 Fail(Ptr<StreamRecord> stream, StreamFlags reason) {
  stream->flags |= reason;
  return -1;
}

}  // namespace lifted::streams
