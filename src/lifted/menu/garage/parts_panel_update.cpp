// The parts panel's frame: the preview of the chosen part slides and fades out on a direction,
// its next preview file loads meanwhile, and it slides back in from the other side; a newly loaded
// pack is taken over, its images go to GS memory, and the preview's matrices turn every frame.
#include "lifted/library/support/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_models/tree_fit.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

// The screen step: the first preview file is loading, the panel runs, its loads are served.
constexpr i8 kFirstFileLoading = 5, kPanelRunning = 10, kLoadsServed = 14;
constexpr u8 kSlideOut = 0, kSlideIn = 1, kAtRest = 0xFF;
constexpr u8 kSlideUp = 0, kSlideDown = 1, kSlideRight = 2, kSlideLeft = 3;
constexpr u8 kLoaderBusy = 2, kLoadStarted = 3, kLoadReady = 1;
constexpr u8 kStageNewPack = 2;  // the garage's edit phase in which the new pack is taken over
constexpr u64 kNotWithDirection = 0x30002000;
constexpr u64 kTextureRefresh = 0x20000000;
constexpr u32 kFrameLimit = 10000;
constexpr u8 kModelEntry = 0, kImageEntry = 1, kCategoryEntry = 2;
constexpr i32 kTexturesFromSlot = 7;  // texture slot s of the menu's banks is entry s + 7
constexpr i32 kModelCategory10 = 10, kModelCategory11 = 11;

Ptr<GaragePartsPanelWork> Work() { return GaragePartsPanelWorkPointer; }

// A clamped move, landing exactly on its limit.
F32 MoveUp(F32 value, F32 step, F32 limit) {
  const F32 moved = value + step;
  return moved < limit ? moved : limit;
}
F32 MoveDown(F32 value, F32 step, F32 limit) {
  const F32 moved = value - step;
  return moved > limit ? moved : limit;
}

// ---- The slide and fade.

// The rest and exit positions, in the order the work record keeps them.
enum SlidePosition { kRestX, kLeftExitX, kRightExitX, kRestY, kUpperExitY, kLowerExitY };
F32 Position(Ptr<GaragePartsPanelWork> work, SlidePosition which) {
  return work->slide_positions[which];
}

void SlideIn(Ptr<GaragePartsPanelWork> work) {
  work->colour[3] = MoveUp(work->colour[3], GaragePreviewFadeInStep, 128.0f);
  switch (work->slide_direction) {
    case kSlideUp: work->y = MoveUp(work->y, 4.0f, Position(work, kRestY)); break;
    case kSlideDown: work->y = MoveDown(work->y, 4.0f, Position(work, kRestY)); break;
    case kSlideRight: work->x = MoveDown(work->x, 6.0f, Position(work, kRestX)); break;
    case kSlideLeft: work->x = MoveUp(work->x, 6.0f, Position(work, kRestX)); break;
    default: break;
  }
  if (work->x != Position(work, kRestX) || work->y != Position(work, kRestY) ||
      work->colour[3] != 128.0f) {
    return;
  }
  // The first slide-in, the panel's opening, leaves the input level alone.
  if (work->slid_in != 0) MenuInputPhase = kMenuInputOpen;
  work->slid_in = 1;
  work->slide_state = kAtRest;
}

void SlideOut(Ptr<GaragePartsPanelWork> work) {
  work->colour[3] = MoveDown(work->colour[3], GaragePreviewFadeOutStep, 0.0f);
  switch (work->slide_direction) {
    case kSlideUp: work->y = MoveUp(work->y, 4.0f, Position(work, kLowerExitY)); break;
    case kSlideDown: work->y = MoveDown(work->y, 4.0f, Position(work, kUpperExitY)); break;
    case kSlideRight: work->x = MoveDown(work->x, 6.0f, Position(work, kLeftExitX)); break;
    case kSlideLeft: work->x = MoveUp(work->x, 6.0f, Position(work, kRightExitX)); break;
    default: break;
  }
  // Any exit will do, whichever way the preview went.
  const bool off_screen =
      work->y == Position(work, kUpperExitY) || work->y == Position(work, kLowerExitY) ||
      work->x == Position(work, kRightExitX) || work->x == Position(work, kLeftExitX);
  if (!off_screen || work->colour[3] != 0.0f || GaragePreviewLoadStatus != kLoadReady) return;
  work->slide_state = kSlideIn;
  GarageEditPhase = 1;
  // The slide-in comes from the side opposite the way out.
  switch (work->slide_direction) {
    case kSlideUp: work->y = Position(work, kUpperExitY); break;
    case kSlideDown: work->y = Position(work, kLowerExitY); break;
    case kSlideRight: work->x = Position(work, kRightExitX); break;
    default: work->x = Position(work, kLeftExitX); break;
  }
}

