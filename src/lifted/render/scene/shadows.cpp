// The scene's shadows: the flat shadows of the entities' objects, and each machine's silhouette
// rendered into a texture and laid over what the machine stands on.
#include "lifted/collision/pass/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/records/camera.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/decals/routines.h"
#include "lifted/render/environments/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/scene/chain_words.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/machine_assets/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

using namespace scene;

namespace {

// Draws the scene's shadows in two ways. BuildPlanarShadowChains flattens the parts of each
// casting object onto its shadow plane and links the objects' chains into one list;
// DrawSceneShadows sends that list first, from ObjectChainLinkD, so the build must come before the
// draw. Then, machine by machine, DrawMachineShadow poses the silhouette, renders it into the
// decal texture, collects the objects under the machine and draws a decal on each. The machines
// share one scratch point and receiver list, which are filled anew each time.
GLOBAL(0x2FC680, ShadowMatrixOfFrame, Matrix4);  // The frame's matrix, its depth biased.
GLOBAL(0x4D6E64, ShadowDepthBias, F32);

struct GroundRecord : Record {
  FIELD(0x154, receivers, Ptr<ReceiverNode>);
};

constexpr u16 kCastsNoShadow =
    ObjectRecord::kNotDrawn | ObjectRecord::kFinished | ObjectRecord::kHiddenByArea | 0x0080;
// Finished objects cast no shadow but can still receive one, since kFinished stands in the mask
// above and not in this one.
constexpr u16 kReceivesNothing = ObjectRecord::kNotDrawn | ObjectRecord::kHiddenByArea;

constexpr F32 kSilhouetteHeight = F32::FromBits(0x428C0000);      // 70.0
constexpr F32 kReceiverMargin = F32::FromBits(0x40A00000);        // 5.0
constexpr F32 kReceiverBand = F32::FromBits(0x41200000);          // 10.0
constexpr F32 kDecalStrength = F32::FromBits(0x3E800000);         // 0.25
constexpr F32 kDecalDepthStep = F32::FromBits(0x447A0000);        // 1000.0
constexpr i32 kNearScreenLow = 0x6000, kNearScreenHigh = 0xE000;  // 512 pixels round the centre
constexpr i32 kMaxReceivers = 168;

// The node matrix of the object's part flattened onto the plane at `height`.
void FlattenPart(Ptr<ModelPart> to, Ptr<ModelPart> from, F32 height) {
  Vu0MatrixCopy(to->draw_matrix, from->node_matrix);
  const Ptr<F32> m = to.As<F32>();
  // With the second row and the y column cleared, a vertex's local height drops out: points at
  // local y 0 and 50 with the same x and z land on one spot at `height`.
  m[7] = 0.0f, m[6] = 0.0f, m[5] = 0.0f, m[4] = 0.0f, m[1] = 0.0f, m[9] = 0.0f;
  m[13] = height;
}

void WaitForChannel(Ptr<hw::DmaChannel> channel) {
  while (channel->Busy()) LoopHead();
}

// The shadow point: the machine's x and z at its shadow plane's height.
bool IsNearScreen(Ptr<Vec4> point, Ptr<IntVec4> screen) {
  ProjectToScreen(point, screen);
  const i32 x = screen->x, y = screen->y;
  return x >= kNearScreenLow && static_cast<u32>(x) <= kNearScreenHigh && y >= kNearScreenLow &&
         static_cast<u32>(y) <= kNearScreenHigh;
}

// What lies under the machine within the band of 10 round the shadow point's height.
i32 CollectReceivers(Ptr<ObjectRecord> machine, Ptr<Vec4> point, Ptr<Ptr<ObjectRecord>> list) {
  i32 count = 0;
  for (Ptr<ReceiverNode> node = machine->ground.As<GroundRecord>()->receivers; node;
       node = node->next) {
    LoopHead();
    const Ptr<ObjectRecord> receiver = node->object;
    if (receiver->placement_flags & ObjectRecord::kReceivesNoShadow) continue;
    if (receiver->flags & kReceivesNothing) continue;
    const F32 radius = receiver->draw_record->radius + kReceiverMargin;
    if (OutsideRadiusXZ(receiver, point, radius) != 0) continue;
    const F32 y = point->y;
    // With the point at y 20, a receiver whose highest_y is 10 is kept and one at 9 is dropped; on
    // the upper side a lowest_y of 30 is kept and 31 is dropped.
    if (y - kReceiverBand > receiver->highest_y) continue;
    if (receiver->lowest_y > y + kReceiverBand) continue;
    // The game's list has room for 168; more would run over its frame.
    if (count == kMaxReceivers) break;
    list[count++] = receiver;
  }
  return count;
}

void DrawMachineShadow(i32 i, Ptr<Vec4> point, Ptr<IntVec4> screen,
                       Ptr<Ptr<ObjectRecord>> receivers) {
  const Ptr<ObjectRecord> machine = &MachineObjects[i];
  if (machine->flags & ObjectRecord::kNotDrawn) return;
  VectorCopy(point, machine->position);
  point->y = machine->shadow_plane_y;
  // Leaving here comes before this method changes any GS state, so nothing has to be restored.
  if (!IsNearScreen(point, screen)) return;
  PrepareDecalTexture();
  // The machine's chain refers to these matrices by address, so they must hold the current pose
  // before the chain is sent.
  BuildShadowPartMatrices(i);
  sceGsSyncPath(0, 0);
  if (MachineShadowChains[i]) KickVif1Chain(MachineShadowChains[i]);
  // Runs on the CPU while the chain may still be drawing; the waits below hold back the next
  // change of GS state until it is done.
  const i32 count = CollectReceivers(machine, point, receivers);
  WaitForChannel(hw::Vif1Channel);
  WaitForChannel(hw::GifChannel);
  sceGsSyncPath(0, 0);
  RestoreDrawEnvAfterDecal();
  sceGsSyncPath(0, 0);
  SetPixelTest(1, gs::AlphaTest::kNever, 0, gs::AlphaFail::kFrameOnly, 0, 0, 1,
               gs::DepthTest::kGreaterEqual, 1);
  sceGsSyncPath(0, 0);
  // The texture was just rendered, so texels cached from its earlier content must go before the
  // decals sample it.
  FlushGsTextureCache();
  // With no receivers the method still has to come this far, as the draw environment must be
  // restored after the silhouette.
  if (count <= 0) return;
  // Machine 0 gets 1000 and machine 1 gets 2000, so each machine's decals have a depth value of
  // their own.
  const F32 depth = ToFloat(i) * kDecalDepthStep + kDecalDepthStep;
  for (i32 k = 0; k < count; ++k) {
    DrawMachineDecal(receivers[k], receivers[k]->aux.As<ModelMeshSet>(), machine, kDecalStrength,
                     depth);
  }
}

}  // namespace

