// The menu's model view: its creation and release, the loads that bring a selection's model in
// through the two file buffers, and the update that runs them, slides and fades the model in and
// out, takes the browse buttons, sets a newly loaded file up, builds the part matrices and turns
// the model.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_models/tree_fit.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {

GLOBAL(0x4CF750, ModelViewInitMatrices, Matrix4[2]);
GLOBAL(0x4D8D9C, ModelViewFadeInStep, F32);
GLOBAL(0x4D8DA0, ModelViewFadeOutStep, F32);
GLOBAL(0x4D8DA4, ModelViewTurnStep, F32);
GLOBAL(0x4D8DA8, ModelViewTurnMax, F32);
GLOBAL(0x4D8DAC, ModelViewTurnMaxWrap, F32);
GLOBAL(0x4D8DB0, ModelViewTurnMin, F32);
GLOBAL(0x4D8DB4, ModelViewTurnMinWrap, F32);
GLOBAL(0x4D8DB8, ModelViewCloseFadeStep, F32);

namespace {

constexpr u8 kMeshEntry = 0;
constexpr u8 kImageEntry = 1;
constexpr u8 kTreeEntry = 2;
constexpr u8 kRecordEntry = 3;
constexpr i8 kListStaged = 30;
constexpr i8 kPackRecordsTaken = 29;
constexpr i8 kLoadRetry = 40;
constexpr i8 kLoadStarted = 41;
constexpr i8 kKindRecordInstalled = 100;
constexpr u8 kLeaving = 0;
constexpr u8 kEntering = 1;
constexpr u8 kArrived = 255;
constexpr u8 kDown = 0;
constexpr u8 kUp = 1;
constexpr u8 kLeft = 2;
constexpr u8 kRight = 3;
constexpr i8 kNoShoulderButtons = 2;
constexpr i32 kItemGroup = 14;
constexpr i32 kBlocksOfKind = 7;  // A kind's entry in the GS block tables lies 7 further on.
constexpr i32 kVariantSlot = 11;  // The record pair whose list-1 record flags the second model.
constexpr i32 kVariantCode = 3;
constexpr u32 kVariantImageShift = 0x600;
constexpr u32 kVariantPaletteShift = 64;
constexpr i32 kMaxTextures = 4;
constexpr u64 kTriangleConfirmCancel =
    MenuNewPress(kMenuTriangle) | MenuNewPress(kMenuCross) | MenuNewPress(kMenuCircle);
constexpr u64 kUpHeld = u64{0x10} << 32;
constexpr u64 kDownHeld = u64{0x40} << 32;
constexpr u64 kL1Held = u64{0x400} << 32;
constexpr u64 kR1Held = u64{0x800} << 32;

Ptr<MenuModelViewRecord> View() { return MenuModelViewRecordPtr; }

Ptr<u8> EntryAt(Ptr<DialogBufferEntry> file, i32 index) {
  return file.As<u8>(file->offsets[index]);
}

// A file without the entry sought leaves the field as it was, where the game took its header's
// words for an entry's offset.
void PointAt(Ptr<Ptr<u8>> field, Ptr<DialogBufferEntry> file, i32 index) {
  if (index >= 0) *field = EntryAt(file, index);
}

i32 Next(Ptr<DialogBufferEntry> file, i32 after, u8 type) {
  if (after < 0) return after;
  return FindByteInList(file.As<u8>(), after + 1, type);
}

u8 VariantFlag() { return StatRecord(kVariantSlot, 1).As<CaptionTextBlock>()->stat128; }

void TakeKindDescriptor() {
  const Ptr<CaptionTextBlock> descriptor = NextCaptionTable[View()->kind];
  View()->view_offset_x = ToFloat(descriptor->view_offset_x);
  View()->view_offset_y = ToFloat(descriptor->view_offset_y);
  View()->model_distance = descriptor->model_distance.Load();
}

// a when b is greater, else b; and a when a is greater, else b: limits are met exactly.
F32 Lesser(F32 a, F32 b) { return b > a ? a : b; }
F32 Greater(F32 a, F32 b) { return a > b ? a : b; }

// ---- The phases: in towards home, out towards a limit, and the hand-over between them.

void Enter() {
  const Ptr<MenuModelViewRecord> v = View();
  v->colour[3] = Lesser(v->colour[3] + ModelViewFadeInStep, 128.0f);
  switch (v->slide_direction) {
    case kDown: v->view_y = Lesser(v->view_y + 4.0f, v->home_y); break;
    case kUp: v->view_y = Greater(v->view_y - 4.0f, v->home_y); break;
    case kLeft: v->view_x = Greater(v->view_x - 6.0f, v->home_x); break;
    case kRight: v->view_x = Lesser(v->view_x + 6.0f, v->home_x); break;
    default: break;
  }
  if (v->view_x == v->home_x && v->view_y == v->home_y && v->colour[3] == F32(128.0f)) {
    if (v->arrived_before != 0) MenuInputPhase = kMenuInputOpen;  // The screen may take input.
    v->arrived_before = 1;
    v->phase = kArrived;
  }
}

void Leave() {
  const Ptr<MenuModelViewRecord> v = View();
  v->colour[3] = Greater(v->colour[3] - ModelViewFadeOutStep, 0.0f);
  switch (v->slide_direction) {
    case kDown: v->view_y = Lesser(v->view_y + 4.0f, v->slide_bottom_y); break;
    case kUp: v->view_y = Greater(v->view_y - 4.0f, v->slide_top_y); break;
    case kLeft: v->view_x = Greater(v->view_x - 6.0f, v->slide_left_x); break;
    case kRight: v->view_x = Lesser(v->view_x + 6.0f, v->slide_right_x); break;
    default: break;
  }
  const bool at_limit = v->view_y == v->slide_top_y || v->view_y == v->slide_bottom_y ||
                        v->view_x == v->slide_right_x || v->view_x == v->slide_left_x;
  if (!at_limit) return;
  if (!(v->colour[3] == F32(0.0f)) || MenuScreenStep != kKindRecordInstalled) return;
  v->phase = kEntering;
  ModelSetUpStage = 1;
  switch (v->slide_direction) {
    case kDown: v->view_y = v->slide_top_y.Load(); break;
    case kUp: v->view_y = v->slide_bottom_y.Load(); break;
    case kLeft: v->view_x = v->slide_right_x.Load(); break;
    default: v->view_x = v->slide_left_x.Load(); break;
  }
  TakeKindDescriptor();
}

void StepPhase() {
  if (MenuDialogOpen != 0) return;
  const u8 phase = View()->phase;
  if (phase == kEntering) {
    Enter();
  } else if (phase == kLeaving) {
    Leave();
  }
}

// ---- The browse buttons: up and L1 send the model out downwards, down and R1 upwards, and ask for
// a reload.
// The two groups test the same conditions on their own buttons.

bool Browse(u64 button, u64 shoulder, i32 count, u8 direction) {
  const u64 input = MenuInputBlock[0]->all;
  const bool fires = (input & button) || ((input & shoulder) && View()->mode != kNoShoulderButtons);
  if (!fires || (input & kTriangleConfirmCancel) || MenuDialogOpen != 0) return false;
  if (View()->input_blocked != 0) return false;
  View()->phase = kLeaving;
  View()->browse_count = View()->browse_count + count;
  View()->slide_direction = direction;
  View()->reload_requested = 1;
  return true;
}

// ---- The set-up of a newly loaded file: its meshes, up to four textures and its node trees.

void UploadTexture(Ptr<u8> image, u8 kind, u32 image_shift, u32 palette_shift, bool variant) {
  const Ptr<MenuTextureBanks> blocks = &MenuTextureBankTable;
  if (kind <= 3) {
    UploadMenuTexture(image, 0, 0, image_shift, palette_shift);
  } else if (kind <= 8 && variant) {
    UploadMenuTextureB(image, 0, 1, blocks->bank1_textures[kind + kBlocksOfKind],
                       blocks->bank1_palettes[kind + kBlocksOfKind]);
  } else if (kind <= 8) {
    UploadMenuTextureB(image, 0, 1, blocks->bank0_textures[kind + kBlocksOfKind],
                       blocks->bank0_palettes[kind + kBlocksOfKind]);
  } else if (kind == kItemGroup) {
    UploadMenuTextureB(image, 0, 1, blocks->bank0_textures[kItemGroup + kBlocksOfKind],
                       blocks->bank0_palettes[kItemGroup + kBlocksOfKind]);
  } else {
    UploadMenuTexture(image, 0, 1, image_shift, palette_shift);
  }
}

void SetUpFile() {
  const bool variant = MenuSecondPadMode != 0 && View()->variant_code == kVariantCode;
  const u32 image_shift = variant ? kVariantImageShift : 0;
  const u32 palette_shift = variant ? kVariantPaletteShift : 0;
  View()->show_second_model = (View()->kind == 10 && VariantFlag() == 1) ? 1 : 0;
  const Ptr<DialogBufferEntry> file = NewestLoadedFile();
  DialogBufferEntryA = file;
  const i32 mesh = FindByteInList(file.As<u8>(), 0, kMeshEntry);
  PointAt(&View()->mesh_data, file, mesh);
  if (View()->show_second_model != 0 || View()->kind == 9) {
    PointAt(&View()->second_mesh_data, file, Next(file, mesh, kMeshEntry));
  }
  const u8 kind = static_cast<u8>(View()->kind.Load());
  i32 start = 0;
  for (i32 count = 0; count < kMaxTextures; ++count) {
    LoopHead();
    const i32 t = FindByteInList(file.As<u8>(), start, kImageEntry);
    if (t < 0) break;
    UploadTexture(EntryAt(file, t), kind, image_shift, palette_shift, variant);
    start = t + 1;
  }
  if (!KindHasNodeTree(kind)) return;
  i32 tree = FindByteInList(file.As<u8>(), 0, kTreeEntry);
  i32 second_tree = -1;
  if (View()->kind != 9 && View()->show_second_model == 0) {
    if (kind >= 10) tree = Next(file, tree, kTreeEntry);
  } else {
    tree = Next(file, Next(file, tree, kTreeEntry), kTreeEntry);
    if (View()->show_second_model != 0) second_tree = Next(file, tree, kTreeEntry);
  }
  PointAt(&View()->part_tree, file, tree);
  if (View()->show_second_model != 0) PointAt(&View()->second_part_tree, file, second_tree);
}

// ---- The part matrices, then a step of the turn.

// The game walked each tree whole: the record's blocks hold 16 and 5 matrices, and a tree of more
// nodes wrote over the second block, the view's colour, turn and place and the record's state
// behind them, and past the record. A tree that does not fit its block is now neither walked nor
// drawn.

void BuildMatrices() {
  const Ptr<MenuModelViewRecord> v = View();
  Vu0MatrixIdentity(v->part_matrices);
  Vu0MatrixRotateZyx(v->part_matrices, v->part_matrices, v->rotation);
  if (v->show_second_model != 0) {
    Vu0MatrixIdentity(v->second_part_matrices);
    Vu0MatrixRotateZyx(v->second_part_matrices, v->second_part_matrices, v->rotation);
  }
  v->position->z = v->model_distance.Load();
  Vu0MatrixTranslate(v->part_matrices, v->part_matrices, v->position);
  if (v->show_second_model != 0) {
    Vu0MatrixTranslate(v->second_part_matrices, v->second_part_matrices, v->position);
  }
  const u8 kind = static_cast<u8>(v->kind.Load());
  if (KindHasNodeTree(kind)) {
    NodeMatrixIndex = 0;
    const Ptr<u8> tree = v->part_tree;
    if (TreeFits(tree, MenuModelViewRecord::kPartMatrices)) {
      BuildPreviewNodeMatrices(tree, tree + 16, v->part_matrices, v->part_matrices, 0, -1);
    }
  }
  if (v->show_second_model != 0 && (kind == 10 || kind == 11)) {
    NodeMatrixIndex = 0;
    const Ptr<u8> tree = View()->second_part_tree;
    if (TreeFits(tree, MenuModelViewRecord::kSecondPartMatrices)) {
      BuildPreviewNodeMatrices(tree, tree + 16, View()->second_part_matrices,
                               View()->second_part_matrices, 0, -1);
    }
  }
  const F32 y = View()->rotation->y + ModelViewTurnStep;
  View()->rotation->y = y;
  if (ModelViewTurnMax < y) {
    View()->rotation->y = y - ModelViewTurnMaxWrap;
  } else if (ModelViewTurnMin > y) {
    View()->rotation->y = y + ModelViewTurnMinWrap;
  }
}

}  // namespace