// A plain direction press (none of the bits of kNotWithDirection with it) starts a slide-out from
// wherever the preview stands, and asks for the next part's preview file.
void TakeDirection(u64 input) {
  if (MenuDialogOpen != 0) return;
  constexpr u64 kDirections[] = {0x10, 0x40, 0x20, 0x80};  // up, down, right, left
  for (u8 direction = kSlideUp; direction <= kSlideLeft; ++direction) {
    if ((input & (kNotWithDirection | kDirections[direction])) != kDirections[direction]) continue;
    const Ptr<GaragePartsPanelWork> work = Work();
    work->slide_state = kSlideOut;
    work->slide_direction = direction;
    work->load_requested = 1;
    return;
  }
}

// Retries a load that found the loader busy, takes a finished one in, and starts a requested one
// once the screen is far enough on.
void ServePreviewFile() {
  const u8 status = GaragePreviewLoadStatus;
  if (status == kLoaderBusy) {
    LoadGaragePreviewFile();
  } else if (status == kLoadStarted && DiscLoader->finished_entry != 0) {
    ApplyLoadedPartRecord();
    GaragePreviewLoadStatus = kLoadReady;
  }
  if (static_cast<i8>(Work()->load_requested.Load()) == 1 && MenuScreenStep > kLoadsServed) {
    Work()->load_requested = 0;
    LoadGaragePreviewFile();
  }
}

// ---- The preview pack: its entries, and what the intake takes from them.

// The pack's entries: a kind byte each from +6, their sizes from +0x14 and offsets from +0x34.
struct PreviewPack : Record {
  FIELD(0x14, sizes, u32[10]);
  FIELD(0x34, offsets, u32[10]);
};
Ptr<u8> EntryAt(Ptr<u8> pack, i32 entry) {
  return pack + static_cast<i32>(pack.As<PreviewPack>()->offsets[entry].Load());
}
u32 EntrySize(Ptr<u8> pack, i32 entry) { return pack.As<PreviewPack>()->sizes[entry]; }

// The search for the next entry of a kind after `entry`, which stays negative once a search has
// found nothing: the game went on from a negative index and took an earlier entry, or read an
// offset from before the table.
i32 NextEntry(Ptr<u8> pack, i32 entry, u8 kind) {
  return entry < 0 ? entry : FindByteInList(pack, entry + 1, kind);
}

// The placement values of a part record.
struct PartPlacement : Record {
  FIELD(0x78, depth, F32);
  FIELD(0x7C, centre_x, i16);
  FIELD(0x7E, centre_y, i16);
};

bool DrawsCategoryModel(u32 category) { return category <= 4 || (category >= 9 && category <= 13); }
bool HasSecondModel(i32 category) { return static_cast<u32>(category - 5) < 5; }  // 5 to 9

// Copies a model entry into its buffer of the menu data block. The game copies the size that the
// pack gives; the copy stops at the size of the class's buffer, as the class loads do.
void CopyModel(Ptr<u8> to, i32 buffer_class, Ptr<u8> pack, i32 entry) {
  u32 bytes = EntrySize(pack, entry);
  const u32 room = static_cast<u32>(ClassBufferBytes[buffer_class]);
  if (bytes > room) bytes = room;
  MemoryCopy(to, EntryAt(pack, entry), bytes);
}

// The model entries: the first into the category's buffer, a second one (categories 5 to 9) into
// its second buffer, or with the pair flag into the buffer of category 10, or 11 for category 10.
void CopyModels(Ptr<u8> pack, i32 category, i32 model) {
  const Ptr<SharedScreenRecord> menu = SharedScreenRecordPointer;
  const i32 pair_class = category == kModelCategory10 ? kModelCategory11 : kModelCategory10;
  menu->class_buffers_filled[category][0] = 0;
  if (HasSecondModel(category)) {
    menu->class_buffers_filled[category][1] = 0;
  } else if (GaragePairFlag != 0) {
    menu->class_buffers_filled[pair_class][0] = 0;
  }
  CopyModel(menu->class_buffers[category][0], category, pack, model);
  menu->class_buffers_filled[category][0] = 1;
  if (HasSecondModel(category)) {
    const i32 second = FindByteInList(pack, model + 1, kModelEntry);
    if (second >= 0) CopyModel(menu->class_buffers[category][1], category, pack, second);
    menu->class_buffers_filled[category][1] = 1;
  } else if (GaragePairFlag != 0) {
    const i32 second = FindByteInList(pack, model + 1, kModelEntry);
    if (second >= 0) CopyModel(menu->class_buffers[pair_class][0], pair_class, pack, second);
    menu->class_buffers_filled[pair_class][0] = 1;
  }
}

