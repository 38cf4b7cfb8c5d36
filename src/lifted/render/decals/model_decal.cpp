// The model decal: the decal texture laid straight down onto the parts of a model near a point.
// Each part's strips are sent again, textured by their X and Z around the point and drawn over
// the model with blending. Small parts are first tested for a vertex near the point and staged in
// the scratchpad; large parts are staged in memory.
#include "lifted/kit/hardware.h"
#include "lifted/kit/vu0.h"
#include "lifted/records/camera.h"
#include "lifted/records/work_buffers.h"
#include "lifted/render/decals/common.h"
#include "lifted/render/models/records.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

using namespace decals;

constexpr i32 kMostOnScratchpad = 512;  // vertices of a part
constexpr F32 kNearSquared = 400.0f;    // a part is drawn with a vertex within 20 of the point
constexpr i32 kFullFog = 0xFF0;

struct DecalFrame : Record {
  SIZE(0xC0);
  FIELD(0x00, decal_matrix, Matrix4);   // world to decal space: the offset from the point
  FIELD(0x40, screen_matrix, Matrix4);  // of the current part
  FIELD(0x80, colour, Quadword);
  FIELD(0x90, position, Vec4);
  FIELD(0xA0, strip_tag, Quadword);
  FIELD(0xB0, set_up_tag, Quadword);
};

// The decal texture's registers, in their own packet.
void SendSetUp(Ptr<DecalFrame> frame) {
  WriteStripTemplate(frame->strip_tag);
  PacketWriter packet(CurrentBuffer2d());
  PutSetUp(packet, frame->set_up_tag);
  Send2d(packet.cursor());
}

// Small parts: what the GS cannot draw gets ADC, and that and what lies outside a window a
// little larger than the screen counts.
void TestAgainstWindow(Ptr<IntVec4> screen, i32& outside) {
  if (OutsideGsRange(screen)) {
    MarkNoDrawing(screen);
    ++outside;
    return;
  }
  const u32 x = static_cast<u32>(screen->x.Load());
  const i32 y = screen->y;
  if (x - 0x6B60 >= 0x2941 || y <= 0x77DF || y > 0x8820) ++outside;
}

// Large parts: what the GS cannot draw gets ADC; the fog of the rest is clamped.
void TestRange(Ptr<IntVec4> screen) {
  if (OutsideGsRange(screen)) {
    MarkNoDrawing(screen);
    return;
  }
  const i32 fog = screen->w;
  if (fog < 0) {
    screen->w = 0;
  } else if (fog > kFullFog) {
    screen->w = kFullFog;
  }
}

// Each strip under the decal's tag, its vertices with their texture record, the decal's colour
// and their screen record; a vertex after a marked one, or after the one after it, is marked in
// the packet too. Strips share a packet while it stays within a buffer when `packed`.
void SendStrips(Ptr<DecalFrame> frame, Ptr<PartDataRecord> part, Ptr<IntVec4> screens,
                Ptr<Vec4> stqs, bool packed) {
  i32 left = part->strip_count;
  if (left == 0) return;  // the game's loop would not end
  Ptr<ModelStrip> strip = part->strips;
  PacketWriter packet(CurrentBuffer2d());
  for (;;) {
    LoopHead();
    const u16 count = strip->vertex_count;
    frame->strip_tag->words[0] = count | 0x8000u;
    packet.Copy(frame->strip_tag);
    u32 history = 0;
    for (i32 k = 0; k < count; ++k) {
      LoopHead();
      const u16 index = strip->vertices[k]->index;
      const Ptr<IntVec4> screen = screens + index;
      MoveQuad(packet.Skip(), stqs + index);
      MoveQuad(packet.Skip(), frame->colour);
      const Ptr<IntVec4> sent = packet.Skip<IntVec4>();
      MoveQuad(sent, screen);
      history = ((history & 3) << 1) | ((static_cast<u32>(screen->w.Load()) >> 15) & 1);
      if (history != 0) MarkNoDrawing(sent);
    }
    strip = strip + (count + 1);
    if (--left == 0) {
      Send2d(packet.cursor());
      return;
    }
    const u32 used = static_cast<u32>(BytesBetween(CurrentBuffer2d(), packet.cursor()));
    if (!packed || 48u * strip->vertex_count + used > kPacketRoom) {
      Send2d(packet.cursor());
      packet = PacketWriter(CurrentBuffer2d());
    }
  }
}

Ptr<IntVec4> ScratchpadScreens() { return hw::Scratchpad.As<IntVec4>(); }

