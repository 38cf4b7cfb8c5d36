// A frame of elements: the walk of a list, and the three ways GS traffic leaves for GIF path 3.
// Every packet is built at the start of the current one of two scratchpad buffers; every send
// waits for the transfer before it, starts its own and turns to the other buffer.
#include "lifted/kit/hardware.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/sdk/gs/records.h"
#include "lifted/sdk/gs/routines.h"

namespace lifted {
namespace {

constexpr u64 kTex1 = 0x14;
constexpr u64 kAlpha1 = 0x42;
constexpr u64 kTest1 = 0x47;
constexpr u64 kNearestFiltering = 0;
constexpr u64 kAdditiveBlend = 0x48;
constexpr u64 kNormalBlend = 0x44;
constexpr u64 kDepthAlways = 0x30000;
constexpr u64 kDepthGreater = 0x70000;
constexpr u64 kDepthGreaterOpaque = 0x7000F;  // Pixels of alpha 0 are dropped.

// Memory to GIF in source-chain mode, started; with QWC set, the quadwords at MADR go first and the
// zero tag field then ends the transfer.
constexpr u32 kStartChain = hw::kStart | hw::kChainMode | hw::kFromMemory;

// The walk's dispatch blocks, one for each kind from 1 to 9.
constexpr u32 kSpriteCase = 0x27239C;
constexpr u32 kRectCase = 0x2723AC;
constexpr u32 kHeaderTextCase = 0x2723DC;
constexpr u32 kHeaderNumberCase = 0x272414;
constexpr u32 kBoxCase = 0x272424;
constexpr u32 kBorderCase = 0x272474;
constexpr u32 kGridCase = 0x272484;
constexpr u32 kOutlineCase = 0x272494;
constexpr u32 kMaskCase = 0x2724A4;
constexpr u32 kKinds = 9;

constexpr u8 kFirstLargeFont = 3;
constexpr u8 kPulseBox = 1;
constexpr u8 kPanelVariant = 5;

Ptr<void> CurrentBuffer() { return Menu2DPacketTable[Menu2DPacketIndex]; }

u32 ScratchpadSource() { return CurrentBuffer().address | hw::kInScratchpad; }

void TurnBuffer() { Menu2DPacketIndex = 1 - Menu2DPacketIndex; }

// A one-register packet: a tag of one loop of A+D, then the value and its register.
struct RegisterPacket : Record {
  SIZE(0x20);
  FIELD(0x00, tag, u32[4]);
  FIELD(0x10, write, GsRegisterPair);
};

constexpr u32 kRegisterTag[4] = {0x8001, 0x10000000, 0xE, 0};

// A cnt tag over the upload's set-up, then a refe tag over the image in main memory.
struct UploadChain : Record {
  SIZE(0x80);
  FIELD(0x00, head, u32[4]);
  FIELD(0x10, upload, ImageUploadPacket);
  FIELD(0x60, image_tag, u64);
  FIELD(0x70, image_refe, u32[4]);
};

constexpr u32 kSetUpCntTag = 0x10000006;
constexpr u32 kNloop = 0x7FFF;
constexpr i32 kBufferWidthPixels = 64;

// The return address of each drawer's call in the walk: the sends that end a drawer in a jump
// return there, and the port's override of the send knows a drawing by it.
constexpr u32 kSpriteReturn = 0x2723A4;
constexpr u32 kSolidRectReturn = 0x2723C4;
constexpr u32 kGradientRectReturn = 0x2723D4;
constexpr u32 kLargeTextReturn = 0x2723FC;
constexpr u32 kHeaderTextReturn = 0x27240C;
constexpr u32 kHeaderNumberReturn = 0x27241C;
constexpr u32 kPlateReturn = 0x272440;
constexpr u32 kHeaderPanelReturn = 0x27245C;
constexpr u32 kBoxReturn = 0x27246C;
constexpr u32 kBorderReturn = 0x27247C;
constexpr u32 kGridReturn = 0x27248C;
constexpr u32 kOutlineReturn = 0x27249C;
constexpr u32 kMaskReturn = 0x2724AC;

// The drawer of the element's kind. False where the kind's table word leads out of the walk: the
// walk goes on there as its tail call, and neither the element's post routine nor a later slot
// runs.
bool DrawKind(Ptr<Menu2DElement> element, u8 kind) {
  const u32 block = Menu2DKindTable[kind - 1];
  const Ptr<void> payload = element->data;
  switch (block) {
    case kSpriteCase: DrawMenu2DSprite.From(kSpriteReturn, payload); break;
    case kRectCase:
      if (element->data.As<Menu2DRect>()->gradient != 0) {
        DrawMenu2DGradientRect.From(kGradientRectReturn, payload);
      } else {
        DrawMenu2DSolidRect.From(kSolidRectReturn, payload);
      }
      break;
    case kHeaderTextCase:
      if (static_cast<u8>(element.As<Menu2DHeaderTextElement>()->font - kFirstLargeFont) < 2) {
        DrawMenu2DText.From(kLargeTextReturn, payload);
      } else {
        MenuHeaderText.From(kHeaderTextReturn, payload);
      }
      break;
    case kHeaderNumberCase: MenuHeaderNumber.From(kHeaderNumberReturn, payload); break;
    case kBoxCase: {
      const Ptr<Menu2DBoxElement> box = element.As<Menu2DBoxElement>();
      if (box->pulse == kPulseBox) {
        DrawMenu2DRectPlate.From(kPlateReturn, payload);
      } else if (box->variant == kPanelVariant) {
        DrawMenu2DHeaderPanel.From(kHeaderPanelReturn, payload);
      } else {
        DrawMenu2DBox.From(kBoxReturn, payload);
      }
      break;
    }
    case kBorderCase: DrawMenu2DBorder.From(kBorderReturn, payload); break;
    case kGridCase: DrawMenu2DGrid.From(kGridReturn, payload); break;
    case kOutlineCase: DrawMenu2DRectOutline.From(kOutlineReturn, payload); break;
    case kMaskCase: DrawMenu2DMask.From(kMaskReturn, payload); break;
    default: DrawMenu2DElements.JumpTo(block, element, 0); return false;
  }
  return true;
}

}  // namespace

// Pass 0 draws lists 0 and 1, pass 1 lists 3, 4 and 5, each step after its own GS presets; list 2
// is never drawn.
void DrawMenu2DFrame::Body(i64 pass) {
  if (pass == 0) {
    MenuGsRegisterWrite(kTest1, kDepthAlways);
    MenuGsRegisterWrite(kTex1, kNearestFiltering);
    MenuGsRegisterWrite(kAlpha1, kAdditiveBlend);
    DrawMenu2DElements(Menu2DListBase[0], 608);
    MenuGsRegisterWrite(kTest1, kDepthGreater);
    DrawMenu2DElements(Menu2DListBase[1], 128);
    return;
  }
  MenuGsRegisterWrite(kTex1, kNearestFiltering);
  MenuGsRegisterWrite(kAlpha1, kAdditiveBlend);
  MenuGsRegisterWrite(kTest1, kDepthGreater);
  DrawMenu2DElements(Menu2DListBase[3], 128);
  DrawMenu2DElements(Menu2DListBase[4], 16);
  MenuGsRegisterWrite(kTest1, kDepthGreaterOpaque);
  MenuGsRegisterWrite(kAlpha1, kNormalBlend);
  DrawMenu2DElements(Menu2DListBase[5], 128);
}

// In slot order: a slot marked for removal is freed and nothing else; otherwise its update runs,
// then its drawer when it is visible and of a drawn kind, then its post routine. The fields are
// read after the routines before them have run.
void DrawMenu2DElements::Body(Ptr<Menu2DElement> first, i32 count) {
  for (i32 n = 0; n < count; ++n) {
    LoopHead();
    const Ptr<Menu2DElement> element = first + n;
    if (element->in_use != 1) continue;
    if (element->remove != 0) {
      element->in_use = 0;
      continue;
    }
    const Menu2DElementRoutine update = element->update;
    if (update) update(element);
    if (element->visible != 0) {
      const u8 kind = element->kind;
      if (static_cast<u8>(kind - 1) < kKinds && !DrawKind(element, kind)) return;
    }
    const Menu2DElementRoutine post = element->post;
    if (post) post(element);
  }
}

// Starts the transfer and returns; it does not wait for its end.
void MenuGsRegisterWrite::Body(u64 gs_register, u64 value) {
  const Ptr<RegisterPacket> packet = CurrentBuffer().As<RegisterPacket>();
  for (i32 n = 0; n < 4; ++n) packet->tag[n] = kRegisterTag[n];
  packet->write->reg = gs_register;
  packet->write->value = value;
  hw::GifChannel->WaitUntilIdle();
  hw::GifChannel->qwc = 2;
  hw::GifChannel->madr = ScratchpadSource();
  hw::GifChannel->chcr = kStartChain;
  TurnBuffer();
}

// The channel starts from the chain's first tag: the transfer before it has run its count down.
void UploadMenu2DImage::Body(Ptr<void> data, i32 block, i32 x, i32 y, i32 width, i32 height,
                             i32 format) {
  const Ptr<UploadChain> chain = CurrentBuffer().As<UploadChain>();
  chain->head[0] = kSetUpCntTag;
  chain->head[1] = 0;
  chain->head[2] = 0;
  chain->head[3] = 0;
  const i32 buffer_width =
      width / kBufferWidthPixels + ((width & (kBufferWidthPixels - 1)) != 0 ? 1 : 0);
  BuildImageUploadPacket(chain->upload, static_cast<i16>(block), static_cast<i16>(buffer_width),
                         static_cast<gs::Psm>(static_cast<i16>(format)), static_cast<i16>(x),
                         static_cast<i16>(y), static_cast<i16>(width), static_cast<i16>(height));
  const u64 image_tag = chain->image_tag;
  chain->image_refe[1] = data.address;
  chain->image_refe[3] = 0;
  chain->image_refe[2] = 0;
  chain->image_refe[0] = static_cast<u32>(image_tag & kNloop);
  hw::GifChannel->WaitUntilIdle();
  hw::GifChannel->tadr = ScratchpadSource();
  hw::GifChannel->chcr = kStartChain;
  TurnBuffer();
}

// The packet of `quadwords` lies at the start of the current buffer.
void MenuGifPath3::Body(i32 quadwords) {
  hw::GifChannel->WaitUntilIdle();
  hw::GifChannel->qwc = static_cast<u32>(quadwords);
  hw::GifChannel->madr = ScratchpadSource();
  hw::GifChannel->tadr = kMenu2DStateStart;
  hw::GifChannel->chcr = kStartChain;
  TurnBuffer();
}

}  // namespace lifted
