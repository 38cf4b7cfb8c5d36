// The creators of the simple kinds and the fade of header texts and numbers.
#include <vector>

#include "elements_fixture.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using ElementCreators = ElementListsTest;

// Each byte names its own place, `from` plus its offset, so a copy taken from the wrong offset
// shows at once. Values wrap after 255.
std::vector<u8> Counting(u32 bytes, u8 from) {
  std::vector<u8> values(bytes);
  for (u32 n = 0; n < bytes; ++n) values[n] = static_cast<u8>(from + n);
  return values;
}

TEST_F(ElementCreators, ASpriteTakesItsFortyFiveBytesAndLeavesTheRestOfItsSlot) {
  const Ptr<Menu2DSprite> descriptor = New<Menu2DSprite>();
  Plant(descriptor, Counting(48, 1));
  // What the slot's last user left behind the payload.
  Plant(Menu2DListBase[3]->data, std::vector<u8>(240, 0xEE));

  const Ptr<Menu2DElement> element = CreateMenu2DSprite(3, descriptor);
  ASSERT_EQ(element, Menu2DListBase[3]);
  EXPECT_EQ(element->kind, kMenu2DSpriteKind);
  EXPECT_EQ(element->update.Load().pc, 0u);
  // The descriptor has 48 bytes, but the copy ends after 45; payload bytes 45 to 239 keep the 0xEE
  // of the earlier user.
  std::vector<u8> expected = Counting(45, 1);
  expected.insert(expected.end(), 240 - 45, 0xEE);
  EXPECT_EQ(HostBytes(element->data, 240), expected);
}

// The first 16 bytes are fetched by a quadword load that ignores the low four address bits, so the
// corners come from 8 bytes before the descriptor. The remaining fields are read at their true
// address.
TEST_F(ElementCreators, ARectFromAnUnalignedDescriptorTakesItsCornersFromTheQuadwordBelow) {
  const Ptr<u8> block = NewBytes(80).As<u8>();
  Plant(block, Counting(80, 1));
  const Ptr<Menu2DRect> descriptor = (block + 8).As<Menu2DRect>();

  const Ptr<Menu2DElement> element = CreateMenu2DRect(0, descriptor);
  ASSERT_EQ(element, Menu2DListBase[0]);
  EXPECT_EQ(element->kind, kMenu2DRectKind);
  std::vector<u8> expected = Counting(16, 1);  // The quadword at the rounded-down address.
  // Payload byte 16 comes from block offset 8 + 16 = 24, whose planted value is 25.
  const std::vector<u8> rest = Counting(32, 8 + 16 + 1);
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(HostBytes(element->data, 48), expected);
}

TEST_F(ElementCreators, HeaderTextsAndNumbersFadeAndStartWithNoCloseRequest) {
  const Ptr<u8> descriptor = NewBytes(32).As<u8>();
  // A nonzero filling makes the one cleared byte visible: byte 21 of a text and byte 29 of a
  // number hold the close request, which must start at 0 or the element would fade out unasked.
  Plant(descriptor, std::vector<u8>(32, 0x5A));

  const Ptr<Menu2DElement> text = CreateMenu2DHeaderText(5, descriptor);
  EXPECT_EQ(text->kind, kMenu2DHeaderTextKind);
  EXPECT_EQ(text->update.Load().pc, FadeMenu2DHeaderText.pc);
  std::vector<u8> expected(24, 0x5A);
  expected[21] = 0;
  EXPECT_EQ(HostBytes(text->data, 24), expected);
  // Byte 24 is the first one past a text's payload and keeps its zero, so no more than 24 bytes
  // are copied; a number takes 32.
  EXPECT_EQ(text->data[24], 0);

  const Ptr<Menu2DElement> number = CreateMenu2DHeaderNumber(5, descriptor);
  EXPECT_EQ(number, text + 1);
  EXPECT_EQ(number->kind, kMenu2DHeaderNumberKind);
  EXPECT_EQ(number->update.Load().pc, FadeMenu2DHeaderNumber.pc);
  expected.assign(32, 0x5A);
  expected[29] = 0;
  EXPECT_EQ(HostBytes(number->data, 32), expected);
  EXPECT_EQ(number->data[32], 0);
}

