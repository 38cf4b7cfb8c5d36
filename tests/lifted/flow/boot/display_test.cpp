/*
 * Runs InitDisplayAndProjection with the routines below it stubbed, and checks the packets, matrix
 * calls and call order that come out. The stub of GsMakeDoubleBuffer fills each packet with the
 * first context's registers, so every second-context value found afterwards was put there by the
 * routine itself. The other test records the arguments of the matrix calls and compares the whole
 * list of calls.
 */
#include "lifted/flow/boot/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/screen.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/records.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/debug/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The high word is filled so that a change reaching beyond the low word would show.
constexpr u64 kPrimWord = 0x1234567800000006;

class DisplayTest : public GameTest {
 protected:
  DisplayTest() {
    StubAllBut(InitDisplayAndProjection);
    // As the library leaves them: every register of the first context.
    Stub(GsMakeDoubleBuffer, [](Ptr<DoubleBuffer> buffers, gs::Psm, i32, i32, i32, i32, i32) {
      for (i32 i = 0; i < 2; ++i) {
        const Ptr<DrawAndClearPacket> packet = buffers->packets[i];
        packet->draw->frame->reg = 0x4C;
        packet->draw->zbuf->reg = 0x4E;
        packet->draw->xyoffset->reg = 0x18;
        packet->draw->scissor->reg = 0x40;
        // This register serves both contexts, so its number has no second form and must stay the
        // same.
        packet->draw->prmodecont->reg = 0x1A;
        packet->draw->test->reg = 0x47;
        packet->clear->test_before->reg = 0x47;
        packet->clear->test_after->reg = 0x47;
        packet->clear->prim->value = kPrimWord;
        // The high word holds 1.0 as a float; in both buffers the test expects the integer 1 in
        // its place.
        packet->clear->rgbaq->value = 0x3F80000000000000;
      }
    });
  }
};

TEST_F(DisplayTest, TheSecondDoubleBufferDrawsInTheSecondContext) {
  // Both start at 1, so the zeros at the end can only come from a reset.
  ShownBuffer[0] = 1;
  ShownBuffer[1] = 1;
  InitDisplayAndProjection();
  for (i32 i = 0; i < 2; ++i) {
    const Ptr<DrawAndClearPacket> first = DisplayBuffers[0]->packets[i];
    const Ptr<DrawAndClearPacket> second = DisplayBuffers[1]->packets[i];
    EXPECT_EQ(first->draw->frame->reg, 0x4Cu);
    EXPECT_EQ(first->clear->prim->value, kPrimWord);
    EXPECT_EQ(first->clear->rgbaq->value, u64{1} << 32);
    // Each register of the second context is one above that of the first, such as 0x4C and 0x4D
    // for the frame, or 0x47 and 0x48 for the test.
    EXPECT_THAT((std::vector<u64>{second->draw->frame->reg, second->draw->zbuf->reg,
                                  second->draw->xyoffset->reg, second->draw->scissor->reg,
                                  second->draw->test->reg, second->draw->prmodecont->reg,
                                  second->clear->test_before->reg, second->clear->test_after->reg}),
                ElementsAre(0x4D, 0x4F, 0x19, 0x41, 0x48, 0x1A, 0x48, 0x48));
    // Only the low word of PRIM gains the context bit.
    EXPECT_EQ(second->clear->prim->value, kPrimWord | 0x200);
    EXPECT_EQ(second->clear->rgbaq->value, u64{1} << 32);
  }
  EXPECT_EQ(ShownBuffer[0], 0);
  EXPECT_EQ(ShownBuffer[1], 0);
}

TEST_F(DisplayTest, BothViewsShareTheDepthRangeAndDifferInTheirYScale) {
  *Ptr<F32>(0x4D6A80) = GuestFloat(16777000.0);
  const auto& views = Stub(BuildViewScreenMatrix);
  const auto& copies = Stub(Vu0MatrixCopy);
  InitDisplayAndProjection();
  // Only the matrix and the y scale vary between the two calls; the depth planted above must come
  // back in both.
  const auto view = [](Ptr<Matrix4> matrix, double y_scale) {
    return FieldsAre(matrix, GuestFloat(640), GuestFloat(1), GuestFloat(y_scale), GuestFloat(2048),
                     GuestFloat(2048), GuestFloat(0), GuestFloat(16777000.0), GuestFloat(1),
                     GuestFloat(65536));
  };
  EXPECT_THAT(views, ElementsAre(view(ProjectionMatrix, 0.5), view(FlippedViewScreenMatrix, -1)));
  const Ptr<Matrix4> identity = IdentityMatrix, scene = SceneMatrix,
                     inverse = InverseCameraRotation;
  EXPECT_THAT(copies, ElementsAre(FieldsAre(scene, identity), FieldsAre(inverse, identity)));
  // The list is exact, so an added, missing or moved call fails. The second double buffer is made
  // last, after the VIF1 chains are sent.
  EXPECT_THAT(
      StubCallNames(),
      ElementsAre("GsMakeDoubleBuffer", "BuildViewScreenMatrix", "BuildViewScreenMatrix",
                  "Vu0MatrixCopy", "Vu0MatrixCopy", "SendVif1ChainsAtoD", "GsMakeDoubleBuffer"));
}

}  // namespace
}  // namespace lifted
