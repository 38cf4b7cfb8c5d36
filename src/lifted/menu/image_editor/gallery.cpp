// The image gallery: it loads the gallery file while it opens, shows its images as thumbnails in
// four columns, two rows at a time, scrolls a row at a time with arrows that glow where there is
// more, and asks before the chosen image replaces the edited one.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/image_editor/panels.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace panels;

constexpr i32 kGalleryEntry = 3800;
constexpr u32 kGalleryArea = 8;  // The work area's buffer for the editor's files.
constexpr i16 kHelpMessage = 15;
constexpr i32 kQuestionVariant = 2;
constexpr F32 kQuestionRaise = 16.0f;

// The gallery's states, and the question's while it is up.
constexpr u8 kOpening = 0;
constexpr u8 kBrowsing = 1;
constexpr u8 kClosing = 2;
constexpr u8 kShut = 3;
constexpr u8 kScrolling = 6;
constexpr u8 kQuestionOpening = 0;
constexpr u8 kAnswering = 1;
constexpr u8 kQuestionClosing = 2;

// The opening's steps.
constexpr u16 kWaitingForFile = 0;
constexpr u16 kFirstFill = 1;

constexpr u8 kEditorWaiting = 7;  // The editor's state while a panel of it is open.
constexpr u8 kYes = 0;
constexpr u8 kNo = 1;

constexpr u8 kBothArrows = 2;
constexpr u8 kUp = 0;
constexpr u8 kDown = 1;
constexpr i32 kFull = 128;
constexpr i32 kFadeInStep = 16;
constexpr i32 kFadeOutStep = 10;
constexpr i32 kScrollAlphaStep = 32;
constexpr i32 kRowPitch = 152;
constexpr i32 kScrollStep = 19;

// The grid: 144 pixels between columns, 152 between rows, from (40, 76).
constexpr i32 kColumns = 4;
constexpr i32 kCells = 8;
constexpr i32 kLeft = 40;
constexpr i32 kTop = 76;
constexpr i32 kColumnPitch = 144;
constexpr i32 kThumbnailSide = 128;
// Cell 0 shows at most image 60; the file's images end at 65.
constexpr i32 kLastRowStart = 64;
constexpr i32 kPadRowLimit = 68;
constexpr i32 kImagesShown = 66;

// Where the thumbnails' textures go: twelve slots of pixels and twelve of palettes.
constexpr i32 kTextureSlots = 12;
constexpr i32 kPixelBlock = 13888;
constexpr i32 kPixelBlocksPerSlot = 64;
constexpr i32 kPaletteBlock = 15584;
constexpr i32 kPaletteBlocksPerSlot = 4;
constexpr i32 kIndexed = 19;
constexpr i32 kTrueColour = 0;
constexpr i32 kPaletteSide = 16;
// TBW 2, PSMT8, 128 x 128, TCC 1, CLD 4.
constexpr u64 kThumbnailTex0 = 0x80000005DD308000ull;
constexpr u32 kThumbnailList = 4;
constexpr u32 kThumbnailDepth = 1000256;
constexpr i32 kThumbnailColour = 128;
constexpr i16 kFullScale = 2048;

constexpr u64 kTexFlush = 0x3F;
constexpr u64 kAnyValue = 0xFFFFFFFF;

constexpr ArrowButton kUpArrow = {36, 312, 48};
constexpr ArrowButton kDownArrow = {37, 312, 368};

// Which images may be shown: the game's table, with images 40 to 63 also by the first profile's
// flags, and 64 and 65 only by them.
struct Availability {
  u32 words[3];
  bool Has(i32 image) const {
    // Images outside the 96 that the mask holds are never shown.
    if (image < 0 || image >= 96) return false;
    return ((words[image / 32] >> (image % 32)) & 1) != 0;
  }
};

Availability ReadAvailability() {
  Availability mask;
  for (i32 i = 0; i < 3; ++i) mask.words[i] = Menu2DGalleryShownImages[i];
  const Ptr<u8> flags = PlayerProfiles[0]->flag_bits;
  mask.words[1] = mask.words[1] | u32{flags[0]} << 8 | u32{flags[1]} << 16 | u32{flags[2]} << 24;
  mask.words[2] = (flags[3] & 1u) | (Menu2DGalleryExtraImage != 0 ? 2u : 0u);
  return mask;
}

Menu2DElementRoutine RoutineOf(Fn<void(Ptr<Menu2DElement>)> routine) {
  return Menu2DElementRoutine(routine.pc);
}