// The asked slot is the screen's own. A slot already taken cannot hold the view: it is not
// created, where the game wrote the tables in front of the slot entries.
Ptr<MenuModelViewRecord> CreateMenuModelView::Body(i32 kind, i32 mode, i32 value, i32 last_entry,
                                                   i32 slot_request, i32 variant, F32 x, F32 y) {
  Local<Matrix4[2]> initial;
  MoveBlock(initial.As<void>(), (&ModelViewInitMatrices).As<void>(), 2 * Matrix4::kSize);
  const i32 slot = FindFreeMenuSlot(slot_request);
  if (slot < 0 || slot >= kMenuSlots) return View();
  MenuSlotTables->updates[slot] = MenuModelViewUpdate;
  MenuSlotTables->draws[slot] = MenuModelViewDraw;
  MenuSlotTables->finals[slot] = MenuModelViewFinal;
  const Ptr<MenuModelViewRecord> v = View();
  v->slot = slot;
  v->kind = static_cast<i8>(kind);
  v->mode = static_cast<i8>(mode);
  v->caller_value = value;
  v->last_entry_index = last_entry;
  v->variant_code = variant;
  v->view_x = x;
  v->view_y = y;
  v->home_x = x;
  v->home_y = y;
  v->phase = kEntering;
  v->slide_direction = kLeft;
  v->scissor_left = 288;
  v->scissor_right = 552;
  for (i32 c = 0; c < 3; ++c) v->colour[c] = 128.0f;
  v->colour[3] = 0.0f;
  v->rotation->x = 0.0f;
  v->rotation->y = 0.0f;
  v->rotation->z = 0.0f;
  v->rotation->w = 1.0f;
  v->position->x = 0.0f;
  v->position->y = 0.0f;
  v->position->w = 1.0f;
  v->blend = 0x44;  // (source - destination) x source alpha + destination.
  v->browse_count = 0;
  v->reserved_word = 0;
  v->model_ready = 0;
  v->show_second_model = 0;
  v->mesh_data = nullptr;
  v->second_mesh_data = nullptr;
  v->input_blocked = 0;
  v->fading_out = 0;
  v->release_requested = 0;
  v->arrived_before = 0;
  v->reload_requested = 0;
  v->slide_left_x = x - 30.0f;
  v->slide_right_x = x + 30.0f;
  v->slide_top_y = y - 20.0f;
  v->slide_bottom_y = y + 20.0f;
  TakeKindDescriptor();
  CopyMatrix(View()->matrix_a.As<Quadword>(), initial.As<Quadword>());
  CopyMatrix(View()->matrix_b.As<Quadword>(), initial.As<Quadword>(Matrix4::kSize));
  return View();
}

