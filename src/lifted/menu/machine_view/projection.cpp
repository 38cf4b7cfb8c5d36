// The 3D view of the machine: one slot's model matrix, lights and projection on VU0, the two
// per-vertex stages, and the GIF packets of the textured primitive groups.

#include "lifted/kit/packet.h"
#include "lifted/kit/vu0.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/machine_view/view_math.h"
#include "lifted/render/primitives/records.h"
#include "lifted/sdk/vu0/routines.h"

namespace lifted {

using namespace vu0;

namespace {

using machine_view::Multiply;

// The view-to-screen matrix's arguments that are the routine's own.
constexpr F32 kScreenDistance = 512.0f;
constexpr F32 kScreenCentre = 2048.0f;
constexpr F32 kFarDistance = 262144.0f;

// A base colour's alpha of exactly this is drawn without blending.
constexpr F32 kOpaqueAlpha = 128.0f;

// The templates of the group packets: a vertex's registers after its tag, and two A+D writes.
constexpr u32 kVertexRegisters = 0x412;         // ST, RGBAQ, XYZF2
constexpr u32 kGroupTagRegisters = 0x30004000;  // NREG 3, PACKED, PRE
constexpr u32 kGroupTagBlending = 0x00200000;   // ABE in the PRIM field
constexpr u32 kPrimShift = 15;
constexpr u32 kEndOfPacket = 0x8000;

// Bit 15 of an XYZF2 quadword's last word: the vertex is placed but draws nothing.
constexpr u32 kNoDrawing = 0x8000;
constexpr F32 kNoDrawingStrip = 255.0f;

// The GS range of a vertex, in the stored integer words.
constexpr u32 kDepthLimit = 0x1000000;
constexpr u32 kCoordinateLimit = 0xFFFF;

constexpr u32 kTextured = 0x10;

// M = base x Rz x Rx x Ry, the translation put in row 3, rows 0 to 2 scaled lane by lane.
void BuildModelMatrix(Ptr<MachineViewRecord> record) {
  const Ptr<Matrix4> model = record->model_matrix;
  const F32 z = MenuWrapAngle(record->angles->z);
  Vu0MatrixRotateZ(model, MachineViewBaseMatrix, z);
  const F32 x = MenuWrapAngle(record->angles->x);
  Vu0MatrixRotateX(model, model, x);
  const F32 y = MenuWrapAngle(record->angles->y);
  Vu0MatrixRotateY(model, model, y);

  MoveQuad(model->translation, record->translation);
  Load(vf16, record->scale);
  LoadRows(vf22, model);
  for (u32 row = 0; row < 3; ++row) Vf(22 + row).xyz = Vf(22 + row) * vf16;
  StoreRows(model, vf22);
}

// Each light's direction made a unit vector, the three as the columns of `directions`.
void BuildLightMatrix(Ptr<Matrix4> units, Ptr<Matrix4> directions) {
  for (i32 k = 0; k < 3; ++k) {
    Load(vf16, MachineViewLightDirections + k);
    vf17.xyz = vf16 * vf16;
    vf17.z = vf17 + vf17.x;
    vf17.z = vf17 + vf17.y;
    Q = Sqrt(vf17.z);
    vf17.w = vf0 * Q;
    Q = vf0.w / vf17.w;
    vf16.xyz = vf16 * Q;
    Store(units->rows + k, vf16);
  }
  for (i32 j = 0; j < 3; ++j) {
    const Ptr<Vec4> row = directions->rows + j;
    row->x = units->rows[0]->lanes[j];
    row->y = units->rows[1]->lanes[j];
    row->z = units->rows[2]->lanes[j];
    row->w = 0.0f;
  }
  directions->translation->Set(0.0f, 0.0f, 0.0f, 0.0f);
}

// One instance of a part, by its matrix B: R1 = B x M takes the vertices to the screen through
// the projection, and the normals to the lights.
void DrawInstance(Ptr<MachineViewRecord> record, i32 slot, i32 part_index, Ptr<Matrix4> instance,
                  Ptr<MachineViewPartArrays> arrays, Ptr<MachineViewPart> part,
                  const Ptr<Matrix4> (&view)[3], Ptr<Quadword> vertex_tag, Ptr<Quadword> ad_tag) {
  const auto& [view_screen, directions, light_colours] = view;
  const Local<Matrix4> r1, r2, lights;
  Multiply(r1, instance, record->model_matrix);
  Multiply(r2, r1, view_screen);
  LoadRows(vf1, r2);
  Submenu3DGvProjectVertices(arrays->vertices, arrays->screen, arrays->q,
                             part->header->vertex_count);

  Multiply(lights, r1, directions);
  LoadRows(vf5, lights, 3);
  LoadRows(vf8, light_colours);
  Submenu3DGvLightVertices(record->base_colour, arrays->normals, arrays->colours,
                           part->header->normal_count);

  const i32 translucent = record->base_colour->w == kOpaqueAlpha ? 0 : 1;
  const Ptr<MachineViewSlotEntry> entry = record->slots + slot;
  const Ptr<MachineViewPart> again = entry->models->parts[part_index];
  Submenu3DGvSubmit(entry, again, again->header, arrays, vertex_tag, ad_tag, arrays->screen,
                    arrays->colours, arrays->q, translucent);
}

}  // namespace

void Submenu3DGvProjection::Body(Ptr<MachineViewRecord> record, i32 slot) {
  BuildModelMatrix(record);

  const Local<Matrix4> units, directions, light_colours, view_screen;
  BuildLightMatrix(units, directions);
  MoveQuads(light_colours, MachineViewLightColours, 4);

  BuildViewScreenMatrix(view_screen, kScreenDistance, 1.0f, MachineViewVerticalScale, kScreenCentre,
                        kScreenCentre, 0.0f, MachineViewNearDepth, 1.0f, kFarDistance);
  const Ptr<Matrix4> view[3] = {view_screen, directions, light_colours};
  const Local<Quadword> vertex_tag, ad_tag;
  vertex_tag->words[2] = kVertexRegisters;
  vertex_tag->words[3] = 0;
  gs::GifTag registers = AddressDataTag(2);
  registers.eop = false;
  PacketWriter(ad_tag).Gif(registers);

  const Ptr<MachineViewModelSet> set = record->slots[slot]->models;
  if (!set->parts[0]) return;
  for (i32 i = 0; i < 2; ++i) {
    const i32 count = set->instance_counts[i];
    const Ptr<MachineViewPart> part = set->parts[i];
    const Ptr<MachineViewPartArrays> arrays = set->arrays[i];
    for (i32 j = 0; j < count; ++j) {
      LoopHead();
      const Local<Matrix4> instance;
      if (MachinePartMatrix(record, slot, i, j, instance) == -1) continue;
      DrawInstance(record, slot, i, instance, arrays, part, view, vertex_tag, ad_tag);
    }
    if (i == 1 || !set->parts[i + 1]) break;
  }
}

// Vertex k: v = (x, y, z, w) through vf1 to vf4, divided by its own w. Handling the vertices one
// at a time stores what the game's passes of three store.
void Submenu3DGvProjectVertices::Body(Ptr<Vec4> vertices, Ptr<IntVec4> screen, Ptr<Vec4> q,
                                      i32 count) {
  for (i32 k = 0; k < count; ++k) {
    LoopHead();
    Load(vf16, vertices + k);
    ApplyRows(vf16, vf1, vf16);
    vf26 = vf0 - vf0;
    Q = vf0.w / vf16.w;
    vf26.z = vf26 + Q;
    vf16 = vf16 * Q;
    vf16 = ToFixed(vf16, 4);
    Store(q + k, vf26);
    Store(screen + k, vf16);

    const Ptr<IntVec4> point = screen + k;
    const u32 x = static_cast<u32>(point->x.Load());
    const u32 y = static_cast<u32>(point->y.Load());
    const u32 z = static_cast<u32>(point->z.Load());
    // A negative x or y is a large unsigned word, and so out of range too.
    if (z >= kDepthLimit || (x | y) > kCoordinateLimit) {
      point->w = static_cast<i32>(static_cast<u32>(point->w.Load()) | kNoDrawing);
    }
  }
}

// Normal k: its light from the three directions and colours and the ambient colour, times the base
// colour, bounded by the limit.
void Submenu3DGvLightVertices::Body(Ptr<Vec4> base_colour, Ptr<Vec4> normals, Ptr<IntVec4> colours,
                                    i32 count) {
  Load(vf26, base_colour);
  Load(vf27, MachineViewColourLimit);
  for (i32 k = 0; k < count; ++k) {
    LoopHead();
    Load(vf16, normals + k);
    ACC = vf5 * vf16.x;
    ACC = ACC + vf6 * vf16.y;
    vf16 = ACC + vf7 * vf16.z;
    vf16 = Max(vf16, vf0.x);
    ACC.xyz = vf8 * vf16.x;
    ACC.xyz = ACC + vf9 * vf16.y;
    vf16.xyz = ACC + vf10 * vf16.z;
    vf16.w = vf0 + vf16;
    vf16.xyz = vf16 + vf11;
    vf16 = vf16 * vf26;
    vf16 = Min(vf16, vf27);
    vf16 = ToFixed(vf16, 0);
    Store(colours + k, vf16);
  }
}

namespace {

// The screen offset of the view's packets, and the one of the 2D packets put back after them; a
// field line lower by half a pixel a line.
constexpr u32 kViewOffsetX = 0x6000;
constexpr u32 kViewOffsetY = 0x7C00;
constexpr u32 kMenuOffsetX = 0x6C00;
constexpr u32 kMenuOffsetY = 0x7900;
constexpr u32 kHalfLine = 8;

Ptr<void> CurrentHalf() { return Packet2dBuffers[Packet2dBufferIndex]; }

// Three quadwords of a vertex: ST from the entry's S and T times Q, its colour and its point, which
// starts no drawing when it or one of the two before it is out of range, or its strip flag says so.
void WriteVertex(PacketWriter& out, Ptr<MachineViewVertexEntry> entry, Ptr<IntVec4> screen,
                 Ptr<IntVec4> colours, Ptr<Vec4> q, u32& history) {
  const u16 position = entry->position;
  const u16 colour = entry->colour;
  Load(vf17, entry);
  vf17.x = vf0 + vf17.z;
  vf17.y = vf0 + vf17.w;
  Load(vf18, q + position);
  vf16.xy = vf17 * vf18.z;
  vf16.z = vf0 + vf18.z;
  Store(out.Skip<Quadword>(), vf16);
  out.Copy(colours + colour);
  const Ptr<IntVec4> point = out.cursor().As<IntVec4>();
  out.Copy(screen + position);

  const u32 flags = static_cast<u32>(point->w.Load());
  history = ((history * 2) & 6) | ((flags & kNoDrawing) != 0 ? 1 : 0);
  if (history != 0) {
    point->w = static_cast<i32>(flags | kNoDrawing);
  } else if (entry->strip_flag == kNoDrawingStrip) {
    point->w = static_cast<i32>(flags | kNoDrawing);
  }
}

}  // namespace

void Submenu3DGvSubmit::Body(Ptr<MachineViewSlotEntry>, Ptr<MachineViewPart>,
                             Ptr<MachineViewPartHeader> header, Ptr<MachineViewPartArrays> arrays,
                             Ptr<Quadword> vertex_tag, Ptr<Quadword> ad_tag, Ptr<IntVec4> screen,
                             Ptr<IntVec4> colours, Ptr<Vec4> q, i32 translucent) {
  const u32 lines = MachineViewLineOffset;
  {
    PacketWriter state(CurrentHalf());
    state.Registers({{gs::Reg::kTest_1, gs::Test{.ate = true,
                                                 .atst = gs::AlphaTest::kNotEqual,
                                                 .zte = true,
                                                 .ztst = gs::DepthTest::kGreater}},
                     {gs::Reg::kAlpha_1, gs::Alpha{.a = gs::BlendColour::kSource,
                                                   .b = gs::BlendColour::kDestination,
                                                   .c = gs::BlendFactor::kSourceAlpha,
                                                   .d = gs::BlendColour::kDestination}},
                     {gs::Reg::kXyOffset_1,
                      gs::XyOffset{.ofx = kViewOffsetX, .ofy = kViewOffsetY + kHalfLine * lines}}});
    Submenu2DGifPath3.From(0x283B4C, state.cursor());
  }

  u32 groups = header->group_count;
  Ptr<MachineViewPrimGroup> group = arrays->first_group;
  while (groups != 0) {
    LoopHead();
    const u16 count = group->vertex_count;
    const u16 prim = group->prim;
    --groups;
    if ((prim & kTextured) != 0) {
      vertex_tag->words[0] = count | kEndOfPacket;
      vertex_tag->words[1] = kGroupTagRegisters | (u32{prim} << kPrimShift);
      if (translucent != 0) {
        vertex_tag->words[1] = kGroupTagRegisters | kGroupTagBlending | (u32{prim} << kPrimShift);
      }
      PacketWriter out(CurrentHalf());
      out.Copy(ad_tag);
      out.Register(gs::Reg::kTex1_1, group->tex1.Load());
      out.Register(gs::Reg::kTex0_1, group->tex0.Load());
      out.Copy(vertex_tag);
      // A textured group of no vertices sends its head alone.
      u32 history = 0;
      for (u32 v = 0; v < count; ++v) {
        LoopHead();
        WriteVertex(out, group->vertices + v, screen, colours, q, history);
      }
      Submenu2DGifPath3.From(0x283CB8, out.cursor());
    }
    group = (group->vertices + count).As<MachineViewPrimGroup>();
  }

  PacketWriter closing(CurrentHalf());
  closing.Registers({{gs::Reg::kXyOffset_1,
                      gs::XyOffset{.ofx = kMenuOffsetX, .ofy = kMenuOffsetY + kHalfLine * lines}}});
  Submenu2DGifPath3(closing.cursor());
}

}  // namespace lifted
