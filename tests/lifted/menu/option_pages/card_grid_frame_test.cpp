// The memory-card screen's grid page drawn by the software GS inside the submenu's own frames,
// over a save module that answers at once: the card check's message, then the cells of the saves
// listed, each with the save's picture, the marker of a flagged save or the empty frame of the free
// entry, the picture of the data in hand, and the chosen card slot's icon and strip.
#include <gtest/gtest.h>

#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/submenus/records.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/render/textures/records.h"
#include "lifted/system/saves/routines.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

constexpr i32 kGridPage = 4;
constexpr u8 kSaveImage = 3;  // The screen mode: the free entry is listed behind the saves.
constexpr i32 kCheckItem = 7;
constexpr i32 kFramesShown = 150;
// The picture's and the icon page's texture words, whose bases the uploads set.
constexpr u64 kPictureTex0 = 0x4007A405DD30AF84, kIconTex0 = 0x8007910621313040;
constexpr u32 kIconPage = 0x3040, kIconPalette = 0x3C88;
constexpr u32 kPictureTexels = 128 * 128, kIconTexels = 256 * 256;
// A picture's flat colour (0xAABBGGRR) and what it shows on the screen (0xRRGGBB).
constexpr u32 kRed = 0x80203090, kGreen = 0x80209030, kBlue = 0x80903020;
constexpr u32 kRedShown = 0x903020, kGreenShown = 0x309020, kBlueShown = 0x203090;
// The cells' (2, 99, 119), translucent over the clear screen; the placeholder's tint (100, 160,
// 190) over a cell, which its shadow pass first darkened by white at half alpha to black; the card
// icon's and strip's normal tint (62, 102, 114); the corners of the cursor's cell.
constexpr u32 kCell = 0x01414F, kPlaceholder = 0x64A0BE, kIcon = 0x3E6672;
constexpr u32 kCorner = 0xFFC8A0;

void Sprite(Ptr<SubmenuSpriteDef> sprite, i32 width, i32 height) {
  sprite->width = width;
  sprite->height = height;
  sprite->bottom_right.As<u32>()[0] = static_cast<u32>(width * 16);
  sprite->bottom_right.As<u32>()[1] = static_cast<u32>(height * 16);
}

class CardGridFrame : public MenuScreenFrame {
 protected:
  // An 8-bit indexed image of `texels` texels, every texel `index`, its 256 colours all `colour`.
  Ptr<TextureImage> FlatImage(u64 tex0, u32 texels, u8 index, u32 colour) {
    const u32 bytes = 0x20 + texels + 4 * 256;
    const Ptr<TextureImage> image = NewBytes(bytes + 0x20).As<TextureImage>();
    image->size = bytes;
    image->clut_offset = texels;
    image->tex0 = tex0;
    for (u32 i = 0; i < texels; ++i) image->pixels[static_cast<i32>(i)] = index;
    const Ptr<u32> palette = (image->pixels.As<u8>() + static_cast<i32>(texels)).As<u32>();
    for (i32 k = 0; k < 256; ++k) palette[k] = colour;
    return image;
  }
};

