// The map overlay's GS states, its turning quad, its set-up and its frame: the pad pans, zooms
// and turns a camera about the first machine, under which the map's chains are drawn.
#include "lifted/hud/message_box/drawing.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/object.h"
#include "lifted/records/screen.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/scene/records.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/debug/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using enum gs::BlendColour;

// ---- GS states

// The map's geometry is drawn at a fixed fifth of its strength, without depth writes.
constexpr gs::Alpha kMapBlend{kSource, kDestination, gs::BlendFactor::kFixed, kDestination, 20};
constexpr gs::Alpha kAdditive{kSource, kZero, gs::BlendFactor::kSourceAlpha, kDestination};
constexpr gs::Alpha kTranslucent{kSource, kDestination, gs::BlendFactor::kSourceAlpha,
                                 kDestination};
constexpr gs::Test kMapTest1{.ate = true,
                             .atst = gs::AlphaTest::kNever,
                             .afail = gs::AlphaFail::kFrameOnly,
                             .zte = true,
                             .ztst = gs::DepthTest::kAlways};
constexpr gs::Test kMapTest2{.ate = true, .atst = gs::AlphaTest::kNever, .aref = 0xFF, .zte = true};
constexpr gs::Test kNormalTest1{.ate = true,
                                .atst = gs::AlphaTest::kNever,
                                .afail = gs::AlphaFail::kFrameOnly,
                                .zte = true,
                                .ztst = gs::DepthTest::kGreater};
constexpr gs::Test kNormalTest2{.ate = true,
                                .atst = gs::AlphaTest::kLess,
                                .aref = 0xFF,
                                .zte = true,
                                .ztst = gs::DepthTest::kGreater};
static_assert(kMapBlend.Encode() == 0x1400000064);
static_assert(kMapTest1.Encode() == 0x31001 && kMapTest2.Encode() == 0x10FF1);
static_assert(kNormalTest1.Encode() == 0x71001 && kNormalTest2.Encode() == 0x70FF5);
constexpr gs::Prim kFlatBlended{.abe = true};  // as PRMODE

constexpr u32 kQuadStrip = static_cast<u32>(
    gs::Prim{.type = gs::PrimType::kTriangleStrip, .tme = true, .abe = true}.Encode());
constexpr gs::Clamp kClampBoth{.wms = gs::WrapMode::kClamp, .wmt = gs::WrapMode::kClamp};
constexpr i32 kQuadDepth = 0xFFFFF0;
constexpr i32 kQuadFog = 16;

// ---- The pad

enum MapButtons : u32 {
  kClose = 0x0001,
  kDown = 0x0010,
  kRight = 0x0020,
  kUp = 0x0040,
  kLeft = 0x0080,
  kZoomOut = 0x0400,
  kZoomIn = 0x0800,
  kPanInstead = 0x2000,
};
constexpr F32 kZoomStep = 2.0f;
constexpr F32 kPanStep = 6.0f;
constexpr F32 kZoomScale = 400.0f;
constexpr F32 kFarthest = 1800.0f;
constexpr F32 kNearest = 20.0f;
constexpr i32 kMovementSound = 42;
constexpr i32 kMovementVolume = 50;
constexpr i32 kNoSound = -1;

constexpr F32 kStartHeight = 100.0f;

// The map clears the screen to black, alpha 128, Q 1.
constexpr u64 kMapBackground = u64{1} << 32 | 0x80000000;

void WaitForVif1() { hw::Vif1Channel->WaitUntilIdle(); }

// One step of an angle, and its wrap past either limit.
F32 Wrapped(F32 angle, F32 above, F32 below) {
  if (angle > MapAngleLimits[0]) angle = angle - above;
  if (angle < MapAngleLimits[2]) angle = angle + below;
  return angle;
}

