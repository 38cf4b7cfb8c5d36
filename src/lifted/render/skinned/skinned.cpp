// The skinned drawers. Both stage a part's projected positions, test them and count those that
// cannot be seen, and send nothing of a part whose every position counts; the lit one stages a
// colour per normal beside them. Strips are written behind an A+D block that sets their texture.
#include "lifted/kit/hardware.h"
#include "lifted/kit/vu0.h"
#include "lifted/records/camera.h"
#include "lifted/records/object.h"
#include "lifted/records/work_buffers.h"
#include "lifted/render/models/records.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/skinned/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

using namespace vu0;

// ---- Projection and tests

// Depth words from here on are beyond the far limit. The lit drawer's own positions on the
// scratchpad stop a little nearer.
constexpr u32 kDepthLimit = 0x1000000;
constexpr u32 kNearerDepthLimit = 0xFFFFF1;
constexpr i32 kFullFog = 0xFF0;

// A part is sent when a position lies within this window around the screen, in 12.4.
constexpr i32 kGuardLeft = 27168, kGuardRight = 38368, kGuardTop = 30368, kGuardBottom = 35168;

// A position beyond the depth limit or outside the GS's range gets ADC and counts. The others have
// their fog clamped, and count when they lie outside the guard window, though they are drawn.
void Test(Ptr<IntVec4> staged, u32 depth_limit, i32& outside) {
  const u32 depth = static_cast<u32>(staged->z.Load());
  if (depth >= depth_limit ||
      ((static_cast<u32>(staged->x.Load()) | static_cast<u32>(staged->y.Load())) & 0xFFFF0000)) {
    staged->w = staged->w | static_cast<i32>(kNoDrawingKick);
    ++outside;
    return;
  }
  const i32 fog = staged->w;
  if (fog < 0) {
    staged->w = 0;
  } else if (fog > kFullFog) {
    staged->w = kFullFog;
  }
  const i32 x = staged->x, y = staged->y;
  if (x < kGuardLeft || x > kGuardRight || y < kGuardTop || y > kGuardBottom) ++outside;
}

struct Projection {
  Ptr<IntVec4> out;
  Ptr<Vec4> source;
  i32 outside = 0;
};

// With the transform in vf1 to vf4 and the fog pair in vf12.w and vf13.w.
void ProjectSingly(Projection& run, i32 count, u32 depth_limit) {
  for (i32 k = 0; k < count; ++k, ++run.out, ++run.source) {
    LoopHead();
    TransformPerspectiveLinearW(run.out, run.source);
    Test(run.out, depth_limit, run.outside);
  }
}

void ProjectInThrees(Projection& run, i32 count, u32 depth_limit) {
  const i32 threes = count / 3;
  for (i32 k = 0; k < threes; ++k, run.out += 3, run.source += 3) {
    LoopHead();
    TransformPerspectiveLinearW3(run.out, run.out + 1, run.out + 2, run.source, run.source + 1,
                                 run.source + 2);
    for (i32 v = 0; v < 3; ++v) Test(run.out + v, depth_limit, run.outside);
  }
  ProjectSingly(run, count - 3 * threes, depth_limit);
}

// The part's matrix, then the camera's, into vf1 to vf4 on VU0 itself.
void LoadPartTransform(Ptr<Matrix4> part) {
  LoadRows(vf16, CameraMatrix);
  LoadRows(vf22, part);
  for (u32 row = 0; row < 4; ++row) ApplyRows(Vf(1 + row), vf16, Vf(22 + row));
}

// ---- Strips

struct StripStyle {
  gs::Reg tex1, tex0, clamp;
  u16 prim_mask;
  bool packed;  // strips share a packet while it stays within a buffer
};

// The lit drawer's: its own PRIM, in the first context. The unlit drawer's: unblended, in the
// second.
constexpr StripStyle kLitOnScratchpad{gs::Reg::kTex1_1, gs::Reg::kTex0_1, gs::Reg::kClamp_1, 0x7FF,
                                      true};
constexpr StripStyle kLitInMemory{gs::Reg::kTex1_1, gs::Reg::kTex0_1, gs::Reg::kClamp_1, 0x7FF,
                                  false};
