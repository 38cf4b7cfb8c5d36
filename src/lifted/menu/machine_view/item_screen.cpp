// The machine view's item screen: its menu window, laid out on the screen's first frame and made
// five frames later.

#include "lifted/library/strings/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/render/primitives/records.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// Loads the file of one item, builds the item screen's sprites, text and menu window, and draws
// them. The load step must run before the setup, which copies the header and text out of the load
// buffer and sends the images to the GS; both skip the file's data once setup_count is no longer
// 0. The setup then resets the flags in the machine view's work record. The screen's update raises
// these flags as the intro, the text and the questions advance, and the two draw routines read
// them to decide what appears.
constexpr i32 kLayoutFrame = 0, kCreateFrame = 5;
constexpr i32 kItemScreenMode = 20;
constexpr i32 kWindowSlot = 10;

// The item's index is added to this number, so item 3 is read from file 2004.
constexpr i32 kFirstItemFile = 2001;
// These count words of 4 bytes. The 100 header words end at byte 400, where the text starts, and
// its 1024 words end at 0x1190, where the first image starts.
constexpr u32 kHeaderWords = 100, kTextWords = 1024;
constexpr i32 kTextOffset = 400;
// The first four images lie 0x20420 bytes apart and the last four 0x4420. The setup relies on
// these places and does not follow the sizes in the records.
constexpr i32 kImageOffsets[8] = {0x1190,  0x215B0, 0x419D0, 0x61DF0,
                                  0x82210, 0x86630, 0x8AA50, 0x8EE70};

// What all the screen's sprites share: alpha and depth tests that always pass, and blending by
// the source's alpha onto the frame.
constexpr u64 kSpriteTest = 0x30003;
constexpr u64 kSpriteBlend = 72;
constexpr u64 kNearest = 0, kBilinear = 96;
// The two differ only by 64, the bit of the GS's PRIM register that turns blending on.
constexpr u32 kOpaqueUvSprite = 278, kBlendedUvSprite = 342;
constexpr u32 kNoSound = static_cast<u32>(-1);
constexpr i32 kWarm[3] = {180, 112, 64}, kGrey[3] = {160, 160, 160};

struct LayerSprite {
  u64 tex0, tex1;
  u32 prim, sound;
  i32 depth, second;  // of the floats from 0x4D8F14; -1: 1.0
};
// The order of the rows is the order of drawing, and the intro fades from each layer to the one
// after it. Row 1 is the layer whose texture window the intro zooms, so rows can't be swapped
// freely.
constexpr LayerSprite kLayers[4] = {
    {0x8007910625323240, kNearest, kOpaqueUvSprite, kMenuPanelOpenSound, 0, 1},
    {0x8007910625323440, kBilinear, kBlendedUvSprite, kNoSound, 2, -1},
    {0x8007910625323640, kBilinear, kBlendedUvSprite, kNoSound, 3, -1},
    {0x8007910625323040, kNearest, kBlendedUvSprite, kNoSound, 4, -1}};

struct PanelSprite {
  u64 tex0;
  F32 x, y;
  i32 depth, second;
};
// Two columns of panels, 128 wide and 96 high, stand at x 40 to 168 and 472 to 600. Panel k is
// shown by bit k of the text's w_code_bits.
constexpr PanelSprite kPanels[4] = {{0x8007A405DD30B840, 40.0f, 72.0f, 7, 8},
                                    {0x8007A485DD30B880, 472.0f, 72.0f, 5, 6},
                                    {0x8007A505DD30B8C0, 40.0f, 184.0f, 7, 8},
                                    {0x8007A585DD30B900, 472.0f, 184.0f, 9, 10}};
constexpr i32 kMarkDepth = 11;
constexpr u64 kMarkTex0 = 0x8007910621312B40;

constexpr F32 kPictureX = 104.0f, kPictureY = 56.0f;
// A mark is 24 wide on a cell of 16, so an inset of 4 centres it on the cell.
constexpr F32 kCell = 16.0f, kMarkInset = 4.0f, kMarkSize = 24.0f;
constexpr i32 kBgmVolume = 80;

F32 SpriteFloat(i32 index) { return index < 0 ? F32(1.0f) : ItemSpriteFloats[index].Load(); }

}  // namespace

i32 ItemScreenLoadStep::Body() {
  const Ptr<MachineViewWork> work = MachineViewWorkPointer;
  // Only the first setup needs the file; later ones work from the copies already made. The step
  // returns 1 whether it loaded or not.
  if (work->setup_count == 0) LoadDiscFile(kFirstItemFile + work->item_index, LoadBuffer, 0, 0);
  return 1;
}

