// What a scene build rewrites in an object's static chain every frame: the header's constants, the
// parts' draw matrices and the tag that draws each part's shape.
#include <optional>

#include "lifted/kit/vu0.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/scene/chain_words.h"
#include "lifted/sdk/vu0/routines.h"

namespace lifted {

using namespace scene;
using namespace vu0;

namespace {

constexpr u64 kOpaqueAlpha = gs::Alpha{.a = gs::BlendColour::kZero,
                                       .b = gs::BlendColour::kZero,
                                       .c = gs::BlendFactor::kSourceAlpha,
                                       .d = gs::BlendColour::kSource}
                                 .Encode();
constexpr u64 kOpaqueTest =
    gs::Test{
        .ate = true, .atst = gs::AlphaTest::kNotEqual, .zte = true, .ztst = gs::DepthTest::kGreater}
        .Encode();
constexpr u64 kBlendedTest = gs::Test{.ate = true,
                                      .atst = gs::AlphaTest::kGreaterEqual,
                                      .aref = 0x80,
                                      .afail = gs::AlphaFail::kFrameOnly,
                                      .zte = true,
                                      .ztst = gs::DepthTest::kGreaterEqual}
                                 .Encode();

void StoreMatrix(Ptr<Matrix4> to, Ptr<Matrix4> from) {
  LoadRows(vf16, from);
  StoreRows(to, vf16);
}

// FOGCOL from the fog record, then the blending and the tests of the object's kind, the object's
// parameters and its four area effects: what both header fills share after the matrices.
void FillHeaderConstants(Ptr<ObjectRecord> object, Ptr<ModelChainHeader> header,
                         Ptr<FogRecord> (*fog_of)(Ptr<ObjectRecord>)) {
  MoveBlock(header->fog, &fog_of(object)->microprogram_fog, 16);
  const u16 placement = object->placement_flags;
  const Ptr<FogRecord> fog = fog_of(object);
  const i64 green = fog->green, blue = fog->blue, red = fog->red;
  header->fog_colour->words[2] = static_cast<u32>(gs::Reg::kFogCol);
  header->fog_colour->words[3] = 0;
  header->fog_colour->low = static_cast<u64>(red | green << 8 | blue << 16);
  if (placement & ObjectRecord::kBlended) {
    const u32 row = object->info.As<PlacementRecord>()->alpha_row;
    header->alpha->words[2] = static_cast<u32>(gs::Reg::kAlpha_1);
    header->alpha->words[3] = 0;
    header->alpha->low = ObjectAlphaTable[static_cast<i32>(row)];
    header->test->low = kBlendedTest;
    header->test->words[2] = static_cast<u32>(gs::Reg::kTest_1);
  } else {
    header->alpha->low = kOpaqueAlpha;
    header->alpha->words[2] = static_cast<u32>(gs::Reg::kAlpha_1);
    header->alpha->words[3] = 0;
    header->test->low = kOpaqueTest;
    header->test->words[2] = static_cast<u32>(gs::Reg::kTest_1);
  }
  header->test->words[3] = 0;
  header->parameters[0] = object->phase.Load().bits;
  header->parameters[1] = object->unk144.Load().bits;
  header->parameters[2] = object->unk15C.Load().bits;
  header->parameters[3] = object->area_effect_count;
  for (i32 i = 0; i < 4; ++i) {
    const Ptr<AreaEffectEntry> effect = AreaEffectEntryAt(object->area_effects[i]);
    header->effect_positions[i]->low = effect->position->low;
    header->effect_positions[i]->high = effect->position->high;
  }
  for (i32 i = 0; i < 4; ++i) {
    const Ptr<AreaEffectEntry> effect = AreaEffectEntryAt(object->area_effects[i]);
    header->effect_extras[i]->low = effect->extra->low;
    header->effect_extras[i]->high = effect->extra->high;
  }
}

Ptr<FogRecord> OwnFog(Ptr<ObjectRecord> object) { return object->draw_record->fog; }
Ptr<FogRecord> GroundFog(Ptr<ObjectRecord> object) { return object->ground->draw_record->fog; }

// The track's shape of part i, or nothing for a part that the track leaves without an entry.
std::optional<i32> DrawnTrackShape(Ptr<ObjectRecord> object, i32 i) {
  const i32 shape = TrackShape(object, i);
  if (shape == AnimationTrack::kNoShape) return std::nullopt;
  return shape;
}

// The walk that the three refreshes share. `shape_of` gives a part's shape, or nothing to skip it:
// only a shape read from the track can skip a part, so part 255 of a static walk is drawn.
template <class ShapeOf>
Ptr<ModelChainEntry> RefreshEntries(Ptr<ObjectRecord> object, Ptr<ModelChainEntry> entries,
                                    bool second_set, bool maskable, ShapeOf shape_of) {
  Ptr<ModelChainEntry> entry = entries;
  if (object->part_count == 0) return entry;
  const Ptr<void> base =
      second_set ? object->second_packet_base.Load() : object->packet_base.Load();
  const u32 shape_count = object->shape_count;
  for (i32 i = 0; i < object->part_count; ++i) {
    LoopHead();
    const std::optional<i32> shape = shape_of(i);
    if (!shape) continue;
    const Ptr<ModelPart> part = object->parts.Load() + i;
    Vu0MatrixCopy(part->draw_matrix, part->node_matrix);
    const Ptr<DmaTagRecord> tag = entry->shape_tag;
    if (maskable && (object->parts.Load() + i)->left_out != 0) {
      tag->head = kCntHead;
      tag->address = nullptr;
    } else {
      const Ptr<ShapeEntry> shapes =
          second_set ? object->second_shapes.Load() : object->shapes.Load();
      tag->head = kCallHead;
      tag->address = ShapePacket(base, shapes[*shape]->packet_word, shape_count);
    }
    tag->vif_codes[0] = 0;
    tag->vif_codes[1] = 0;
    ++entry;
  }
  return entry;
}

}  // namespace

// Matrix A is the first of the placement's pair with its axes divided by the object's scale.
Ptr<ModelChainEntry> FillModelChainHeader::Body(Ptr<ObjectRecord> object,
                                                Ptr<ModelChainHeader> header) {
  Local<Matrix4> placement;
  Vu0MatrixCopy(placement, object->draw_record->matrices);
  Vu0VectorDivide(&placement->rows[0], &placement->rows[0], object->scale->x);
  Vu0VectorDivide(&placement->rows[1], &placement->rows[1], object->scale->y);
  Vu0VectorDivide(&placement->rows[2], &placement->rows[2], object->scale->z);
  StoreMatrix(header->matrix_a, placement);
  StoreMatrix(header->matrix_b, object->draw_record->matrices.Load() + 1);
  FillHeaderConstants(object, header, OwnFog);
  return (header + 1).As<ModelChainEntry>();
}

// The same, with the object's computed pair and the fog of the ground it stands on.
Ptr<ModelChainEntry> FillComputedModelChainHeader::Body(Ptr<ObjectRecord> object,
                                                        Ptr<ModelChainHeader> header) {
  Local<Matrix4[2]> matrices;
  ComputeObjectMatrices(object, matrices, matrices + 1);
  StoreMatrix(header->matrix_a, matrices);
  StoreMatrix(header->matrix_b, matrices + 1);
  FillHeaderConstants(object, header, GroundFog);
  return (header + 1).As<ModelChainEntry>();
}

// Shape i for part i, from the set that the object's flags choose.
Ptr<ModelChainEntry> RefreshStaticPartEntries::Body(Ptr<ObjectRecord> object,
                                                    Ptr<ModelChainEntry> entries) {
  const bool second = object->flags & ObjectRecord::kUsesSecondShapes;
  return RefreshEntries(object, entries, second, false,
                        [](i32 i) { return std::optional<i32>(i); });
}

// As the static refresh, with the current animation's shapes while the model asks for them.
Ptr<ModelChainEntry> RefreshAnimatedPartEntries::Body(Ptr<ObjectRecord> object,
                                                      Ptr<ModelChainEntry> entries) {
  const bool second = object->flags & ObjectRecord::kUsesSecondShapes;
  return RefreshEntries(object, entries, second, false, [object](i32 i) -> std::optional<i32> {
    if (object->model_flags & ModelRecord::kAnimated) return DrawnTrackShape(object, i);
    return i;
  });
}

// Always the track's shapes from the first set; a part marked left out draws nothing.
Ptr<ModelChainEntry> RefreshComputedPartEntries::Body(Ptr<ObjectRecord> object,
                                                      Ptr<ModelChainEntry> entries) {
  return RefreshEntries(object, entries, false, true,
                        [object](i32 i) { return DrawnTrackShape(object, i); });
}

}  // namespace lifted