// Moves by this frame's buttons; true when any of them acted.
bool ReadPad(u32 buttons, Ptr<Vec4> scroll, F32& turn_y, F32& turn_x) {
  bool moved = false;
  if ((buttons & kZoomOut) != 0) scroll->z = scroll->z + kZoomStep, moved = true;
  if ((buttons & kZoomIn) != 0) scroll->z = scroll->z + -kZoomStep, moved = true;
  if ((buttons & kPanInstead) != 0) {
    if ((buttons & kDown) != 0) scroll->y = scroll->y + -kPanStep, moved = true;
    if ((buttons & kUp) != 0) scroll->y = scroll->y + kPanStep, moved = true;
    if ((buttons & kRight) != 0) scroll->x = scroll->x + kPanStep, moved = true;
    if ((buttons & kLeft) != 0) scroll->x = scroll->x + -kPanStep, moved = true;
  } else {
    if ((buttons & kRight) != 0) turn_y = turn_y + MapAngleSteps[0], moved = true;
    if ((buttons & kLeft) != 0) turn_y = turn_y - MapAngleSteps[1], moved = true;
    if ((buttons & kDown) != 0) turn_x = turn_x + MapAngleSteps[2], moved = true;
    if ((buttons & kUp) != 0) turn_x = turn_x - MapAngleSteps[3], moved = true;
  }
  return moved;
}

// The movement sound plays while the pad moves the view, and is stopped on the first still frame.
void PlayMovementSound(bool moved) {
  if (moved) {
    if (MapOverlayStatePtr.Load()->held_sound != kNoSound) return;
    const i32 slot = PlaySoundEffectHeld(kMovementSound, kMovementVolume);
    MapOverlayStatePtr.Load()->held_sound = slot;  // an error code too, which stops nothing
    return;
  }
  const i32 slot = MapOverlayStatePtr.Load()->held_sound;
  if (slot == kNoSound) return;
  StopSoundSlot(slot, 0);
  MapOverlayStatePtr.Load()->held_sound = kNoSound;
}

// The farther the view, the faster it moves. The library's root is asked only for what the
// FPU's own cannot give.
F32 ZoomSpeed() {
  const F32 scale = MapOverlayStatePtr.Load()->offset->z / kZoomScale;
  if (!(scale > 0.0f)) return 0.0f;
  const F32 root = Sqrt(scale);
  const bool not_a_number = (root.bits & 0x7F800000) == 0x7F800000 && (root.bits & 0x7FFFFF) != 0;
  return not_a_number ? FloatSquareRoot(scale) : root;
}

}  // namespace

// 0 selects the map's state, anything else the normal one.
i32 SetMapOverlayGsState::Body(i32 normal) {
  const bool map = normal == 0;
  PacketWriter packet(MapGsPacket);
  packet.Gif(SetUpTag(map ? 8 : 7));
  packet.Register(gs::Reg::kPabe, 0);
  packet.Register(gs::Reg::kAlpha_1, map ? kMapBlend : kAdditive);
  packet.Register(gs::Reg::kPabe, 0);
  packet.Register(gs::Reg::kAlpha_2, kTranslucent);
  packet.Register(gs::Reg::kTest_1, map ? kMapTest1 : kNormalTest1);
  packet.Register(gs::Reg::kTest_2, map ? kMapTest2 : kNormalTest2);
  packet.Register(gs::Reg::kPrModeCont, map ? 0 : 1);
  // The normal state sends one entry fewer and leaves this one in the packet.
  if (map) packet.Register(gs::Reg::kPrMode, kFlatBlended);
  SendGifPacket(MapGsPacket, static_cast<i32>(packet.Quadwords()));
  return sceGsSyncPath(0, 0);
}

