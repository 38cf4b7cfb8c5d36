// The garage preview's update, once a frame: it takes in a finished load of the part's pack, steps
// its loading state, installs the part's separate models and hands its model packs over to the
// player's record, then turns the machine and poses it.
#include "lifted/library/support/routines.h"
#include "lifted/menu/garage/preview_steps.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

using garage::PackBytes;
using garage::PackWord;
using garage::Player;
using garage::Present;
using garage::Preview;
using garage::Row;

using garage::PreviewBlockCopy;

constexpr i8 kPackLoading = 1, kPackTaken = 5;
constexpr u8 kModelPack = 0, kSeparateModel = 2;
constexpr u8 kPreviewReady = 2;
constexpr i32 kAskLoading = 1, kStartLoading = 2;
constexpr u8 kLoadingAsked = 1, kLoadingRuns = 2;
constexpr u32 kLoadingFrames = 10;
// bit 29 of the menu's input
constexpr u32 kFrameLimit = 100000;
constexpr u32 kModelPackRoom = 0x2A800;

// The part's pack: a kind byte for each entry from +6, their sizes from +20, offsets from +52.
struct GaragePartPack : Record {
  FIELD(0x14, sizes, u32[10]);
  FIELD(0x34, offsets, u32[10]);
};

Ptr<u8> Pack() { return GaragePreviewFiles->pack; }
i32 Fitted(i32 slot) { return PartSlotTables[0][slot]; }
bool ConfirmHeld() { return (MenuInputBlock[0]->all & MenuNewPress(kMenuCross)) != 0; }
bool SeparateSlot(i32 slot) { return static_cast<u32>(slot - 9) < 5; }

Ptr<u8> PackEntry(i32 entry) {
  return Pack() + static_cast<i32>(Pack().As<GaragePartPack>()->offsets[entry].Load());
}
// The pack says how large its model pack is, and the game copies that much. One larger than the
// record's buffer would run over the next buffers and past the record, so the copy stops at the
// buffer's end.
u32 ModelPackBytes(i32 entry) {
  const u32 bytes = Pack().As<GaragePartPack>()->sizes[entry];
  return bytes < kModelPackRoom ? bytes : kModelPackRoom;
}

// A search that finds nothing answers -1 or -2, which no copy takes as an entry.
void CopyEntryTo(i32 entry, Ptr<u8> to) {
  if (entry >= 0) PreviewBlockCopy(PackEntry(entry), to);
}

// ---- The opening phases.

void TakeFinishedPackLoad() {
  if (static_cast<i8>(MenuScreenStep.Load()) != kPackLoading) return;
  const i32 finished = DiscLoader->finished_entry;
  const i32 slot = GarageCursorSlot;
  if (finished == 0) return;
  const Ptr<u8> pack = GaragePreviewFiles->pack;
  const i32 part = Fitted(slot);
  MenuScreenStep = kPackTaken;
  GaragePreviewFiles->last_load = pack;
  const i32 entry = part == kEmptySlot ? -1 : FindByteInList(pack, 0, kModelPack);
  if (entry < 0) {
    Preview()->second_model_pack = nullptr;
    Preview()->model_pack = nullptr;
    return;
  }
  MemoryCopy(Preview()->model_pack_buffer, PackEntry(entry), ModelPackBytes(entry));
  Preview()->second_model_pack = nullptr;
  Preview()->model_pack = Preview()->model_pack_buffer;
}

void StepOpeningAndLoading() {
  if (Preview()->opening_state == 0) {
    if (MenuLeaveRequest != 0) {
      Preview()->opening_state = 1;
    } else if (Preview()->loading_state != 0) {
      Preview()->opening_state = 2;
    }
  }
  if (GarageInfoPanelState == kAskLoading) Preview()->loading_state = kLoadingAsked;
  if (GarageInfoPanelState == kStartLoading && Preview()->loading_state == kLoadingAsked) {
    Preview()->loading_state = kLoadingRuns;
  }
  if (Preview()->loading_state == kLoadingRuns) {
    const u32 count = Preview()->loading_count;
    if (count < kLoadingFrames && static_cast<i8>(MenuDialogOpen.Load()) == 0) {
      Preview()->loading_count = count + 1;
    } else {
      Preview()->loading_count = 0;
      Preview()->loading_state = 0;
    }
  }
}

