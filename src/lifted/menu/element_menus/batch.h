// A packet of many primitives of two vertices (four quadwords each), as the grid and mask drawers
// build it: it goes out as soon as it holds 0xC00 bytes after a primitive, that is after 48
// primitives, and starts again with a fresh tag in the buffer that is current after the send.
#pragma once

#include "lifted/menu/element_menus/routines.h"

namespace lifted {

class Menu2DBatch {
 public:
  static constexpr i32 kFullBytes = 0xC00;
  static constexpr u32 kRegisters = 0x51;  // RGBAQ, then XYZ2.

  // `word1` is the tag's second word: PRIM with its flags and the register count.
  explicit Menu2DBatch(u32 word1) { Start(word1); }

  // A tag of no loops at the start of the current buffer; each primitive adds two.
  void Start(u32 word1) {
    const Ptr<u32> tag = Current().As<u32>();
    tag[0] = kEndOfPacket;
    tag[1] = word1;
    tag[2] = kRegisters;
    tag[3] = 0;
    tag_ = tag;
    cursor_ = (tag + 4).As<void>();
    data_start_ = cursor_;
  }

  // The vertex's colour quadword, then its position.
  Ptr<void> cursor() const { return cursor_; }
  void Advance(u32 bytes) { cursor_ = cursor_.As<u8>() + bytes; }

  // After the two vertices of a primitive: sends a full packet, and starts the next with `word1`.
  void EndPrimitive(u32 send_return, u32 word1) {
    CountPrimitive();
    SendIfFull(send_return, word1);
  }

  void CountPrimitive() { tag_[0] = tag_[0] + 2; }

  void SendIfFull(u32 send_return, u32 word1) {
    if (BytesBetween(Current(), cursor_) < kFullBytes) return;
    MenuGifPath3.From(send_return, Quadwords());
    Start(word1);
  }

  // Sends what is left, when it holds a primitive.
  void Finish(u32 send_return) {
    if (cursor_ == data_start_) return;
    MenuGifPath3.From(send_return, Quadwords());
  }

 private:
  static constexpr u32 kEndOfPacket = 0x8000;

  static Ptr<void> Current() { return Menu2DPacketTable[Menu2DPacketIndex]; }
  i32 Quadwords() const { return BytesBetween(Current(), cursor_) >> 4; }

  Ptr<u32> tag_;
  Ptr<void> cursor_;
  Ptr<void> data_start_;
};

}  // namespace lifted