// The category entries that the preview draws: categories 0 to 4 the first, 10 to 13 the second,
// 9 the third; with the pair flag every category the third, and the fourth for the second model.
void ChooseCategoryModels(Ptr<u8> pack, i32 category) {
  i32 entry = FindByteInList(pack, 0, kCategoryEntry);
  i32 second = -1;
  const bool paired = GaragePairFlag != 0;
  if (category == 9 || paired) {
    entry = NextEntry(pack, NextEntry(pack, entry, kCategoryEntry), kCategoryEntry);
    if (paired) second = NextEntry(pack, entry, kCategoryEntry);
  } else if (category >= 10 && category <= 13) {
    entry = NextEntry(pack, entry, kCategoryEntry);
  }
  // A pack without the entry keeps the one drawn before.
  if (entry >= 0) Work()->category_model = EntryAt(pack, entry);
  if (paired && second >= 0) Work()->unkA4C = EntryAt(pack, second).address;
}

// The pack that the last load filled becomes the pack in use: its model, the part's placement,
// the models of the category and the entry that the preview draws.
void TakeOverPack() {
  const Ptr<u8> loaded = GaragePreviewFiles->last_load;
  GaragePreviewFiles->pack = loaded;
  const i32 model = FindByteInList(loaded, 0, kModelEntry);
  const Ptr<u8> pack = GaragePreviewFiles->pack;
  if (model >= 0) Work()->model = EntryAt(pack, model);
  const i32 category = GarageCursorSlot;
  if (PartSlotTables[0][category] == kEmptySlot) {
    Work()->unkA08 = 15.0f;
  } else {
    const Ptr<PartPlacement> record = NextCaptionTable[category].Load().As<PartPlacement>();
    const Ptr<GaragePartsPanelWork> work = Work();
    work->centre_x = ToFloat(record->centre_x);
    work->centre_y = ToFloat(record->centre_y);
    work->unkA08 = record->depth;
    if (model >= 0) CopyModels(pack, category, model);
  }
  if (DrawsCategoryModel(static_cast<u32>(category)) && PartSlotTables[1][category] != kEmptySlot) {
    ChooseCategoryModels(pack, category);
  }
}

// ---- The images' transfers to GS memory.

// An image shown for a category goes up as that category's images do: categories 4 to 8 into the
// menu's texture banks, the others at the panel's own place, with transfer routine 0 for
// categories 0, 1 and 3 and for the first three images of category 2.
void SendImage(Ptr<void> image, u32 category, i32 index, bool by_bank) {
  const Ptr<GaragePartsPanelWork> work = Work();
  if (category >= 4 && category <= 8) {
    const i32 slot = kTexturesFromSlot + static_cast<i32>(category);
    const Ptr<MenuTextureBanks> banks = MenuTextureBankTable;
    const bool bank1 = by_bank && MenuTextureBankSelect != 0;
    const i32 textures = bank1 ? banks->bank1_textures[slot] : banks->bank0_textures[slot];
    const i32 palettes = bank1 ? banks->bank1_palettes[slot] : banks->bank0_palettes[slot];
    UploadMenuTextureB(image, 0, 1, textures, palettes);
    return;
  }
  u32 path = 1;
  if (category <= 1 || category == 3 || (category == 2 && index != 3)) path = 0;
  UploadMenuTexture(image, 0, path, work->upload_offset, work->upload_rows);
}

// The menu data block's own image, and the extra image of category 10.
void SendMenuImage() {
  UploadMenuTexture(SharedScreenRecordPointer.Load(), 0, 1, Work()->upload_offset,
                    Work()->upload_rows);
}
void SendExtraImage(Ptr<u8> extra) {
  UploadMenuTexture(extra, 0, 1, Work()->upload_offset, Work()->upload_rows);
}
bool ExtraImageWanted(i32 category) {
  return GaragePairFlag == 0 && static_cast<i8>(GaragePairFlagBefore.Load()) == 1 &&
         category == kModelCategory10;
}

