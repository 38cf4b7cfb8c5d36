// The image screen: its own frame loop over an editor of a 128 x 128 image, with colour 0 of the
// shown palette pulsing in red. The record it is given is edited in a copy in its work area.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/image_editor/routines.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// The six lists carved from a work area, in the order the reset stores their bases.
constexpr u32 kList1Offset = 0x26000;
constexpr u32 kList2Offset = 0x2E000;
constexpr u32 kList3Offset = 0x2F000;
constexpr u32 kList4Offset = 0x37000;
constexpr u32 kList5Offset = 0x38000;
constexpr i32 kAllSlots = 1024;
constexpr u32 kListsBytes = 0x40000;

// The screen's buffers after the lists.
constexpr u32 kIndexPaletteOffset = 0x400;
constexpr u32 kImageOffset = 0x800;
constexpr u32 kSpareImageOffset = 0x4C20;
constexpr u32 kMaskOffset = 0xD460;
constexpr u32 kPointerOffset = 0xDC60;

constexpr u32 kPaletteBytes = 0x400;

// Where the image and its colour tables go in GS memory, in blocks of 256 bytes.
constexpr i32 kImageBlock = 0x1FD0;
constexpr i32 kWorkingPaletteBlock = 0x3D78;
constexpr i32 kShownPaletteBlock = 0x3C9C;
constexpr i32 kIndexPaletteBlock = 0x3C98;
constexpr i32 kPaletteSide = 16;
constexpr i32 kIndexed8 = 0x13;
constexpr i32 kTrueColour = 0;

constexpr u64 kTexFlush = 0x3F;
constexpr u64 kTexFlushValue = 0xFFFFFFFF;
constexpr i32 kWriteBackAll = 0;

constexpr u16 kImageSpriteX = 240;
constexpr u16 kImageSpriteY = 384;
constexpr i32 kOpaque = 128;
constexpr u32 kImageSpriteColour = 0x57D96;
constexpr u32 kImageSpriteDepth = 0xF4640;

constexpr u32 kOpaqueAlpha = 0x80000000;

// The GS draws round (2048, 2048).
constexpr i32 kDrawCentre = 2048;

// A colour table position and its index trade bits 3 and 4.
u32 SwapPaletteBits(u32 index) {
  return (index & ~0x18u) | (index & 0x8) << 1 | (index & 0x10) >> 1;
}

void UploadTables(Ptr<Menu2DImageRecord> image) {
  UploadMenu2DImage(image->pixels, kImageBlock, 0, 0, kMenu2DImageSide, kMenu2DImageSide,
                    kIndexed8);
  UploadMenu2DImage(image->palette, kWorkingPaletteBlock, 0, 0, kPaletteSide, kPaletteSide,
                    kTrueColour);
}

void RunFrame() {
  PollMenu2DPointer();
  Menu2DReadInput();
  SetupMenuViewMatrix();
  RunMenuScreenTasks();
  RunMenuSlotUpdates();
  RunMenuSlotDraws();
  RunDeferredCalls();
  RunLateDeferredCalls();
  RunMenuSlotFinals();
  RunMenuScreenPostTasks();
  SoundTick();
  FlipMenu2DDisplayBuffers();
  MenuVif1Kick1();
  sceGsSyncPath(0, 0);
  DrawMenu2DFrame(0);
  sceGsSyncPath(0, 0);
  MenuVif1Kick2();
  sceGsSyncPath(0, 0);
  DrawMenu2DFrame(1);
  sceGsSyncPath(0, 0);
}

}  // namespace

void LayoutWorkAreaSlot7::Body(Ptr<u8> base) {
  constexpr u32 kOffsets[9] = {0,       0x10000, 0x90000, 0x90400, 0x90420,
                               0x94420, 0x98840, 0x9CC60, 0xA1080};
  for (i32 n = 0; n < 9; ++n) Menu2DAreaTable[n] = base + static_cast<i32>(kOffsets[n]);
}

