// The submenus' 2D packet buffers with the sprite writer and the send stubbed: each sprite is
// recorded with where it was written, its definition, colour, rectangle and depth.
#pragma once

#include <vector>

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/render/primitives/records.h"
#include "support/game/game_test.h"

namespace lifted {

struct Piece {
  u32 at;
  u32 sprite;
  std::vector<i32> colour;
  std::vector<float> box;

  friend bool operator==(const Piece&, const Piece&) = default;
};

class SubmenuPacketTest : public GameTest {
 protected:
  SubmenuPacketTest() {
    Packet2dBuffers[0] = buffers_;
    Packet2dBuffers[1] = buffers_.As<void>(kHalf);
    Packet2dBufferIndex = 1;
    Stub(SubmenuEmitPrimitive, [this](Ptr<void> to, Ptr<void> sprite, Ptr<void> colour, F32 x,
                                      F32 y, F32 w, F32 h, F32 depth) {
      const Ptr<i32> words = colour.As<i32>();
      pieces_.push_back(
          {(to.address - buffers_.address) % kHalf,
           sprite.address,
           {words[0], words[1], words[2], words[3]},
           {HostFloat(x), HostFloat(y), HostFloat(w), HostFloat(h), HostFloat(depth)}});
      return to.As<void>(0x60);
    });
    // The send makes the other half current.
    sends_ = &Stub(Submenu2DGifPath3,
                   [](Ptr<void>) { Packet2dBufferIndex = Packet2dBufferIndex == 0 ? 1 : 0; });
  }

  static constexpr u32 kHalf = 0x800;  // room for the largest packet, 1344 bytes

  // The half that the first packet goes to.
  Ptr<void> start() const { return buffers_.As<void>(kHalf); }
  std::vector<u32> Words(u32 offset) const {
    const Ptr<u32> w = start().As<u32>(offset);
    return {w[0], w[1], w[2], w[3]};
  }

  const Ptr<void> buffers_ = NewBytes(2 * kHalf);
  std::vector<Piece> pieces_;
  const Calls<Ptr<void>>* sends_ = nullptr;
};

inline constexpr u32 kTop = 0x4981A0, kBottom = 0x4981C0, kLeft = 0x4981E0, kRight = 0x498200,
                     kFill = 0x498220;

}  // namespace lifted