// In the frame of the intake: after a sideways slide the new pack's images go up straight from
// the pack, and category 2's menu image after them; the extra image of category 10 in any case.
void SendNewPackImages(Ptr<u8> pack) {
  const u8 direction = Work()->slide_direction;
  if ((direction == kSlideRight || direction == kSlideLeft) &&
      PartSlotTables[0][GarageCursorSlot] != kEmptySlot) {
    i32 entry = 0;
    for (i32 i = 0; i < GaragePartsPanelWork::kImages; ++i) {
      entry = FindByteInList(pack, entry, kImageEntry);
      if (entry < 0) break;
      SendImage(EntryAt(pack, entry), static_cast<u32>(GarageCursorSlot.Load()), i, true);
      ++entry;
    }
    if (GarageCursorSlot == 2) SendMenuImage();
  }
  if (ExtraImageWanted(GarageCursorSlot)) {
    const Ptr<u8> extra = SharedScreenRecordPointer.Load()->class11_image_copy;
    if (extra) SendExtraImage(extra);
  }
}

// Before the images of a new category are unpacked: category 4 to 8's first image goes up, and
// the images that the panel holds for the category it showed until now go back to GS memory.
void SendPreviousImages() {
  if ((MenuInputBlock[0]->all & kTextureRefresh) != 0) return;
  const i32 category = GarageCursorSlot;
  if (static_cast<u32>(category) - 4 < 5 && PartSlotTables[0][category] != kEmptySlot) {
    const Ptr<u8> pack = GaragePreviewFiles->pack;
    const i32 entry = FindByteInList(pack, 0, kImageEntry);
    // The bank is always the first here; a pack without an image sends none.
    if (entry >= 0) SendImage(EntryAt(pack, entry), static_cast<u32>(category), 0, false);
  }
  if ((MenuInputBlock[0]->all & kTextureRefresh) != 0) return;
  const i8 previous = static_cast<i8>(Work()->category.Load());
  const u8 previous_byte = static_cast<u8>(previous);
  if (PartSlotTables[0][previous] != kEmptySlot) {
    if (static_cast<u8>(previous_byte - 5) >= 4) {  // categories 5 to 8 send none of their own
      for (i32 i = 0; i < GaragePartsPanelWork::kImages; ++i) {
        const Ptr<u8> image = Work()->images[i];
        if (image) SendImage(image, previous_byte, i, true);
      }
    }
    SendMenuImage();
  }
  const Ptr<u8> extra = SharedScreenRecordPointer.Load()->class11_image_copy;
  if (ExtraImageWanted(previous) && GarageUnk1CD3298 != 1 && extra) SendExtraImage(extra);
}

// The images of the pack in use go to the panel's buffers, category 11's first also to the menu
// data block's buffer; the panel then holds the current category.
void UnpackImages() {
  const i32 category = GarageCursorSlot;
  for (i32 i = 0; i < GaragePartsPanelWork::kImages; ++i) {
    if (Work()->images[i]) Work()->images[i] = Ptr<u8>();
  }
  if (PartSlotTables[0][category] != kEmptySlot) {
    const Ptr<u8> pack = GaragePreviewFiles->pack;
    i32 entry = 0;
    for (i32 i = 0; i < GaragePartsPanelWork::kImages; ++i) {
      entry = FindByteInList(pack, entry, kImageEntry);
      if (entry < 0) {
        for (i32 j = i; j < GaragePartsPanelWork::kImages; ++j) {
          if (Work()->images[j]) Work()->images[j] = Ptr<u8>();
        }
        break;
      }
      // The game copies the size that the pack gives; the copy stops at the buffer's end.
      u32 bytes = EntrySize(pack, entry);
      if (bytes > GaragePartsPanelWork::kImageBytes) bytes = GaragePartsPanelWork::kImageBytes;
      const Ptr<u8> buffer = Work()->image_buffers[i];
      MemoryCopy(buffer, EntryAt(pack, entry), bytes);
      Work()->images[i] = buffer;
      ++entry;
    }
    if (category == kModelCategory11) {
      const i32 first = FindByteInList(pack, 0, kImageEntry);
      const Ptr<SharedScreenRecord> menu = SharedScreenRecordPointer;
      const Ptr<u8> copy = menu->class11_image_buffer;
      menu->class11_image_copy = copy;
      // A pack without images has nothing to copy.
      if (first >= 0) MoveBlock(copy, EntryAt(pack, first), GaragePartsPanelWork::kImageBytes);
    }
  }
  const Ptr<GaragePartsPanelWork> work = Work();
  work->category = static_cast<u8>(category);
  work->unkA6B = static_cast<u8>(category);
  work->unkA70 = static_cast<u8>(PartSlotTables[0][category]);
}

// ---- The preview's matrices and its spin.

Ptr<Vec4> Angles(Ptr<GaragePartsPanelWork> work) { return (&work->unk9D0).As<Vec4>(); }
Ptr<Vec4> Translation(Ptr<GaragePartsPanelWork> work) { return (&work->unk9E0).As<Vec4>(); }