// The flat shadows of pool 2 through the biased frame matrix: each object's auxiliary chain gets
// its head, its flattened matrices and its shape tags, and is linked behind the one before.
void BuildPlanarShadowChains::Body() {
  const i32 count = CurrentMission->entity_count;
  Ptr<ObjectRecord> object = ObjectPools[2];
  Ptr<ModelRecord> aux = EntityAuxRecords;
  // Stays null if no object casts, and DrawSceneShadows then has no flat shadows to send.
  ObjectChainLinkD = nullptr;
  bool first = true;
  // Biasing a copy leaves CameraMatrixOfFrame unchanged; that matrix must already be the current
  // frame's.
  Vu0MatrixCopy(ShadowMatrixOfFrame, CameraMatrixOfFrame);
  ShadowMatrixOfFrame->translation->z = ShadowMatrixOfFrame->translation->z + ShadowDepthBias;
  Ptr<ModelRecord> previous = nullptr;
  for (i32 k = 0; k < count; ++k, ++object, ++aux) {
    LoopHead();
    if (object->flags & kCastsNoShadow) continue;
    if (first) {
      first = false;
      ObjectChainLinkD = aux->chain_start.Load();
    }
    // If objects 0 and 2 cast and 1 does not, the tail of 0 links straight to the start of 2; the
    // END is written once, after the loop, on the last casting object.
    if (previous) LinkSlot(previous->chain_tail, aux->chain_start);
    for (i32 j = 0; j < object->part_count; ++j) {
      LoopHead();
      FlattenPart(aux->parts.Load() + j, object->parts.Load() + j, object->shadow_plane_y);
    }
    PacketWriter head(aux->chain_start);
    head.Dma({DmaTagId::kCnt, 1});
    head.Words(0, 0, 0, VifCode::Unpack(UnpackFormat::kV4_32, kVu1PassMatrix, 4));
    head.Dma({DmaTagId::kRef, 4, ShadowMatrixOfFrame});
    Ptr<ModelChainEntry> entry = head.cursor().As<ModelChainEntry>();
    for (i32 j = 0; j < object->part_count; ++j) {
      LoopHead();
      const u8 shape = TrackShape(object, j);
      if (shape == AnimationTrack::kNoShape) continue;
      FlattenPart(aux->parts.Load() + j, object->parts.Load() + j, object->shadow_plane_y);
      const Ptr<DmaTagRecord> tag = entry->shape_tag;
      // A left-out part gets a CNT tag, which lets the DMA run on to the next entry without
      // calling a shape, so its entry can stay in the chain.
      if ((object->parts.Load() + j)->left_out != 0) {
        tag->head = kCntHead;
        tag->address = nullptr;
      } else {
        tag->head = kCallHead;
        tag->address =
            ShapePacket(aux->packet_base, aux->shapes.Load()[shape]->packet_word, aux->shape_count);
      }
      tag->vif_codes[0] = 0;
      tag->vif_codes[1] = 0;
      ++entry;
    }
    previous = aux;
  }
  if (previous) WriteEnd(previous->chain_tail);
}