// Four free corners as a strip: 0 and 1 along the top of the texture, 2 and 3 along its bottom.
void DrawMapTexturedQuad::Body(Ptr<FlatColourWords> colour, Ptr<IntVec4> vertices, u64 tex0,
                               Ptr<TexCoordPair> coordinates) {
  const Ptr<Staging2dWords> staging = Staging2d();
  const Ptr<void> start = Packet2dBuffers[Packet2dBufferIndex];
  const gs::GifTag set_up = SetUpTag(4);
  StoreQuad(staging->texture_tag, {set_up.Encode(), set_up.regs});
  staging->texture_cursor = start;
  PacketWriter packet(start);
  packet.Copy(staging->texture_tag);
  packet.Register(gs::Reg::kPrim, 0);
  packet.Register(gs::Reg::kTex0_1, tex0);
  packet.Register(gs::Reg::kTex1_1, gs::Tex1{});
  packet.Register(gs::Reg::kClamp_1, kClampBoth);
  gs::GifTag strip = PackedTag(4, {gs::GifReg::kSt, gs::GifReg::kRgbaq, gs::GifReg::kXyzf2});
  strip.pre = true;
  strip.prim = kQuadStrip;
  StoreQuad(staging->vertex_tag, {strip.Encode(), strip.regs});
  packet.Copy(staging->vertex_tag);
  for (i32 corner = 0; corner < 4; ++corner) {
    LoopHead();
    const Ptr<IntVec4> vertex = vertices + corner;
    packet.Stq((corner & 1) != 0 ? F32{coordinates->s1} : F32{coordinates->s0},
               corner > 1 ? F32{coordinates->t1} : F32{coordinates->t0});
    packet.Copy(colour);
    packet.Position(static_cast<u32>(ScreenX(vertex->x)), static_cast<u32>(ScreenY(vertex->y)),
                    kQuadDepth, kQuadFog);
  }
  staging->texture_cursor = packet.cursor();
  const Ptr<void> current = Packet2dBuffers[Packet2dBufferIndex];
  const u32 bytes = static_cast<u32>(BytesBetween(current, staging->texture_cursor));
  if (bytes < 16) return;
  KickGifScratchpadPacket(current, static_cast<i32>(bytes / 16));
  Packet2dBufferIndex = Packet2dBufferIndex == 0 ? 1 : 0;
}

// 0 sets VIF1 up for the map and waits for the GS too; anything else sets it back for the scene.
void SwitchMapVif1Setup::Body(i32 chain) {
  const Ptr<hw::DmaChannel> channel = DmaChannelAddress(1);
  channel->chcr = channel->chcr | hw::kTransferTags;
  DmaStartChain(channel, chain != 0 ? Ptr<void>(&Vif1ChainA) : Ptr<void>(&MapVif1SetupChain));
  WaitForVif1();
  if (chain != 0) return;
  sceGsSyncPath(0, 0);
}

// The view starts above the first machine, tilted, facing its heading.
void MapOverlaySetup::Body() {
  Local<Vec4> start;
  Local<Matrix4> tilt;
  Local<Vec4> unit;
  MemoryFill(unit, 0, 16);
  const F32 tilt_angle = MapTiltAngle;
  unit->w = 1.0f;  // not read again
  MapOverlayStatePtr = &MapOverlayRecord;
  VectorCopy(MapOverlayStatePtr.Load()->pivot, MachineObjects[0]->position);
  start->y = kStartHeight;
  start->x = 0.0f;
  start->z = 0.0f;  // w is whatever the stack held
  MapOverlayStatePtr.Load()->angle_y = 0.0f;
  MapOverlayStatePtr.Load()->angle_x = 0.0f;
  Vu0MatrixRotateX(tilt, &IdentityMatrix, tilt_angle);
  MatrixApply(start, tilt, start);
  VectorCopy(MapOverlayStatePtr.Load()->offset, start);
  const Ptr<MapOverlayState> state = MapOverlayStatePtr;
  state->pivot->x = -state->pivot->x;
  state->pivot->y = -state->pivot->y;
  state->pivot->z = -state->pivot->z;
  state->angle_y = MapHeadingBase - MachineObjects[0]->angles->y;
  Vu0MatrixRotateX(state->tilt_matrix, &IdentityMatrix, MapTiltAngle);
  DisplayBuffers[0]->packets[0]->clear->rgbaq->value = kMapBackground;
  DisplayBuffers[1]->packets[1]->clear->rgbaq->value = kMapBackground;
  DisplayBuffers[0]->packets[1]->clear->rgbaq->value = kMapBackground;
  DisplayBuffers[1]->packets[0]->clear->rgbaq->value = kMapBackground;
  BuildMapObjectChain(0);
  const i32 request = AllocReverbRecord(4, 0x2700, 0x2700, 120, 120, 0x2700, 0x2700, 0);
  MapOverlayStatePtr.Load()->sound_request = request;
  SendReverbRecord(request);
  MapOverlayStatePtr.Load()->held_sound = kNoSound;
  MapOverlayStatePtr.Load()->frame_count = 0;
  MapOverlayClearWord = 0;
}

