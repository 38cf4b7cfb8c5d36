// The machine decal: the decal texture laid straight down onto a model around a machine. Only the
// vertices of each part's mesh that lie in a box under the machine are projected; the strips are
// sent whole, with the vertices outside the box marked, or, for a part with many kept vertices,
// without them.
#include "lifted/kit/hardware.h"
#include "lifted/records/camera.h"
#include "lifted/records/object.h"
#include "lifted/records/work_buffers.h"
#include "lifted/render/decals/common.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

using namespace decals;

constexpr i32 kMostOnScratchpad = 512;  // kept vertices of a part
constexpr u32 kFewestKept = 3;
// The box around the machine's decal height, in the part's space.
constexpr F32 kBoxHalfWidth = 25.0f, kBoxHalfHeight = 12.0f;

struct MachineDecalFrame : Record {
  SIZE(0xD0);
  FIELD(0x00, decal_matrix, Matrix4);
  FIELD(0x40, part_matrix, Matrix4);  // the part's inverse, then its screen matrix
  FIELD(0x80, colour, Quadword);
  FIELD(0x90, centre_in_part, Vec4);
  FIELD(0xA0, centre, Vec4);  // the machine's position at its decal height
  FIELD(0xB0, strip_tag, Quadword);
  FIELD(0xC0, set_up_tag, Quadword);
};

// The mesh that part i shows: its own, or the animation's, or none.
bool ChooseMesh(Ptr<ModelRecord> model, i32 i, i32& mesh) {
  mesh = i;
  if ((model->model_flags & ModelRecord::kAnimated) == 0) return true;
  const Ptr<AnimationChoice> animation = model->animation.Load().As<AnimationChoice>();
  const Ptr<AnimationTrackChoice> tracks = animation->track_tables[animation->current_animation];
  const u8 named = tracks[i]->part_data;
  if (named == 0xFF) return false;
  mesh = named;
  return true;
}

// Keeps the vertices within the box, bounds included, in order.
u32 KeepInBox(Ptr<MachineDecalFrame> frame, Ptr<ModelPartMesh> mesh) {
  DecalVertexCount = 0;
  const u16 count = mesh->vertex_count;
  const Ptr<Vec4> vertices = mesh->vertices;
  for (i32 j = 0; j < count; ++j) {
    LoopHead();
    const Ptr<Vec4> vertex = vertices + j;
    const Ptr<Vec4> centre = frame->centre_in_part;
    const F32 dx = centre->x - vertex->x, dz = centre->z - vertex->z;
    bool inside = !(dx > kBoxHalfWidth) && !(dx < -kBoxHalfWidth) && !(dz > kBoxHalfWidth) &&
                  !(dz < -kBoxHalfWidth);
    if (inside) {
      const F32 dy = centre->y - vertex->y;
      inside = !(dy > kBoxHalfHeight) && !(dy < -kBoxHalfHeight);
    }
    if (!inside) {
      DecalVertexRemap[j] = kLeftOut;
      continue;
    }
    const u32 kept = DecalVertexCount;
    VectorCopy(DecalVertexBuffer + static_cast<i32>(kept), vertex);
    DecalVertexRemap[j] = static_cast<u16>(DecalVertexCount.Load());
    DecalVertexCount = kept + 1;
  }
  return DecalVertexCount;
}

// The kept vertices' screen records, marked where the GS cannot draw them, and their texture
// records, marked where they fall outside the texture's range.
void PlaceKept(Ptr<MachineDecalFrame> frame, Ptr<Matrix4> world, Ptr<IntVec4> screens,
               const TextureScale& texture) {
  const Ptr<Vec4> stqs = DecalStqBuffer;
  const i32 count = static_cast<i32>(DecalVertexCount.Load());
  for (i32 k = 0; k < count; ++k) {
    LoopHead();
    ProjectVertex(DecalVertexBuffer + k, screens + k, stqs + k);
    if (OutsideGsRange(screens + k)) MarkNoDrawing(screens + k);
  }
  LoadDecalTransform(frame->decal_matrix, world);
  for (i32 k = 0; k < static_cast<i32>(DecalVertexCount.Load()); ++k) {
    LoopHead();
    if (Marked(screens + k)) continue;
    if (!PlaceTexture(DecalVertexBuffer + k, stqs + k, texture, RangeOf::kStq)) {
      MarkNoDrawing(screens + k);
    }
  }
}

// One vertex's three quadwords; its screen record's mark, or one of the two before it, marks it.
void PutVertex(Ptr<Quadword> slot, Ptr<MachineDecalFrame> frame, Ptr<IntVec4> screen, Ptr<Vec4> stq,
               u32& history) {
  MoveQuad(slot + 1, frame->colour);
  MoveQuad(slot + 2, screen);
  MoveQuad(slot, stq);
  history = ((history << 1) & 6) | ((static_cast<u32>(screen->w.Load()) >> 15) & 1);
  if (history != 0) slot[2]->words[3] = slot[2]->words[3] | kNoDrawingKick;
}