// Each model is built at its origin matrix, turned and moved; the node walk then writes the
// hierarchy's matrices from the origin matrix on, the root's over it. The game walked each tree
// whole: the second model's block holds 5 matrices, and a tree of more nodes wrote over the
// preview's colour, place and state behind it. A tree that does not fit its block is now neither
// walked nor drawn.
void BuildMatrices() {
  const bool paired = GaragePairFlag != 0;
  const Ptr<GaragePartsPanelWork> work = Work();
  const Ptr<Matrix4> first = work->node_matrices;
  const Ptr<Matrix4> second = work->second_node_matrices;
  Vu0MatrixIdentity(first);
  Vu0MatrixRotateZyx(first, first, Angles(work));
  if (paired) {
    Vu0MatrixIdentity(second);
    Vu0MatrixRotateZyx(second, second, Angles(work));
  }
  work->translation_z = work->unkA08;
  Vu0MatrixTranslate(first, first, Translation(work));
  if (paired) Vu0MatrixTranslate(second, second, Translation(work));
  if (DrawsCategoryModel(work->category) && static_cast<i8>(work->committed_part.Load()) != -1) {
    NodeMatrixIndex = 0;
    const Ptr<u8> model = work->category_model;
    if (TreeFits(model, GaragePartsPanelWork::kNodeMatrices)) {
      BuildPreviewNodeMatrices(model, model + 16, first, first, 0, -1);
    }
  }
  if (paired) {
    NodeMatrixIndex = 0;
    const Ptr<u8> model(work->unkA4C);
    if (TreeFits(model, GaragePartsPanelWork::kSecondNodeMatrices)) {
      BuildPreviewNodeMatrices(model, model + 16, second, second, 0, -1);
    }
  }
}

void Spin() {
  const Ptr<GaragePartsPanelWork> work = Work();
  const F32 angle = work->unk9D0[1] + GaragePreviewSpinStep;
  work->unk9D0[1] = angle;
  if (angle > GaragePreviewSpinUpperBound) {
    work->unk9D0[1] = angle - GaragePreviewSpinWrapDown;
  } else if (angle < GaragePreviewSpinLowerBound) {
    work->unk9D0[1] = angle + GaragePreviewSpinWrapUp;
  }
  if (GarageCommittedIndex == kEmptySlotPosition && GarageLeaveCommitted == 0 &&
      work->unk9D0[1] > GaragePreviewEmptySpinLimit) {
    work->unk9D0[1] = work->unk9D0[1] - GaragePreviewEmptySpinCorrection;
  }
}

}  // namespace

void UpdateGaragePartsPanel::Body(i32) {
  if (GarageLeaveCommitted == 0) {
    Work()->committed_part = static_cast<u8>(PartSlotTables[1][GarageRefreshedSlot]);
  }
  if (MenuScreenStep == kFirstFileLoading && DiscLoader->finished_entry != 0) {
    MenuScreenStep = kPanelRunning;
    UnpackGaragePreviewFile();
  }
  if (MenuScreenStep < kPanelRunning) return;

  if (MenuDialogOpen == 0) {
    const Ptr<GaragePartsPanelWork> work = Work();
    if (work->slide_state == kSlideIn) {
      SlideIn(work);
    } else if (work->slide_state == kSlideOut) {
      SlideOut(work);
    }
  }
  TakeDirection(MenuInputBlock[0]->all);
  ServePreviewFile();

  if (GarageEditPhase == kStageNewPack && MenuDialogOpen == 0) {
    TakeOverPack();
    SendNewPackImages(GaragePreviewFiles->pack);
  }
  const bool refresh =
      MenuDialogOpen == 0 &&
      (((MenuInputBlock[0]->all & kTextureRefresh) != 0 && GarageRuleWarningShown == 0) ||
       (static_cast<i8>(Work()->category.Load()) != GarageCursorSlot &&
        GarageEditPhase == kStageNewPack));
  if (refresh) {
    SendPreviousImages();
    UnpackImages();
  }

  BuildMatrices();
  if (GarageEditPhase == kStageNewPack) Work()->part_index = GaragePartIndex;
  const u32 frames = static_cast<u32>(Work()->frames.Load());
  if (frames < kFrameLimit && MenuDialogOpen == 0) Work()->frames = static_cast<i32>(frames + 1);
  Spin();

  if (MenuLeaveRequest != 0) Work()->closing = 1;
  if (static_cast<i8>(Work()->closing.Load()) != 0) {
    Work()->colour[3] = MoveDown(Work()->colour[3], GaragePreviewClosingStep, 0.0f);
  }
}

}  // namespace lifted