// `buttons` of this frame, and the complement of the last frame's; -1 when the map is to close.
i32 MapOverlayFrame::Body(u32 buttons, u32 previous_released) {
  Local<Vec4> scroll;
  Local<Vec4> pivot_in_view;
  Local<Matrix4> camera;
  Local<Matrix4> turn_x;
  Local<Matrix4> turn_y;
  i32 result = 0;
  MemoryFill(scroll, 0, 16);
  F32 step_y = 0.0f, step_x = 0.0f;
  SetMapOverlayGsState(0);
  sceGsSyncPath(0, 0);
  KickVif1Chain(CameraUploadChain);
  WaitForVif1();
  const Ptr<void> objects = ObjectChainLinkA;
  if (objects != nullptr) KickVif1Chain(objects);
  const bool close_pressed = (buttons & kClose) != 0;
  WaitForVif1();
  sceGsSyncPath(0, 0);
  SetMapOverlayGsState(1);
  sceGsSyncPath(0, 0);
  ReducedSoundTick();

  PlayMovementSound(ReadPad(buttons, scroll, step_y, step_x));
  {
    const Ptr<MapOverlayState> state = MapOverlayStatePtr;
    state->angle_x = state->angle_x + step_x;
    state->angle_x = Wrapped(state->angle_x, MapAngleLimits[1], MapAngleLimits[3]);
    state->angle_y = step_y + state->angle_y;
    state->angle_y = Wrapped(state->angle_y, MapAngleLimits[4], MapAngleLimits[5]);
  }
  Vu0MatrixRotateX(turn_x, &IdentityMatrix, MapOverlayStatePtr.Load()->angle_x);
  Vu0MatrixRotateY(turn_y, &IdentityMatrix, MapOverlayStatePtr.Load()->angle_y);
  VectorScale(scroll, scroll, ZoomSpeed());
  VectorAdd(MapOverlayStatePtr.Load()->offset, MapOverlayStatePtr.Load()->offset, scroll);
  {
    const Ptr<MapOverlayState> state = MapOverlayStatePtr;
    if (state->offset->z > kFarthest) state->offset->z = kFarthest;
    if (state->offset->z < kNearest) state->offset->z = kNearest;
  }

  Vu0MatrixTranslate(camera, MapOverlayStatePtr.Load()->tilt_matrix,
                     MapOverlayStatePtr.Load()->offset);
  MatrixMultiply(camera, camera, turn_x);
  MatrixMultiply(camera, camera, turn_y);
  MatrixApply(pivot_in_view, camera, MapOverlayStatePtr.Load()->pivot);
  Vu0MatrixTranslate(MapOverlayStatePtr.Load()->view_matrix, camera, pivot_in_view);
  MatrixMultiply(MapOverlayStatePtr.Load()->screen_matrix, &ProjectionMatrix,
                 MapOverlayStatePtr.Load()->view_matrix);
  Vu0MatrixCopy(&CameraMatrixOfFrame, MapOverlayStatePtr.Load()->screen_matrix);

  // Only a press that is new in this frame closes the map, and never on its first frame.
  if (close_pressed && (previous_released & kClose) != 0) {
    result = -1;
    const i32 slot = MapOverlayStatePtr.Load()->held_sound;
    if (slot != kNoSound) {
      StopSoundSlot(slot, 0);
      FreeReverbRecord(MapOverlayStatePtr.Load()->sound_request);
    }
  }
  DrawMapOverlay2D();
  MapOverlayStatePtr.Load()->frame_count = MapOverlayStatePtr.Load()->frame_count + 1;
  return result;
}

}  // namespace lifted