void MenuModelViewFinal::Body(i32) {
  const Ptr<MenuModelViewRecord> v = View();
  if (v->release_requested == 0) return;
  EmptyViewSlot(v->slot);
}

// Into the buffer that does not hold the newest file.
void StartModelViewFileLoad::Body() {
  if (DiscLoader->finished_entry == 0) {
    MenuScreenStep = kLoadRetry;
    return;
  }
  MenuScreenStep = kLoadStarted;
  const i32 entry = SelectedItemIndex + FileNumberBases[View()->kind];
  if (DialogBufferHalfSelect != 0) {
    LoadDiscFile(entry, DialogBufferFirstHalf.Load(), 0, 0);
    DialogBufferHalfSelect = 0;
  } else {
    LoadDiscFile(entry, DialogBufferSecondHalf.Load(), 0, 0);
    DialogBufferHalfSelect = 1;
  }
}

// A file without a record keeps the kind's current record, where the game took a header word
// for the record's offset.
void SelectLoadedKindRecord::Body() {
  const Ptr<DialogBufferEntry> file = NewestLoadedFile();
  const i32 i = FindByteInList(file.As<u8>(), 0, kRecordEntry);
  const i32 kind = View()->kind;
  CopyKindRecord(kind, (&SharedScreenRecordPointer.Load()->class_text_pointers).As<Ptr<u8>>(),
                 (&NextCaptionTable).As<Ptr<u8>>(), 1);
  if (i < 0) return;
  StageTextRecord(kind, EntryAt(file, i));
}