constexpr StripStyle kUnlit{gs::Reg::kTex1_2, gs::Reg::kTex0_2, gs::Reg::kClamp_2, 0x7BF, true};

// A packet ends before a strip that would take it past 4096 bytes, headers left out of the sum.
constexpr u32 kPacketRoom = 4016;

struct StripTemplates : Record {
  SIZE(32);
  FIELD(0x00, strip_tag, Quadword);
  FIELD(0x10, set_up_tag, Quadword);
};

void WriteTemplates(Ptr<StripTemplates> templates) {
  templates->strip_tag->words[2] =
      gs::GifRegs({gs::GifReg::kSt, gs::GifReg::kRgbaq, gs::GifReg::kXyzf2});
  templates->strip_tag->words[3] = 0;
  StoreQuad(templates->set_up_tag, {SetUpTag(3).Encode(), SetUpTag(3).regs});
}

// Where a strip's vertices take their positions and colours: the colour of its normal, or one
// colour for all.
struct Staged {
  Ptr<IntVec4> positions;
  Ptr<IntVec4> colours;
  Ptr<IntVec4> flat_colour;
};

class StripSender {
 public:
  StripSender(Ptr<StripTemplates> templates, const StripStyle& style, bool& sync_pending)
      : templates_(templates), style_(style), sync_pending_(sync_pending) {}

  // A vertex after one with ADC, or after the one after it, gets ADC too: no triangle of a strip
  // with a corner that cannot be drawn is drawn.
  // The game's loop tests its count after its body, so a part without strips would not end; here
  // it sends nothing.
  void Send(Ptr<PartDataRecord> part, const Staged& staged) {
    Ptr<ModelStrip> strip = part->strips;
    i32 left = part->strip_count;
    if (left == 0) return;
    PacketWriter packet(CurrentBuffer2d());
    for (;;) {
      LoopHead();
      const u16 count = strip->vertex_count;
      WriteHeader(packet, strip, count);
      --left;
      u32 history = 0;
      for (i32 k = 0; k < count; ++k) {
        LoopHead();
        const Ptr<ModelStripVertex> vertex = strip->vertices + k;
        const Ptr<IntVec4> position = staged.positions + vertex->index;
        const Ptr<Quadword> st = packet.Skip();
        st->low = vertex.As<u64>(0x08)[0];
        st->words[2] = 0x3F800000;
        MoveQuad(packet.Skip(), staged.colours ? Ptr<IntVec4>(staged.colours + vertex->colour_index)
                                               : staged.flat_colour);
        const Ptr<IntVec4> sent = packet.Skip<IntVec4>();
        MoveQuad(sent, position);
        history = ((static_cast<u32>(position->w.Load()) >> 15) & 1) | ((history << 1) & 6);
        if (history != 0) sent->w = sent->w | static_cast<i32>(kNoDrawingKick);
      }
      strip = strip + (count + 1);
      if (left == 0) {
        Kick(packet);
        return;
      }
      const u32 used = static_cast<u32>(BytesBetween(CurrentBuffer2d(), packet.cursor()));
      if (!style_.packed || used + 48u * strip->vertex_count > kPacketRoom) {
        Kick(packet);
        packet = PacketWriter(CurrentBuffer2d());
      }
    }
  }

 private:
  void WriteHeader(PacketWriter& packet, Ptr<ModelStrip> strip, u16 count) {
    packet.Copy(templates_->set_up_tag);
    packet.Register(style_.tex1, strip->tex1.Load());
    packet.Register(style_.tex0, strip->tex0.Load());
    packet.Register(style_.clamp, gs::Clamp{});
    templates_->strip_tag->words[0] = count | 0x8000u;
    templates_->strip_tag->words[1] =
        TagWord(3, {}) | (static_cast<u32>(strip->prim_bits & style_.prim_mask) << 15);
    packet.Copy(templates_->strip_tag);
  }

  // Only the first kick of a drawing waits for the GS first.
  void Kick(const PacketWriter& packet) {
    if (sync_pending_) {
      sync_pending_ = false;
      sceGsSyncPath(kGsWait, 0);
    }
    Send2d(packet.cursor());
  }