void Sound(i32 effect) { PlaySoundEffect(effect, kLoudest); }

void PromptsWhileEditing(Ptr<Menu2DImageGallery> gallery) {
  SetRowBarEntries(gallery->guide, 6, 0, 3, kEmpty, UndoEntryIf(gallery->count_word));
}

void CloseArrows(Ptr<Menu2DImageGallery> gallery) {
  if (const Ptr<GlowCursorElement> up = gallery->up_arrow) up->close_request = 1;
  if (const Ptr<GlowCursorElement> down = gallery->down_arrow) down->close_request = 1;
}

// Each thumbnail is touched only while its image may be shown. A slot that could get no element
// holds 0 and is passed over too.
void SetAlphas(Ptr<Menu2DImageGallery> gallery, const Availability& available) {
  const i32 first = gallery->first_image;
  for (i32 n = 0; n < kCells; ++n) {
    if (!available.Has(first + n)) continue;
    if (const Ptr<Menu2DPictureElement> thumbnail = gallery->cells[n]) {
      thumbnail->alpha = gallery->alpha.Load();
    }
  }
}

// ---- Opening and closing

void Open(Ptr<Menu2DImageGallery> gallery, const Availability& available) {
  if (gallery->page == kWaitingForFile) {
    PollDiscLoad();
    if (DiscLoader->finished_entry == 0) return;
    gallery->page = kFirstFill;
  }
  if (gallery->editor->editor_state != kEditorWaiting) return;
  if (gallery->page == kFirstFill) {
    FlushCache(0);
    for (i32 n = 0; n < kCells; ++n) {
      if (available.Has(gallery->first_image + n)) {
        CreateMenu2DGalleryThumbnail(gallery, n, n, n / kColumns + 1);
      }
    }
    MenuGsRegisterWrite(kTexFlush, kAnyValue);
    gallery->cursor_frame =
        CreateCornerFrameElement(kLeft, kTop, kThumbnailSide, kThumbnailSide, 1);
    gallery->down_arrow = CreateGlowCursorElement(kDownArrow.sprite, kDownArrow.x, kDownArrow.y);
    gallery->page = static_cast<u16>(gallery->page + 1);
    return;
  }
  gallery->alpha = Min(gallery->alpha + kFadeInStep, kFull);
  SetAlphas(gallery, available);
  if (gallery->guide->frame_state == 1 && gallery->alpha == kFull) {
    ShowCellEntry(gallery->messages, static_cast<i16>(gallery->panel.Load()), 1);
    gallery->state = kBrowsing;
    gallery->page = 0;
  }
}

void Close(Ptr<Menu2DImageGallery> gallery, const Availability& available) {
  gallery->alpha = Max(gallery->alpha - kFadeOutStep, 0);
  SetAlphas(gallery, available);
  if (gallery->alpha != 0) return;
  const i32 first = gallery->first_image;
  for (i32 n = 0; n < kCells; ++n) {
    if (!available.Has(first + n)) continue;
    if (const Ptr<Menu2DPictureElement> thumbnail = gallery->cells[n]) {
      thumbnail->remove = 1;
      gallery->cells[n] = nullptr;
    }
  }
  gallery->state = kShut;
  gallery->close_request = 1;
  if (const Ptr<Menu2DDialogWindow> question = gallery->question) {
    question->remove = 1;
    gallery->question = nullptr;
  }
}

// ---- Row scrolls

// The rows move over by one: the one that leaves is kept for its fade, and the one that comes in
// is made just outside the view. `first_image` is already the new one.
void StartScroll(Ptr<Menu2DImageGallery> gallery, const Availability& available, u8 direction) {
  for (i32 i = 0; i < kColumns; ++i) {
    const i32 first = gallery->first_image;
    if (direction == kUp) {
      gallery->leaving[i] = gallery->cells[kColumns + i].Load();
      gallery->cells[kColumns + i] = gallery->cells[i].Load();
      if (available.Has(first + i)) CreateMenu2DGalleryThumbnail(gallery, i, first + i, 0);
    } else {
      gallery->leaving[i] = gallery->cells[i].Load();
      gallery->cells[i] = gallery->cells[kColumns + i].Load();
      if (available.Has(first + kColumns + i)) {
        CreateMenu2DGalleryThumbnail(gallery, kColumns + i, first + kColumns + i, 3);
      }
    }
  }
  MenuGsRegisterWrite(kTexFlush, kAnyValue);
  gallery->scroll_left = kRowPitch;
  gallery->state = kScrolling;
  gallery->alpha = 0;
  gallery->scroll_down = direction;
  gallery->glowing = direction;
}

