// The frame's chain of the dynamic objects: each object's static chain refreshed and linked behind
// the one before it, farthest first, with the depth markers and the machines' texture uploads in
// between.
#include "lifted/flow/memory/work_areas.h"
#include "lifted/kit/floats.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/records/screen.h"
#include "lifted/render/scene/chain_words.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/machine_assets/routines.h"

namespace lifted {

using namespace scene;

namespace {

GLOBAL(0x1C1B4F0, DepthMarkerPackets, u8[8][384]);

// What the markers draw: the picture shown last, blended over the scene behind it.
constexpr gs::Alpha kMarkerBlend{.a = gs::BlendColour::kSource,
                                 .b = gs::BlendColour::kDestination,
                                 .c = gs::BlendFactor::kSourceAlpha,
                                 .d = gs::BlendColour::kDestination};
constexpr gs::Test kMarkerTest{.ate = true,
                               .atst = gs::AlphaTest::kNever,
                               .afail = gs::AlphaFail::kFrameOnly,
                               .zte = true,
                               .ztst = gs::DepthTest::kGreater};
constexpr gs::Tex1 kMarkerFilter{.mmag = true, .mmin = gs::MinFilter::kLinear};
constexpr gs::Tex0 MarkerTexture(u32 base) {
  return {.tbp0 = base,
          .tbw = kScreenWidth / 64,
          .tw = 10,
          .th = 8,
          .tcc = true,
          .cbp = 0x3F04,
          .cld = gs::ClutLoad::kIfNotCbp0};
}
constexpr u32 kSecondPicture = 0x8C0;  // 640 x 224 x 4 bytes on, in blocks
constexpr gs::Prim kMarkerSprite{.type = gs::PrimType::kSprite, .tme = true, .abe = true};
constexpr u32 kMarkerProgram = 0x5C0 * 8;  // in bytes of VU1 micro memory
constexpr u32 kMarkerPacketAt = 0x100;     // in VU1, from TOPS

constexpr F32 kTexelsPerPixel = F32::FromBits(0x3A800000);  // 1/1024
constexpr F32 kMarkerWidth = F32::FromBits(0x44200000);     // 640.0
constexpr F32 kMarkerRows = F32::FromBits(0x3F600000);      // 0.875: 224 of the 256 rows
constexpr u32 kMarkerLeft = 0x6BF8, kMarkerRight = 0x93F8;  // 1727.5 and 2367.5
constexpr u32 kHalfLine = 8;

struct Machine {
  Ptr<ObjectRecord> object;
  i32 viewer_slot;
  bool restore_allowed;  // Arenas with pool-2 objects, or more than one always-drawn machine.
};

// The machine's own part entries, of the current animation's shapes: the parts that the viewer's
// own machine leaves out draw nothing.
void RewriteMachineEntries(const Machine& machine, Ptr<ModelChainEntry> entries) {
  const Ptr<ObjectRecord> object = machine.object;
  const i32 parts = object->part_count;
  if (parts == 0) return;
  const Ptr<AnimationState> animation = object->animation;
  Ptr<ModelChainEntry> entry = entries;
  for (i32 i = 0; i < parts; ++i) {
    LoopHead();
    const Ptr<AnimationTrack> tracks = animation->track_table[animation->current_animation];
    const u8 shape = tracks[i]->node_id;
    if (shape == AnimationTrack::kNoShape) continue;
    const Ptr<DmaTagRecord> tag = entry->shape_tag;
    if (machine.viewer_slot == object->player && (object->parts.Load() + i)->left_out != 0) {
      tag->head = kCntHead;
      tag->address = nullptr;
    } else {
      // The main model's shape words are addresses already.
      const Ptr<ShapeEntry> shapes = object->shapes;
      tag->head = kCallHead;
      tag->address = Ptr<void>(shapes[shape]->packet_word);
    }
    tag->vif_codes[0] = 0;
    tag->vif_codes[1] = 0;
    ++entry;
  }
}

void CopyNodeMatrices(Ptr<ModelRecord> model) {
  for (i32 i = 0; i < model->part_count; ++i) {
    LoopHead();
    const Ptr<ModelPart> part = model->parts.Load() + i;
    Vu0MatrixCopy(part->draw_matrix, part->node_matrix);
  }
}

// A machine whose slot is at least the always-drawn count brings its own textures: its chain is
// wrapped in an upload of its slot's set and, after it, one of the common set.
Ptr<DmaTagRecord> AppendMachine(const Machine& machine, Ptr<DmaTagRecord> slot) {
  const Ptr<ObjectRecord> object = machine.object;
  Ptr<DmaTagRecord> start;
  if (object->player < PadPlayerCount) {
    start = object->chain_start;
  } else {
    const Ptr<u8> upload = PlayerTextureChains[object->player];
    if (slot) {
      LinkSlot(slot, upload);
    } else {
      ObjectChainLinkA = upload;
    }
    const Ptr<DmaTagRecord> end = RebuildTextureUploadChain(PlayerTextureChains[object->player],
                                                            PlayerTextureFiles[object->player]);
    start = object->chain_start;
    LinkSlot(end, start);
  }
  RewriteMachineEntries(machine,
                        FillComputedModelChainHeader(object, start.As<ModelChainHeader>()));
  CopyNodeMatrices(object);
  for (i32 g = 0; g < kMachineSubModels; ++g)
    CopyNodeMatrices(&MachineSubModels[g][object->player]);

  if (object->player < PadPlayerCount) return object->chain_tail;
  if (!machine.restore_allowed && PadPlayerCount <= 1) return object->chain_tail;
  const Ptr<DmaTagRecord> tail = object->chain_tail;
  LinkSlot(tail, TextureRestoreChains[object->player]);
  return RebuildTextureUploadChain(TextureRestoreChains[object->player], SavedGsMemory);
}

}  // namespace

// The packet of marker `marker`, linked behind `slot`: the last picture, drawn over everything
// nearer than the marker's depth. Returns the packet's END tag.
Ptr<DmaTagRecord> BuildDepthMarkerPacket::Body(Ptr<DmaTagRecord> slot, i32 marker, u32 gs_depth) {
  const bool odd = OddField != 0;
  const Ptr<void> at = DepthMarkerPackets[marker];
  LinkSlot(slot, at);
  const gs::Tex0 texture = MarkerTexture(ShownBuffer[0] != 0 ? kSecondPicture : 0);
  PacketWriter packet(at);
  packet.Dma({DmaTagId::kCnt, 14});
  packet.Words(0, 0, 0,
               VifCode::Unpack(UnpackFormat::kV4_32, kMarkerPacketAt, 12,
                               {.zero_extend = true, .add_tops = true}));
  packet.Gif(PackedTag(4, {gs::GifReg::kAddressData}, gs::Prim{}));
  packet.Register(gs::Reg::kAlpha_1, kMarkerBlend);
  packet.Register(gs::Reg::kTest_1, kMarkerTest);
  packet.Register(gs::Reg::kTex1_1, kMarkerFilter);
  packet.Register(gs::Reg::kTex0_1, texture);
  // The game names XYZF2 for the corners; their fog words are 16.
  packet.Gif(
      PackedTag(2, {gs::GifReg::kSt, gs::GifReg::kRgbaq, gs::GifReg::kXyzf2}, kMarkerSprite));
  const Ptr<DepthMarker> record = &DepthMarkerTable[marker];
  const u32 top = odd ? ScreenY(0) : ScreenY(0) - kHalfLine;
  const u32 bottom = odd ? ScreenY(kFieldLines) : ScreenY(kFieldLines) - kHalfLine;
  for (i32 corner = 0; corner < 2; ++corner) {
    const F32 inset = record->inset;
    const F32 s = corner == 0 ? inset * kTexelsPerPixel : (kMarkerWidth - inset) * kTexelsPerPixel;
    packet.Stq(s, corner == 0 ? F32(0.0f) : kMarkerRows);
    const u32 alpha = record->alpha;
    packet.Rgba(128, 128, 128, alpha);
    packet.Position(corner == 0 ? kMarkerLeft : kMarkerRight, corner == 0 ? top : bottom, gs_depth,
                    16);
  }
  packet.Words(0, 0, 0, VifCode::Mscal(kMarkerProgram));
  const Ptr<DmaTagRecord> end = packet.Dma({DmaTagId::kEnd});
  return end;
}

void BuildScene3dPackets::Body(i32 tail_mode, i32 viewer_slot) {
  const bool markers_on = GameModeFlags->depth_markers != 0;
  const Ptr<MissionHeader> mission = CurrentMission;
  ObjectChainLinkA = nullptr;
  const Machine machine_defaults{nullptr, viewer_slot, mission->entity_count != 0};
  bool first = true;
  i32 next_marker = 0;
  Ptr<DmaTagRecord> slot = nullptr;
  const i32 count = DepthSortCount;
  if (count > 0) {
    for (i32 k = 0;; ++k) {
      LoopHead();
      const Ptr<ObjectRecord> object = DepthSortObjects[k];
      if (first) {
        first = false;
        ObjectChainLinkA = object->chain_start;
      }
      if (markers_on && next_marker < DepthMarkerCount &&
          DepthMarkerTable[next_marker]->active != 0) {
        // A marker that comes before the first linked object has nowhere to go and is dropped.
        const F32 depth = DepthMarkerTable[next_marker]->depth;
        if (depth > DepthSortEntries[k]->key) {
          if (slot) {
            slot =
                BuildDepthMarkerPacket(slot, next_marker, DepthMarkerTable[next_marker]->gs_depth);
          }
          ++next_marker;
        }
      }
      if (slot) LinkSlot(slot, object->chain_start);
      switch (object->kind) {
        case 1:
          RefreshStaticPartEntries(
              object, FillModelChainHeader(object, object->chain_start.As<ModelChainHeader>()));
          slot = object->chain_tail;
          break;
        case 2:
          RefreshAnimatedPartEntries(
              object, FillModelChainHeader(object, object->chain_start.As<ModelChainHeader>()));
          slot = object->chain_tail;
          break;
        case 3:
          RefreshComputedPartEntries(
              object,
              FillComputedModelChainHeader(object, object->chain_start.As<ModelChainHeader>()));
          slot = object->chain_tail;
          break;
        case 4: {
          Machine machine = machine_defaults;
          machine.object = object;
          slot = AppendMachine(machine, slot);
          break;
        }
        default:
          // Left out of the chain: the NEXT just written is overwritten by the next object linked.
          break;
      }
      if (k + 1 >= DepthSortCount) break;
    }
  }
  if (!slot) return;
  if (tail_mode != 0) {
    LinkSlot(slot, SceneChainTail);
  } else {
    WriteEnd(slot);
  }
}

}  // namespace lifted