  Ptr<StripTemplates> templates_;
  const StripStyle& style_;
  bool& sync_pending_;
};

// ---- Records of the model

Ptr<PartDataRecord> PartData(Ptr<ModelRecord> model, i32 index) {
  return model->part_data.Load() + index;
}

Ptr<ModelSkinEntry> SkinEntry(Ptr<ModelRecord> model, i32 index) {
  return model->node_references.Load().As<ModelSkinEntry>() + index;
}

Ptr<Matrix4> PartMatrix(Ptr<ModelRecord> model, i32 index) {
  return (model->parts.Load() + index)->node_matrix;
}

// The part data that part i shows in the current animation.
i32 AnimatedPartData(Ptr<ModelRecord> model, i32 i) {
  const Ptr<AnimationChoice> animation = model->animation.Load().As<AnimationChoice>();
  const Ptr<AnimationTrackChoice> tracks = animation->track_tables[animation->current_animation];
  return tracks[i]->part_data;
}

// ---- Lighting

// Each normal's colour: the three lights' cosines, none below 0, weighted by the light colour
// matrix with its ambient row, times the colour scale. vf5 to vf7 hold the light directions turned
// into the part's space, vf8 to vf11 the light colours.
void Light(Ptr<Vec4> normals, Ptr<IntVec4> colours, i32 count, Ptr<Vec4> scale) {
  for (i32 k = 0; k < count; ++k) {
    LoopHead();
    Load(vf19, scale);
    Load(vf16, normals + k);
    ACC = vf5 * vf16.x;
    ACC = ACC + vf6 * vf16.y;
    vf16 = ACC + vf7 * vf16.z;
    vf16 = Max(vf16, vf0.x);
    ACC = vf8 * vf16.x;
    ACC = ACC + vf9 * vf16.y;
    ACC = ACC + vf10 * vf16.z;
    vf16 = ACC + vf11 * vf0.w;
    vf16 = vf16 * vf19;
    vf16 = ToFixed(vf16, 0);
    Store(colours + k, vf16);
  }
}

struct LitFrame : Record {
  SIZE(0x110);
  FIELD(0x000, colour_scale, Vec4);
  FIELD(0x010, fog_offset, Vec4);  // in w
  FIELD(0x020, fog_scale, Vec4);   // in w
  FIELD(0x030, light_directions, Matrix4);
  FIELD(0x070, light_colours, Matrix4);
  FIELD(0x0B0, turned_lights, Matrix4);  // three rows
  FIELD(0x0F0, templates, StripTemplates);
};

struct UnlitFrame : Record {
  SIZE(0x120);
  FIELD(0x000, colour, Vec4);
  FIELD(0x010, colour_words, IntVec4);
  FIELD(0x020, fog_offset, Vec4);
  FIELD(0x030, fog_scale, Vec4);
  FIELD(0x0C0, transform, Matrix4);
  FIELD(0x100, templates, StripTemplates);
};

// Parts with this many positions and normals or fewer are staged in the scratchpad.
constexpr i32 kMostOnScratchpad = 511;