void Slide(Ptr<Menu2DPictureElement> thumbnail, i32 alpha, i32 shift) {
  thumbnail->alpha = alpha;
  thumbnail->y = static_cast<i16>(thumbnail->y + shift);
}

// Eight passes of 19 pixels; the incoming row fades in over four and the leaving one out.
void Scroll(Ptr<Menu2DImageGallery> gallery, const Availability& available) {
  gallery->alpha = Min(gallery->alpha + kScrollAlphaStep, kFull);
  const i32 left = gallery->scroll_left;
  i32 step = kScrollStep;
  if (left < kScrollStep + 1) {
    step = left;
    gallery->scroll_left = 0;
  } else {
    gallery->scroll_left = left - kScrollStep;
  }
  const bool down = gallery->scroll_down == 1;
  const i32 shift = down ? -16 * step : 16 * step;
  const i32 first = gallery->first_image;
  const i32 leaving_first = down ? first - kColumns : first + kCells;
  for (i32 n = 0; n < kCells; ++n) {
    if (!available.Has(first + n)) continue;
    if (const Ptr<Menu2DPictureElement> thumbnail = gallery->cells[n]) {
      Slide(thumbnail, gallery->alpha, shift);
    }
  }
  for (i32 n = 0; n < kColumns; ++n) {
    if (!available.Has(leaving_first + n)) continue;
    if (const Ptr<Menu2DPictureElement> thumbnail = gallery->leaving[n]) {
      Slide(thumbnail, kFull - gallery->alpha, shift);
    }
  }
  if (gallery->alpha != kFull || gallery->scroll_left != 0) return;
  for (i32 n = 0; n < kColumns; ++n) {
    if (!available.Has(leaving_first + n)) continue;
    if (const Ptr<Menu2DPictureElement> thumbnail = gallery->leaving[n]) {
      thumbnail->remove = 1;
      gallery->leaving[n] = nullptr;
    }
  }
  gallery->state = kBrowsing;
}

// ---- Browsing

// The question, with yes chosen; the confirmation routine runs from the next pass.
void Ask(Ptr<Menu2DElement> element, Ptr<Menu2DImageGallery> gallery,
         Ptr<Menu2DDialogLayout> layout, Ptr<Menu2DDialogLine> line) {
  Sound(kMenuWarningSound);
  line->x = kCentredLine;
  line->text =
      Ptr<char>(static_cast<u32>(GetCellWord(gallery->messages, kHelpMessage, kQuestionVariant)));
  layout->bottom = layout->bottom - kQuestionRaise;
  gallery->question =
      CreateMenu2DDialogElement(layout.As<Menu2DBoxRect>(), 1, line, 0).As<Menu2DDialogWindow>();
  gallery->choice = kYes;
  gallery->state = kQuestionOpening;
  element->update = RoutineOf(Menu2DImageGalleryConfirm);
  gallery->page = static_cast<u16>(gallery->page + 1);
}

void Leave(Ptr<Menu2DImageGallery> gallery) {
  Sound(kMenuCancelSound);
  gallery->state = kClosing;
  if (const Ptr<CornerFrameElement> frame = gallery->cursor_frame) frame->close_request = 1;
  CloseArrows(gallery);
  PromptsWhileEditing(gallery);
}

// Up while an image lies above the view, down while one lies below it; creating the up arrow
// leaves the down arrow to the next pass, and closing the up arrow leaves the down one as it is.
void UpdateArrows(Ptr<Menu2DImageGallery> gallery) {
  const i32 first = gallery->first_image;
  if (first > 0 && !gallery->up_arrow) {
    gallery->up_arrow = CreateGlowCursorElement(kUpArrow.sprite, kUpArrow.x, kUpArrow.y);
  } else if (first + kCells < kImagesShown && !gallery->down_arrow) {
    gallery->down_arrow = CreateGlowCursorElement(kDownArrow.sprite, kDownArrow.x, kDownArrow.y);
  }
  if (first == 0 && gallery->up_arrow) {
    gallery->up_arrow->close_request = 1;
    gallery->up_arrow = nullptr;
  } else if (first + kCells >= kImagesShown && gallery->down_arrow) {
    gallery->down_arrow->close_request = 1;
    gallery->down_arrow = nullptr;
  }
}

