// The memory-card screens' dialog items: their windows, the item that a chosen entry opens, the
// answers carried out as requests of the save task, and those requests followed to their end.
#include <algorithm>
#include <optional>

#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/option_pages/save_checks.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/saves/routines.h"

namespace lifted {
namespace {

// Screen modes.
inline constexpr u8 kSaveGame = 1, kLoadGame = 2, kSaveImage = 3, kLoadImage = 4;
inline constexpr i32 kRecord2Mode = 3;  // Of the submenu's mode word.
inline constexpr u32 kImageBytes = 0x4420;
inline constexpr u32 kTextureBase = 0x1FD0, kPaletteBase = 0x3D78;

// Dialog items.
inline constexpr i32 kSaving = 2, kLoading = 3, kSaved = 4, kLoaded = 5, kLoadFailed = 6;
inline constexpr i32 kChecking = 7, kNewEntry = 8, kLoadEntry = 9, kOverwriteEntry = 10;
inline constexpr i32 kSaveFailed = 11, kLoadOtherLayout = 12, kFormatting = 14;
inline constexpr i32 kFormatted = 15, kFormatFailed = 16, kSaveNoRoom = 18;
inline constexpr i32 kImageOtherLayout = 22, kImageNoRoom = 24, kImageSaveFailed = 25;
inline constexpr i32 kLoadNothing = 28, kImageNothing = 30;

inline constexpr i32 kGameRoom = 90, kImageRoom = 60;
inline constexpr u8 kOpenWindow = 1;
inline constexpr u8 kShownToClose = 31;  // Frames an informing item stays up.

Ptr<SubmenuScreenBlock> Block() { return SubmenuPagePointer.Load().As<SubmenuScreenBlock>(); }

// ---- Dialog windows.

inline constexpr u32 kPresetsDone = 0x29D7B8;

enum class Placement { kCentred, kLow, kLowOnKind2 };

struct Preset {
  u32 entry;
  i32 style;
  u8 delay, use;
  bool input;
  u8 choice;
  Placement y;
};

inline constexpr Preset kPresets[] = {
    {0x29D6CC, 0, 0, 2, true, 0, Placement::kCentred},
    {0x29D6D4, 1, 15, 1, false, 0, Placement::kCentred},
    {0x29D6E0, 1, 15, 1, false, 0, Placement::kCentred},
    {0x29D6EC, 1, 15, 2, true, 0, Placement::kCentred},
    {0x29D6F8, 1, 0, 2, true, 0, Placement::kLowOnKind2},
    {0x29D71C, 1, 15, 2, false, 0, Placement::kCentred},
    {0x29D72C, 2, 0, 1, true, 0, Placement::kCentred},
    {0x29D738, 2, 0, 1, true, 1, Placement::kCentred},
    {0x29D748, 2, 0, 1, true, 1, Placement::kLow},
    {0x29D760, 1, 15, 1, false, 0, Placement::kLow},
    {0x29D77C, 1, 15, 2, true, 0, Placement::kLow},
    {0x29D790, 1, 0, 2, true, 0, Placement::kLow},
    {0x29D7A0, 2, 45, 2, true, 0, Placement::kCentred},
    {0x29D7AC, 1, 0, 2, true, 0, Placement::kLow},
};

const Preset* PresetAt(u32 entry) {
  for (const Preset& preset : kPresets) {
    if (preset.entry == entry) return &preset;
  }
  return nullptr;
}

inline constexpr u8 kKindConfirm = 3, kKindChoice = 1;
inline constexpr F32 kLowY = 248.0f;

// ---- Requests.

void CloseFileWindows() {
  for (i32 j = 0; j < 8; ++j) {
    const Ptr<SubmenuWindow> window = Block()->file_windows + j;
    if (window->state == kSubmenuClosing) continue;
    window->hold = 0;
    window->state = kSubmenuClosing;
  }
}

void CloseDialogWindow(i32 item) { Block()->dialog_windows[item]->state = kSubmenuClosing; }

i32 PlayerOfProfile() { return SubmenuProfile.Load() == PlayerProfiles[1] ? 1 : 0; }

// The loaded save goes into the game, checked whole first; false when it is refused.
bool ApplyLoadedSave() {
  const i32 player = PlayerOfProfile();
  if (SubmenuUnk4D9BA8 == kRecord2Mode) {
    if (SaveNameSet == 0) {
      if (ApplySaveImageRecord2(SubmenuAreaA.Load().As<PlayerSaveImage>()) < 0) return false;
    } else if (ApplyImportImageRecord2(SubmenuAreaB.Load().As<ImportSaveImage>()) < 0) {
      return false;
    }
  } else if (SaveNameSet == 0) {
    // The player's own loader takes the image as it is: it is checked here.
    const Ptr<PlayerSaveImage> image = SubmenuAreaA.Load().As<PlayerSaveImage>();
    if (!SaveImageFits(image)) return false;
    UnpackPlayerSaveImage(image, player);
  } else if (ConvertAndApplySave(SubmenuAreaB.Load().As<ImportSaveImage>(), player) < 0) {
    return false;
  }
  SubmenuKind = 1;
  switch (SubmenuUnk4D9BA8) {
    case 1:
    case 2: Unk498ED0[player] = 0; break;
    case kRecord2Mode: Unk498ED0[2] = 0; break;
    default: break;
  }
  return true;
}

// What the image's own descriptor has the upload read: its texel rows, each as wide as the
// buffer or the image, whichever is wider, and its colour tables behind the texels. A damaged
// descriptor must not reach beyond the block. Images of other formats send nothing.
bool ImageFitsItsBlock(Ptr<TextureImage> image) {
  constexpr u32 kIndexed8 = 19, kIndexed4 = 20;
  constexpr u64 kPixelsAt = 0x20;
  const u64 tex0 = image->tex0;
  const u32 format = static_cast<u32>(tex0 >> 20) & 0x3F;
  if (format != kIndexed8 && format != kIndexed4) return true;
  const u64 bits = format == kIndexed8 ? 8 : 4;
  const u64 image_width = u64{1} << ((tex0 >> 26) & 0xF);
  const u64 row_pixels = std::max(image_width, ((tex0 >> 14) & 0x3F) * 64);
  const u64 texels_end = kPixelsAt + (row_pixels << ((tex0 >> 30) & 0xF)) * bits / 8;
  const u64 tables = (u64{image->clut_word} >> 21) + 1;
  const u64 tables_end =
      kPixelsAt + image->clut_offset + tables * (format == kIndexed8 ? 1024 : 64);
  return texels_end <= kImageBytes && tables_end <= kImageBytes;
}

// The loaded image replaces the shown machine record's; one that claims more than its block, or
// whose descriptor reaches beyond it, is refused.
bool ApplyLoadedImage() {
  const Ptr<TextureImage> image = SubmenuAreaC.Load().As<TextureImage>();
  if (image->size > kImageBytes || !ImageFitsItsBlock(image)) return false;
  SubmenuShownPlayer = SubmenuPlayerData.Load() == PlayerData[1] ? 1 : 0;
  SetTex0Bases(image, kTextureBase, kPaletteBase);
  MenuCopyBytes(SubmenuPlayerData, image, kImageBytes);
  FlushCache(0);
  const Ptr<PlayerDataRecord> shown = SubmenuPlayerData;
  if (shown && shown.As<TextureImage>()->size != 0) UploadSubmenuImages(shown.As<TextureImage>());
  return true;
}

// A request of the save task has ended, well or not.
i32 FinishRequest(i8 result) {
  const u8 mode = Block()->command;
  if (result > 0) {
    switch (mode) {
      case kSaveGame:
      case kSaveImage:
        CloseDialogWindow(kSaving);
        MemoryCardListItem(kSaved);
        break;
      case kLoadGame:
        CloseDialogWindow(kLoading);
        MemoryCardListItem(ApplyLoadedSave() ? kLoaded : kLoadFailed);
        break;
      case kLoadImage:
        CloseDialogWindow(kLoading);
        MemoryCardListItem(ApplyLoadedImage() ? kLoaded : kLoadFailed);
        break;
      default: break;
    }
    Block()->pending_request = 0;
    return 0;
  }
  switch (mode) {
    case kLoadGame:
    case kLoadImage:
      CloseDialogWindow(kLoading);
      MemoryCardListItem(kLoadFailed);
      break;
    case kSaveGame:
    case kSaveImage:
      CloseDialogWindow(kSaving);
      MemoryCardListItem(mode == kSaveGame ? kSaveFailed : kImageSaveFailed);
      break;
    default: Block()->pending_request = 0; return 0;
  }
  CloseFileWindows();
  RequestCardCheck();
  Block()->pending_request = 0;
  return 0;
}

i32 FinishOperation2(i8 result) {
  CloseDialogWindow(kFormatting);
  MemoryCardListItem(result > 0 ? kFormatted : kFormatFailed);
  Block()->pending_operation2 = 0;
  RequestCardCheck();
  return 0;
}

// A card taken out, or no longer usable, while an item is up. Answers the routine's result when
// the watch acts.
std::optional<i32> WatchCard(i8 result, u8 item, i8 card) {
  const u8 kind = Block()->page;
  if (result == 0 || card != 0) return std::nullopt;
  if (kind == 2) {
    if (item == 0 || item == 1 || item == kLoadFailed || item == 21) return std::nullopt;
    CloseMemoryCardWindows();
    MemoryCardListItem(kLoadFailed);
    RequestCardCheck();
    return 1;
  }
  if (kind != 3 && kind != 4) return std::nullopt;
  if (item == kLoadFailed || item == kSaveFailed || item == kImageSaveFailed) return std::nullopt;
  if (Block()->card_error_handled != 0) return std::nullopt;
  if (kind == 3 && item == kLoaded) {
    CloseFileWindows();
    Block()->card_error_handled = 1;
    return 1;
  }
  CloseMemoryCardWindows();
  MemoryCardListItem(kLoadFailed);
  CloseFileWindows();
  RequestCardCheck();
  Block()->card_error_handled = 1;
  return 1;
}

// The check item closes once it has been up long enough and the task has finished; a usable card
// then has its entries listed.
i32 EndCardCheck(i8 result, i8 card) {
  const u8 item = Block()->dialog_item;
  if (item == 0) return -1;
  if (item != kChecking) return 0;
  if (result <= 0) return 0;
  const Ptr<ListWindow> window = Block()->dialog_windows + kChecking;
  if (window->state != kOpenWindow || window->settled < kShownToClose) return 0;
  window->state = kSubmenuClosing;
  if (card == 0) return 0;
  Block()->entry_list_ready = 1;
  const u8 mode = Block()->command;
  BuildSaveEntryList(mode == kSaveGame || mode == kSaveImage ? 1 : 0);
  return 0;
}

// ---- Answers.

inline constexpr u32 kAnswerSave = 0x29E220, kAnswerLoad = 0x29E2D4;
inline constexpr u32 kWhileCard = 0x29E340, kWhileNoCard = 0x29E3B0;
inline constexpr u32 kWhileCard2 = 0x29E3DC, kWhileCard3 = 0x29E408;
inline constexpr u32 kWhileCardGone = 0x29E434, kCloseWhenShown = 0x29E46C;
inline constexpr u32 kAnswerOperation2 = 0x29E36C, kAnswerRequest = 0x29E488;
inline constexpr u32 kAnswerNothing = 0x29E4A0;
inline constexpr u8 kFirstChoice = 1, kSecondChoice = 2;
inline constexpr u8 kActOnClose = 2;
inline constexpr u8 kScreenRequest = 3;

i8 ChosenEntry() {
  const Ptr<SubmenuScreenBlock> block = Block();
  return block->entry_list[block->entry_row]->number;
}

i8 ChosenCard() { return Block()->card_states[Block()->unkDD6]; }

i32 CloseWhenShown(Ptr<ListWindow> window) {
  if (window->settled < kShownToClose) return -1;
  window->settled = 0;
  window->state = kSubmenuClosing;
  return -1;
}

i32 SecondChoice(Ptr<ListWindow> window, u8 answer) {
  if (answer == kSecondChoice) window->shown = kActOnClose;
  return -1;
}

// The image to write is made ready, the save is asked for, and the progress item put up. A
// request that the save task refuses is reported at once, not waited for.
i32 AnswerSave(Ptr<ListWindow> window) {
  const u8 answer = window->answer;
  if (answer != kFirstChoice) return SecondChoice(window, answer);
  const u8 mode = Block()->command;
  if (mode == kSaveGame) {
    const Ptr<PlayerSaveImage> image = SubmenuAreaA.Load().As<PlayerSaveImage>();
    if (SubmenuUnk4D9BA8 == kRecord2Mode) {
      GatherSaveImageRecord2(image);
    } else {
      PackPlayerSaveImage(image, PlayerOfProfile());
    }
  } else if (mode == kSaveImage) {
    MenuCopyBytes(SubmenuAreaC, SubmenuPlayerData, kImageBytes);
    FlushCache(0);
  }
  if (RequestEntrySaveStub(Block()->unkDD6 + 1, ChosenEntry()) < 0) {
    MemoryCardListItem(mode == kSaveImage ? kImageSaveFailed : kSaveFailed);
    return 1;
  }
  MemoryCardListItem(kSaving);
  Block()->pending_request = 1;
  return 1;
}

// A load that is not asked for, or that the save task refuses, is reported as failed.
i32 AnswerLoad(Ptr<ListWindow> window) {
  const u8 answer = window->answer;
  if (answer != kFirstChoice) return SecondChoice(window, answer);
  const u8 mode = Block()->command;
  const bool posted = (mode == kLoadGame || mode == kLoadImage) &&
                      RequestEntryLoadStub(Block()->unkDD6 + 1, ChosenEntry()) >= 0;
  if (!posted) {
    MemoryCardListItem(kLoadFailed);
    return 1;
  }
  MemoryCardListItem(kLoading);
  Block()->pending_request = 2;
  return 1;
}

i32 AnswerOperation2(Ptr<ListWindow> window) {
  const u8 answer = window->answer;
  if (answer == kFirstChoice) {
    if (RequestCardOperation2Stub(Block()->unkDD6 + 1) < 0) {
      MemoryCardListItem(kFormatFailed);
      return 1;
    }
    MemoryCardListItem(kFormatting);
    Block()->pending_operation2 = kFirstChoice;
    return 1;
  }
  if (answer == kSecondChoice) window->shown = kActOnClose;
  return -1;
}

}  // namespace

i32 RequestEntrySaveStub::Body(i32 card, i32 entry) { return RequestCardSave(card, entry); }
i32 RequestEntryLoadStub::Body(i32 card, i32 entry) { return RequestSaveLoad(card, entry); }
i32 RequestCardOperation2Stub::Body(i32 card) { return RequestCardFormat(card); }

// Every window in use starts closing, without acting on its item; no request is followed on.
void CloseMemoryCardWindows::Body() {
  for (i32 i = 0; i < kDialogItems; ++i) {
    const Ptr<ListWindow> window = Block()->dialog_windows + i;
    if (window->shown == 0) continue;
    window->state = kSubmenuClosing;
    window->settled = 0;
    window->shown = 1;
  }
  Block()->pending_request = 0;
  Block()->pending_operation2 = 0;
}

// Sets up item `item`'s window around its text for the chosen card slot, in the item's style and
// with its preset, and makes it the current item. The window opens by itself after its delay.
Ptr<ListWindow> MemoryCardListItem::Body(i32 item) {
  const Ptr<SubmenuScreenBlock> block = Block();
  const Ptr<ListWindow> window = block->dialog_windows + item;
  const i32 slot = block->unkDD6;
  Local<F32> text_width;
  Local<F32> text_height;
  SubmenuMeasureText(MemoryCardDialogTexts[item][slot], text_width, text_height);
  F32 width = *text_width + 48.0f;
  if (width < 304.0f) width = 304.0f;
  const F32 height = *text_height + 48.0f;
  const F32 x = 320.0f - width * 0.5f;
  // An item beyond the table has no preset: the game's registers would decide its style.
  if (static_cast<u32>(item) >= kDialogItems) return Self.JumpTo(kPresetsDone, item);
  const u32 entry = MemoryCardDialogPresets[item];
  const Preset* preset = PresetAt(entry);
  if (!preset) return Self.JumpTo(entry, item);
  F32 y = 0.0f;
  if (preset->y == Placement::kLow || (preset->y == Placement::kLowOnKind2 && block->page == 2)) {
    y = kLowY;
  }
  if (y == 0.0f) {
    y = 224.0f - height * 0.5f;
    if (preset->style == 2) y = y - 20.0f;
  }
  const Ptr<char> text = MemoryCardDialogTexts[item][Block()->unkDD6];
  switch (preset->style) {
    case 0:
      SubmenuInitListWindow(window, kKindConfirm, MainMenuDialogTitle, text, 140.0f, kLowY, 360.0f,
                            104.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
      break;
    case 1:
      SubmenuInitListWindow(window, kKindConfirm, MainMenuDialogTitle, text, x, y, width, height,
                            0.0f, x - 8.0f, y - 8.0f, width + 16.0f, height + 16.0f);
      break;
    default:
      SubmenuInitListWindow(window, kKindChoice, MainMenuDialogTitle, text, x, y, width, height,
                            0.0f, x - 8.0f, y - 8.0f, width + 16.0f, height + 48.0f);
      break;
  }
  window->shown = preset->use;
  window->delay = preset->delay;
  window->choice = preset->choice;
  if (!preset->input) window->input_enabled = 0;
  Block()->dialog_item = static_cast<u8>(item);
  return window;
}

// Which item a chosen entry puts up: in the load modes, a used and unflagged entry asks to load
// it; in the save modes, the room on the card decides between saving and saying it is full.
void ChooseEntryDialog::Body() {
  const Ptr<SubmenuScreenBlock> block = Block();
  const i32 slot = block->unkDD6;
  const i32 entry = ChosenEntry();
  const i32 word = static_cast<i32>(block->entry_infos[slot][entry]->slot_id.Load());
  const u8 flag = block->entry_flags[slot][entry];
  const i32 room = block->card_slots[slot]->free_clusters;
  const u8 mode = block->command;
  if (mode == kLoadGame || mode == kLoadImage) {
    if (word >= 0 && flag != 1) {
      MemoryCardListItem(kLoadEntry);
    } else if (SaveNameSet == 0) {
      MemoryCardListItem(mode == kLoadGame ? kLoadNothing : kImageNothing);
    } else {
      MemoryCardListItem(mode == kLoadGame ? kLoadOtherLayout : kImageOtherLayout);
    }
    return;
  }
  if (mode != kSaveGame && mode != kSaveImage) return;
  const i32 needed = mode == kSaveGame ? kGameRoom : kImageRoom;
  const i32 short_item = mode == kSaveGame ? kSaveNoRoom : kImageNoRoom;
  if (word == -1) {
    MemoryCardListItem(room >= needed ? kNewEntry : short_item);
  } else if (flag != 1 || room >= needed) {
    MemoryCardListItem(kOverwriteEntry);
  } else {
    MemoryCardListItem(short_item);
  }
}

// Carries out the answer to the current item's window: answers 1 once it has asked the save task
// for something, else -1.
i32 MemoryCardDialogStep::Body(Ptr<ListWindow> window) {
  const u32 item = Block()->dialog_item;
  if (item - 1 >= 27) return -1;
  const u32 handler = MemoryCardDialogHandlers[static_cast<i32>(item - 1)];
  switch (handler) {
    case kAnswerSave: return AnswerSave(window);
    case kAnswerLoad: return AnswerLoad(window);
    case kAnswerOperation2: return AnswerOperation2(window);
    case kWhileCard:
    case kWhileCard2:
    case kWhileCard3:
      if (ChosenCard() != 1 || window->state != kOpenWindow) return -1;
      return CloseWhenShown(window);
    case kWhileNoCard:
      if (ChosenCard() == 1 || window->state != kOpenWindow) return -1;
      return CloseWhenShown(window);
    case kWhileCardGone:
      if (Block()->page != 3 || ChosenCard() != 0 || window->state != kOpenWindow) return -1;
      return CloseWhenShown(window);
    case kCloseWhenShown: return CloseWhenShown(window);
    case kAnswerRequest:
      if (window->answer == kFirstChoice) Block()->opened_with_flag = kScreenRequest;
      return -1;
    case kAnswerNothing: return -1;
    default: return Self.JumpTo(handler, window);
  }
}

// Follows the request under way to its end, watches the chosen card while an item is up, and
// closes the check item.
i32 MemoryCardLoadFlow::Body() {
  const i8 result = Block()->task_result;
  if (Block()->pending_request != 0 && result != 0) return FinishRequest(result);
  if (Block()->pending_operation2 != 0 && result != 0) return FinishOperation2(result);
  const i8 card = ChosenCard();
  if (const std::optional<i32> watched = WatchCard(result, Block()->dialog_item, card)) {
    return *watched;
  }
  return EndCardCheck(result, card);
}

}  // namespace lifted