// ---- The install branch.

// The models staged for slot `held` go back to its rows.
void FlushStagedModels(i32 held) {
  const Ptr<u8> staged = Preview()->staged_model;
  if (held == 9) {
    if (staged) PreviewBlockCopy(staged, Row(0));
    if (Preview()->second_staged_model) PreviewBlockCopy(Preview()->second_staged_model, Row(1));
    Preview()->second_staged_model = nullptr;
    Preview()->staged_model = nullptr;
    return;
  }
  if (staged) PreviewBlockCopy(staged, Row(held - 8));
  Preview()->staged_model = nullptr;
  if (static_cast<i8>(GaragePairFlagBefore.Load()) == 0) return;
  const i8 again = Preview()->held_slot;
  if (again == 10 || again == 11) {
    if (Preview()->second_staged_model) {
      PreviewBlockCopy(Preview()->second_staged_model, Row(again == 10 ? 3 : 2));
    }
    Preview()->second_staged_model = nullptr;
  }
}

// Copies the part's new models of slots 9 to 13 into the record, and the partner's current model
// for slots 10 and 11.
void StageSeparateModels(i32 slot) {
  i32 last = -1;  // no search yet this frame: the next one starts at the pack's first entry
  if (Fitted(slot) != kEmptySlot) {
    if (Preview()->staged_model) Preview()->staged_model = nullptr;
    if (Preview()->second_staged_model) Preview()->second_staged_model = nullptr;
    const i32 first = FindByteInList(Pack(), 0, kSeparateModel);
    last = first;
    if (first >= 0) {
      CopyEntryTo(first, Preview()->staging_buffer);
      Preview()->staged_model = Preview()->staging_buffer;
    }
    if (GarageCursorSlot == 9) {
      const i32 second = FindByteInList(Pack(), first + 1, kSeparateModel);
      last = second;
      if (second >= 0) {
        CopyEntryTo(second, Preview()->second_staging_buffer);
        Preview()->second_staged_model = Preview()->second_staging_buffer;
      }
    }
  }
  if (static_cast<i8>(GaragePairFlag.Load()) != 0) {
    const i32 second = FindByteInList(Pack(), last + 1, kSeparateModel);
    if (second >= 0) {
      CopyEntryTo(second, Preview()->second_staging_buffer);
      Preview()->second_staged_model = Preview()->second_staging_buffer;
    }
  } else {
    const i32 again = GarageCursorSlot;
    if (again == 10 && Fitted(11) != kEmptySlot) {
      PreviewBlockCopy(Row(3), Preview()->second_staging_buffer);
      Preview()->second_staged_model = Preview()->second_staging_buffer;
    } else if (again == 11 && Fitted(10) != kEmptySlot) {
      PreviewBlockCopy(Row(2), Preview()->second_staging_buffer);
      Preview()->second_staged_model = Preview()->second_staging_buffer;
    }
  }
}

// The part's models straight into the rows of slot `slot` (9 to 13), from the first kind-2 entry.
void CopyModelsToRows(i32 slot, i32 first) {
  CopyEntryTo(first, Row(slot - 8));
  if (static_cast<i8>(GaragePairFlag.Load()) == 0) return;
  const i32 second = FindByteInList(Pack(), first + 1, kSeparateModel);
  CopyEntryTo(second, Row(GarageCursorSlot == 10 ? 3 : 2));
}

void InstallSeparateModels() {
  const u8 held = static_cast<u8>(Preview()->held_slot.Load());
  const bool allowed = ConfirmHeld() || Preview()->first_frame != 0;
  if (SeparateSlot(held) && !allowed) {
    FlushStagedModels(held);
  } else if (allowed) {
    const i32 slot = GarageCursorSlot;
    if (slot < 4 && Fitted(slot) != kEmptySlot) {
      const i32 first = FindByteInList(Pack(), 0, kSeparateModel);
      CopyEntryTo(first, Row(GarageCursorSlot + 7));
    }
  }
  if (!SeparateSlot(GarageCursorSlot)) return;
  StageSeparateModels(GarageCursorSlot);
  if (Fitted(GarageCursorSlot) == kEmptySlot) return;
  const i32 first = FindByteInList(Pack(), 0, kSeparateModel);
  if (GarageCursorSlot == 9) {
    CopyEntryTo(first, Row(0));
    CopyEntryTo(FindByteInList(Pack(), first + 1, kSeparateModel), Row(1));
  } else {
    CopyModelsToRows(GarageCursorSlot, first);
  }
}