void SelectModelViewPackRecords::Body() {
  if (DiscLoader->finished_entry == 0) return;
  MenuScreenStep = kPackRecordsTaken;
  View()->model_ready = 1;
  const Ptr<DialogBufferEntry> file = DialogBufferEntryA;
  const u8 kind = static_cast<u8>(View()->kind.Load());
  if (KindHasNodeTree(kind)) {
    i32 tree = FindByteInList(file.As<u8>(), 0, kTreeEntry);
    i32 second = -1;
    bool second_found = false;
    const i8 signed_kind = View()->kind;
    if (signed_kind == 12 || signed_kind == 13 || (signed_kind == 10 && VariantFlag() == 0)) {
      tree = Next(file, tree, kTreeEntry);
    } else if (signed_kind == 10) {
      tree = Next(file, Next(file, tree, kTreeEntry), kTreeEntry);
      second = Next(file, tree, kTreeEntry);
      second_found = true;
      View()->show_second_model = 1;
    } else if (signed_kind == 9) {
      tree = Next(file, Next(file, tree, kTreeEntry), kTreeEntry);
    }
    PointAt(&View()->part_tree, file, tree);
    if (View()->show_second_model != 0) {
      if (!second_found) second = Next(file, tree, kTreeEntry);
      PointAt(&View()->second_part_tree, file, second);
    } else {
      View()->show_second_model = 0;
      View()->second_part_tree = nullptr;
    }
  }
  const i32 mesh = FindByteInList(file.As<u8>(), 0, kMeshEntry);
  PointAt(&View()->mesh_data, file, mesh);
  if (View()->show_second_model != 0 || View()->kind == 9) {
    PointAt(&View()->second_mesh_data, file, Next(file, mesh, kMeshEntry));
  }
}