i32 ItemScreenSetup::Body() {
  if (MachineViewWorkPointer->setup_count == 0) {
    // The captions and the zoom point are read from this copy for as long as the screen runs, so
    // the load buffer is free again after the setup.
    MenuCopyWords(SubmenuPageBasePointer.Load().As<u32>(), LoadBuffer.Load().As<u32>(),
                  kHeaderWords);
    MenuCopyWords(MachineViewWorkPointer->item_text_block.As<u32>(),
                  (LoadBuffer.Load().As<u8>() + kTextOffset).As<u32>(), kTextWords);
    for (const i32 offset : kImageOffsets) {
      UploadSubmenuImages((LoadBuffer.Load().As<u8>() + offset).As<TextureImage>());
    }
  }

  for (i32 k = 0; k < 4; ++k) {
    const LayerSprite& layer = kLayers[k];
    Ptr<SubmenuSpriteDef> coordinates = ItemLayerCoordinates;
    // The intro's zoom writes into the texture rectangle of layer 1. It gets its own copy of 32
    // bytes, since the other layers share the original, and copying afresh at each setup brings
    // back the whole picture.
    if (k == 1) {
      MoveQuads(MachineViewWorkPointer->zoom_coordinates, ItemLayerCoordinates, 2);
      coordinates = MachineViewWorkPointer->zoom_coordinates;
    }
    SubmenuInitZoomPanel(MachineViewWorkPointer->layer_sprites + k, kWarm[0], kWarm[1], kWarm[2],
                         kWarm[0], kWarm[1], kWarm[2], kSpriteTest, kPictureX, kPictureY, 432.0f,
                         240.0f, SpriteFloat(layer.depth), SpriteFloat(layer.second), kSpriteBlend,
                         layer.tex0, layer.tex1, layer.prim, coordinates, 1, layer.sound, 0);
  }
  for (i32 k = 0; k < 4; ++k) {
    const PanelSprite& panel = kPanels[k];
    SubmenuInitZoomPanel(MachineViewWorkPointer->panel_sprites + k, kGrey[0], kGrey[1], kGrey[2],
                         kWarm[0], kWarm[1], kWarm[2], kSpriteTest, panel.x, panel.y, 128.0f, 96.0f,
                         SpriteFloat(panel.depth), SpriteFloat(panel.second), kSpriteBlend,
                         panel.tex0, kBilinear, kOpaqueUvSprite, ItemPanelCoordinates, 1,
                         kMenuPanelZoomSound, 0);
  }
  for (i32 i = 0; i < 8; ++i) {
    const Ptr<ItemCaption> caption =
        SubmenuPageBasePointer.Load().As<ItemFileHeader>()->captions + i;
    // A caption at column 3, row 2 has its cell at 152, 88, so its mark starts at 148, 84.
    const F32 x = ToFloat(caption->column) * kCell + kPictureX - kMarkInset;
    const F32 y = ToFloat(caption->row) * kCell + kPictureY - kMarkInset;
    SubmenuInitZoomPanel(MachineViewWorkPointer->mark_sprites + i, kWarm[0], kWarm[1], kWarm[2],
                         kWarm[0], kWarm[1], kWarm[2], kSpriteTest, x, y, kMarkSize, kMarkSize,
                         SpriteFloat(kMarkDepth), 1.0f, kSpriteBlend, kMarkTex0, kNearest,
                         kBlendedUvSprite, ItemMarkCoordinates, 0, kNoSound, 0);
  }
  SubmenuInitTextBox(MachineViewWorkPointer->text_box, ItemTextBoxText, 0, 36.0f, 308.0f, 568.0f,
                     124.0f, 16.0f);
  // The message gets two callbacks: one starts the voice clip of a page, the other writes the
  // item's numbers into the text.
  SubmenuInitMessage(&MachineViewWorkPointer->item_text, MachineViewWorkPointer->item_text_block, 1,
                     Fn<void(i32, u32)>(ItemTextPageClip.pc),
                     Fn<void(i32, Ptr<char>)>(ItemTextInsertNumber.pc));

  const Ptr<MachineViewWork> work = MachineViewWorkPointer;
  work->intro_started = 0;
  work->intro_done = 0;
  work->phase = 0;
  work->clip_playing = 0;
  work->unk40BC = 0;
  for (i32 i = 0; i < 4; ++i) work->panel_shown[i] = 0;
  for (i32 i = 0; i < 8; ++i) {
    work->mark_shown[i] = 0;
    work->caption_reveal[i] = 0;
  }
  // The windows are laid out only when a question or message opens them. Until then this flag
  // keeps the draw routines away from their contents.
  for (i32 i = 0; i < 3; ++i) work->list_windows[i]->shown = 0;
  // The music is held down while the screen is open; the countdown after closing puts it back to
  // full volume.
  SetBgmVolume(kBgmVolume);
  return 1;
}

