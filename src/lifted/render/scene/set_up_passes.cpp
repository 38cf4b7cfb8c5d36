// The machines' silhouette chains, built once per mission, and the small view that each mission
// frame renders before its scene.
#include "lifted/flow/memory/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/library/support/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/environments/routines.h"
#include "lifted/render/models/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/part_refs/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/scene/chain_words.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/machine_assets/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

using namespace scene;

namespace {

// Lays out one DMA chain per machine for its silhouette, and renders a small view that follows the
// camera's turn but not its position. BuildMachineShadowChains computes one projection for all
// machines, then appends each chain at ModelChainCursor, the body first and then the used slots.
// The chains refer to the projection and the part matrices by address, so rewriting those matrices
// later poses the silhouette without a rebuild. RenderPass switches to its own colour and depth
// buffers, sends its chains one after another, then puts the scene's depth buffer and draw
// environment back.
GLOBAL(0x2FC080, ShadowProjectionMatrix, Matrix4);
GLOBAL(0x4D6E68, ShadowTilt, F32);  // radians about x

// The slot cases of the game's table, each also entered one word early.
constexpr u32 kSlotCases[6] = {0x135FD0, 0x135FEC, 0x136008, 0x136024, 0x136040, 0x13605C};

// The off-screen view.
GLOBAL(0x1C1B430, OffScreenPacket, Quadword[3]);
GLOBAL(0x4C9BF0, OffScreenTranslation, Vec4[2]);
GLOBAL(0x4D6E40, ViewFarthestDepth, F32);
GLOBAL(0x4C7FC0, OffScreenSetUpChain, Quadword);
GLOBAL(0x2FCC00, ReplayCameraRecord, CameraRecord);

constexpr F32 kScreenDistance = F32::FromBits(0x44200000);  // 640.0
constexpr F32 kScreenCentre = F32::FromBits(0x45000000);    // 2048.0
constexpr F32 kNearPlane = F32::FromBits(0x3F800000);       // 1.0
constexpr F32 kFarPlane = F32::FromBits(0x47800000);        // 65536.0

constexpr i32 kViewSize = 64;
constexpr i32 kDepthFormat = 0x31;                                // 24-bit Z
constexpr i32 kViewDepthBase = 0x3BC0, kViewColourBase = 0x3C00;  // in blocks
// The depth register counts in pages of 32 blocks: 0x3BC0 / 32 is 0x1DE, so both constants name
// the same memory. At 64 x 64 and four bytes a pixel the depth takes 0x40 blocks and ends where
// the colour begins at 0x3C00; a larger view would run into it.
constexpr i32 kViewDepthPage = 0x1DE, kSceneDepthPage = 0x8C;

struct CameraAngles : Record {
  FIELD(0x20, x, F32);
  FIELD(0x24, y, F32);
};

// An entry of a silhouette: the silhouette part's matrix, or the substitute when the source part is
// marked, and the silhouette model's shape.
Ptr<ModelChainEntry> AppendSilhouette(Ptr<ModelRecord> source, Ptr<ModelRecord> silhouette,
                                      Ptr<ModelChainEntry> entry, bool offsets) {
  const i32 parts = source->part_count;
  for (i32 i = 0; i < parts; ++i) {
    LoopHead();
    // Shape numbers come from the source but index the silhouette's shapes, and parts pair up by
    // index, so both models need the same layout.
    const u8 shape = TrackShape(source, i);
    if (shape == AnimationTrack::kNoShape) continue;
    PacketWriter packet(entry);
    packet.Dma({DmaTagId::kCnt, 1});
    packet.Words(0, 0, 0, kPartMatrixUnpack);
    const Ptr<ModelPart> marked = source->parts.Load() + i;
    // The mark is read at build time, so the choice of matrix stays fixed in the chain until it is
    // built again.
    const Ptr<void> matrix = marked->left_out != 0 ? Ptr<void>(LeftOutPartBlock)
                                                   : Ptr<void>(silhouette->parts.Load() + i);
    packet.Dma({DmaTagId::kRef, 4, matrix});
    const u32 word = silhouette->shapes.Load()[shape]->packet_word;
    const Ptr<void> packet_at =
        offsets ? ShapePacket(silhouette->packet_base, word, silhouette->shape_count)
                : Ptr<void>(word);
    packet.Dma({DmaTagId::kCall, 0, packet_at});
    // The writer starts afresh at each entry, so the four quadwords written above must fill one
    // ModelChainEntry exactly.
    ++entry;
  }
  return entry;
}

// The silhouette of one machine: the shared transform, the body's parts, then each used slot's
// parts over the END tag before them.
void BuildMachineShadowChain(i32 p) {
  const Ptr<u8> start = ModelChainCursor;
  MachineShadowChains[p] = start.As<DmaTagRecord>();
  PacketWriter head(start);
  head.Dma({DmaTagId::kCnt, 1});
  head.Words(0, 0, 0, VifCode::Unpack(UnpackFormat::kV4_32, kVu1PassMatrix, 4));
  head.Dma({DmaTagId::kRef, 4, ShadowProjectionMatrix});
  ModelChainCursor = head.cursor().As<u8>();
  const Ptr<ModelRecord> body = &MachineObjects[p], body_silhouette = &SecondBodyModels[p];
  Ptr<ModelChainEntry> entry =
      AppendSilhouette(body, body_silhouette, head.cursor().As<ModelChainEntry>(), false);
  WriteEnd(entry.As<DmaTagRecord>());
  ModelChainCursor = (entry.As<DmaTagRecord>() + 1).As<u8>();
  RecolourModelPacketSolid(body_silhouette, body_silhouette->packet_base, body_silhouette->shapes);

  for (i32 j = 0; j < kMachineSubModels; ++j) {
    const u32 word = ShadowSlotCases[j];
    i32 slot = -1;
    for (i32 c = 0; c < kMachineSubModels; ++c) {
      // 0x135FE8, one word before 0x135FEC, also gives slot 1. The cases lie 0x1C apart, so no
      // word can match two slots.
      if (word == kSlotCases[c] || word == kSlotCases[c] - 4) slot = c;
    }
    if (slot < 0) return BuildMachineShadowChains.JumpTo(word);
    const Ptr<ModelRecord> source = &MachineSubModels[slot][p];
    const Ptr<ModelRecord> silhouette = &SecondSubModels[slot][p];
    if (source->part_count == 0) continue;
    // The END tag takes 16 bytes: with END at 0x1000 and the cursor at 0x1010, the slot's first
    // entry starts at 0x1000, so the DMA runs on into it. A slot without parts is skipped before
    // this and leaves the END in place.
    const Ptr<ModelChainEntry> first = (ModelChainCursor.Load() - 16).As<ModelChainEntry>();
    ModelChainCursor = first.As<u8>();
    entry = AppendSilhouette(source, silhouette, first, true);
    WriteEnd(entry.As<DmaTagRecord>());
    ModelChainCursor = (entry.As<DmaTagRecord>() + 1).As<u8>();
    RecolourModelPacketSolid(silhouette, silhouette->packet_base, silhouette->shapes);
  }
  WriteEnd(ModelChainCursor.As<DmaTagRecord>() - 1);
}

void WaitForChannel(Ptr<hw::DmaChannel> channel) {
  while (channel->Busy()) LoopHead();
}

// A fixed chain of the game's, sent with its tags' codes passed on to VIF1.
void SendWithTags(Ptr<void> chain) {
  const Ptr<hw::DmaChannel> channel = DmaChannelAddress(1);
  // This bit makes the DMA controller send the upper half of each tag too, where the VIF codes
  // stand; it must be set before the start.
  channel->chcr = channel->chcr | hw::kTransferTags;
  DmaStartChain(channel, chain);
  WaitForChannel(hw::Vif1Channel);
}

}  // namespace

