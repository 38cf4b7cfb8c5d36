// The register setters. Each rewrites its packet whole and sends it from main memory. The one-row
// setters shift their arguments into place unmasked, as the game does: a value too wide for its
// field runs into the fields above it, and a negative one sets every bit from its field up.
#include "lifted/kit/packet.h"
#include "lifted/records/screen.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"

namespace lifted {

namespace {

// Every packet loads PRIM with 0 as it goes.
void Send(Ptr<void> slot, std::initializer_list<GsWrite> rows) {
  PacketWriter packet(slot);
  packet.Gif(PackedTag(static_cast<u32>(rows.size()), {gs::GifReg::kAddressData}, gs::Prim{}));
  for (const GsWrite& row : rows) packet.Register(row.reg, row.value);
  SendGifPacket(slot, packet.Quadwords());
}

// An argument as the 64-bit register that holds it.
u64 Wide(auto value) { return static_cast<u64>(static_cast<i64>(value)); }

gs::Reg InContext(i32 gs_context, gs::Reg first, gs::Reg second) {
  return gs_context == 1 ? first : second;
}

using enum gs::BlendColour;
constexpr gs::Alpha kSourceOnly{kZero, kZero, gs::BlendFactor::kSourceAlpha, kSource};
constexpr gs::Alpha kAdditive{kSource, kZero, gs::BlendFactor::kSourceAlpha, kDestination};
constexpr gs::Alpha kTranslucent{kSource, kDestination, gs::BlendFactor::kSourceAlpha,
                                 kDestination};

// Alpha not equal to 0 (so transparent texels are dropped), and nearer than what is there.
constexpr gs::Test kOpaqueNearer{
    .ate = true, .atst = gs::AlphaTest::kNotEqual, .zte = true, .ztst = gs::DepthTest::kGreater};
constexpr gs::Test kBelowFullNearer{.ate = true,
                                    .atst = gs::AlphaTest::kLess,
                                    .aref = 0xFF,
                                    .zte = true,
                                    .ztst = gs::DepthTest::kGreater};

constexpr u32 kPictureLines = 224;
constexpr u32 kHalfLine = 8;

gs::XyOffset OffsetFor(u32 ofx) {
  return {.ofx = ofx, .ofy = 1936 * 16 + (OddField != 0 ? kHalfLine : 0)};
}

constexpr gs::Scissor Columns(u32 first, u32 last) {
  return {.scax0 = first, .scax1 = last, .scay0 = 0, .scay1 = kPictureLines - 1};
}

}  // namespace

// The first context draws texels as they are; the second blends by the game's fixed amount.
void SetFullScreenGsState::Body() {
  const Ptr<BlendParams> params = FullScreenBlendParams;
  const u64 second_blend = Wide(params->a.Load()) | Wide(params->b.Load()) << 2 |
                           Wide(gs::BlendFactor::kFixed) << 4 | Wide(params->d.Load()) << 6 |
                           u64{params->fix} << 32;
  const gs::Test second_test{.ate = true,
                             .atst = gs::AlphaTest::kLess,
                             .aref = 0xFF,
                             .zte = true,
                             .ztst = gs::DepthTest::kGreaterEqual};
  Send(FullScreenStatePacket, {{gs::Reg::kPabe, 0},
                               {gs::Reg::kAlpha_1, kSourceOnly},
                               {gs::Reg::kPabe, 0},
                               {gs::Reg::kAlpha_2, second_blend},
                               {gs::Reg::kTest_1, kOpaqueNearer},
                               {gs::Reg::kTest_2, second_test},
                               {gs::Reg::kClamp_1, 0}});
}

// The second context's test fails every pixel but still writes its colour.
void SetAdditiveGsState::Body() {
  const gs::Test frame_only{.ate = true,
                            .atst = gs::AlphaTest::kNever,
                            .aref = 0xFF,
                            .afail = gs::AlphaFail::kFrameOnly,
                            .zte = true,
                            .ztst = gs::DepthTest::kGreater};
  Send(AdditiveStatePacket, {{gs::Reg::kPabe, 0},
                             {gs::Reg::kAlpha_1, kAdditive},
                             {gs::Reg::kPabe, 0},
                             {gs::Reg::kAlpha_2, kAdditive},
                             {gs::Reg::kTest_1, kBelowFullNearer},
                             {gs::Reg::kTest_2, frame_only},
                             {gs::Reg::kFogCol, 0}});
}

void SetAlphaBlend::Body(gs::BlendColour a, gs::BlendColour b, gs::BlendFactor c, gs::BlendColour d,
                         u32 fix, i32 gs_context) {
  const u64 alpha =
      Wide(a) | Wide(b) << 2 | Wide(c) << 4 | Wide(d) << 6 | Wide(static_cast<i32>(fix)) << 32;
  Send(AlphaBlendPacket, {{InContext(gs_context, gs::Reg::kAlpha_1, gs::Reg::kAlpha_2), alpha}});
}

void SetPixelTest::Body(u32 ate, gs::AlphaTest atst, u32 aref, gs::AlphaFail afail, u32 date,
                        u32 datm, u32 zte, gs::DepthTest ztst, i32 gs_context) {
  const auto arg = [](u32 value) { return Wide(static_cast<i32>(value)); };
  const u64 test = arg(ate) | Wide(atst) << 1 | arg(aref) << 4 | Wide(afail) << 12 |
                   arg(date) << 14 | arg(datm) << 15 | arg(zte) << 16 | Wide(ztst) << 17;
  Send(PixelTestPacket, {{InContext(gs_context, gs::Reg::kTest_1, gs::Reg::kTest_2), test}});
}

void SetZBuffer::Body(i32 zbp, i32 psm, i32 zmsk, i32 gs_context) {
  const u64 zbuf = Wide(zbp) | Wide(psm) << 24 | Wide(zmsk) << 32;
  Send(ZBufferPacket, {{InContext(gs_context, gs::Reg::kZbuf_1, gs::Reg::kZbuf_2), zbuf}});
}

void SetTextureAlpha::Body(i32 ta0, i32 aem, i32 ta1) {
  Send(TextureAlphaPacket, {{gs::Reg::kTexa, Wide(ta0) | Wide(aem) << 15 | Wide(ta1) << 32}});
}

void SetFogColor::Body(i32 r, i32 g, i32 b) {
  Send(FogColourPacket, {{gs::Reg::kFogCol, Wide(r) | Wide(g) << 8 | Wide(b) << 16}});
}

void SetTextureFilter::Body(i32 lcm, i32 mxl, i32 mmag, i32 mmin, i32 mtba, i32 l, i32 k,
                            i32 gs_context) {
  const u64 tex1 = Wide(lcm) | Wide(mxl) << 2 | Wide(mmag) << 5 | Wide(mmin) << 6 |
                   Wide(mtba) << 9 | Wide(l) << 19 | Wide(k) << 32;
  Send(TextureFilterPacket, {{InContext(gs_context, gs::Reg::kTex1_1, gs::Reg::kTex1_2), tex1}});
}

void SetMipmapBases::Body(i32 tbp1, i32 tbw1, i32 tbp2, i32 tbw2, i32 tbp3, i32 tbw3,
                          i32 gs_context) {
  const u64 bases = Wide(tbp1) | Wide(tbw1) << 14 | Wide(tbp2) << 20 | Wide(tbw2) << 34 |
                    Wide(tbp3) << 40 | Wide(tbw3) << 54;
  Send(MipmapBasesPacket,
       {{InContext(gs_context, gs::Reg::kMipTbp1_1, gs::Reg::kMipTbp1_2), bases}});
}

// Any value flushes; the game writes the low word's bits.
void FlushGsTextureCache::Body() { Send(TextureFlushPacket, {{gs::Reg::kTexFlush, 0xFFFFFFFFu}}); }

// Each half of a versus screen is 320 columns, its offset putting the GS's centre on its own.
void SetSplitScreenGsState::Body(i32 right_half) {
  const bool right = right_half != 0;
  const gs::Scissor half = right ? Columns(320, 639) : Columns(0, 319);
  const gs::XyOffset offset = OffsetFor(right ? 1568 * 16 : 1888 * 16);
  Send(SplitScreenStatePacket, {{gs::Reg::kPabe, 0},
                                {gs::Reg::kAlpha_1, kSourceOnly},
                                {gs::Reg::kPabe, 0},
                                {gs::Reg::kAlpha_2, kTranslucent},
                                {gs::Reg::kTest_1, kOpaqueNearer},
                                {gs::Reg::kTest_2, kBelowFullNearer},
                                {gs::Reg::kClamp_1, 0},
                                {gs::Reg::kScissor_1, half},
                                {gs::Reg::kScissor_2, half},
                                {gs::Reg::kXyOffset_1, offset},
                                {gs::Reg::kXyOffset_2, offset}});
}

void SetFullScreenViewport::Body() {
  const gs::Scissor whole = Columns(0, 639);
  const gs::XyOffset offset = OffsetFor(1728 * 16);
  Send(FullScreenViewportPacket, {{gs::Reg::kScissor_1, whole},
                                  {gs::Reg::kScissor_2, whole},
                                  {gs::Reg::kXyOffset_1, offset},
                                  {gs::Reg::kXyOffset_2, offset}});
}

}  // namespace lifted