TEST_F(ElementCreators, EveryCreatorOfAFullListGivesZeroAndWritesNothing) {
  // List 2 holds 16 slots, so each creator must notice the null slot before it copies or sets a
  // routine.
  for (i32 n = 0; n < 16; ++n) AllocMenu2DElement(2);
  const Ptr<Menu2DSprite> descriptor = New<Menu2DSprite>();
  Plant(descriptor, std::vector<u8>(48, 0x77));
  StubPending();
  const std::vector<u8> before = HostBytes(work_area, 1024 * kMenu2DElementBytes);
  EXPECT_EQ(CreateMenu2DSprite(2, descriptor), Ptr<Menu2DElement>());
  EXPECT_EQ(CreateMenu2DRect(2, descriptor.As<Menu2DRect>()), Ptr<Menu2DElement>());
  EXPECT_EQ(CreateMenu2DHeaderText(2, descriptor), Ptr<Menu2DElement>());
  EXPECT_EQ(CreateMenu2DHeaderNumber(2, descriptor), Ptr<Menu2DElement>());
  EXPECT_EQ(HostBytes(work_area, 1024 * kMenu2DElementBytes), before);
  EXPECT_TRUE(stub_calls().empty());
}

// A fade-in adds 16 and stops at 128, where the state becomes shown. A close request takes off 25
// in the same pass, so 128 becomes 103. At 25 or less the alpha ends at 0, and the remove mark is
// set only if the request is still there. From 26 one more pass is needed, and a state such as 7
// is left alone.
struct FadeCase {
  i8 state;
  i32 alpha;
  u8 close_request;
  i8 state_after;
  i32 alpha_after;
  u8 remove_after;
};

// One pass of each fade from the given state.
constexpr FadeCase kFadeCases[] = {
    {kMenu2DFadingIn, 10, 0, kMenu2DFadingIn, 26, 0},
    {kMenu2DFadingIn, 120, 0, kMenu2DShown, 128, 0},
    {kMenu2DFadingIn, 112, 0, kMenu2DShown, 128, 0},
    {kMenu2DShown, 77, 0, kMenu2DShown, 77, 0},
    {kMenu2DShown, 128, 1, kMenu2DFadingOut, 103, 0},
    {kMenu2DFadingOut, 25, 0, kMenu2DFadedOut, 0, 0},
    {kMenu2DFadingOut, 25, 1, kMenu2DFadedOut, 0, 1},
    {kMenu2DFadingOut, 26, 1, kMenu2DFadingOut, 1, 0},
    {kMenu2DFadedOut, 0, 0, kMenu2DFadedOut, 0, 0},
    {7, 50, 0, 7, 50, 0},
};

// Texts and numbers keep the same fields at different offsets, so the cases run over both element
// types by field name; a fade that used the other's offsets would fail.
template <class Element>
void ExpectFadeCases(Ptr<Element> element, Fn<void(Ptr<Element>)> fade) {
  for (const FadeCase& c : kFadeCases) {
    element->fade_state = c.state;
    element->alpha = c.alpha;
    element->close_request = c.close_request;
    // The mark is cleared before each case, so one left by an earlier case cannot pass for a new
    // one.
    element->remove = 0;
    fade(element);
    EXPECT_EQ(element->fade_state, c.state_after) << int{c.state} << " " << c.alpha;
    EXPECT_EQ(element->alpha, c.alpha_after) << int{c.state} << " " << c.alpha;
    EXPECT_EQ(element->remove, c.remove_after) << int{c.state} << " " << c.alpha;
  }
}

TEST_F(ElementCreators, BothFadesStepTheirOwnFields) {
  ExpectFadeCases(New<Menu2DHeaderTextElement>(),
                  Fn<void(Ptr<Menu2DHeaderTextElement>)>(FadeMenu2DHeaderText));
  ExpectFadeCases(New<Menu2DHeaderNumberElement>(),
                  Fn<void(Ptr<Menu2DHeaderNumberElement>)>(FadeMenu2DHeaderNumber));
}

TEST_F(ElementCreators, AFadeInFromZeroTakesEightPassesAndAClosedTextSixMore) {
  // The new element has state and alpha at 0, and that is already a fade-in; nothing has to start
  // it.
  const Ptr<Menu2DHeaderTextElement> text = New<Menu2DHeaderTextElement>();
  std::vector<i32> alphas;
  for (i32 n = 0; n < 8; ++n) {
    FadeMenu2DHeaderText(text);
    alphas.push_back(text->alpha);
  }
  EXPECT_THAT(alphas, ElementsAre(16, 32, 48, 64, 80, 96, 112, 128));
  EXPECT_EQ(text->fade_state, kMenu2DShown);
  text->close_request = 1;
  alphas.clear();
  // Five passes take 128 down to 3 and the sixth is held at 0. The mark is checked before each
  // pass, so it may appear only with the last.
  for (i32 n = 0; n < 6; ++n) {
    EXPECT_EQ(text->remove, 0);
    FadeMenu2DHeaderText(text);
    alphas.push_back(text->alpha);
  }
  EXPECT_THAT(alphas, ElementsAre(103, 78, 53, 28, 3, 0));
  EXPECT_EQ(text->fade_state, kMenu2DFadedOut);
  EXPECT_EQ(text->remove, 1);
}

}  // namespace
}  // namespace lifted