// Acts on two frames only and leaves the counting to others. The parameters wait in a shared area
// for the five frames between, so anything written there meanwhile would change the window.
i32 ItemScreenWindowStep::Body() {
  if (MachineViewWorkPointer->window_step_frames == kLayoutFrame) {
    const Ptr<MenuWindowParams> params = MenuWindowParamArea;
    params->style = 0;
    params->top = 24.0f;
    params->right = 488.0f;
    params->bottom = 40.0f;
    params->left = 156.0f;
    params->right_cap_width = 16.0f;
    params->opening_factor = 50.0f;
    params->left_cap_width = 16.0f;
    params->opening_frames = 5.0f;
    params->extra = 0xFF;
    params->item_word = -1;
    params->highlight_group = -1;
    params->slot_request = kWindowSlot;
    params->cursor_entry = -1;
    params->texture = 1;
    MenuUnk4685C4 = kItemScreenMode;
    params->colour[0] = 5.0f;
    params->colour[1] = 125.0f;
    params->colour[2] = 150.0f;
    params->alpha = 128.0f;
    MenuFrameReport = 1;
    params->top_row_offset = 0.0f;
    params->bottom_row_offset = 0.0f;
  }
  if (MachineViewWorkPointer->window_step_frames == kCreateFrame) {
    CreateMenuWindow(MenuWindowParamArea);
  }
  return 0;
}

namespace {

constexpr u8 kNarrowLetter = 'I';
constexpr F32 kNarrowWidth = 4.0f, kLetterWidth = 8.0f;
constexpr i32 kLongestCount = 31, kMostLetters = 32;
constexpr u8 kRevealMost = 255;
constexpr u32 kFramesPerLetter = 3;
constexpr F32 kFadeFrames = 6.0f;
constexpr i32 kCaptionColour[3] = {180, 112, 64};
constexpr i32 kVolume = 127;
constexpr F32 kTextInsetX = 8.0f, kTextInsetY = 4.0f;

// The two colours of a letter while it is revealed, in the frame of the draw.
struct CaptionColours : Record {
  SIZE(32);
  FIELD(0x00, base, FlatColourWords);
  FIELD(0x10, highlight, FlatColourWords);
};

// Here t runs from 0 to 6 frames: at 3 the colour is half the caption's, 90, 56, 32. Alpha stays
// at 128, which the GS takes as 1.0.
void Fade(Ptr<FlatColourWords> colour, F32 t) {
  colour->r = Trunc(t * 180.0f / kFadeFrames);
  colour->g = Trunc(t * 112.0f / kFadeFrames);
  colour->b = Trunc(t * 64.0f / kFadeFrames);
  colour->a = 128;
}

// The caption that plays the typing sound: the first of the longest names.
i32 LongestCaption(Ptr<ItemFileHeader> header) {
  // If all eight names are empty the result stays -1, which matches no caption, and no typing
  // sound is played.
  i32 longest = -1, length = 0;
  for (i32 i = 0; i < 8; ++i) {
    const Ptr<char> name = header->captions[i]->name;
    i32 n = 0;
    while (n < kLongestCount && name[n] != 0) ++n;
    if (n > length) {
      length = n;
      longest = i;
    }
  }
  return longest;
}

// Every third frame brings a letter, and d is its age. With revealed at 10, three letters show:
// the newest, aged 4, has both colours at 4/6, red 120. The next, aged 7, has its full base colour
// and a highlight down to red 150. The oldest, aged 10, has a highlight of red 60. From age 12 on
// the highlight is black.
void DrawLetters(Ptr<ItemCaption> caption, u8 revealed, F32 x, Ptr<CaptionColours> colours) {
  const Ptr<char> name = caption->name;
  for (u32 k = 0; k < revealed / kFramesPerLetter && k < kMostLetters; ++k) {
    LoopHead();
    const F32 d = ToFloat(static_cast<i32>(revealed) - static_cast<i32>(kFramesPerLetter * k));
    if (d < kFadeFrames) {
      const F32 t = d < 0.0f ? F32(0.0f) : d;
      Fade(colours->base, t);
      Fade(colours->highlight, t);
    } else {
      colours->base->r = kCaptionColour[0];
      colours->base->g = kCaptionColour[1];
      colours->base->b = kCaptionColour[2];
      colours->base->a = 128;
      const F32 e = d - kFadeFrames;
      Fade(colours->highlight, kFadeFrames - (e > kFadeFrames ? kFadeFrames : e));
    }
    // The count runs on past the end of a short name; such steps draw nothing and leave x alone.
    if (static_cast<i32>(k) < StringLength(name)) {
      // The letters start 4 pixels below the caption's cell: row 2 has its cell at y 88 to 104 and
      // its text at 108.
      const F32 y = ToFloat(caption->row * 16) + 56.0f + 16.0f + 4.0f;
      const Ptr<char> letter = name + static_cast<i32>(k);
      // The highlight goes first, so the base colour lies over it.
      SubmenuDrawShadowedString(letter, 1, colours->highlight, 1, x, y, ItemCaptionDepth);
      SubmenuDrawShadowedString(letter, 1, colours->base, 0, x, y, ItemCaptionDepth);
      x = x + (*letter == kNarrowLetter ? kNarrowWidth : kLetterWidth);
    }
  }
}

void DrawCaptions(Ptr<CaptionColours> colours) {
  const i32 longest = LongestCaption(SubmenuPageBasePointer.Load().As<ItemFileHeader>());
  for (i32 i = 0; i < 8; ++i) {
    if (MachineViewWorkPointer->mark_shown[i] == 0) continue;
    const Ptr<ItemCaption> caption =
        SubmenuPageBasePointer.Load().As<ItemFileHeader>()->captions + i;
    F32 width = 0.0f;
    for (Ptr<char> c = caption->name; *c != 0; ++c) {
      LoopHead();
      width = width + (*c == kNarrowLetter ? kNarrowWidth : kLetterWidth);
    }
    // The name is centred on the middle of its cell, so it must be measured with the same letter
    // widths that DrawLetters uses. "MINI" is 24 wide and at column 3 starts at 148.
    const F32 x = (kPictureX + ToFloat(caption->column * 16 + 8)) - width * 0.5f;
    const u8 revealed = MachineViewWorkPointer->caption_reveal[i];
    if (revealed >= kFramesPerLetter) DrawLetters(caption, revealed, x, colours);
    // True when revealed is a multiple of 3, so the sound keeps pace with the letters: a name of 5
    // letters sounds at 0, 3 and so on to 15. The length test is also needed at the end, since the
    // count rests at 255, itself a multiple of 3.
    if ((revealed + 1) % kFramesPerLetter == 1 &&
        revealed / kFramesPerLetter <= static_cast<u32>(StringLength(caption->name)) &&
        i == longest) {
      PlaySoundEffect(kMenuTypingSound, kVolume);
    }
    // Left to wrap, the count would type the name out again.
    if (revealed < kRevealMost) {
      MachineViewWorkPointer->caption_reveal[i] = static_cast<u8>(revealed + 1);
    }
  }
}

// The list windows of the running phase, each while it is shown.
template <class Draw>
void DrawListWindows(Draw draw) {
  // A closed message sets the phase back to 0 but leaves its window's shown flag at 1, so the flag
  // alone would not stop the drawing.
  if (MachineViewWorkPointer->phase == 0) return;
  for (i32 i = 0; i < 3; ++i) {
    const Ptr<ListWindow> window = MachineViewWorkPointer->list_windows + i;
    if (window->shown != 0) draw(window);
  }
}

}  // namespace

