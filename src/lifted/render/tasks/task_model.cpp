// A task's model, part by part: every vertex projected once into the scratchpad with its fog and
// its faded colour, then each strip gathered from there into a packet of its own.
#include "lifted/kit/vu0.h"
#include "lifted/render/models/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/tasks/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

using namespace vu0;

// What a part's vertex tests counted. The clip count starts at 2, so that it reaches the vertex
// count when no more than two vertices are left to draw with.
struct PartCounts {
  i32 clipped = 2;
  i32 negative_fog = 0;
  i32 faded = 0;
};

constexpr u32 kLastDepth = 0xFFFFF0;
constexpr u32 kGsCoordinates = 0xFFFF;    // of X and Y, in 12.4
constexpr i32 kFullFog = 0xFF0;           // 255 in the F word
constexpr i32 kFogTimesAlpha = 255 * 16;  // a full F word times full alpha, over 255
constexpr i32 kFadedProduct = 2 * kFogTimesAlpha;

// The part's transform is in vf1 to vf4, the colour words in vf30 and the fog pair in the w of
// vf12 and vf13: the fog value is vf12.w + vf13.w / w.
void Project(Ptr<Vec4> vertex, Ptr<IntVec4> screen, Ptr<IntVec4> colour) {
  Load(vf16, vertex);
  ApplyRows(vf16, vf1, vf16);
  Q = vf0.w / vf16.w;
  ACC.w = vf12 * vf0;
  vf26.w = ACC + vf13 * Q;
  vf26.xyz = vf16 * Q;
  Store(colour, vf30);
  vf16 = ToFixed(vf26, 4);
  Store(screen, vf16);
}

// A vertex outside the depth or the GS's range gets ADC, and keeps its F word and alpha. The F
// word of the others is clamped to 0 to 255, and their alpha faded by it.
void Test(Ptr<IntVec4> screen, Ptr<IntVec4> colour, PartCounts& counts) {
  const u32 depth = static_cast<u32>(screen->z.Load());
  if (depth > kLastDepth ||
      (static_cast<u32>(screen->x.Load()) | static_cast<u32>(screen->y.Load())) > kGsCoordinates) {
    ++counts.clipped;
    screen->w = screen->w | static_cast<i32>(kNoDrawingKick);
    return;
  }
  const i32 fog = screen->w;
  if (fog < 0) {
    screen->w = 0;
    ++counts.negative_fog;
  } else if (fog > kFullFog) {
    screen->w = kFullFog;
  }
  const i32 product = colour->w * screen->w;
  colour->w = product / kFogTimesAlpha;
  if (product < kFadedProduct) ++counts.faded;
}

// A texture whose base is the task's first animation page takes the current frame's page and
// palette instead; every other field stays.
u64 SwapTexture(Ptr<TaskRecord> task, u64 tex0, i32 swapped_page) {
  if (static_cast<i32>(tex0 & 0x3FFF) != swapped_page) return tex0;
  const u64 page = static_cast<u64>(static_cast<i64>(task->anim_frame.Load()));
  const u64 palette = static_cast<u64>(static_cast<i64>(task->anim_sub_counter.Load()));
  return (((tex0 & ~u64{0x3FFF}) + page) & 0xFFF8001FFFFFFFFF) + (palette << 37);
}

// A strip's own PRIM, in the second context.
u32 StripTagWord(u16 prim_bits) {
  return ((u32{prim_bits} << 15) & 0x2FF8000) | TagWord(3, {.ctxt = true});
}

struct TaskFrame : Record {
  SIZE(0x50);
  FIELD(0x00, colour, IntVec4);
  FIELD(0x10, set_up_tag, Quadword);
  FIELD(0x20, vertex_tag, Quadword);
  FIELD(0x30, screen, Ptr<Matrix4>);
  FIELD(0x40, swapped_page, i32);
};

