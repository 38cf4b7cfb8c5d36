// The image screen: its work area, its elements, its frame loop and the display flip.
#include <string>
#include <vector>

#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/image_editor/routines.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

// Lays out the menu work area afresh for each test and fills the jump table that gives the six
// element lists their lengths. Lists and buffers then sit at their real offsets, so the tests can
// check slots and addresses by plain arithmetic.
class ImageScreen : public GameTest {
 public:
  // Slot 7 of the menu work area at a base that is 16 more than a multiple of 64.
  ImageScreen() {
    // The 64 spare bytes take up the shift of 16, so the last area offset, 0xA1080, still falls
    // within the allocation.
    LayoutWorkAreaSlot7(NewBytes(0xA1080 + 64).As<u8>() + 16);
    // Three targets serve the six lists, in step with their lengths: 608 slots for list 0, then
    // 128, 16, 128, 16 and 128. At 256 bytes a slot that makes 1024 slots, or 0x40000 bytes, and
    // puts list 1 at 608 * 256 = 0x26000.
    constexpr u32 kCases[kMenu2DLists] = {0x270D80, 0x270DBC, 0x270D88,
                                          0x270DBC, 0x270D88, 0x270DBC};
    for (i32 list = 0; list < kMenu2DLists; ++list) Menu2DListJumpTable[list] = kCases[list];
  }

  Ptr<u8> WorkArea() const { return Menu2DAreaTable[1]; }

  // Byte n holds n * 7 + 3, a pattern that repeats only after 256 bytes because 7 is odd, so a
  // copy shifted by a few bytes cannot compare equal.
  Ptr<Menu2DImageRecord> NewImage() {
    const Ptr<Menu2DImageRecord> image = New<Menu2DImageRecord>();
    std::vector<u8> bytes(SizeOf<Menu2DImageRecord>());
    for (u32 n = 0; n < bytes.size(); ++n) bytes[n] = static_cast<u8>(n * 7 + 3);
    Plant(image, bytes);
    return image;
  }
};

TEST_F(ImageScreen, SlotSevenIsLaidOutAndTheResetFreesEverySlotAndNothingElse) {
  const Ptr<u8> base = Menu2DAreaTable[0];
  std::vector<u32> offsets;
  for (i32 n = 0; n < 9; ++n) offsets.push_back(Menu2DAreaTable[n].Load().address - base.address);
  EXPECT_THAT(offsets, ElementsAre(0, 0x10000, 0x90000, 0x90400, 0x90420, 0x94420, 0x98840, 0x9CC60,
                                   0xA1080));

  const Ptr<u8> work = WorkArea();
  // The 16 bytes past the last slot are a guard: a reset that ran too far would change them from
  // 0xA5.
  std::vector<u8> before(0x40000 + 16, 0xA5);
  Plant(work, before);
  // Starts at 1 so that the 0 expected below can only come from the reset.
  Menu2DPacketIndex = 1;
  EXPECT_EQ(ResetMenu2DState(work), work + 0x40000);
  // Freeing a slot clears byte 1 of its 256 and leaves the rest of the old element in place.
  for (u32 n = 0; n < 1024; ++n) before[n * 256 + 1] = 0;
  EXPECT_EQ(HostBytes(work, 0x40000 + 16), before);
  EXPECT_EQ(Menu2DPacketIndex, 0u);
  std::vector<u32> bases;
  for (i32 n = 0; n < kMenu2DLists; ++n) {
    bases.push_back(Menu2DListBase[n].Load().address - work.address);
  }
  EXPECT_THAT(bases, ElementsAre(0, 0x26000, 0x2E000, 0x2F000, 0x37000, 0x38000));
}

