// The two double buffers and the 3D view's projections. The second double buffer draws in the GS's
// second context, so that two pictures can be drawn side by side without a switch between them.
#include "lifted/flow/boot/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/screen.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/records.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/debug/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4D6A80, LargestDepth, F32);

constexpr i32 kFieldWidth = 640;
constexpr i32 kDepthTestGreaterEqual = 3;
constexpr i32 kDepth24 = 0x31;
constexpr i32 kWithClear = 1;

// Colour and alpha 0; Q holds the bare word 1.
constexpr u64 kClearRgbaq = u64{1} << 32;
constexpr u32 kPrimContext2 = 0x200;

// The GS's registers of the second context.
enum Context2Register : u64 {
  kFrame2 = 0x4D,
  kZbuf2 = 0x4F,
  kXyoffset2 = 0x19,
  kScissor2 = 0x41,
  kTest2 = 0x48,
};

void MakeDoubleBuffer(Ptr<DoubleBuffer> buffers, u32 return_address) {
  GsMakeDoubleBuffer.From(return_address, buffers, gs::Psm::kCt32, kFieldWidth, kFieldLines,
                          kDepthTestGreaterEqual, kDepth24, kWithClear);
}

void MoveToContext2(Ptr<DrawEnvBlock> draw) {
  draw->frame->reg = kFrame2;
  draw->zbuf->reg = kZbuf2;
  draw->xyoffset->reg = kXyoffset2;
  draw->scissor->reg = kScissor2;
  draw->test->reg = kTest2;
}

// Only the low word of PRIM is rewritten.
void DrawClearInContext2(Ptr<ClearBlock> clear) {
  const Ptr<u32> prim = clear->prim.As<u32>();
  *prim = *prim | kPrimContext2;
}

}  // namespace

void InitDisplayAndProjection::Body() {
  MakeDoubleBuffer(DisplayBuffers[0], 0x101EDC);
  const F32 largest_depth = LargestDepth;
  // The second matrix differs only in its y scale.
  BuildViewScreenMatrix.From(0x101F38, ProjectionMatrix, 640.0f, 1.0f, 0.5f, 2048.0f, 2048.0f, 0.0f,
                             largest_depth, 1.0f, 65536.0f);
  BuildViewScreenMatrix.From(0x101F6C, FlippedViewScreenMatrix, 640.0f, 1.0f, -1.0f, 2048.0f,
                             2048.0f, 0.0f, largest_depth, 1.0f, 65536.0f);
  Vu0MatrixCopy.From(0x101F84, SceneMatrix, IdentityMatrix);
  Vu0MatrixCopy.From(0x101F94, InverseCameraRotation, IdentityMatrix);
  ShownBuffer[0] = 0;
  Packet2dBufferIndex = 0;
  SendVif1ChainsAtoD.From(0x101FA0);
  const Ptr<DoubleBuffer> first = DisplayBuffers[0];
  first->packets[1]->clear->rgbaq->value = kClearRgbaq;
  first->packets[0]->clear->rgbaq->value = kClearRgbaq;

  const Ptr<DoubleBuffer> second = DisplayBuffers[1];
  MakeDoubleBuffer(second, 0x101FD0);
  const Ptr<DrawAndClearPacket> packet0 = second->packets[0], packet1 = second->packets[1];
  packet1->clear->rgbaq->value = kClearRgbaq;
  packet0->clear->rgbaq->value = kClearRgbaq;
  DrawClearInContext2(packet0->clear);
  DrawClearInContext2(packet1->clear);
  MoveToContext2(packet1->draw);
  MoveToContext2(packet0->draw);
  packet0->clear->test_before->reg = kTest2;
  packet0->clear->test_after->reg = kTest2;
  packet1->clear->test_before->reg = kTest2;
  packet1->clear->test_after->reg = kTest2;
  ShownBuffer[1] = 0;
}

}  // namespace lifted