// A triangle wave between 28 and 128; after a scroll only its arrow follows it, until it is back
// at 28.
void UpdateGlow(Ptr<Menu2DImageGallery> gallery) {
  if (gallery->pulse_falling != 0) {
    const F32 level = gallery->pulse - gallery->pulse_step;
    if (level > kDim) {
      gallery->pulse = level;
    } else {
      gallery->pulse = kDim;
      gallery->pulse_falling = 0;
    }
  } else {
    const F32 level = gallery->pulse + gallery->pulse_step;
    if (level < kBright) {
      gallery->pulse = level;
    } else {
      gallery->pulse = kBright;
      gallery->pulse_falling = 1;
    }
  }
  if (gallery->pulse == kDim) gallery->glowing = kBothArrows;
  const Ptr<GlowCursorElement> arrows[2] = {gallery->up_arrow, gallery->down_arrow};
  for (u8 arrow = kUp; arrow <= kDown; ++arrow) {
    if (!arrows[arrow]) continue;
    const u8 glowing = gallery->glowing;
    const F32 level = glowing == kBothArrows || glowing == arrow ? gallery->pulse.Load() : kDim;
    SetGlowCursorLevel(arrows[arrow], level);
  }
}

void Browse(Ptr<Menu2DElement> element, Ptr<Menu2DImageGallery> gallery,
            const Availability& available, Ptr<Menu2DDialogLayout> layout,
            Ptr<Menu2DDialogLine> line) {
  const Ptr<Menu2DPointerState> pointer = Menu2DPointerPtr;
  const i32 old = gallery->cursor;
  const i16 wheel = static_cast<i16>(pointer->motion3.Load());
  if (wheel != 0) {
    const i32 cell = old - wheel;
    gallery->cursor = cell;
    if (cell < 0 && gallery->first_image >= kColumns) {
      gallery->first_image = gallery->first_image - kColumns;
      gallery->cursor = cell + kColumns;
      StartScroll(gallery, available, kUp);
    } else if (cell > kCells - 1 && gallery->first_image + cell <= kLastRowStart) {
      gallery->first_image = gallery->first_image + kColumns;
      gallery->cursor = cell - kColumns;
      StartScroll(gallery, available, kDown);
    }
    // Held within the view; only a move that stays inside it sounds.
    if (gallery->cursor < 0) {
      gallery->cursor = 0;
    } else if (gallery->cursor > kCells - 1) {
      gallery->cursor = kCells - 1;
    } else {
      Sound(kMenuCursorSound);
    }
  } else if (Repeats(kMenu2DHeldRight)) {
    if ((old + 1) % kColumns != 0) {
      gallery->cursor = old + 1;
      Sound(kMenuCursorSound);
    }
  } else if (Repeats(kMenu2DHeldLeft)) {
    if (old % kColumns != 0) {
      gallery->cursor = old - 1;
      Sound(kMenuCursorSound);
    }
  } else if (Repeats(kMenu2DHeldUp)) {
    if (old / kColumns != 0) {
      gallery->cursor = old - kColumns;
      Sound(kMenuCursorSound);
    } else if (gallery->first_image >= kColumns) {
      Sound(kMenuCursorSound);
      gallery->first_image = gallery->first_image - kColumns;
      StartScroll(gallery, available, kUp);
    }
  } else if (Repeats(kMenu2DHeldDown)) {
    if (old / kColumns == 0) {
      gallery->cursor = old + kColumns;
      Sound(kMenuCursorSound);
    } else if (gallery->first_image + old + kColumns < kPadRowLimit) {
      gallery->first_image = gallery->first_image + kColumns;
      Sound(kMenuCursorSound);
      StartScroll(gallery, available, kDown);
    }
  } else {
    const bool circle = Pressed(kMenu2DHeldCircle);
    const bool cross = Pressed(kMenu2DHeldCross);
    const bool second = pointer->held[1] == kMenu2DPressed;
    const bool first = pointer->held[0] == kMenu2DPressed;
    const bool shown = available.Has(gallery->first_image + old);
    if (circle || cross || second || first) {
      // A confirm on an image that cannot be shown needs a cancel beside it to count.
      if (shown && (cross || first)) return Ask(element, gallery, layout, line);
      if (circle || second) {
        if (cross || first) return Ask(element, gallery, layout, line);
        Leave(gallery);
      }
    }
  }
  const i32 cell = gallery->cursor;
  if (cell != old) {
    if (const Ptr<CornerFrameElement> frame = gallery->cursor_frame) {
      frame->x = cell % kColumns * kColumnPitch + kLeft;
      frame->y = cell / kColumns * kRowPitch + kTop;
    }
  }
  UpdateArrows(gallery);
  UpdateGlow(gallery);
}

