// The draw environments. Each packet is built in the routine's frame and sent from there; the
// targets that are cleared first get the environment once before the clear and once after it.
#include "lifted/records/screen.h"
#include "lifted/render/environments/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// A flat sprite in the first context over what the environment has just set up.
constexpr u32 kClearSprite = TagWord(2, {.type = gs::PrimType::kSprite});

void WriteTag(Ptr<DrawEnvPacket> packet) {
  const gs::GifTag tag = AddressDataTag(8);
  packet->tag->words[0] = static_cast<u32>(tag.Encode());
  packet->tag->words[1] = static_cast<u32>(tag.Encode() >> 32);
  packet->tag->words[2] = static_cast<u32>(tag.regs);
  packet->tag->words[3] = 0;
}

i32 Send(Ptr<DrawEnvPacket> packet) {
  FlushCache(0);
  return sceGsPutDrawEnv(packet);
}

i32 SendAndWait(Ptr<DrawEnvPacket> packet) {
  Send(packet);
  return sceGsSyncPath(kGsWait, 0);
}

// ---- The decal texture: 256 x 256 of 16-bit colour at page 474

constexpr gs::Frame kDecalFrame{.fbp = 474, .fbw = 4, .psm = gs::Psm::kCt16};
constexpr gs::Scissor kDecalArea{.scax1 = 255, .scay1 = 255};
constexpr gs::Scissor kDecalInside{.scax0 = 1, .scax1 = 254, .scay0 = 1, .scay1 = 254};

struct DecalFrame : Record {
  SIZE(0xC0);
  FIELD(0x00, packet, DrawEnvPacket);
  FIELD(0x90, colour, FlatColourWords);
  FIELD(0xA0, corners, FlatVertexPair);
};

void BuildDecalEnv(Ptr<DrawEnvPacket> packet, const gs::Scissor& area) {
  WriteTag(packet);
  BuildDefaultDrawEnv(packet->draw, gs::Psm::kCt16, 256, 256, 0, 0);
  packet->draw->frame->value = kDecalFrame.Encode();
  packet->draw->scissor->value = area.Encode();
}

// ---- The display buffers' environments

// The draw block of the buffer that is drawn into: the second when the index is 0.
Ptr<DrawEnvBlock> DrawnBuffersBlock() {
  const i32 index = ShownBuffer[0];
  return DisplayBuffers[0]->packets[index == 0 ? 1 : 0]->draw;
}

// Copied a doubleword at a time, 32 bytes to a pass.
void CopyDisplayEnv(Ptr<DrawEnvPacket> packet) {
  const Ptr<DrawEnvBlock> source = DrawnBuffersBlock();
  WriteTag(packet);
  const Ptr<u64> from = source.As<u64>(), to = packet->draw.As<u64>();
  for (i32 pass = 0; pass < 4; ++pass) {
    LoopHead();
    for (i32 i = 4 * pass; i < 4 * pass + 4; ++i) to[i] = from[i];
  }
}

i32 RestoreDisplayEnv() {
  Local<DrawEnvPacket> packet;
  CopyDisplayEnv(packet);
  return Send(packet);
}

// ---- Off-screen targets

struct TargetFrame : Record {
  SIZE(0xB0);
  FIELD(0x00, packet, DrawEnvPacket);
  FIELD(0x90, corners, FlatVertexPair);
};

// The whole target. The game shifts its values into place unmasked.
void BuildTargetEnv(Ptr<DrawEnvPacket> packet, i32 width, i32 height, i32 format, i32 base) {
  WriteTag(packet);
  BuildDefaultDrawEnv(packet->draw, static_cast<gs::Psm>(static_cast<i16>(format)),
                      static_cast<i16>(width), static_cast<i16>(height), 0, 0);
  const auto wide = [](i32 value) { return static_cast<u64>(static_cast<i64>(value)); };
  packet->draw->scissor->value = wide(width - 1) << 16 | wide(height - 1) << 48;
  packet->draw->frame->value = wide(base >> 5) | wide(width / 64) << 16 | wide(format) << 24;
}

}  // namespace

// Cleared to black with no alpha, then drawn into with a one-pixel border that keeps the black.
i32 PrepareDecalTexture::Body() {
  Local<DecalFrame> frame;
  BuildDecalEnv(frame->packet, kDecalArea);
  SendAndWait(frame->packet);
  frame->colour->Set({0, 0, 0}, 0);
  frame->corners->first->Set(0x7800, 0x7800, FlatVertexPair::kFrontDepth, 0);
  frame->corners->second->Set(0x8800, 0x8800, FlatVertexPair::kFrontDepth, 0);
  DrawFlatRect(frame->colour, frame->corners, kClearSprite);
  sceGsSyncPath(kGsWait, 0);
  BuildDecalEnv(frame->packet, kDecalInside);
  return SendAndWait(frame->packet);
}

i32 RestoreDrawEnvAfterDecal::Body() { return RestoreDisplayEnv(); }

i32 RestoreDrawEnv::Body() { return RestoreDisplayEnv(); }

// A Z format draws into a depth buffer as if it were a frame. The clear fills the target with the
// caller's colour words; an odd size leaves its last column or row.
i32 SetDrawTarget::Body(i32 width, i32 height, i32 format, i32 base, i64 clear,
                        Ptr<FlatColourWords> colour) {
  Local<TargetFrame> frame;
  if (clear != 0) {
    BuildTargetEnv(frame->packet, width, height, format, base);
    SendAndWait(frame->packet);
    const i32 half_width = 16 * (width / 2), half_height = 16 * (height / 2);
    frame->corners->first->Set(0x8000 - half_width, 0x8000 - half_height, 0x10, 0x10);
    frame->corners->second->Set(0x8000 + half_width, 0x8000 + half_height, 0x10, 0x10);
    DrawFlatRect(colour, frame->corners, kClearSprite);
    sceGsSyncPath(kGsWait, 0);
  }
  BuildTargetEnv(frame->packet, width, height, format, base);
  return SendAndWait(frame->packet);
}

// A half of 320 columns, with the GS's centre on its own centre; half a line lower in the odd
// field.
i32 SetSplitScreenDrawEnv::Body(i64 right_half) {
  Local<DrawEnvPacket> packet;
  const bool odd = OddField != 0;
  CopyDisplayEnv(packet);
  const bool right = right_half != 0;
  const gs::Scissor half{
      .scax0 = right ? 320u : 0u, .scax1 = right ? 639u : 319u, .scay0 = 0, .scay1 = 223};
  packet->draw->scissor->value = half.Encode();
  const gs::XyOffset offset{.ofx = right ? 0x6200u : 0x7600u, .ofy = odd ? 0x7908u : 0x7900u};
  packet->draw->xyoffset->value = offset.Encode();
  return Send(packet);
}

// Three points at a time, then the one or two left over. Each point is read before its result is
// stored, so the two arrays may be one. The game's callers pass 3 points or more; the game would
// make its first group of three whatever the count, and below 3 never stop, so here a smaller
// count takes only the points it has.
void TransformPointsPerspective::Body(Ptr<IntVec4> screen, Ptr<Vec4> points, i32 count) {
  const i32 groups = Div(count, 3), rest = Rem(count, 3);
  for (i32 group = 0; group < groups; ++group, screen += 3, points += 3) {
    LoopHead();
    TransformPerspective3(screen, screen + 1, screen + 2, points, points + 1, points + 2);
  }
  for (i32 left = 0; left < rest; ++left, ++screen, ++points) {
    LoopHead();
    TransformPerspective(screen, points);
  }
}

}  // namespace lifted
