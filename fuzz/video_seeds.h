// Small MPEG-1 video streams and program streams around them, for the video targets' seeds.
#pragma once

#include "fuzz/target.h"
#include "support/video/streams.h"

namespace gv2::fuzz {

// 16 x 16: a sequence header, an I picture of one intra macroblock whose blocks are flat, a P
// picture without slices, and the end code.
inline Bytes TinyVideoStream() {
  test::BitWriter bits;
  bits.StartCode(0xB3);
  bits.Put(16, 12);
  bits.Put(16, 12);
  bits.Put(1, 4);  // square pixels
  bits.Put(3, 4);  // 25 pictures a second
  bits.Put(1000, 18);
  bits.Put(1, 1);
  bits.Put(20, 10);
  bits.Put(0, 3);
  for (const u32 type : {1u, 2u}) {
    bits.StartCode(0x00);
    bits.Put(type - 1, 10);
    bits.Put(type, 3);
    bits.Put(0xFFFF, 16);
    if (type == 2) bits.Put(0b0001, 4);  // full_pel no, f_code 1
    bits.Put(0, 1);
    if (type != 1) continue;
    bits.StartCode(0x01);
    bits.Put(8, 5);  // quantiser scale
    bits.Put(0, 1);
    bits.Put(1, 1);  // address increment 1
    bits.Put(1, 1);  // intra
    for (int block = 0; block < 6; ++block) {
      if (block < 4) {
        bits.Put(0b100, 3);  // luma DC size 0
      } else {
        bits.Put(0b00, 2);  // chroma DC size 0
      }
      bits.Put(0b10, 2);  // end of block
    }
  }
  bits.StartCode(0xB7);
  return bits.Take();
}

inline void PutPacket(Bytes& out, u8 code, const Bytes& header, const Bytes& payload) {
  const size_t length = header.size() + payload.size();
  out.insert(out.end(), {0, 0, 1, code, static_cast<u8>(length >> 8), static_cast<u8>(length)});
  out.insert(out.end(), header.begin(), header.end());
  out.insert(out.end(), payload.begin(), payload.end());
}

// A pack, the video in an MPEG-2 packet with a time stamp, a private packet of sub-stream 0 and
// the end code.
inline Bytes TinyProgramStream() {
  Bytes out = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 1, 0x89, 0xC3, 0xF8};
  PutPacket(out, 0xE0, {0x81, 0x80, 5, 0x21, 0, 1, 0, 1}, TinyVideoStream());
  PutPacket(out, 0xBD, {0x81, 0x80, 5, 0x21, 0, 1, 0, 1}, {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
  PutPacket(out, 0xBE, {}, Bytes(16, 0xFF));
  out.insert(out.end(), {0, 0, 1, 0xB9});
  return out;
}

}  // namespace gv2::fuzz