// The packs the record holds go to the slot it holds them for; then it takes the packs of the
// slot now chosen from the part's pack.
void HandOverModelPacks() {
  if (!ConfirmHeld() && Preview()->first_frame == 0) {
    const i8 held = Preview()->held_slot;
    if (static_cast<i8>(GaragePairFlagBefore.Load()) != 0) {
      if (*Present(10, 0) != 0) *Present(10, 0) = 0;
      if (*Present(11, 0) != 0) *Present(11, 0) = 0;
      if (held == 10 || held == 11) {
        const i32 first_to = held, second_to = held == 10 ? 11 : 10;
        if (Preview()->model_pack) {
          MemoryCopy(*PackWord(first_to, 0), Preview()->model_pack, PackBytes(first_to));
          *Present(first_to, 0) = 1;
        }
        if (Preview()->second_model_pack) {
          MemoryCopy(*PackWord(second_to, 0), Preview()->second_model_pack, PackBytes(second_to));
          *Present(second_to, 0) = 1;
        }
      }
    } else {
      *Present(held, 0) = 0;
      *Present(held, 1) = 0;
      if (Preview()->model_pack) {
        MemoryCopy(*PackWord(held, 0), Preview()->model_pack, PackBytes(held));
        *Present(held, 0) = 1;
      }
      if (Preview()->second_model_pack && *PackWord(held, 1)) {
        MemoryCopy(*PackWord(held, 1), Preview()->second_model_pack, PackBytes(held));
        *Present(held, 1) = 1;
      }
    }
  }
  if (Preview()->model_pack) Preview()->model_pack = nullptr;
  if (Preview()->second_model_pack) Preview()->second_model_pack = nullptr;

  const i32 slot = GarageCursorSlot;
  if (Fitted(slot) != kEmptySlot) {
    const i32 first = FindByteInList(Pack(), 0, kModelPack);
    if (first >= 0) {
      MemoryCopy(Preview()->model_pack_buffer, PackEntry(first), ModelPackBytes(first));
      Preview()->model_pack = Preview()->model_pack_buffer;
    }
    if (static_cast<u32>(slot - 5) < 5 || static_cast<i8>(GaragePairFlag.Load()) != 0) {
      const i32 second = FindByteInList(Pack(), first + 1, kModelPack);
      if (second >= 0) {
        MemoryCopy(Preview()->second_model_pack_buffer, PackEntry(second), ModelPackBytes(second));
        Preview()->second_model_pack = Preview()->second_model_pack_buffer;
      }
    }
  }
  // A part of slot 10 or 11 keeps its partner's pack as its second.
  const i32 again = GarageCursorSlot;
  if (again == 10 && Fitted(11) != kEmptySlot) {
    MemoryCopy(Preview()->second_model_pack_buffer, *PackWord(11, 0), PackBytes(10));
    Preview()->second_model_pack = Preview()->second_model_pack_buffer;
    *Present(11, 0) = 1;
  } else if (again == 11 && Fitted(10) != kEmptySlot) {
    MemoryCopy(Preview()->second_model_pack_buffer, *PackWord(10, 0), PackBytes(11));
    Preview()->second_model_pack = Preview()->second_model_pack_buffer;
    *Present(10, 0) = 1;
  }
  Preview()->unk69527 = 0;
  Preview()->list_cursor = GaragePartIndex;
  Preview()->held_slot = static_cast<i8>((&GarageCursorSlot).As<u8>()[0].Load());
}

// ---- The state branch. Answers whether the model entry check runs.