// One part of the lit drawer. The light colour matrix stays in vf8 to vf11 throughout.
void DrawLitPart(Ptr<ModelRecord> model, Ptr<LitFrame> frame, i32 i, bool& sync_pending) {
  const i32 m = AnimatedPartData(model, i);
  const Ptr<PartDataRecord> part = PartData(model, m);
  const Ptr<ModelSkinEntry> skin = SkinEntry(model, m);
  const i32 positions = part->position_count, normals = part->normal_count;
  const bool on_scratchpad = positions + normals <= kMostOnScratchpad;
  const Ptr<IntVec4> staged =
      on_scratchpad ? hw::Scratchpad.As<IntVec4>() : Ptr<IntVec4>(ScreenVertexBuffer);

  Projection run{staged, part->positions};
  if (skin->position_count != 0) {
    LoadPartTransform(PartMatrix(model, skin->part));
    ProjectSingly(run, skin->position_count, kDepthLimit);
  }
  LoadPartTransform(PartMatrix(model, i));
  ProjectInThrees(run, positions - skin->position_count,
                  on_scratchpad ? kNearerDepthLimit : kDepthLimit);
  if (run.outside >= part->position_count) return;

  const Ptr<IntVec4> colours = on_scratchpad ? staged + positions : Ptr<IntVec4>(LitColourBuffer);
  LoadLightColorMatrixVu0(frame->light_colours);
  Ptr<Vec4> normal = part->normals;
  if (skin->normal_count != 0) {
    MatrixMultiply3x3(frame->turned_lights, frame->light_directions, PartMatrix(model, skin->part));
    LoadLightMatrixVu0(frame->turned_lights);
    Light(normal, colours, skin->normal_count, frame->colour_scale);
    normal += skin->normal_count;
  }
  MatrixMultiply3x3(frame->turned_lights, frame->light_directions, PartMatrix(model, i));
  LoadLightMatrixVu0(frame->turned_lights);
  if (on_scratchpad) LoadLightColorMatrixVu0(frame->light_colours);
  Light(normal, colours + skin->normal_count, normals - skin->normal_count, frame->colour_scale);

  StripSender sender(frame->templates, on_scratchpad ? kLitOnScratchpad : kLitInMemory,
                     sync_pending);
  sender.Send(part, {.positions = staged, .colours = colours});
}

}  // namespace

// The light matrices come from the object's matrix pair. A blend between two pairs leaves the
// second's rows in vf10 to vf13, so that its rows 2 and 3 then give the fog, as in the game.
i32 DrawModelSkinned::Body(Ptr<ModelRecord> model) {
  Local<LitFrame> frame;
  MoveQuad(frame->colour_scale, ModelColourScale);
  frame->fog_scale->w = FogParameters->w;
  frame->fog_offset->w = FogParameters->z;
  WriteTemplates(frame->templates);
  bool sync_pending = true;
  LoadVectorPairVu0(frame->fog_offset, frame->fog_scale);
  ComputeObjectMatrices(model.As<ObjectRecord>(), frame->light_directions, frame->light_colours);
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    if ((model->parts.Load() + i)->left_out != 0) continue;
    DrawLitPart(model, frame, i, sync_pending);
  }
  return 0;
}

// One colour for every vertex; the part data is the animation's only when the model says so.
i32 DrawModelSkinnedUnlit::Body(Ptr<ModelRecord> model) {
  Local<UnlitFrame> frame;
  MoveQuad(frame->colour, ModelColourScale);
  VectorToInt(frame->colour_words, frame->colour);
  WriteTemplates(frame->templates);
  bool sync_pending = true;
  frame->fog_offset->w = FogParameters->z;
  frame->fog_scale->w = FogParameters->w;
  LoadVectorPairVu0(frame->fog_offset, frame->fog_scale);
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    if ((model->parts.Load() + i)->left_out != 0) continue;
    const bool animated = (model->model_flags & ModelRecord::kAnimated) != 0;
    const i32 m = animated ? AnimatedPartData(model, i) : i;
    const Ptr<PartDataRecord> part = PartData(model, m);
    const Ptr<ModelSkinEntry> skin = SkinEntry(model, m);
    Projection run{hw::Scratchpad.As<IntVec4>(), part->positions};
    if (skin->position_count != 0) {
      MatrixMultiply(frame->transform, CameraMatrix, PartMatrix(model, skin->part));
      LoadMatrixVu0(frame->transform);
      ProjectSingly(run, skin->position_count, kDepthLimit);
    }
    MatrixMultiply(frame->transform, CameraMatrix, PartMatrix(model, i));
    LoadMatrixVu0(frame->transform);
    ProjectInThrees(run, part->position_count - skin->position_count, kDepthLimit);
    if (run.outside >= part->position_count) continue;
    StripSender sender(frame->templates, kUnlit, sync_pending);
    sender.Send(part,
                {.positions = hw::Scratchpad.As<IntVec4>(), .flat_colour = frame->colour_words});
  }
  return 0;
}

}  // namespace lifted
