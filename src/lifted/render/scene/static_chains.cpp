// The static model chains of the scenery, built once when a mission or arena is loaded: a header of
// VU1 constants, an entry for each drawn part, and an END tag that the frame's build relinks.
#include "lifted/records/object.h"
#include "lifted/render/scene/chain_words.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/machine_assets/routines.h"

namespace lifted {

using namespace scene;

namespace {

constexpr u32 kMatricesUnpack = VifCode::Unpack(UnpackFormat::kV4_32, kVu1ObjectMatrices, 8);
constexpr u32 kRegistersUnpack = VifCode::Unpack(UnpackFormat::kV4_32, kVu1ObjectRegisters, 5);
constexpr u32 kParametersUnpack = VifCode::Unpack(UnpackFormat::kV4_32, kVu1ObjectParameters, 9);

// Three A+D writes behind the fog quadword: FOGCOL, ALPHA_1 and TEST_1.
constexpr gs::GifTag kRegisterTag = PackedTag(3, {gs::GifReg::kAddressData}, gs::Prim{});

using Appender = decltype(AppendStaticPartEntries);

// One object's chain at the cursor, its NEXT tag over the END tag of the chain before it.
void BuildObjectChain(Ptr<ObjectRecord> object, Appender append) {
  const Ptr<ModelChainHeader> start = ModelChainCursor.As<ModelChainHeader>();
  WriteLeadingNext(start.As<DmaTagRecord>());
  object->chain_start = start.As<DmaTagRecord>();
  const Ptr<ModelChainEntry> entries = WriteModelChainHeader(object, start);
  const Ptr<void> after = append(object, entries);
  ModelChainCursor = after.As<u8>();
  object->chain_tail = after.As<DmaTagRecord>() - 1;
}

// The objects of pools 0 and 1 whose blending matches `blended`, the cursor first moved over the
// END tag of the chain before them.
void BuildPoolChains(bool blended) {
  ModelChainCursor = ModelChainCursor.Load() + 16;
  const Ptr<ObjectRecord> pool0 = ObjectPools[0];
  const i32 count0 = CurrentMission->object_counts[0];
  for (i32 j = 0; j < count0; ++j) {
    const Ptr<ObjectRecord> object = pool0 + j;
    if (((object->placement_flags & ObjectRecord::kBlended) != 0) != blended) continue;
    BuildObjectChain(object, AppendStaticPartEntries);
  }
  const i32 count1 = CurrentMission->object_counts[1];
  const Ptr<ObjectRecord> pool1 = ObjectPools[1];
  for (i32 j = 0; j < count1; ++j) {
    const Ptr<ObjectRecord> object = pool1 + j;
    if (((object->placement_flags & ObjectRecord::kBlended) != 0) != blended) continue;
    BuildObjectChain(object, AppendAnimatedPartEntries);
  }
}

}  // namespace

// Only the tags, codes and the GIF tag: the data quadwords between them are the frame's.
Ptr<ModelChainEntry> WriteModelChainHeader::Body(Ptr<ModelRecord>, Ptr<ModelChainHeader> header) {
  header->matrices_codes[3] = kMatricesUnpack;
  header->registers_tag->head = DmaTag{DmaTagId::kCnt, 6}.Head();
  header->matrices_tag->head = DmaTag{DmaTagId::kCnt, 9}.Head();
  header->registers_codes[3] = kRegistersUnpack;
  header->gif_tag->words[0] = static_cast<u32>(kRegisterTag.Encode());
  header->matrices_tag->address = nullptr;
  header->matrices_tag->vif_codes[0] = 0;
  header->matrices_tag->vif_codes[1] = 0;
  header->matrices_codes[0] = 0;
  header->matrices_codes[1] = 0;
  header->matrices_codes[2] = 0;
  header->registers_tag->address = nullptr;
  header->registers_tag->vif_codes[0] = 0;
  header->registers_tag->vif_codes[1] = 0;
  header->registers_codes[0] = 0;
  header->registers_codes[1] = 0;
  header->registers_codes[2] = 0;
  header->gif_tag->words[1] = static_cast<u32>(kRegisterTag.Encode() >> 32);
  header->gif_tag->words[2] = static_cast<u32>(kRegisterTag.regs);
  header->gif_tag->words[3] = static_cast<u32>(kRegisterTag.regs >> 32);
  header->parameters_tag->head = DmaTag{DmaTagId::kCnt, 10}.Head();
  header->parameters_codes[3] = kParametersUnpack;
  header->parameters_tag->address = nullptr;
  header->parameters_tag->vif_codes[0] = 0;
  header->parameters_tag->vif_codes[1] = 0;
  header->parameters_codes[0] = 0;
  header->parameters_codes[1] = 0;
  header->parameters_codes[2] = 0;
  return (header + 1).As<ModelChainEntry>();
}

// Every part, with the shape of its own index; each draw matrix takes the node matrix first.
Ptr<void> AppendStaticPartEntries::Body(Ptr<ModelRecord> model, Ptr<ModelChainEntry> entries) {
  const Ptr<void> base = model->packet_base;
  const u32 shape_count = model->shape_count;
  Ptr<ModelChainEntry> entry = entries;
  if (model->part_count != 0) {
    for (i32 i = 0; i < model->part_count; ++i) {
      LoopHead();
      const Ptr<ModelPart> part = model->parts.Load() + i;
      Vu0MatrixCopy(part->draw_matrix, part->node_matrix);
      const Ptr<ModelPart> drawn = model->parts.Load() + i;
      const Ptr<ShapeEntry> shapes = model->shapes;
      WritePartEntry(entry, drawn, ShapePacket(base, shapes[i]->packet_word, shape_count));
      ++entry;
    }
  }
  WriteEnd(entry.As<DmaTagRecord>());
  return entry.As<DmaTagRecord>() + 1;
}

// Every part, or with an animated model every part that the current animation gives a shape.
Ptr<void> AppendAnimatedPartEntries::Body(Ptr<ModelRecord> model, Ptr<ModelChainEntry> entries) {
  const Ptr<void> base = model->packet_base;
  const u32 shape_count = model->shape_count;
  const i32 parts = model->part_count;
  Ptr<ModelChainEntry> entry = entries;
  if (parts != 0) {
    const u16 flags = model->model_flags;
    for (i32 i = 0; i < parts; ++i) {
      LoopHead();
      i32 shape = i;
      if (flags & ModelRecord::kAnimated) {
        shape = TrackShape(model, i);
        if (shape == AnimationTrack::kNoShape) continue;
      }
      const Ptr<ModelPart> part = model->parts.Load() + i;
      const Ptr<ShapeEntry> shapes = model->shapes;
      WritePartEntry(entry, part, ShapePacket(base, shapes[shape]->packet_word, shape_count));
      ++entry;
    }
  }
  WriteEnd(entry.As<DmaTagRecord>());
  return entry.As<DmaTagRecord>() + 1;
}

void BuildObjectChainsA::Body() {
  BuildPoolChains(false);
  ObjectChainLinkA = nullptr;
}

void BuildObjectChainsB::Body() {
  BuildPoolChains(true);
  ObjectChainLinkB = nullptr;
}

}  // namespace lifted