// ---- The question

// The chosen image's pixels and palette, not its header, over the edited image.
void LoadChosen(Ptr<Menu2DElement> element, Ptr<Menu2DImageGallery> gallery,
                Ptr<Menu2DDialogWindow> question, Ptr<CornerFrameElement> frame) {
  Sound(kMenuConfirmSound);
  SaveMenu2DImageCopy(gallery->count_word, gallery->pending_word);
  const i32 chosen = gallery->first_image + gallery->cursor;
  const Ptr<Menu2DImageRecord> from = gallery->file.Load() + chosen;
  const Ptr<Menu2DImageRecord> to = Menu2DImagePtr;
  constexpr u32 kBodyBytes = SizeOf<Menu2DImageRecord>() - 32;
  MoveBlock(to->pixels, from->pixels, kBodyBytes);
  SetPaletteAlpha(to->palette);
  FlushCache(0);
  question->close_request = 1;
  if (frame) frame->close_request = 1;
  CloseArrows(gallery);
  PromptsWhileEditing(gallery);
  gallery->state = kClosing;
  element->update = RoutineOf(Menu2DImageGalleryUpdate);
}

void Decline(Ptr<Menu2DImageGallery> gallery, Ptr<Menu2DDialogWindow> question) {
  Sound(kMenuCancelSound);
  question->close_request = 1;
  gallery->state = kQuestionClosing;
  gallery->page = static_cast<u16>(gallery->page - 1);
}

// Back to browsing, the question over.
void Resume(Ptr<Menu2DElement> element, Ptr<Menu2DImageGallery> gallery) {
  gallery->state = kBrowsing;
  element->update = RoutineOf(Menu2DImageGalleryUpdate);
}

}  // namespace

Ptr<Menu2DElement> CreateMenu2DImageGallery::Body(Ptr<Menu2DEditor> screen) {
  const Ptr<Menu2DElement> element = AllocMenu2DElement(0);
  if (!element) return element;
  const Ptr<Menu2DImageGallery> gallery = ToolOf<Menu2DImageGallery>(element);
  element->kind = 0;
  element->update = RoutineOf(Menu2DImageGalleryUpdate);
  gallery->guide = screen->editor_frame;
  gallery->messages = screen->message_box.Load();
  gallery->count_word = &screen->buffer_count;
  gallery->pending_word = &screen->buffer_step;
  gallery->panel = kHelpMessage;
  gallery->editor = screen;
  gallery->pulse = kDim;
  gallery->pulse_step = Menu2DGalleryPulseStep;
  gallery->pulse_falling = 1;
  gallery->glowing = kBothArrows;
  gallery->state = kOpening;
  gallery->close_request = 0;
  gallery->own_flag = 0;
  gallery->suspendable = 0;
  gallery->undo_allowed = 0;
  gallery->page = kWaitingForFile;
  gallery->first_image = 0;
  gallery->cursor = 0;
  gallery->alpha = 0;
  gallery->scroll_down = 0;
  gallery->choice = kYes;
  gallery->up_arrow = nullptr;
  gallery->down_arrow = nullptr;
  gallery->cursor_frame = nullptr;
  for (i32 n = kCells - 1; n >= 0; --n) gallery->cells[n] = nullptr;
  for (i32 n = kColumns - 1; n >= 0; --n) gallery->leaving[n] = nullptr;
  gallery->question = nullptr;
  SetRowBarEntries(gallery->guide, kEmpty, 0, 3, kEmpty, kEmpty);
  // The file goes at the area plus its own low seven bits, which is not a rounding up.
  const Ptr<u8> area = Menu2DAreaTable[kGalleryArea];
  gallery->buffer_area = area;
  const Ptr<u8> file = area + static_cast<i32>(area.address & 0x7F);
  gallery->file = file.As<Menu2DImageRecord>();
  LoadDiscFile(kGalleryEntry, file, 0, 0);
  return element;
}