void MenuModelViewUpdate::Body(i32) {
  if (MenuScreenStep == kListStaged) SelectModelViewPackRecords();
  StepPhase();
  if (!Browse(kUpHeld, kL1Held, -1, kDown)) Browse(kDownHeld, kR1Held, 1, kUp);
  View()->input_blocked = BrowseLock != 0 ? 1 : 0;

  if (MenuScreenStep == kLoadRetry) {
    StartModelViewFileLoad();
  } else if (MenuScreenStep == kLoadStarted && DiscLoader->finished_entry != 0) {
    SelectLoadedKindRecord();
    MenuScreenStep = kKindRecordInstalled;
  }
  if (View()->reload_requested == 1 && View()->model_ready != 0) {
    View()->reload_requested = 0;
    StartModelViewFileLoad();
  }
  if (ModelSetUpStage == 2 && MenuDialogOpen == 0) SetUpFile();
  if (View()->model_ready == 0) return;
  BuildMatrices();
  if (MenuLeaveRequest != 0) View()->fading_out = 1;
  if (View()->fading_out != 0) {
    View()->colour[3] = Greater(View()->colour[3] - ModelViewCloseFadeStep, 0.0f);
  }
  if (MenuLeaveRequest != 0) View()->release_requested = 1;
}

}  // namespace lifted