bool RefreshSeparateModels() {
  if (GarageEditPhase != kPreviewReady) return false;
  const i32 slot = GarageCursorSlot;
  if (static_cast<i8>(MenuDialogOpen.Load()) != 0 || !SeparateSlot(slot)) return true;
  if (slot == 9) {
    if (Fitted(9) != kEmptySlot) {
      const i32 first = FindByteInList(Pack(), 0, kSeparateModel);
      CopyEntryTo(first, Row(0));
      CopyEntryTo(FindByteInList(Pack(), first + 1, kSeparateModel), Row(1));
    }
  } else if (Fitted(slot) != kEmptySlot) {
    CopyModelsToRows(slot, FindByteInList(Pack(), 0, kSeparateModel));
  }
  if (static_cast<i8>(GaragePairFlag.Load()) != 0) return true;
  // The pair step: a part taking slots 10 and 11 gives its second pack and model to the partner.
  if (GaragePairFlagBefore == 1) {
    const i32 again = GarageCursorSlot;
    if ((again == 10 || again == 11) && Preview()->second_model_pack &&
        Preview()->second_staged_model) {
      const i32 partner = again == 10 ? 11 : 10;
      MemoryCopy(*PackWord(partner, 0), Preview()->second_model_pack, PackBytes(partner));
      *Present(partner, 0) = 1;
      PreviewBlockCopy(Preview()->second_staged_model, Row(partner - 8));
    }
  }
  return true;
}

// ---- The common tail.

void CheckModelEntry() {
  if (GarageEditPhase != kPreviewReady || static_cast<i8>(MenuDialogOpen.Load()) != 0) return;
  Preview()->list_cursor = GaragePartIndex;
  if (static_cast<i32>(Player()->row_class.Load()) != Preview()->model_class) {
    Player()->unkA378 = PackEntryAddress(MenuPack3000, Player()->row_class).address;
  }
}

void TurnTable() {
  Preview()->first_frame = 0;
  const F32 x = Player()->preview_offset->x + PreviewSlideStep;
  Player()->preview_offset->x = PreviewSlideLimit > x ? x : PreviewSlideLimit.Load();
  const F32 y = Player()->preview_angles->y - PreviewSpinStep;
  Player()->preview_angles->y = y;
  if (y > PreviewSpinUpperLimit) {
    Player()->preview_angles->y = y - PreviewSpinUpperWrap;
  } else if (PreviewSpinLowerLimit > y) {
    Player()->preview_angles->y = y + PreviewSpinLowerWrap;
  }
}

}  // namespace

void GaragePreviewUpdate::Body(i32) {
  const Local<Matrix4> root;
  TakeFinishedPackLoad();
  StepOpeningAndLoading();
  const i32 machine_class = ComputeRecordClass(PartSlotTables[1]);
  Player()->row_class = static_cast<u8>(machine_class);

  // Routing: the install branch runs for a newly chosen slot once the preview is ready, or while
  // the confirm button is held or in the first frame; the hold and the install switch stop it.
  const i32 slot = GarageCursorSlot;
  bool install = Preview()->held_slot != slot && GarageEditPhase == kPreviewReady;
  if (!install) {
    install = Preview()->first_frame != 0 ||
              (ConfirmHeld() && static_cast<i8>(GarageRuleWarningShown.Load()) == 0);
  }
  if (install && static_cast<i8>(MenuDialogOpen.Load()) != 0) install = false;
  if (install && static_cast<i8>(GaragePreviewLoadStatus.Load()) == 0) install = false;

  bool check_model = true;
  if (install) {
    InstallSeparateModels();
    HandOverModelPacks();
  } else {
    check_model = RefreshSeparateModels();
  }
  if (check_model) CheckModelEntry();
  TurnTable();

  Vu0MatrixIdentity(root);
  Vu0MatrixRotateZyx(root, root, Player()->preview_angles);
  Vu0MatrixTranslate(root, root, Player()->preview_offset);
  Preview()->node_counter = 0;
  if (Preview()->frame_count == 0) {
    Player()->unkA378 = PackEntryAddress(MenuPack3000, Player()->row_class).address;
  }
  GaragePreviewPoseParts((Ptr<u8>(Player()->unkA378) + 16).As<MenuModelNode>(), root);
  Preview()->node_counter = 0;
  GaragePreviewPoseSeparateParts();
  Preview()->model_class = Player()->row_class;
  if (MenuLeaveRequest == 0) {
    for (i32 s = 0; s < kPartSlots; ++s) {
      LoopHead();
      Preview()->parts[s] = PartSlotTables[1][s];
    }
  }
  const u32 frames = Preview()->frame_count;
  if (frames < kFrameLimit && static_cast<i8>(MenuDialogOpen.Load()) == 0) {
    Preview()->frame_count = frames + 1;
  }
  if (MenuLeaveRequest != 0) Preview()->close_request = 1;
}

}  // namespace lifted