void Kick(PacketWriter& packet) {
  Send2d(packet.cursor());
  packet = PacketWriter(CurrentBuffer2d());
}

// Every strip vertex keeps its place; one outside the box is sent marked, its other words as the
// buffer held them. Strips share a packet while it stays within a buffer.
void SendStripsWhole(Ptr<MachineDecalFrame> frame, Ptr<ModelPartMesh> mesh, Ptr<IntVec4> screens,
                     PacketWriter& packet) {
  i32 left = mesh->strip_count;
  if (left == 0) return;  // the game's loop would not end
  Ptr<MeshStrip> strip = mesh->strips;
  for (;;) {
    LoopHead();
    const u16 count = strip->vertex_count;
    frame->strip_tag->words[0] = count | 0x8000u;
    packet.Copy(frame->strip_tag);
    u32 history = 0;
    for (i32 k = 0; k < count; ++k) {
      LoopHead();
      const u16 kept = DecalVertexRemap[strip->vertices[k]->index];
      const Ptr<Quadword> slot = packet.Skip(3);
      if (kept == kLeftOut) {
        slot[2]->words[3] = slot[2]->words[3] | kNoDrawingKick;
        history = 1;
        continue;
      }
      PutVertex(slot, frame, screens + kept, DecalStqBuffer + kept, history);
    }
    strip = strip + (count + 1);
    if (--left == 0) {
      Kick(packet);
      return;
    }
    const u32 used = static_cast<u32>(BytesBetween(CurrentBuffer2d(), packet.cursor()));
    if (48u * strip->vertex_count + used > kPacketRoom) Kick(packet);
  }
}

// The vertices outside the box are left out, so that those around them become neighbours; the
// tag counts what is sent. A packet for each strip.
void SendStripsKept(Ptr<MachineDecalFrame> frame, Ptr<ModelPartMesh> mesh, Ptr<IntVec4> screens,
                    PacketWriter& packet) {
  i32 left = mesh->strip_count;
  if (left == 0) return;  // the game's loop would not end
  Ptr<MeshStrip> strip = mesh->strips;
  for (; left != 0; --left) {
    LoopHead();
    const u16 count = strip->vertex_count;
    const Ptr<Quadword> tag = packet.cursor().As<Quadword>();
    packet.Copy(frame->strip_tag);
    u32 history = 0, sent = 0;
    for (i32 k = 0; k < count; ++k) {
      LoopHead();
      const u16 kept = DecalVertexRemap[strip->vertices[k]->index];
      if (kept == kLeftOut) continue;
      PutVertex(packet.Skip(3), frame, screens + kept, DecalStqBuffer + kept, history);
      ++sent;
    }
    tag->words[0] = sent | 0x8000u;
    Kick(packet);
    strip = strip + (count + 1);
  }
}

}  // namespace

// The texture's registers go at the head of the first packet, and not at all when no part is
// drawn. The box is 50 wide and deep and 24 tall, around the machine's decal height.
i32 DrawMachineDecal::Body(Ptr<ModelRecord> model, Ptr<ModelMeshSet> meshes,
                           Ptr<ObjectRecord> caster, F32 size, F32 depth_bias) {
  Local<MachineDecalFrame> frame;
  MoveQuad(frame->colour, DecalColour);
  VectorCopy(frame->centre, caster->position);
  frame->centre->y = caster->shadow_plane_y;
  WriteStripTemplate(frame->strip_tag);
  PacketWriter packet(CurrentBuffer2d());
  PutSetUp(packet, frame->set_up_tag);
  const F32 span = size * 100.0f;
  const TextureScale texture{.half = size * 50.0f, .scale = 1.0f / span};
  Vu0MatrixTranslate(frame->decal_matrix, IdentityMatrix, caster->position);
  Vu0MatrixRigidInverse(frame->decal_matrix, frame->decal_matrix);
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    i32 chosen = 0;
    if (!ChooseMesh(model, i, chosen)) continue;
    const Ptr<Matrix4> world = (model->parts.Load() + i)->node_matrix;
    Vu0MatrixRigidInverse(frame->part_matrix, world);
    MatrixApply(frame->centre_in_part, frame->part_matrix, frame->centre);
    const Ptr<ModelPartMesh> mesh = meshes->meshes.Load() + chosen;
    if (KeepInBox(frame, mesh) < kFewestKept) continue;
    MatrixMultiply(frame->part_matrix, CameraMatrixOfFrame, world);
    frame->part_matrix->translation->z = frame->part_matrix->translation->z + depth_bias;
    LoadMatrixVu0(frame->part_matrix);
    if (static_cast<i32>(DecalVertexCount.Load()) > kMostOnScratchpad) {
      PlaceKept(frame, world, ScreenVertexBuffer, texture);
      SendStripsKept(frame, mesh, ScreenVertexBuffer, packet);
    } else {
      PlaceKept(frame, world, hw::Scratchpad.As<IntVec4>(), texture);
      SendStripsWhole(frame, mesh, hw::Scratchpad.As<IntVec4>(), packet);
    }
  }
  return 0;
}

}  // namespace lifted