TEST_F(ImageScreen, TheScreenElementComesFirstThenTheImageSpriteThenTheEditor) {
  ResetMenu2DState(WorkArea());
  Plant(Menu2DImageSpriteSource, std::vector<u8>(32, 0x3C));
  const Ptr<Menu2DImageRecord> image = NewImage();
  // The stub takes its own slot from list 0, so the slot number shows when it was called: it gets
  // the third, after the screen element and the image sprite.
  const auto& editors = Stub(CreateEditorPanel, [](Ptr<Menu2DImageRecord>) {
    return AllocMenu2DElement(0).As<Menu2DEditor>();
  });
  const Ptr<Menu2DElement> list = Menu2DListBase[0];
  const Ptr<Menu2DImageScreenElement> screen = CreateMenu2DImageScreenElements(image);
  ASSERT_EQ(screen, list.As<Menu2DImageScreenElement>());
  EXPECT_THAT(editors, ElementsAre(FieldsAre(image)));
  EXPECT_EQ(screen->kind, 0);
  EXPECT_EQ(screen->update.Load().pc, UpdateMenu2DImageScreen.pc);
  EXPECT_EQ(screen->image.Load(), list + 1);
  EXPECT_EQ(screen->editor.Load(), (list + 2).As<Menu2DEditor>());
  EXPECT_EQ(screen->pulse_level.Load().bits, 0u);
  EXPECT_EQ(screen->finished, 0);

  // The source is 0x3C throughout, so the 28 matching bytes prove the copy, while the position,
  // alpha, colour, depth and blend mode differ from that fill and must be set by the creation
  // itself.
  const Ptr<Menu2DSprite> sprite = (list + 1)->data.As<Menu2DSprite>();
  EXPECT_EQ((list + 1)->kind, kMenu2DSpriteKind);
  EXPECT_EQ(HostBytes(sprite, 28), std::vector<u8>(28, 0x3C));
  EXPECT_EQ(sprite->x, 240);
  EXPECT_EQ(sprite->y, 384);
  EXPECT_EQ(sprite->alpha, 128);
  EXPECT_EQ(sprite->colour, 0x57D96u);
  EXPECT_EQ(sprite->depth, 0xF4640u);
  EXPECT_EQ(sprite->blend_mode, 0);
}

// Runs the per-frame routine on a screen element outside the lists. The member initialisers below
// run before the constructor's body, so the stubs are in place and the element exists when its
// editor is set.
class ImageScreenUpdate : public ImageScreen {
 public:
  ImageScreenUpdate() {
    // The reset returns the address just past the 1024 slots. Each palette takes 256 entries of 4
    // bytes, or 0x400, which puts the image record at 0x800.
    const Ptr<u8> buffers = ResetMenu2DState(WorkArea());
    Menu2DPalettePtr = buffers.As<u32>();
    Menu2DIndexPalettePtr = (buffers + 0x400).As<u32>();
    Menu2DImagePtr = (buffers + 0x800).As<Menu2DImageRecord>();
    // The low byte of each entry is its own index, so an entry that has been moved still tells
    // where it came from.
    for (u32 n = 0; n < 256; ++n) Menu2DImagePtr->palette[n] = 0x80000000u | n;
    // The frame routine looks for a leave request in the editor, so the element needs one even
    // where the test is about colours.
    screen->editor = New<Menu2DEditor>();
  }

  const Calls<Ptr<void>, i32, i32, i32, i32, i32, i32>& uploads = Stub(UploadMenu2DImage);
  const Calls<u64, u64>& writes = Stub(MenuGsRegisterWrite);
  const Calls<i32>& flushes = Stub(FlushCache);
  Ptr<Menu2DImageScreenElement> screen = New<Menu2DImageScreenElement>();
};

// The level rises by 0.75 a frame and is cut to a whole number for the low byte of colour 0. Frame
// 1 gives 0.75 and shows 0, frame 2 gives 1.5 and shows 1, frame 63 gives 47.25 and shows 0x2F,
// and frame 64 reaches 48 and turns the pulse round.
TEST_F(ImageScreenUpdate, ColourZeroPulsesRedUpToFortyEightAndBack) {
  std::vector<u32> colours;
  for (i32 n = 0; n < 64; ++n) {
    UpdateMenu2DImageScreen(screen);
    colours.push_back(Menu2DPalettePtr[0]);
  }
  EXPECT_EQ(HostFloat(screen->pulse_level), 48.0f);
  EXPECT_EQ(screen->pulse_falling, 1);
  EXPECT_EQ(colours[0], 0x80000000u);
  EXPECT_EQ(colours[1], 0x80000001u);
  EXPECT_EQ(colours[62], 0x8000002Fu);
  EXPECT_EQ(colours[63], 0x80000030u);
  UpdateMenu2DImageScreen(screen);
  EXPECT_EQ(HostFloat(screen->pulse_level), 47.25f);
  // Colour 1 keeps the image's own value: the pulse replaces entry 0 alone.
  EXPECT_EQ(Menu2DPalettePtr[1], 0x80000001u);
}