// One packet for each strip: the texture, its filter and the task's blend for the second context,
// then the strip's vertices as staged. A vertex after a clipped one, or after the vertex after it,
// gets ADC too, so that no triangle with a clipped corner is drawn.
void SendStrips(Ptr<TaskFrame> frame, Ptr<TaskRecord> task, Ptr<PartDataRecord> part, u8 blend) {
  i32 strips = part->strip_count;
  Ptr<ModelStrip> strip = part->strips;
  TaskPacketCursor = CurrentBuffer2d();
  while (strips != 0) {
    LoopHead();
    PacketWriter packet(TaskPacketCursor);
    packet.Copy(frame->set_up_tag);
    const Ptr<u64> texture = packet.cursor().As<u64>(0x10);
    texture[0] = strip->tex0;
    texture[0] = SwapTexture(task, texture[0], frame->swapped_page);
    texture[1] = static_cast<u64>(gs::Reg::kTex0_2);
    packet.Register(gs::Reg::kTex1_2, strip->tex1.Load());
    packet.Skip();
    packet.Register(gs::Reg::kAlpha_2, blend);
    frame->vertex_tag->words[0] = strip->vertex_count | 0x8000u;
    frame->vertex_tag->words[1] = StripTagWord(strip->prim_bits);
    packet.Copy(frame->vertex_tag);
    --strips;
    u32 history = 0;
    const u16 count = strip->vertex_count;
    for (i32 k = 0; k < count; ++k) {
      LoopHead();
      const Ptr<ModelStripVertex> vertex = strip->vertices + k;
      const u16 index = vertex->index;
      const Ptr<Quadword> st = packet.Skip();
      MoveQuad(packet.Skip(), TaskDrawVertexColours() + index);
      const Ptr<IntVec4> position = packet.Skip<IntVec4>();
      MoveQuad(position, TaskDrawScreenVerts() + index);
      st->low = vertex.As<u64>(0x08)[0];
      history = ((history << 1) & 6) | ((TaskDrawScreenVerts()[index]->w >> 15) & 1);
      if (history != 0) position->w = position->w | static_cast<i32>(kNoDrawingKick);
      st->words[2] = 0x3F800000;
      TaskPacketCursor = packet.cursor();
    }
    Send2d(TaskPacketCursor);
    TaskPacketCursor = CurrentBuffer2d();
    strip = strip + (count + 1);
  }
}

}  // namespace

// The game's loops test their counts after their bodies: a part of fewer than three vertices, or
// with no strips, or a strip of no vertices, would run without end. Here each runs as often as
// its count says.
void DrawTaskModel::Body(Ptr<ModelRecord> model, Ptr<TaskRecord> task, Ptr<Matrix4> screen) {
  Local<TaskFrame> frame;
  frame->swapped_page = task->anim_first_frame;
  frame->screen = screen;
  VectorToInt(frame->colour, task->colour);
  const u8 blend = task->draw_mode;
  const gs::GifTag set_up = [] {
    gs::GifTag tag = SetUpTag(3);
    tag.eop = false;
    return tag;
  }();
  StoreQuad(frame->set_up_tag, {set_up.Encode(), set_up.regs});
  StoreQuad(frame->vertex_tag, TexturedTag(0, 0));
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    const Ptr<ModelPart> node = model->parts.Load() + i;
    if (node->left_out != 0) continue;
    const Ptr<PartDataRecord> part = model->part_data.Load() + i;
    LoadRows(vf16, frame->screen);
    LoadRows(vf22, node->node_matrix);
    for (u32 row = 0; row < 4; ++row) ApplyRows(Vf(1 + row), vf16, Vf(22 + row));
    const i32 count = part->position_count;
    Ptr<Vec4> vertex = part->positions;
    Load(vf30, frame->colour);
    PartCounts counts;
    for (i32 k = 0; k < count; ++k, ++vertex) {
      LoopHead();
      Project(vertex, TaskDrawScreenVerts() + k, TaskDrawVertexColours() + k);
      Test(TaskDrawScreenVerts() + k, TaskDrawVertexColours() + k, counts);
    }
    if (counts.clipped >= count || counts.negative_fog >= count || counts.faded >= count) continue;
    SendStrips(frame, task, part, blend);
  }
}

}  // namespace lifted