TEST_F(CardGridFrame, TheSavesOfTheCardStandInTheGridWithTheirPicturesAndThePanelBeside) {
  SetUpMenus();
  SetUpSubmenuDrawing();
  // The check's message, which closes itself once it has been up long enough; its closing hands
  // the item to the page, which lets its window go.
  MemoryCardDialogTexts[kCheckItem][0] = NewString("CHECKING");
  MemoryCardDialogPresets[kCheckItem] = 0x29D71C;
  MemoryCardDialogHandlers[kCheckItem - 1] = 0x29E4A0;
  CardScreenActionTable[kCheckItem - 4] = 0x2984B8;
  // The message windows' measures, text places and depths.
  for (i32 k = 0; k < 44; ++k) SubmenuWidthCaseTable[k] = 0x28A1C8;  // Every letter 10 wide.
  const u32 places[] = {0x290CF8, 0x290D40, 0x290E58, 0x290DA8};
  for (i32 k = 0; k < 4; ++k) ListWindowPlacementCases[k] = places[k];
  PlantFloats(ListWindowDepths, {1, 1, 1, 1, 1, 1});
  // A closing message window falls 1 more a frame, widens by a tenth of n squared and fades 16 a
  // frame.
  ListWindowWidenFactor = 0.1f;
  ListWindowFallAcceleration = 1.0f;
  ListWindowFadeOutStep = 16.0f;
  SetSubmenuPage(kGridPage, {CardGridPageSetup.pc, CardGridPageWindows.pc, CardScreenLogic.pc,
                             CardScreenDraw.pc, CardScreenDrawOverlay.pc});
  SubmenuStepLimits[kGridPage] = 1;
  // The sprites of the pictures, the placeholder, the card icon and its strip.
  Sprite(PictureSprite, 128, 128);
  Sprite(PlaceholderSprite, 64, 20);
  Sprite(CardIconSprites + 1, 32, 32);
  Sprite(ShortStripSprites + 0, 20, 16);
  Sprite(ShortStripSprites + 1, 24, 16);
  PictureDepth = 1.0f;
  PlaceholderDepth = 1.0f;
  CardIconDepth = 1.0f;
  StripDepth = 1.0f;
  // The made-up data has no font of the two-byte texts: the message's text and the flagged save's
  // marker are left out.
  Stub(SubmenuDrawText);
  // The card in the first slot holds a save in entries 0 and 2 and a flagged one in entry 1.
  const Ptr<TextureImage> saves[] = {FlatImage(kPictureTex0, kPictureTexels, 0, kRed),
                                     FlatImage(kPictureTex0, kPictureTexels, 0, kGreen)};
  Stub(SaveTaskStep, [](i32) { return 1; });
  Stub(RequestSaveList, [](i32, Ptr<void> work) { return work; });
  Stub(RequestCardCheck);
  Stub(FillSlotListItem, [&](Ptr<SlotListItem> item, i32 card, u32 entry) {
    EXPECT_EQ(card, 1);
    if (entry > 2) return -1;
    item->slot_id = entry;
    item->area = entry == 1 ? Ptr<void>() : Ptr<void>(saves[entry / 2]);
    return entry == 1 ? -2 : 0;
  });
  // What the card port page leaves: the grid page asked for, the image's mode, the first slot
  // with a usable card, the cursor on the first save.
  Stub(SubmenuSetup, [] {
    SubmenuSetup::Body();
    const Ptr<SubmenuScreenBlock> block = SubmenuPagePointer.Load().As<SubmenuScreenBlock>();
    block->requested_page = kGridPage;
    block->command = kSaveImage;
    block->card_slots[0]->card_type = 2;
    block->card_states[0] = -1;
    block->card_states[1] = -1;
    block->entry_row = 1;
  });
  SubmenuPlayerData = FlatImage(kPictureTex0, kPictureTexels, 0, kBlue).As<PlayerDataRecord>();
  const Picture shown = RunSubmenu("card_grid_page.png", kFramesShown, [&] {
    // The submenus' second page: every texel a colour of half intensity, opaque.
    UploadSubmenuImagesAt(FlatImage(kIconTex0, kIconTexels, 0x80, 0x80808080), kIconPage,
                          kIconPalette);
  });
  ASSERT_FALSE(shown.pixels.empty());
  ColoursOf(shown).Are({
      // The bars: the title from 164 to 464 across, the bottom one from 16 to 624.
      {168, 32, kWindow},
      {300, 416, kWindow},
      // The listed rows, the three saves and the free entry, are the first four cells of the grid's
      // top row, 104 square from 164 across and 116 down, 112 apart; each picture 96 square, 4 in.
      {167, 150, kCell},
      {168, 150, kRedShown},
      {263, 150, kRedShown},
      {264, 150, kCell},
      {268, 150, kClear},
      {440, 150, kGreenShown},
      // The flagged save shows neither a picture nor the empty frame.
      {300, 150, kCell},
      // The free entry's empty frame, 16 right of and 38 below the picture's corner.
      {519, 168, kCell},
      {552, 158, kPlaceholder},
      {552, 177, kPlaceholder},
      {552, 178, kCell},
      // No further cell: four rows are listed.
      {216, 280, kClear},
      {560, 280, kClear},
      // The cursor's cell, the first, has its corners; the others have none.
      {166, 118, kCorner},
      {390, 110, kClear},
      // The data in hand, 96 square from 28 across and 232 down.
      {28, 240, kBlueShown},
      {123, 327, kBlueShown},
      {124, 327, kClear},
      // The first slot's panel: its strip of two pieces, 44 wide from 16 across and 56 down, 16
      // high, and the usable card's icon, 32 square from 28 across and 72 down.
      {17, 57, kIcon},
      {59, 71, kIcon},
      {61, 64, kClear},
      {27, 80, kClear},
      {40, 103, kIcon},
      {40, 105, kClear},
  });
}

}  // namespace
}  // namespace lifted