// One way per frame: the frame that brings the level down to 0 shows 0, and the climb starts on
// the next, so the cycle is 64 frames up and 64 down.
TEST_F(ImageScreenUpdate, ColourZeroComesBackDownToZeroBeforeItRisesAgain) {
  for (i32 n = 0; n < 64; ++n) UpdateMenu2DImageScreen(screen);
  std::vector<F32> levels;
  for (i32 n = 0; n < 65; ++n) {
    UpdateMenu2DImageScreen(screen);
    levels.push_back(screen->pulse_level);
  }
  // Multiples of 0.75 in this range have exact float values, so equality holds without a
  // tolerance: 48 - 63 * 0.75 is 0.75 and one more step gives 0.
  EXPECT_EQ(HostFloat(levels[0]), 47.25f);
  EXPECT_EQ(HostFloat(levels[62]), 0.75f);
  EXPECT_EQ(HostFloat(levels[63]), 0.0f);
  EXPECT_EQ(HostFloat(levels[64]), 0.75f);
  EXPECT_EQ(screen->pulse_falling, 0);
}

TEST_F(ImageScreenUpdate, TheIndexOrderPaletteTradesBitsThreeAndFourAndAllFourTablesGoOut) {
  UpdateMenu2DImageScreen(screen);
  // Swapping bits 3 and 4 sends 8 to 16 and 40 (binary 101000) to 48 (110000). Where the two bits
  // are equal, as in 24, 255 and 1, the entry stays put.
  for (const auto [position, index] :
       {std::pair{8u, 16u}, {16u, 8u}, {24u, 24u}, {40u, 48u}, {255u, 255u}, {1u, 1u}}) {
    EXPECT_EQ(Menu2DIndexPalettePtr[index], Menu2DPalettePtr[position]) << position;
  }
  // A fixed value is needed as well, since two tables left empty would also agree with each other.
  EXPECT_EQ(Menu2DIndexPalettePtr[16], 0x80000008u);
  // The pixels start at 0x20 and take 128 * 128 bytes, one each, so the record's own palette
  // follows at 0x4020.
  const Ptr<u8> image = Menu2DImagePtr.Load().As<u8>();
  EXPECT_THAT(uploads,
              ElementsAre(FieldsAre(image + 0x20, 0x1FD0, 0, 0, 128, 128, 0x13),
                          FieldsAre(image + 0x4020, 0x3D78, 0, 0, 16, 16, 0),
                          FieldsAre(Menu2DPalettePtr.Load(), 0x3C9C, 0, 0, 16, 16, 0),
                          FieldsAre(Menu2DIndexPalettePtr.Load(), 0x3C98, 0, 0, 16, 16, 0)));
  // Register 0x3F is the GS's TEXFLUSH. Written after the last upload, it keeps later drawing from
  // using texels buffered before it.
  EXPECT_THAT(writes, ElementsAre(FieldsAre(0x3F, 0xFFFFFFFF)));
  // The cache flush has to come first: the frame has just written both palettes with the CPU, and
  // a transfer that reads main memory would miss entries still held in the data cache.
  EXPECT_THAT(StubCallNames(),
              ElementsAre("FlushCache", "UploadMenu2DImage", "UploadMenu2DImage",
                          "UploadMenu2DImage", "UploadMenu2DImage", "MenuGsRegisterWrite"));
}

// The request only swaps the element's update routine; that frame still makes its four uploads.
// The closing routine then returns 2 while the editor is in another state than 3. At 3 it marks
// the editor for removal, drops the pointer to it, clears the update routine and sets finished,
// which is what the loop waits for.
TEST_F(ImageScreenUpdate, ALeaveRequestRunsOneFullFrameThenWaitsForTheEditorToStop) {
  const Ptr<Menu2DEditor> editor = screen->editor;
  editor->exit_request = 1;
  UpdateMenu2DImageScreen(screen);
  EXPECT_EQ(screen->update.Load().pc, CloseMenu2DImageScreen.pc);
  EXPECT_EQ(uploads.size(), 4u);

  editor->editor_state = 2;
  EXPECT_EQ(CloseMenu2DImageScreen(screen), 2);
  EXPECT_EQ(screen->finished, 0);
  editor->editor_state = 3;
  EXPECT_EQ(CloseMenu2DImageScreen(screen), 1);
  EXPECT_EQ(editor->remove, 1);
  EXPECT_EQ(screen->editor.Load(), Ptr<Menu2DEditor>());
  EXPECT_EQ(screen->update.Load().pc, 0u);
  EXPECT_EQ(screen->finished, 1);
}