// The transform of every silhouette: the scene's projection tilted about x.
void BuildMachineShadowChains::Body() {
  ModelChainCursor = ModelChainCursor.Load() + 16;
  Local<Matrix4> tilt;
  Vu0MatrixRotateX(tilt, IdentityMatrix, ShadowTilt);
  // The tilt is the right-hand factor, so it acts on a point before the projection does.
  MatrixMultiply(ShadowProjectionMatrix, FlippedViewScreenMatrix, tilt);
  if (MachineCount <= 0) return;
  for (i32 p = 0; p < MachineCount; ++p) {
    LoopHead();
    BuildMachineShadowChain(p);
  }
}

// A 64 x 64 view with the selected camera's turn alone, into its own target and depth buffer.
void RenderPass::Body() {
  Local<Vec4> clear_colour;
  Local<Vec4[2]> translation;
  Local<Matrix4[3]> matrices;
  const Ptr<Matrix4> view = matrices, turn_x = matrices + 1, turn_y = matrices + 2;
  MemoryFill(clear_colour, 0, 16);
  MoveBlock(translation, OffScreenTranslation, 32);
  BuildViewScreenMatrix(OffScreenProjection, kScreenDistance, 1.0f, 1.0f, kScreenCentre,
                        kScreenCentre, 0.0f, ViewFarthestDepth, kNearPlane, kFarPlane);
  const i32 selector = GameModeFlags->view;
  const Ptr<CameraAngles> camera = selector < 2 ? (&CameraRecords[selector]).As<CameraAngles>()
                                                : (&ReplayCameraRecord).As<CameraAngles>();
  // The angles are negated because the world has to turn against the camera.
  Vu0MatrixRotateX(turn_x, IdentityMatrix, -camera->x);
  Vu0MatrixRotateY(turn_y, IdentityMatrix, -camera->y);
  Vu0MatrixTranslate(view, IdentityMatrix, translation);
  // The finished product acts from right to left: the y turn, the x turn, then the fixed
  // translation.
  MatrixMultiply(view, view, turn_x);
  MatrixMultiply(view, view, turn_y);
  MatrixMultiply(OffScreenProjection, OffScreenProjection, view);
  SetDrawTarget(kViewSize, kViewSize, kDepthFormat, kViewDepthBase, 1,
                clear_colour.As<FlatColourWords>());
  SetDrawTarget(kViewSize, kViewSize, 0, kViewColourBase, 0, clear_colour.As<FlatColourWords>());
  SetZBuffer(kViewDepthPage, kDepthFormat, 0, 1);

  PacketWriter packet(OffScreenPacket);
  // Two register writes and their tag make the three quadwords passed to SendGifPacket; a further
  // write needs the tag's count, that length and OffScreenPacket enlarged together.
  packet.Gif(PackedTag(2, {gs::GifReg::kAddressData}, gs::Prim{}));
  packet.Register(gs::Reg::kTest_1, gs::Test{.afail = gs::AlphaFail::kFrameOnly,
                                             .zte = true,
                                             .ztst = gs::DepthTest::kGreaterEqual});
  packet.Register(gs::Reg::kClamp_1, 0);
  SendGifPacket(OffScreenPacket, 3);
  // The register writes travel by the GIF channel and the chains by VIF1; without this wait the
  // chains could draw before the new settings arrive.
  WaitForChannel(hw::GifChannel);
  sceGsSyncPath(0, 0);
  SendWithTags(OffScreenSetUpChain);
  KickVif1Chain(ProjectionChain);
  WaitForChannel(hw::Vif1Channel);
  WaitForChannel(hw::GifChannel);
  sceGsSyncPath(0, 0);
  SendWithTags(Vif1ChainA);
  // The scene's depth base goes back here; otherwise scene drawing would test and write depth in
  // the small view's memory.
  SetZBuffer(kSceneDepthPage, kDepthFormat, 0, 1);
  RestoreDrawEnv();
}

}  // namespace lifted