// Frees every slot of the six lists and leaves the rest of each slot as it is.
Ptr<u8> ResetMenu2DState::Body(Ptr<u8> work_area) {
  const Ptr<Menu2DElement> slots = work_area.As<Menu2DElement>();
  Menu2DListBase[0] = slots;
  Menu2DListBase[1] = (work_area + kList1Offset).As<Menu2DElement>();
  Menu2DListBase[5] = (work_area + kList5Offset).As<Menu2DElement>();
  Menu2DListBase[2] = (work_area + kList2Offset).As<Menu2DElement>();
  Menu2DListBase[3] = (work_area + kList3Offset).As<Menu2DElement>();
  Menu2DListBase[4] = (work_area + kList4Offset).As<Menu2DElement>();
  for (i32 n = 0; n < kAllSlots; ++n) {
    LoopHead();
    (slots + n)->in_use = 0;
  }
  Menu2DPacketIndex = 0;
  return work_area + kListsBytes;
}

// The screen element first, then the sprite that shows the image and the editor; their results
// are kept as they come, 0 included.
Ptr<Menu2DImageScreenElement> CreateMenu2DImageScreenElements::Body(Ptr<Menu2DImageRecord> image) {
  const Ptr<Menu2DImageScreenElement> screen = AllocMenu2DElement(0).As<Menu2DImageScreenElement>();
  if (!screen) return screen;
  screen->kind = 0;
  const Local<Menu2DSprite> sprite;
  sprite->tex0 = Menu2DImageSpriteSource->tex0;
  sprite->size_and_left = Menu2DImageSpriteSource->size_and_left;
  sprite->top_and_right = Menu2DImageSpriteSource->top_and_right;
  sprite->tex_bottom = Menu2DImageSpriteSource->tex_bottom;
  sprite->x = kImageSpriteX;
  sprite->y = kImageSpriteY;
  sprite->alpha = kOpaque;
  sprite->colour = kImageSpriteColour;
  sprite->depth = kImageSpriteDepth;
  sprite->blend_mode = 0;
  const Ptr<Menu2DElement> shown = CreateMenu2DSprite(0, sprite);
  screen->pulse_level = 0.0f;
  screen->pulse_falling = 0;
  screen->finished = 0;
  screen->unk2E = 0;
  screen->image = shown;
  screen->editor = CreateEditorPanel(image);
  screen->update = Menu2DElementRoutine(UpdateMenu2DImageScreen.pc);
  return screen;
}

// Each frame: the working palette is shown with colour 0 pulsing, and the working image and the
// palettes go to GS memory. A request to leave hands over to the closing routine from the next
// frame on, after this one has run in full.
void UpdateMenu2DImageScreen::Body(Ptr<Menu2DImageScreenElement> screen) {
  if (screen->editor->exit_request == 1) {
    screen->update = Menu2DElementRoutine(CloseMenu2DImageScreen.pc);
  }
  if (screen->pulse_falling != 0) {
    const F32 level = screen->pulse_level - 0.75f;
    if (level > 0.0f) {
      screen->pulse_level = level;
    } else {
      screen->pulse_level = 0.0f;
      screen->pulse_falling = 0;
    }
  } else {
    const F32 level = screen->pulse_level + 0.75f;
    if (level < 48.0f) {
      screen->pulse_level = level;
    } else {
      screen->pulse_level = 48.0f;
      screen->pulse_falling = 1;
    }
  }
  MoveBlock(Menu2DPalettePtr, Menu2DImagePtr->palette, kPaletteBytes);
  Menu2DPalettePtr[0] = static_cast<u32>(Trunc(screen->pulse_level)) | kOpaqueAlpha;
  for (u32 n = 0; n < kMenu2DPaletteColours; ++n) {
    LoopHead();
    Menu2DIndexPalettePtr[SwapPaletteBits(n)] = Menu2DPalettePtr[n];
  }
  FlushCache(kWriteBackAll);
  UploadTables(Menu2DImagePtr);
  UploadMenu2DImage(Menu2DPalettePtr, kShownPaletteBlock, 0, 0, kPaletteSide, kPaletteSide,
                    kTrueColour);
  UploadMenu2DImage(Menu2DIndexPalettePtr, kIndexPaletteBlock, 0, 0, kPaletteSide, kPaletteSide,
                    kTrueColour);
  MenuGsRegisterWrite(kTexFlush, kTexFlushValue);
}

