// The blocking prompt: its own frame loop until circle or cross is newly pressed, with at least 20
// frames first, and an even number of flips in all.
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/records/pad.h"
#include "lifted/records/screen.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/movie/routines.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

constexpr u32 kMessageBytes = 0x200;
constexpr i32 kIgnoredFrames = 19;
constexpr u32 kFrameBaseBits = 0x1FF;               // of DISPFB
constexpr i32 kDepthTest = 3, kDepthFormat = 0x31;  // greater or equal, 24 bits

enum PromptAnswer : i32 { kCircle = 0, kCross = 1 };

// The message goes on the screen text before each draw, as far as the buffer has room.
void ShowMessage(Ptr<char> message) {
  i32 length = ScreenText->length;
  for (Ptr<char> at = message; *at != 0 && length < kScreenTextBytes; ++at) {
    ScreenText->text[length++] = *at;
  }
  ScreenText->length = length;
}

u32 FrameBase(Ptr<u64> dispfb) { return dispfb.As<u32>()[0] & kFrameBaseBits; }

void SetFrameBase(Ptr<u64> dispfb, u32 base) { *dispfb = (*dispfb & ~u64{kFrameBaseBits}) | base; }

}  // namespace

// Messages fit in 511 characters.
i32 WaitForPromptButton::Body(Ptr<char> format, VarArgs values) {
  const Local<char[kMessageBytes]> message;
  MemoryFill(message, 0, kMessageBytes);
  FormatStringV(message, format, values.next);
  const Ptr<DoubleBuffer> first = &DisplayBuffers[0], second = &DisplayBuffers[1];
  const u32 base1 = FrameBase(&first->displays[1]->dispfb);
  const u32 base0 = FrameBase(&first->displays[0]->dispfb);
  u32 previous = 0;
  i32 answer;
  i32 frame = 0;
  for (;; ++frame) {
    LoopHead();
    FlipFrame();
    PadPoll();
    UpdatePads();
    const u32 buttons = PadBuffers[0]->buttons;
    if (frame + 1 >= kIgnoredFrames + 1) {
      if ((buttons & kButtonCircle) && !(previous & kButtonCircle)) {
        answer = kCircle;
        break;
      }
      if ((buttons & kButtonCross) && !(previous & kButtonCross)) {
        answer = kCross;
        break;
      }
    }
    ShowMessage(message);
    ScreenTextDraw();
    previous = buttons;
  }
  if (frame % 2 == 0) FlipFrame();
  GsMakeDoubleBuffer(first, gs::Psm::kCt32, kScreenWidth, kFieldLines, kDepthTest, kDepthFormat, 1);
  sceGsSyncPath(0, 0);
  SetFrameBase(&first->displays[1]->dispfb, base1);
  SetFrameBase(&second->displays[1]->dispfb, base1);
  SetFrameBase(&first->displays[0]->dispfb, base0);
  SetFrameBase(&second->displays[0]->dispfb, base0);
  sceGsSyncPath(0, 0);
  return answer;
}

}  // namespace lifted