// Whether a vertex of the part, taken to the world, lies within 20 of the point in X and Z. The
// world positions go to the scratchpad, where the screen records then go.
bool NearThePoint(Ptr<DecalFrame> frame, Ptr<PartDataRecord> part, i32 count) {
  const Ptr<Vec4> world = hw::Scratchpad.As<Vec4>();
  for (i32 k = 0; k < count; ++k) {
    LoopHead();
    Load(vf16, part->positions.Load() + k);
    ApplyRows(vf16, vf1, vf16);
    Store(world + k, vf16);
  }
  const F32 x = frame->position->x, z = frame->position->z;
  i32 far = 0;
  for (i32 k = 0; k < count; ++k) {
    LoopHead();
    const F32 dx = x - world[k]->x, dz = z - world[k]->z;
    const F32 distance = dz * dz + dx * dx;
    if (!(distance < kNearSquared)) ++far;
  }
  return far < count;
}

void DrawSmallPart(Ptr<DecalFrame> frame, Ptr<PartDataRecord> part, Ptr<Matrix4> world,
                   const TextureScale& texture) {
  const i32 count = part->position_count;
  const Ptr<Vec4> vertices = part->positions;
  const Ptr<IntVec4> screens = ScratchpadScreens();
  const Ptr<Vec4> stqs = DecalStqBuffer;
  i32 rejected = 0;
  for (i32 k = 0; k < count; ++k) {
    LoopHead();
    ProjectVertex(vertices + k, screens + k, stqs + k);
    TestAgainstWindow(screens + k, rejected);
  }
  if (rejected >= count) return;
  LoadDecalTransform(frame->decal_matrix, world);
  for (i32 k = 0; k < count; ++k) {
    LoopHead();
    if (Marked(screens + k)) continue;
    if (!PlaceTexture(vertices + k, stqs + k, texture, RangeOf::kStq)) {
      MarkNoDrawing(screens + k);
      ++rejected;
    }
  }
  if (rejected >= count) return;
  SendStrips(frame, part, screens, stqs, true);
}

void DrawLargePart(Ptr<DecalFrame> frame, Ptr<PartDataRecord> part, Ptr<Matrix4> world,
                   const TextureScale& texture) {
  const i32 count = part->position_count;
  const Ptr<Vec4> vertices = part->positions;
  const Ptr<IntVec4> screens = ScreenVertexBuffer;
  const Ptr<Vec4> stqs = DecalStqBuffer;
  for (i32 k = 0; k < count; ++k) {
    LoopHead();
    ProjectVertex(vertices + k, screens + k, stqs + k);
    TestRange(screens + k);
  }
  LoadDecalTransform(frame->decal_matrix, world);
  i32 culled = 0;
  for (i32 k = 0; k < count; ++k) {
    LoopHead();
    if (Marked(screens + k) || !PlaceTexture(vertices + k, stqs + k, texture, RangeOf::kUv)) {
      if (!Marked(screens + k)) MarkNoDrawing(screens + k);
      ++culled;
    }
  }
  if (culled >= count) return;
  SendStrips(frame, part, screens, stqs, false);
}

}  // namespace

// The image spans 100 x `size` in X and in Z around the caster's position; `depth_bias` goes onto
// the depth of every part's screen matrix. The game's vertex loops handle three vertices a pass
// and would not end for a small part of one or two; here each vertex is taken on its own, which
// gives the same records.
i32 DrawModelDecal::Body(Ptr<ModelRecord> model, Ptr<ModelRecord> caster, F32 size,
                         F32 depth_bias) {
  Local<DecalFrame> frame;
  MoveQuad(frame->colour, DecalColour);
  VectorCopy(frame->position, caster->position);
  const F32 span = size * 100.0f;
  const TextureScale texture{.half = size * 50.0f, .scale = 1.0f / span};
  SendSetUp(frame);
  Vu0MatrixTranslate(frame->decal_matrix, IdentityMatrix, caster->position);
  Vu0MatrixRigidInverse(frame->decal_matrix, frame->decal_matrix);
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    const Ptr<PartDataRecord> part = model->part_data.Load() + i;
    const Ptr<Matrix4> world = (model->parts.Load() + i)->node_matrix;
    MatrixMultiply(frame->screen_matrix, CameraMatrixOfFrame, world);
    const i32 count = part->position_count;
    frame->screen_matrix->translation->z = frame->screen_matrix->translation->z + depth_bias;
    LoadMatrixVu0(frame->screen_matrix);
    if (count > kMostOnScratchpad) {
      DrawLargePart(frame, part, world, texture);
      continue;
    }
    LoadMatrixVu0(world);
    if (!NearThePoint(frame, part, count)) continue;
    LoadMatrixVu0(frame->screen_matrix);
    DrawSmallPart(frame, part, world, texture);
  }
  return 0;
}

}  // namespace lifted