// Once the editor has stopped, it is removed and the screen is finished.
i32 CloseMenu2DImageScreen::Body(Ptr<Menu2DImageScreenElement> screen) {
  const Ptr<Menu2DEditor> editor = screen->editor;
  const u8 state = editor->editor_state;
  if (state != kMenu2DEditorStopped) return state;
  if (editor) {
    editor->remove = 1;
    screen->editor = nullptr;
  }
  screen->update = nullptr;
  screen->finished = 1;
  return 1;
}

// Sends the half that was drawn and shows it, centred half a line lower after a field-0 blank.
i32 FlipMenu2DDisplayBuffers::Body() {
  const i32 field = GsWaitVerticalBlank(0);
  MenuFieldHalfOffset = field == 0 ? 1 : 0;
  const Ptr<DrawEnvBlock> draw = MenuDisplayIndex == 1 ? MenuDisplayBuffers->packets[1]->draw
                                                       : MenuDisplayBuffers->packets[0]->draw;
  GsSetDrawOffset(draw, kDrawCentre, kDrawCentre, static_cast<i16>(MenuFieldHalfOffset & 0xFFFF));
  FlushCache(kWriteBackAll);
  GsSwapDoubleBuffer(MenuDisplayBuffers, MenuDisplayIndex);
  const i32 parity = 1 - MenuDisplayIndex;
  MenuDisplayIndex = parity;
  return parity;
}

// Runs frames until the editor has closed, at least one; then the record's own image and palette,
// not the edited copy, go back to GS memory. -1 when the screen cannot start.
i32 Menu2DImageScreenLoop::Body(Ptr<Menu2DImageRecord> image) {
  if (!image) return -1;
  const Ptr<u8> work_area = Menu2DAreaTable[1];
  if (!work_area) return -1;
  const Ptr<u8> buffers = ResetMenu2DState(work_area);
  Menu2DPalettePtr = buffers.As<u32>();
  Menu2DIndexPalettePtr = (buffers + kIndexPaletteOffset).As<u32>();
  Menu2DImagePtr = (buffers + kImageOffset).As<Menu2DImageRecord>();
  Menu2DSpareImagePtr = (buffers + kSpareImageOffset).As<Menu2DImageRecord>();
  Menu2DMaskPtr = buffers + kMaskOffset;
  // Not rounded up: the low six bits are added once more.
  const Ptr<u8> pointer = buffers + kPointerOffset;
  Menu2DPointerPtr = (pointer + static_cast<i32>(pointer.address & 0x3F)).As<Menu2DPointerState>();
  ResetMenu2DPointer();
  MoveRecord<Menu2DImageRecord>(Menu2DImagePtr, image);
  SetPaletteAlpha(Menu2DImagePtr->palette);
  MoveBlock(Menu2DPalettePtr, Menu2DImagePtr->palette, kPaletteBytes);
  FlushCache(kWriteBackAll);
  const Ptr<Menu2DImageScreenElement> screen = CreateMenu2DImageScreenElements(image);
  if (!screen) return -1;
  FlushCache(kWriteBackAll);
  while (true) {
    LoopHead();
    RunFrame();
    if (screen->finished != 0) break;
    MenuFrameStart();
  }
  screen->remove = 1;
  UploadTables(image);
  MenuGsRegisterWrite(kTexFlush, kTexFlushValue);
  FlushCache(kWriteBackAll);
  return 0;
}

}  // namespace lifted
