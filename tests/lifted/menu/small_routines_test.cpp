// The message window, the halt screen and the files by name.
#include <string>
#include <vector>

#include "lifted/flow/boot/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::HasSubstr;

const Ptr<char> kMessageLines(0x496470);
// SelectMessageLine copies the chosen line here, and the message window is later given this same
// address as its text.
const Ptr<char> kMessageText(0x1CD6840);

using MenuSmallRoutines = GameTest;

TEST_F(MenuSmallRoutines, TheMessageWindowShowsTheChosenLineInItsFixedPlace) {
  PlantString(kMessageLines, "line zero");
  PlantString(kMessageLines + 480, std::string(79, 's'));
  EXPECT_EQ(SelectMessageLine(6), kMessageText);
  EXPECT_EQ(HostString(kMessageText), std::string(79, 's'));
  // A short line after a long one shows that the copy ends its text, since the buffer still held
  // 79 letters.
  SelectMessageLine(0);
  EXPECT_EQ(HostString(kMessageText), "line zero");

  std::vector<float> floats;
  std::vector<u32> words;
  // Nonzero beforehand, so the zero seen inside the stub below proves that the routine is cleared
  // before the window is created, not after.
  MenuDialogRoutine = Fn<void()>(0x123);
  // The block and the dialog routine are read during the call itself, because their state at that
  // moment is what the window is made from.
  Stub(CreateMessageWindow, [&](Ptr<MessageWindowParams> params) {
    for (i32 i = 0; i < 17; ++i) floats.push_back(HostFloat(params.As<F32>()[i]));
    words = {params->unk44,
             params->unk48,
             params->unk4C,
             params->label.Load().address,
             params->text.Load().address,
             params->unk58,
             MenuDialogRoutine.Load().pc};
  });
  OpenMessageWindow();
  // The second box is the first drawn in by 8 on each side: 124 + 8 = 132, 180 + 8 = 188, 516 - 8
  // = 508, 268 - 8 = 260.
  EXPECT_THAT(floats, ElementsAre(124, 180, 516, 268, 132, 188, 508, 260, 140, 192, 140, 220, 208,
                                  222, 248, 222, 104));
  EXPECT_THAT(words, ElementsAre(1, 100, 1, 0x4D9960, 0x1CD6840, 2, 0));

  Stub(DestroyMessageWindow);
  ForgetStubCalls();
  CloseMessageWindow();
  EXPECT_THAT(StubCallNames(), ElementsAre("DestroyMessageWindow"));
}

TEST_F(MenuSmallRoutines, TheHaltScreenReturnsForAnyOtherValueAndOtherwiseShowsTheValuesForGood) {
  StubPending();
  const auto& prints = Stub(PrintFormat);
  Stub(ScreenTextPrint), Stub(ScreenTextDraw), Stub(FlushCache), Stub(sceGsSyncPath);
  const auto& offsets = Stub(GsSetDrawOffset);
  const auto& swaps = Stub(GsSwapDoubleBuffer);
  // The halt screen loops without end, so the fourth wait stops the run from inside the stub.
  // Three full rounds are then left to check.
  i32 blanks = 0;
  Stub(GsWaitVerticalBlank, [&](i32) {
    if (++blanks == 4) StopRun("the test's end", 0);
    return blanks == 2 ? 0 : 1;
  });
  // A nonzero first value must return at once, without a single stubbed call.
  HaltIfZeroShowingValues(5, 1, 2, 3);
  EXPECT_THAT(StubCallNames(), ElementsAre());

  EXPECT_THAT(StopTextOf([] { HaltIfZeroShowingValues(0, 7, 8, 9); }), HasSubstr("test's end"));
  EXPECT_EQ(prints.size(), 4u);
  // Both addresses lie 0xA0 bytes into their draw blocks, 0x45FD70 and 0x45FE60, so the two blocks
  // get the same colour.
  EXPECT_THAT(HostBytes(Ptr<void>(0x45FE10), 4), ElementsAre(16, 16, 16, 255));
  EXPECT_THAT(HostBytes(Ptr<void>(0x45FF00), 4), ElementsAre(16, 16, 16, 255));
  const Ptr<DrawEnvBlock> even(0x45FD70), odd(0x45FE60);
  // The blocks take turns by the round's lowest bit: rounds 0 and 2 use the even one, round 1 the
  // odd one, while the swap gets the running number itself.
  EXPECT_THAT(offsets, ElementsAre(FieldsAre(even, 2048, 2048, 0), FieldsAre(odd, 2048, 2048, 1),
                                   FieldsAre(even, 2048, 2048, 0)));
  EXPECT_THAT(swaps,
              ElementsAre(FieldsAre(&MenuDisplayBuffers, 0), FieldsAre(&MenuDisplayBuffers, 1),
                          FieldsAre(&MenuDisplayBuffers, 2)));
}

TEST_F(MenuSmallRoutines, AFilePathIsCopiedWithBackslashesOnlyWhenItFits) {
  // What the stubbed formatter writes and whose length it returns; each case sets it before the
  // call.
  std::string formatted;
  Stub(FormatString, [&](Ptr<char> text, Ptr<char>, VarArgs) {
    PlantString(text, formatted);
    return static_cast<i32>(formatted.size());
  });
  const Ptr<char> to = New<char>(16);
  struct Case {
    std::string text;
    i32 capacity;
    i32 result;
    std::string copied;
  };
  // The closing zero counts towards the capacity: nine letters fit in 10, ten do not. A text that
  // does not fit gives 0 and leaves the byte at the limit alone, hence the x after "123456789".
  for (const Case& c :
       {Case{"dir/sub/name", 16, 1, "dir\\sub\\name"}, Case{"123456789", 10, 1, "123456789"},
        Case{"1234567890", 10, 0, "123456789x"}, Case{"", 1, 1, ""}, Case{"a", 1, 0, "xxxxxxxxxx"},
        Case{"abc", 0, 1, ""}}) {
    PlantString(to, "xxxxxxxxxxxxxxx");
    formatted = c.text;
    EXPECT_EQ(FormatFilePath(0, to, c.capacity), c.result) << c.text;
    // Compares just the expected start, because a failed copy writes no closing zero and the old
    // x's follow it.
    EXPECT_EQ(HostString(to).substr(0, c.copied.size()), c.copied) << c.text;
    if (c.result == 1) EXPECT_EQ(HostString(to), c.copied);
  }
}

TEST_F(MenuSmallRoutines, FilesByNameAreOpenedThroughTheDebugPrintAndReadAsTheSizeSays) {
  StubPending();
  Stub(FormatString), Stub(FlushCache);
  // The -1 serves as a recognisable file handle: finding it in the reads shows that the handle
  // comes from DebugPrint's result.
  Stub(DebugPrint, [](Ptr<char>) { return -1; });
  // The -9 plays the file's size and must reach the read unchanged.
  Stub(FileIoSeek, [](i32, i32, i32) { return -9; });
  const auto& reads = Stub(FileIoRead);
  Stub(FileIoClose);
  const Ptr<void> buffer = NewBytes(16);
  // A size of 0x100 is read as given; with 0 in its place, as in the next call, the seek's result
  // is used instead.
  LoadNamedFile(NewString("name"), buffer, 0x48000, 0, 0x100);
  LoadNamedFile(NewString("name"), buffer, 0x48000, 0, 0);
  LoadWholeFile(NewString("path"), buffer);
  EXPECT_THAT(reads, ElementsAre(FieldsAre(-1, buffer, 0x100), FieldsAre(-1, buffer, -9),
                                 FieldsAre(-1, buffer, -9)));
}

}  // namespace
}  // namespace lifted
