// Screen I's preview set-up, called once a class's file is in: player 2's record either becomes
// a copy of player 1's (when the second player's build was chosen) or gets the class's buffers
// in the screen's own place and its texts built; with the last class both models are placed.
// Player 1 is the current player when it returns.
#include "lifted/library/support/routines.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_builds/players.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"

namespace lifted {

namespace {

constexpr i32 kPlayer2Build = 2, kPlayer1Build = 1, kToScreenJ = 0;
constexpr i32 kLastClass = 13;
constexpr i32 kVisitsByte = 4;  // Of MenuScreenStates->unk09: 1 on the first visit.
constexpr u8 kFirstVisit = 1;

constexpr i32 kTextureClass = 4;  // Built with its own texture blocks.
constexpr i32 kBuiltByCFirst = 5, kBuiltByCLast = 8;
constexpr i32 kEarlyBlocks = 4;  // Block rows 7 to 10.
constexpr i32 kFirstEarlyBlock = 7;
constexpr i32 kLateBlocks = 6;  // Block rows 0 to 5.
constexpr u32 kBlockBytes = 0x8000;
constexpr u32 kImageBytes = 0x18000;
constexpr u32 kClassTextureBase = 1536, kClassPaletteBase = 64;

// The fifteenth part record, after the fourteen classes': its place and its pair of texts.
constexpr ClassTextPlace kLastPartRecord = {0x8D60, 144, 0x490388};

Ptr<MenuScreenIWork> Work() { return MenuScreenIWorkPointer; }
bool Unk834Clear() { return i8(Work()->unk834.Load()) == 0; }

// ---- Player 2 as a copy of player 1

void CopyPlayer1IntoPlayer2() {
  const Ptr<PlayerDataRecord> first = PlayerData[0];
  const Ptr<PlayerDataRecord> second = PlayerData[1];
  for (i32 k = 0; k < kMenuDataClasses; ++k) {
    LoopHead();
    for (i32 e = 0; e < ClassBuffersOf(k); ++e) {
      const u32 bytes = u32(ClassBufferBytes[k].Load());
      const Ptr<u8> buffer = Work()->class_buffers[k][e];
      second->class_buffers[k][e] = buffer;
      MemoryCopy(buffer, first->class_buffers[k][e], bytes);
      second->class_buffers_filled[k][e] = first->class_buffers_filled[k][e];
    }
  }
  for (i32 j = 0; j < kEarlyBlocks; ++j) {
    LoopHead();
    const i32 row = kFirstEarlyBlock + j;
    const Ptr<u8> buffer = Work()->early_blocks[j];
    second->block_rows[row]->buffer = buffer;
    CopyInPasses(buffer, first->block_rows[row]->buffer, kBlockBytes);
  }
  for (i32 row = 0; row < kLateBlocks; ++row) {
    LoopHead();
    const Ptr<u8> buffer = Work()->late_blocks[row];
    second->block_rows[row]->buffer = buffer;
    CopyInPasses(buffer, first->block_rows[row]->buffer, kBlockBytes);
  }
  const Ptr<u8> image = Work()->rest;
  const Ptr<u8> source = first->class11_image_copy;
  second->class11_image_copy = image;
  CopyInPasses(image, source, kImageBytes);

  PointAtPlayer(1);
  MenuTextureBankSelect = 0;
  RemoveScreenModel();
  // The copy's model comes in turned a step further and glides up to its place.
  const Ptr<PlayerDataRecord> current = SharedScreenRecordPointer;
  current->preview_angles->y = current->preview_angles->y + ScreenITurnStep;
  QueueScreenModelB(second->preview_offset->lanes, second->preview_angles->lanes);
  second->glide_rising = 1;
  second->glide_target = 9.0f;
  second->glide_step = ScreenICopiedGlideStep;
  SetScreenModelPartSource(0);
}

// ---- Player 2's own data

void PointPlayer2AtScreenBuffers(i32 k) {
  const Ptr<PlayerDataRecord> second = PlayerData[1];
  second->class_buffers[k][0] = Work()->class_buffers[k][0];
  if (ClassBuffersOf(k) == 2) second->class_buffers[k][1] = Work()->class_buffers[k][1];
  if (PreviewLoadState->category != 0 || !Unk834Clear()) return;
  for (i32 j = 0; j < kEarlyBlocks; ++j) {
    LoopHead();
    second->block_rows[kFirstEarlyBlock + j]->buffer = Work()->early_blocks[j];
  }
  for (i32 row = 0; row < kLateBlocks; ++row) {
    LoopHead();
    second->block_rows[row]->buffer = Work()->late_blocks[row];
  }
  second->class11_image_copy = Work()->rest;
}

// Class 4 takes its texture blocks from the cursor words, 5 to 8 have their own builder; the
// others go by the second route on a first visit with screen J's choice, and from class 9 on.
void BuildPlayer2Texts(i32 k) {
  const i32 choice = MenuCursorTable[0];
  const Ptr<u8> file = ScreenILoadBuffer;
  const bool first_visit_on_j =
      choice == kToScreenJ && MenuScreenStates->unk09[kVisitsByte] == kFirstVisit;
  if (k == kTextureClass) {
    BuildMenuTextRecordsB(k, file, Class4TextureBlockB, Class4PaletteBlockB, 1, 1);
  } else if (k >= kBuiltByCFirst && k <= kBuiltByCLast) {
    BuildMenuTextRecordsC(k, file);
  } else {
    const i32 route = first_visit_on_j || k > kBuiltByCLast ? 1 : 0;
    BuildMenuTextRecordsB(k, file, kClassTextureBase, kClassPaletteBase, route, 0);
  }
}

void SetUpPlayer2(i32 k) {
  PointPlayer2AtScreenBuffers(k);
  PointAtPlayer(1);
  if (PreviewLoadState->category == 0) NextBlockRow = 0;
  BuildPlayer2Texts(k);
}

// The first half of each part record's pair of texts, into player 2's part records.
void CopyPartRecords() {
  const Ptr<u8> records = PlayerData[1].As<u8>();
  for (const ClassTextPlace& place : kClassTextPlaces) {
    CopyInPasses(records + place.area_offset, Ptr<u8>(place.pair), u32(place.bytes));
  }
  CopyInPasses(records + kLastPartRecord.area_offset, Ptr<u8>(kLastPartRecord.pair),
               u32(kLastPartRecord.bytes));
}

// On a first visit player 2's image goes up from the second bank; the model stands still at its
// place, unturned, and fades in from nothing.
void PlacePlayer2() {
  const Ptr<PlayerDataRecord> second = PlayerData[1];
  if (MenuScreenStates->unk09[kVisitsByte] == kFirstVisit) {
    const Ptr<PlayerDataRecord> current = SharedScreenRecordPointer;
    MenuTextureBankSelect = 1;
    const i32 entry = current->class_file_row;
    SendMenuImageToGs(second->entries[entry]);
    MenuTextureBankSelect = 0;
  }
  if (PreviewLoadState->category != kLastClass) return;
  Local<Vec4> angles;
  MemoryFill(angles, 0, 16);
  second->preview_offset->y = ScreenIPlayer2ModelHeight;
  second->preview_offset->z = 25.0f;
  second->preview_offset->x = 9.0f;
  QueueScreenModelB(second->preview_offset->lanes, angles->lanes);
  second->glide_target = 9.0f;
  second->glide_step = ScreenIPlayer2GlideStep;
  second->glide_rising = 0;
}

// ---- Player 1

// Player 1's model stands at its place, where its glide ends.
void PlacePlayer1() {
  QueueScreenModel(0);
  const Ptr<PlayerDataRecord> current = SharedScreenRecordPointer;
  current->preview_offset->y = ScreenIPlayer1ModelHeight;
  current->preview_offset->z = 25.0f;
  current->glide_target = -9.0f;
  current->glide_step = ScreenIPlayer1GlideStep;
  current->glide_rising = 0;
  current->preview_offset->x = -9.0f;
}

void FinishWithPlayer1(i32 k) {
  PointAtPlayer(0);
  const i32 choice = MenuCursorTable[0];
  if (choice == kPlayer2Build) {
    if (PreviewLoadState->category == 0) NextBlockRow = 0;
    const Ptr<u8> file = ScreenILoadBuffer;
    if (k == kTextureClass) {
      BuildMenuTextRecordsB(k, file, Class4TextureBlock, Class4PaletteBlock, 1, 1);
    } else if (k < kTextureClass || k > kBuiltByCLast) {
      BuildMenuTextRecordsB(k, file, 0, 0, k > kBuiltByCLast ? 1 : 0, 0);
    }
    if (PreviewLoadState->category != kLastClass) return;
    const Ptr<PlayerDataRecord> first = PlayerData[0];
    SendMenuImageToGs(first->entries[first->class_file_row]);
    LoopHead();
    PlacePlayer1();
  } else if (choice == kPlayer1Build) {
    if (PreviewLoadState->category != 0 || !Unk834Clear()) return;
    const Ptr<PlayerDataRecord> first = PlayerData[0];
    first->glide_target = -9.0f;
    first->glide_step = ScreenIBuildGlideStep;
    first->glide_rising = 0;
  } else if (PreviewLoadState->category == kLastClass) {
    PlacePlayer1();
  }
}

}  // namespace

// The category is the load step's, 0 to 13, unchecked as in the game: the load step is the only
// caller.
void SetUpPreviewCategory::Body(i32 category) {
  const i32 k = category;
  if (MenuCursorTable[0] == kPlayer2Build) {
    if (PreviewLoadState->category == 0 && Unk834Clear()) CopyPlayer1IntoPlayer2();
  } else {
    SetUpPlayer2(k);
    if (PreviewLoadState->category == kLastClass) {
      CopyPartRecords();
      PlacePlayer2();
    }
  }
  FinishWithPlayer1(k);
}

}  // namespace lifted