TEST_F(ImageScreen, TheFlipCentresTheHalfItSendsAndTurnsToTheOther) {
  const auto& offsets = Stub(GsSetDrawOffset);
  const auto& swaps = Stub(GsSwapDoubleBuffer);
  Stub(FlushCache);
  i32 field = 0;
  // The lambda holds field by reference, so the test can change the field between the two flips.
  Stub(GsWaitVerticalBlank, [&](i32) { return field; });
  MenuDisplayIndex = 1;
  EXPECT_EQ(FlipMenu2DDisplayBuffers(), 0);
  // The half offset is the opposite of the field: field 0 gives 1 and field 1 gives 0, and the
  // same value goes to GsSetDrawOffset.
  EXPECT_EQ(MenuFieldHalfOffset, 1u);
  EXPECT_THAT(offsets, ElementsAre(FieldsAre(Ptr<DrawEnvBlock>(0x45FE60), 2048, 2048, 1)));
  EXPECT_THAT(swaps, ElementsAre(FieldsAre(Ptr<DoubleBuffer>(0x45FD10), 1)));
  field = 1;
  EXPECT_EQ(FlipMenu2DDisplayBuffers(), 1);
  EXPECT_EQ(MenuFieldHalfOffset, 0u);
  // The index is not set again before this flip, so the other environment's address proves that
  // the first flip turned it.
  EXPECT_EQ(offsets.back(), std::make_tuple(Ptr<DrawEnvBlock>(0x45FD70), 2048, 2048, 0));
  // The draw offset is set before the cache flush and the flush comes before the swap, so the swap
  // finds the new offset in memory.
  EXPECT_THAT(StubCallNames(), ElementsAre("GsWaitVerticalBlank", "GsSetDrawOffset", "FlushCache",
                                           "GsSwapDoubleBuffer", "GsWaitVerticalBlank",
                                           "GsSetDrawOffset", "FlushCache", "GsSwapDoubleBuffer"));
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// Runs the whole loop with real elements and element routines but a stubbed frame draw. The
// DrawMenu2DFrame stub drives the screen element and makes the editor stop, which is how the loop
// comes to an end.
class ImageScreenLoop : public ImageScreen {
 public:
  ImageScreenLoop() {
    Stub(CreateEditorPanel, [this](Ptr<Menu2DImageRecord>) {
      editor = AllocMenu2DElement(0).As<Menu2DEditor>();
      return editor;
    });
    // The first pass walks list 0 as far as the screen element's routine goes.
    Stub(DrawMenu2DFrame, [this](i64 pass) {
      if (pass != 0) return;
      // Counts first passes only. On the second the editor both asks to leave and reports state 3,
      // so that frame's update switches to the closing routine and the third frame's closing
      // finishes the screen.
      if (++frames == 2) {
        editor->exit_request = 1;
        editor->editor_state = 3;
      }
      const Ptr<Menu2DElement> screen = Menu2DListBase[0];
      const Menu2DElementRoutine update = screen->update;
      // The closing clears the routine, so an empty one has to be skipped.
      if (update) update(screen);
    });
    // These routines run as they are, so slots, element order and the closing behave as in use;
    // calls to the others are only recorded.
    StubAllBut(Menu2DImageScreenLoop, ResetMenu2DState, ResetMenu2DPointer,
               CreateMenu2DImageScreenElements, AllocMenu2DElement, CreateMenu2DSprite,
               UpdateMenu2DImageScreen, CloseMenu2DImageScreen);
  }

  std::vector<std::string> NamesOf(const std::string& name) const {
    std::vector<std::string> names;
    for (const std::string& n : StubCallNames()) {
      if (n == name) names.push_back(n);
    }
    return names;
  }

  Ptr<Menu2DEditor> editor;
  i32 frames = 0;
};

TEST_F(ImageScreenLoop, FramesRunUntilTheEditorStopsAndTheRecordsOwnImageGoesBack) {
  const Ptr<Menu2DImageRecord> image = NewImage();
  // Taken before the loop runs, so the comparison below does not depend on the loop leaving the
  // record alone.
  const std::vector<u8> original = HostBytes(image, SizeOf<Menu2DImageRecord>());
  EXPECT_EQ(Menu2DImageScreenLoop(image), 0);
  EXPECT_EQ(frames, 3);
  // One fewer than the frames: the third frame finishes the screen, and the loop ends without
  // starting another.
  EXPECT_EQ(NamesOf("MenuFrameStart").size(), 2u);

  const Ptr<u8> buffers = WorkArea() + 0x40000;
  EXPECT_EQ(Menu2DPalettePtr.Load(), buffers.As<u32>());
  EXPECT_EQ(Menu2DIndexPalettePtr.Load(), (buffers + 0x400).As<u32>());
  EXPECT_EQ(Menu2DImagePtr.Load(), (buffers + 0x800).As<Menu2DImageRecord>());
  // The spare image follows the first at once: 0x800 + 0x4420 bytes of record = 0x4C20.
  EXPECT_EQ(Menu2DSpareImagePtr.Load(), (buffers + 0x4C20).As<Menu2DImageRecord>());
  EXPECT_EQ(Menu2DMaskPtr.Load(), buffers + 0xD460);
  // The work area's base is 16 more than a multiple of 64, which puts the pointer record 0xDC90 on.
  EXPECT_EQ(Menu2DPointerPtr.Load(), (buffers + 0xDC90).As<Menu2DPointerState>());
  // The pulse writes to the separate palette, never to the record's, so the working image still
  // equals the caller's after three frames.
  EXPECT_EQ(HostBytes(Menu2DImagePtr, SizeOf<Menu2DImageRecord>()), original);
  EXPECT_EQ(Menu2DPointerPtr->handle, 0xFF);

  const Ptr<Menu2DElement> screen = Menu2DListBase[0];
  EXPECT_EQ(screen->remove, 1);
  EXPECT_EQ(editor->remove, 1);

  // One whole frame, from the last frame start on.
  std::vector<std::string> names = StubCallNames();
  // The base of a reverse iterator is the element after the one found, so the range begins with
  // the call that follows the last MenuFrameStart.
  const auto last_start = std::find(names.rbegin(), names.rend(), "MenuFrameStart").base();
  // The closing routine uploads nothing, so the two uploads at the end belong to the loop's way
  // out, after the last draw.
  EXPECT_THAT(std::vector<std::string>(last_start, names.end()),
              ElementsAreArray<std::string>({"PollMenu2DPointer",   "Menu2DReadInput",
                                             "SetupMenuViewMatrix", "RunMenuScreenTasks",
                                             "RunMenuSlotUpdates",  "RunMenuSlotDraws",
                                             "RunDeferredCalls",    "RunLateDeferredCalls",
                                             "RunMenuSlotFinals",   "RunMenuScreenPostTasks",
                                             "SoundTick",           "FlipMenu2DDisplayBuffers",
                                             "MenuVif1Kick1",       "sceGsSyncPath",
                                             "DrawMenu2DFrame",     "sceGsSyncPath",
                                             "MenuVif1Kick2",       "sceGsSyncPath",
                                             "DrawMenu2DFrame",     "sceGsSyncPath",
                                             "UploadMenu2DImage",   "UploadMenu2DImage",
                                             "MenuGsRegisterWrite", "FlushCache"}));
  EXPECT_THAT(std::vector<std::string>(names.begin(), names.begin() + 3),
              ElementsAre("SetPaletteAlpha", "FlushCache", "CreateEditorPanel"));
}

TEST_F(ImageScreenLoop, AScreenThatCannotStartGivesMinusOne) {
  EXPECT_EQ(Menu2DImageScreenLoop(Ptr<Menu2DImageRecord>()), -1);
  const Ptr<u8> work = Menu2DAreaTable[1];
  Menu2DAreaTable[1] = Ptr<u8>();
  EXPECT_EQ(Menu2DImageScreenLoop(NewImage()), -1);
  // Both refusals, for no image and for no work area, come before the loop calls any stubbed
  // routine.
  EXPECT_TRUE(stub_calls().empty());

  // List 0 full: the set-up is done, and no frame runs.
  Menu2DAreaTable[1] = work;
  Menu2DListJumpTable[0] = 0x270D88;  // As if list 0 had 16 slots, all taken below.
  // The palette routine serves as a hook: it runs after the reset has freed the slots and before
  // the screen element is made. Slots filled any earlier would be freed again by the reset.
  Stub(SetPaletteAlpha, [](Ptr<u32>) {
    for (i32 n = 0; n < 16; ++n) AllocMenu2DElement(0);
  });
  EXPECT_EQ(Menu2DImageScreenLoop(NewImage()), -1);
  // The screen element is allocated first, so its failure stops the set-up before an editor is
  // asked for.
  EXPECT_THAT(StubCallNames(), ElementsAre("SetPaletteAlpha", "FlushCache"));
  EXPECT_EQ(frames, 0);
}

}  // namespace
}  // namespace lifted
