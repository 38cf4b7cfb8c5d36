// The game's own fills and copies of memory. They copy forwards, with no care for overlap.
#include "lifted/flow/memory/routines.h"
#include "lifted/kit/vu0.h"

namespace lifted {
namespace {

using vu0::vf16;

GLOBAL(0x4C8FB0, BlockFillPattern, Quadword);

// Three VNOPs, which change nothing.
void WaitForVu0() {}

}  // namespace

// The count is in words of 4 bytes, so a caller with a size in bytes divides it by 4 first. A
// count of 0 writes nothing.
void ClearWords::Body(Ptr<void> first, u32 count) {
  const Ptr<u32> words = first.As<u32>();
  for (u32 i = 0; i < count; ++i) {
    LoopHead(0x1021D8);
    words[i] = 0;
  }
}

void FillBlocks64::Body(Ptr<void> first, u32 count) {
  Load(vf16, BlockFillPattern);
  WaitForVu0();
  // The start is rounded down to a multiple of 16, so a fill at 0x1008 begins at 0x1000, before
  // the address given.
  const Ptr<Quadword> blocks = first.AlignedDown(16).As<Quadword>();
  for (u32 i = 0; i < count; ++i) {
    LoopHead(0x102238);
    // Four quadwords of 16 bytes make one block, so a count of 3 fills 192 bytes.
    for (i32 quad = 0; quad < 4; ++quad) Store(blocks + 4 * i + quad, vf16);
  }
}

void CopyWords::Body(Ptr<u32> to, Ptr<u32> from, u32 count) {
  for (u32 i = 0; i < count; ++i) {
    LoopHead(0x102278);
    to[i] = from[i];
  }
}

void CopyBytes::Body(Ptr<void> to, Ptr<void> from, u32 count) {
  const Ptr<u8> target = to.As<u8>();
  const Ptr<u8> source = from.As<u8>();
  for (u32 i = 0; i < count; ++i) {
    LoopHead(0x1022B0);
    target[i] = source[i];
  }
}

void CopyQuadwords::Body(Ptr<void> to, Ptr<void> from, i32 count) {
  Ptr<Quadword> target = to.As<Quadword>();
  Ptr<Quadword> source = from.As<Quadword>();
  const i32 groups = count / 4;
  for (i32 group = 0; group < groups; ++group) {
    LoopHead(0x102300);
    LoadRows(vf16, source);
    StoreRows(target, vf16);
    source += 4;
    target += 4;
  }
  // Copies the 0 to 3 quadwords that the groups of four leave over: a count of 10 makes 2 groups
  // and then 2 singles.
  for (i32 single = 0; single < count - 4 * groups; ++single) {
    LoopHead(0x102360);
    Load(vf16, source);
    WaitForVu0();
    Store(target, vf16);
    ++source;
    ++target;
  }
}

}  // namespace lifted