// The image's pixels and palette go to its texture slot, and its picture to the cell.
Ptr<Menu2DElement> CreateMenu2DGalleryThumbnail::Body(Ptr<Menu2DImageGallery> gallery, i32 cell,
                                                      i32 image, i32 row) {
  const Local<Menu2DSprite> picture;
  const Ptr<Menu2DImageRecord> file = gallery->file;
  picture->y = static_cast<u16>(row * 2432 - 1216);
  picture->x = static_cast<u16>(cell % kColumns * 2304 + 640);
  const i32 slot = image % kTextureSlots;
  const i32 pixel_block = kPixelBlock + kPixelBlocksPerSlot * slot;
  const i32 palette_block = kPaletteBlock + kPaletteBlocksPerSlot * slot;
  const Ptr<Menu2DImageRecord> record = file + image;
  UploadMenu2DImage(record->pixels, pixel_block, 0, 0, kThumbnailSide, kThumbnailSide, kIndexed);
  UploadMenu2DImage(record->palette, palette_block, 0, 0, kPaletteSide, kPaletteSide, kTrueColour);
  picture->tex0 =
      kThumbnailTex0 | static_cast<u64>(pixel_block) | static_cast<u64>(palette_block) << 37;
  picture->height = kFullScale;
  picture->colour = kThumbnailColour;
  picture->depth = kThumbnailDepth;
  picture->width = kFullScale;
  picture->tex_left = 0;
  picture->tex_top = 0;
  picture->tex_right = kThumbnailSide;
  picture->tex_bottom = kThumbnailSide;
  picture->alpha = 0;
  picture->blend_mode = 0;
  const Ptr<Menu2DElement> thumbnail = CreateMenu2DSprite(kThumbnailList, picture);
  gallery->cells[cell] = thumbnail.As<Menu2DPictureElement>();
  if (thumbnail) {
    thumbnail->post = RoutineOf(MenuBlendAdditive);
    thumbnail->update = RoutineOf(MenuBlendNormal);
  }
  return thumbnail;
}

void Menu2DImageGalleryUpdate::Body(Ptr<Menu2DElement> element) {
  const Ptr<Menu2DImageGallery> gallery = ToolOf<Menu2DImageGallery>(element);
  const Local<Menu2DDialogLayout> layout;
  MoveRecord<Menu2DDialogLayout>(layout, FinishQuestionLayout);
  const Local<Menu2DDialogLine> line;
  const Availability available = ReadAvailability();
  switch (gallery->state) {
    case kBrowsing: return Browse(element, gallery, available, layout, line);
    case kOpening: return Open(gallery, available);
    case kScrolling: return Scroll(gallery, available);
    case kClosing: return Close(gallery, available);
    default: return;
  }
}

// Without a question box (none could be made) the question counts as declined and closed.
void Menu2DImageGalleryConfirm::Body(Ptr<Menu2DElement> element) {
  const Ptr<Menu2DImageGallery> gallery = ToolOf<Menu2DImageGallery>(element);
  const Ptr<Menu2DDialogWindow> question = gallery->question;
  const Ptr<CornerFrameElement> frame = gallery->cursor_frame;
  const u8 step = gallery->state;
  if (!question && (step == kQuestionOpening || step == kAnswering)) {
    gallery->page = static_cast<u16>(gallery->page - 1);
    return Resume(element, gallery);
  }
  switch (step) {
    case kQuestionOpening:
      if (question->state != 0) gallery->state = kAnswering;
      return;
    case kQuestionClosing:
      if (question && question->state != kDialogClosed) return;
      if (question) {
        question->remove = 1;
        gallery->question = nullptr;
      }
      return Resume(element, gallery);
    case kAnswering: break;
    default: return;
  }
  const Ptr<Menu2DPointerState> pointer = Menu2DPointerPtr;
  if (Repeats(kMenu2DHeldRight) || Repeats(kMenu2DHeldLeft) ||
      static_cast<i16>(pointer->motion3.Load()) != 0) {
    gallery->choice = static_cast<u8>(1 - gallery->choice);
    Sound(kMenuCursorSound);
    question->choice = gallery->choice.Load();
    return;
  }
  if (Pressed(kMenu2DHeldCross) || pointer->held[0] == kMenu2DPressed) {
    const i8 choice = static_cast<i8>(gallery->choice.Load());
    if (choice == kYes) return LoadChosen(element, gallery, question, frame);
    if (choice == kNo) return Decline(gallery, question);
  }
  if (Pressed(kMenu2DHeldCircle) || pointer->held[1] == kMenu2DPressed) {
    return Decline(gallery, question);
  }
  question->choice = gallery->choice.Load();
}

}  // namespace lifted
