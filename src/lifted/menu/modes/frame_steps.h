// The steps that every menu frame loop repeats: the callback passes and the buffer swap. Each
// takes the return addresses of its calls, 0 where the loop's own calls keep none.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// The passes of the slot tables, screen post-tasks before the slots' finals.
void RunMenuPasses(const u32 (&returns)[7]);

struct SwapReturns {
  u32 offset = 0;
  u32 flush = 0;
  u32 swap = 0;
};

// Puts the half-line offset of the coming field on the half that the index names, writes the
// cache back and shows that half. The index is left for the caller to turn.
void SwapMenuBuffers(i32 half_line, SwapReturns returns = {});

// The waits for the vertical blank give the field: 0 is the even one, drawn half a line down.
inline i32 HalfLineOf(i32 field) { return field == 0 ? 1 : 0; }

void TurnMenuDisplayIndex();

// A whole menu frame, as the screens' frame and the 2D element block run it: sound, input, the
// passes, the swap and both chain kicks. The return addresses are those of its calls in order,
// from the sound tick to the first kick.
void RunFullMenuFrame(const u32 (&returns)[18]);

}  // namespace lifted