// The sprites' depth test always passes, so the order of the calls decides what covers what:
// captions lie over the picture but under the panels, and the question windows come last.
void ItemScreenDraw::Body() {
  const Local<CaptionColours> colours;
  for (i32 k = 0; k < 4; ++k) SubmenuDrawZoomPanel(MachineViewWorkPointer->layer_sprites + k);
  if (MachineViewWorkPointer->intro_done != 0) DrawCaptions(colours);
  for (i32 k = 0; k < 4; ++k) SubmenuDrawZoomPanel(MachineViewWorkPointer->panel_sprites + k);
  if (MachineViewWorkPointer->intro_done != 0) {
    for (i32 i = 0; i < 8; ++i) SubmenuDrawZoomPanel(MachineViewWorkPointer->mark_sprites + i);
  }
  const Ptr<SubmenuTextBox> box = MachineViewWorkPointer->text_box;
  SubmenuDrawTextBox(box);
  // The text is placed from the box's target position, below its header, and takes the box's alpha
  // so that both fade together.
  SubmenuDrawMessageText(&MachineViewWorkPointer->item_text, box->target_x + kTextInsetX,
                         box->target_y + box->header_height + kTextInsetY, ToFloat(box->alpha));
  DrawListWindows([](Ptr<ListWindow> window) { SubmenuDrawListWindow(window); });
}

void ItemScreenDrawOverlay::Body() {
  SubmenuDrawTextBoxMarks(MachineViewWorkPointer->text_box, &MachineViewWorkPointer->item_text);
  DrawListWindows([](Ptr<ListWindow> window) { SubmenuDrawListWindowOverlay(window); });
}

}  // namespace lifted