// The silhouette models take the source models' poses with the machine moved to the origin of the
// plane, 70 up.
void BuildShadowPartMatrices::Body(i32 machine) {
  // The two lists pair by index, the body and then the six slots, so a change to one needs the
  // same change in the other and in the loop's count of 7.
  const Ptr<ModelRecord> sources[] = {&MachineObjects[machine],      &MachineSubModels[0][machine],
                                      &MachineSubModels[1][machine], &MachineSubModels[2][machine],
                                      &MachineSubModels[3][machine], &MachineSubModels[4][machine],
                                      &MachineSubModels[5][machine]};
  const Ptr<ModelRecord> silhouettes[] = {
      &SecondBodyModels[machine],   &SecondSubModels[0][machine], &SecondSubModels[1][machine],
      &SecondSubModels[2][machine], &SecondSubModels[3][machine], &SecondSubModels[4][machine],
      &SecondSubModels[5][machine]};
  for (i32 pair = 0; pair < 7; ++pair) {
    const Ptr<ModelRecord> source = sources[pair], silhouette = silhouettes[pair];
    if (source->part_count == 0) continue;
    for (i32 j = 0; j < source->part_count; ++j) {
      LoopHead();
      Vu0MatrixCopy((silhouette->parts.Load() + j)->draw_matrix,
                    (source->parts.Load() + j)->node_matrix);
      const Ptr<Vec4> translation = (silhouette->parts.Load() + j)->draw_matrix->translation;
      // Each part's height is replaced, not shifted, while its rotation stays.
      translation->y = kSilhouetteHeight;
      const F32 z = translation->z;
      // With the machine at x 500 a part at x 512 ends at 12, so the silhouette keeps its place in
      // the texture wherever the machine goes.
      translation->x = translation->x - MachineObjects[machine]->position->x;
      translation->z = z - MachineObjects[machine]->position->z;
    }
  }
}

void DrawSceneShadows::Body(i32 draw) {
  if (draw == 0) return;
  Local<Vec4> point;
  Local<IntVec4> screen;
  Local<Ptr<ObjectRecord>[kMaxReceivers]> receivers;
  if (ObjectChainLinkD) KickVif1Chain(ObjectChainLinkD);
  // The chain must be through before the blend and pixel test change, or flat shadows still in
  // flight would be drawn with the machines' settings.
  WaitForChannel(hw::Vif1Channel);
  sceGsSyncPath(0, 0);
  SetTextureAlpha(0x80, 1, 0x80);
  SetAlphaBlend(gs::BlendColour::kZero, gs::BlendColour::kSource, gs::BlendFactor::kSourceAlpha,
                gs::BlendColour::kDestination, 0, 1);
  SetPixelTest(1, gs::AlphaTest::kNotEqual, 0, gs::AlphaFail::kKeep, 0, 0, 1,
               gs::DepthTest::kGreaterEqual, 1);
  for (i32 i = 0; i < MachineCount; ++i) {
    LoopHead();
    // With two pad players, a withdrawn machine 1 still goes on to DrawMachineShadow and a
    // withdrawn machine 3 does not.
    if (i >= PadPlayerCount && PlayerRecords[i]->withdrawn != 0) continue;
    DrawMachineShadow(i, point, screen, receivers);
  }
  sceGsSyncPath(0, 0);
}

}  // namespace lifted
