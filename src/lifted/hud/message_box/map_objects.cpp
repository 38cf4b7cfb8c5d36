// The chain that draws the mission's objects into the map: a packet for each object shown, a
// header and its part calls, linked one to the next.
#include "lifted/effects/areas/records.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/scene/records.h"
#include "lifted/render/scene/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/machine_assets/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr i32 kHeaderBytes = 0x1C0;
constexpr u16 kHidden = 0x0001;
constexpr u16 kHiddenInMode1 = 0x0020;
constexpr u16 kNotOnMap = 0x0080;  // of the placement flags

enum ChainMode : i32 { kUsual = 0, kAllButMode1Hidden = 1, kAllShown = 2 };

// The map's geometry is blended at a fixed fifth, and never writes depth.
constexpr gs::Alpha kMapBlend{gs::BlendColour::kSource, gs::BlendColour::kDestination,
                              gs::BlendFactor::kFixed, gs::BlendColour::kDestination, 20};
constexpr gs::Test kMapTest{.ate = true,
                            .atst = gs::AlphaTest::kNever,
                            .afail = gs::AlphaFail::kFrameOnly,
                            .zte = true,
                            .ztst = gs::DepthTest::kAlways};

// The words are ORed unmasked: one above 255 spills into the next field.
u64 FogColour(Ptr<MapColourBlock> block) {
  const i64 r = block->r, g = block->g, b = block->b;
  return static_cast<u64>(r | g << 8 | b << 16);
}

void StoreRows(Ptr<Matrix4> to, Ptr<Matrix4> from) {
  using namespace vu0;
  Load(vf16, from->rows[0]);
  Load(vf17, from->rows[1]);
  Load(vf18, from->rows[2]);
  Load(vf19, from->rows[3]);
  Store(to->rows[0], vf16);
  Store(to->rows[1], vf17);
  Store(to->rows[2], vf18);
  Store(to->rows[3], vf19);
}

// What both headers share from the colour vector on: the GS settings, the parameters and the
// area effects' vectors.
void WriteSettings(Ptr<ObjectRecord> object, Ptr<MapObjectHeader> header,
                   Ptr<MapColourBlock> colour) {
  header->fog_colour->reg = static_cast<u64>(gs::Reg::kFogCol);
  header->alpha->reg = static_cast<u64>(gs::Reg::kAlpha_1);
  header->fog_colour->value = FogColour(colour);
  header->test->reg = static_cast<u64>(gs::Reg::kTest_1);
  header->parameters->x = 0;
  header->parameters->y = 0;
  header->test->value = kMapTest.Encode();
  header->parameters->z = static_cast<i32>(object->unk15C.Load().bits);
  header->parameters->w = static_cast<i32>(object->area_effect_count);
  // Slot 0, which is never given out, reads as zero.
  for (i32 k = 0; k < 4; ++k) {
    MoveQuad(header->effects_a[k], AreaEffectSlots[object->area_effects[k]]->position);
  }
  for (i32 k = 0; k < 4; ++k) {
    MoveQuad(header->effects_b[k], AreaEffectSlots[object->area_effects[k]]->colour);
  }
}

bool Shown(Ptr<ObjectRecord> object, i32 number, Ptr<u8> bits, i32 mode) {
  switch (mode) {
    case kUsual:
      if ((object->placement_flags & kNotOnMap) != 0) return false;
      if ((bits[number / 8] & (1 << (number % 8))) == 0) return false;
      return (object->flags & kHidden) == 0;
    case kAllButMode1Hidden: return (object->flags & kHiddenInMode1) == 0;
    case kAllShown:
      if ((object->placement_flags & kNotOnMap) != 0) return false;
      return (object->flags & kHidden) == 0;
    default: return true;
  }
}

// Links the object's packet after the one before it.
struct Chain {
  Ptr<ObjectRecord> last = nullptr;
  bool first = true;

  void Add(Ptr<ObjectRecord> object) {
    if (first) {
      ObjectChainLinkA = object->chain_start.Load().As<void>();
      first = false;
    }
    if (last != nullptr) {
      const Ptr<DmaTagRecord> tail = last->chain_tail;
      tail->head = DmaTag{.id = DmaTagId::kNext}.Head();
      tail->address = object->chain_start.Load().As<void>();
      tail->vif_codes[1] = 0;
      tail->vif_codes[0] = 0;
    }
    last = object;
  }
};

