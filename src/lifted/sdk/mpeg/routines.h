// The movie library. The host's decoder replaces the routines whose names begin with `sceMpeg`, and
// finds them by those names. The demultiplexer is ours: it hands the packets of a program stream to
// the callbacks that the player has registered.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// The head of the player's decoder record, which extends it.
struct MpegRecord : Record {
  SIZE(0x48);
  FIELD(0x00, width, i32);
  FIELD(0x04, height, i32);
  FIELD(0x08, picture_count, i32);
};

struct DecoderCallbackRecord : Record {
  SIZE(0x40);
  FIELD(0x00, type, u32);
  FIELD(0x04, code, u32);
  FIELD(0x08, pts, i64);
  FIELD(0x10, dts, i64);
};

struct StreamCallbackRecord : Record {
  SIZE(0x20);
  FIELD(0x00, kind, u32);
  FIELD(0x04, header, Ptr<u8>);
  FIELD(0x08, data, Ptr<u8>);  // in the ring, around whose end it may wrap
  FIELD(0x0C, length, i32);
  FIELD(0x10, pts, i64);  // -1 for none
  FIELD(0x18, dts, i64);
};

inline constexpr i32 kMpegVideoStream = 0, kMpegPcmStream = 2;

// The last argument is the word that was registered with the callback.
using DecoderCallback = Fn<i32(Ptr<MpegRecord>, Ptr<DecoderCallbackRecord>, Ptr<void>)>;
// Returns 0 when it has no room for the packet, which is then offered again.
using StreamCallback = Fn<i32(Ptr<MpegRecord>, Ptr<StreamCallbackRecord>, Ptr<void>)>;

#include "lifted/sdk/mpeg/routines.def"

}  // namespace lifted
