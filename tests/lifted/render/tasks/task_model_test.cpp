// A task's model drawn through its strips into the software GS's second context.

#include "lifted/records/screen.h"
#include "lifted/render/models/records.h"
#include "lifted/render/tasks/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/runtime/render_fixture.h"

namespace lifted {
namespace {

constexpr u32 kRed = 0x800000FF, kGreen = 0x8000FF00;
constexpr u32 kBuffer0 = 0x70002000, kBuffer1 = 0x70003000;  // clear of the staging
constexpr u32 kSwappedTexture = 0x2400;
constexpr u16 kStripBits = 0x14;  // a textured strip; the context comes from the drawer

// Three parts of four vertices, each one strip of all four: a square of 64 x 32 pixels at
// `left`, `top`, one with its second vertex behind the eye, and one left out.
class TaskModel : public GsFixture {
 protected:
  TaskModel() {
    Packet2dBuffers[0] = Ptr<void>(kBuffer0);
    Packet2dBuffers[1] = Ptr<void>(kBuffer1);
    model->part_count = 3;
    model->parts = New<ModelPart>(3);
    model->part_data = parts;
    for (u32 i = 0; i < 3; ++i) {
      PlantFloats(model->parts.Load()[i]->node_matrix,
                  {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
      PlantPart(i, 100 + 200 * i, 50, i == 1);
    }
    model->parts.Load()[2]->left_out = 1;
    PlantFloats(screen, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    PlantFloats(task->colour, {128, 128, 128, 128});
    task->draw_mode = 0;  // ALPHA_2 with every selector the source: no blending
    PlantFloats(fog, {0, 0, 0, 255, 0, 0, 0, 0});  // F = 255 wherever the vertex is
  }

  void PlantPart(u32 i, i32 left, i32 top, bool one_behind) {
    const Ptr<Vec4> positions = New<Vec4>(4);
    const double xs[] = {0, 64, 0, 64}, ys[] = {0, 0, 32, 32};
    for (u32 v = 0; v < 4; ++v) {
      PlantFloats(positions + v, {1728.0 + left + xs[v], 1936.0 + top + ys[v],
                                  one_behind && v == 1 ? -1.0 : 100.0, 1});
    }
    const Ptr<ModelStrip> strip = New<ModelStrip>(5);
    strip->vertex_count = 4;
    strip->prim_bits = kStripBits;
    strip->tex0 = kTextureTex0;
    strip->tex1 = 0;
    for (u32 v = 0; v < 4; ++v) {
      strip->vertices[v]->index = static_cast<u16>(v);
      strip->vertices[v]->s = std::bit_cast<u32>(static_cast<float>(xs[v] / 64));
      strip->vertices[v]->t = std::bit_cast<u32>(static_cast<float>(ys[v] / 32));
    }
    parts[i]->strip_count = 1;
    parts[i]->strips = strip;
    parts[i]->position_count = 4;
    parts[i]->positions = positions;
  }

  static std::vector<u32> WordsAt(u32 address) {
    return {Ptr<u32>(address)[0], Ptr<u32>(address)[1], Ptr<u32>(address)[2], Ptr<u32>(address)[3]};
  }

  const Ptr<ModelRecord> model = New<ModelRecord>();
  const Ptr<PartDataRecord> parts = New<PartDataRecord>(3);
  const Ptr<TaskRecord> task = New<TaskRecord>();
  const Ptr<Matrix4> screen = New<Matrix4>();
  const Ptr<Vec4> fog = New<Vec4>(2);
};

TEST_F(TaskModel, EachVisiblePartIsDrawnThroughItsStripsInTheSecondContext) {
  // The task's animation takes the first texture's page to the second's.
  task->anim_first_frame = static_cast<i16>(kTexture);
  task->anim_frame = static_cast<i16>(kSwappedTexture);
  Run([&] {
    Boot();
    UploadTexture(kRed, kGreen);
    UploadTexture(kGreen, kRed, kSwappedTexture);
    LoadVectorPairVu0(fog, fog + 1);
    DrawTaskModel(model, task, screen);
  });
  // Two kicks: the left-out part sends nothing.
  EXPECT_EQ(Packet2dBufferIndex, 0);
  EXPECT_EQ(TaskPacketCursor, Ptr<void>(kBuffer0));
  // The first part's packet: the swapped texture, the strip's PRIM in context 2.
  EXPECT_THAT(WordsAt(kBuffer0), ElementsAre(3, 0x10004000, 0xE, 0));
  const u64 swapped = (kTextureTex0 & ~u64{0x3FFF}) | kSwappedTexture;
  EXPECT_THAT(WordsAt(kBuffer0 + 0x20),
              ElementsAre(static_cast<u32>(swapped), static_cast<u32>(swapped >> 32), 7, 0));
  EXPECT_THAT(WordsAt(kBuffer0 + 0x30), ElementsAre(0, 0, 0x43, 0));
  EXPECT_THAT(WordsAt(kBuffer0 + 0x40), ElementsAre(0x8004, 0x310A4000, 0x412, 0));
  EXPECT_THAT(WordsAt(kBuffer0 + 0x50 + 0x10), ElementsAre(128, 128, 128, 128));
  EXPECT_THAT(WordsAt(kBuffer0 + 0x50 + 0x20), ElementsAre(ScreenX(100), ScreenY(50), 1600, 0xFF0));
  // The second part's: the vertex behind the eye and the two after it carry ADC.
  std::vector<u32> fogs;
  for (u32 k = 0; k < 4; ++k) fogs.push_back(Ptr<u32>(kBuffer1 + 0x50 + 0x30 * k + 0x2C)[0]);
  EXPECT_THAT(fogs, ElementsAre(0xFF0, 0x8FF0, 0x8FF0, 0x8FF0));

  const Picture picture = Frame2();
  picture.SavePng(card / "task.png");
  EXPECT_EQ(picture.At(110, 60), 0x00FF00u);  // the swapped texture's left half
  EXPECT_EQ(picture.At(154, 70), 0xFF0000u);
  EXPECT_EQ(picture.At(99, 60), 0u);
  EXPECT_EQ(picture.At(164, 60), 0u);
  EXPECT_EQ(picture.At(330, 60), 0u);  // nothing of the second part
  EXPECT_EQ(picture.At(530, 60), 0u);  // nor of the third
  EXPECT_EQ(Frame1().At(110, 60), 0u);
}

// Fog fades the alpha; a part with no more than two drawable vertices, or all of them faded, is not
// sent at all.
TEST_F(TaskModel, APartThatCannotShowSendsNothing) {
  model->part_count = 1;
  PlantFloats(fog, {0, 0, 0, 1.5, 0, 0, 0, 0});  // F word 24: alpha 128 fades to 0
  std::vector<i32> faded_alpha;
  Run([&] {
    Boot();
    LoadVectorPairVu0(fog, fog + 1);
    DrawTaskModel(model, task, screen);
    for (u32 v = 0; v < 4; ++v) faded_alpha.push_back(TaskDrawVertexColours()[v]->w);
    EXPECT_EQ(Packet2dBufferIndex, 0);
    // Two vertices behind the eye: the clip count starts at 2 and reaches 4.
    PlantFloats(fog, {0, 0, 0, 255, 0, 0, 0, 0});
    LoadVectorPairVu0(fog, fog + 1);
    PlantFloats(parts[0]->positions.Load() + 2, {0, 0, -5, 1});
    PlantFloats(parts[0]->positions.Load() + 3, {0, 0, -5, 1});
    TaskPacketCursor = Ptr<void>(0x1234);
    DrawTaskModel(model, task, screen);
    EXPECT_EQ(Packet2dBufferIndex, 0);
    EXPECT_EQ(TaskPacketCursor, Ptr<void>(0x1234));
  });
  EXPECT_THAT(faded_alpha, ElementsAre(0, 0, 0, 0));
}

}  // namespace
}  // namespace lifted