// A machine's parts draw from the matrix of their last pose.
void SettleParts(Ptr<ModelRecord> model) {
  for (i32 j = 0; j < model->part_count; ++j) {
    LoopHead();
    const Ptr<ModelPart> part = model->parts.Load() + j;
    Vu0MatrixCopy(part.As<Matrix4>(), part.As<Matrix4>().PlusBytes(0x40));
  }
}

}  // namespace

Ptr<void> WriteMapObjectHeader::Body(Ptr<ObjectRecord> object, Ptr<void> packet) {
  const Ptr<MapObjectHeader> header = packet.As<MapObjectHeader>();
  Local<Matrix4> scaled;
  Vu0MatrixCopy(scaled, object->draw_record->matrices);
  // Rows 0 to 2 lose the object's scale; row 3 and the second matrix keep it.
  Vu0VectorDivide(scaled->rows[0], scaled->rows[0], object->scale->x);
  Vu0VectorDivide(scaled->rows[1], scaled->rows[1], object->scale->y);
  Vu0VectorDivide(scaled->rows[2], scaled->rows[2], object->scale->z);
  StoreRows(header->matrix_a, scaled);
  StoreRows(header->matrix_b, object->draw_record->matrices.Load() + 1);
  const Ptr<MapColourBlock> colour = object->draw_record->fog.Load().As<MapColourBlock>();
  MoveBlock(header->colour_vector, colour->vector, 16);
  header->alpha->value = kMapBlend.Encode();
  WriteSettings(object, header, colour);
  return packet.PlusBytes(kHeaderBytes);
}

// The matrices are worked out afresh, and the colour is that of what the machine stands on.
Ptr<void> WriteMapMachineHeader::Body(Ptr<ObjectRecord> machine, Ptr<void> packet) {
  const Ptr<MapObjectHeader> header = packet.As<MapObjectHeader>();
  Local<Matrix4[2]> matrices;
  ComputeObjectMatrices(machine, matrices[0], matrices[1]);
  StoreRows(header->matrix_a, matrices[0]);
  StoreRows(header->matrix_b, matrices[1]);
  const Ptr<MapColourBlock> colour = machine->ground->draw_record->fog.Load().As<MapColourBlock>();
  MoveBlock(header->colour_vector, colour->vector, 16);
  header->alpha->value = kMapBlend.Encode();
  WriteSettings(machine, header, colour);
  return packet.PlusBytes(kHeaderBytes);
}

// Pools 0 and 1 by `mode`, then every machine not hidden; the head goes to the second chain.
void BuildMapObjectChain::Body(i32 mode) {
  const Ptr<MissionHeader> mission = CurrentMission;
  const i32 pool0_count = mission->object_counts[0];
  const i32 pool1_count = mission->object_counts[1];
  Local<Vec4> first_position;  // kept, and not read again
  VectorCopy(first_position, MachineObjects[0]->position);
  ObjectChainLinkA = nullptr;
  Chain chain;

  const Ptr<u8> bits[2] = {MapObjectBits0, MapObjectBits1};
  const i32 counts[2] = {pool0_count, pool1_count};
  for (i32 pool = 0; pool < 2; ++pool) {
    Ptr<ObjectRecord> object = ObjectPools[pool];
    for (i32 i = 0; i < counts[pool]; ++i, ++object) {
      LoopHead();
      if (!Shown(object, i, bits[pool], mode)) continue;
      chain.Add(object);
      const Ptr<void> tags = WriteMapObjectHeader(object, object->chain_start.Load().As<void>());
      // The part calls follow the header.
      if (pool == 0) {
        RefreshStaticPartEntries(object, tags.As<ModelChainEntry>());
      } else {
        RefreshAnimatedPartEntries(object, tags.As<ModelChainEntry>());
      }
    }
  }

  for (i32 i = 0; i < PadPlayerCount; ++i) {
    LoopHead();
    const Ptr<ObjectRecord> machine = MachineObjects[i];
    if ((machine->flags & kHidden) != 0) continue;
    chain.Add(machine);
    WriteMapMachineHeader(machine, machine->chain_start.Load().As<void>());
    SettleParts(machine);
    for (i32 k = 0; k < kMachineSubModels; ++k) SettleParts(MachineSubModels[k][i]);
  }

  if (chain.last == nullptr) return;
  const Ptr<DmaTagRecord> tail = chain.last->chain_tail;
  tail->head = DmaTag{.id = DmaTagId::kEnd}.Head();
  tail->vif_codes[1] = 0;
  tail->address = nullptr;
  tail->vif_codes[0] = 0;
}

}  // namespace lifted
