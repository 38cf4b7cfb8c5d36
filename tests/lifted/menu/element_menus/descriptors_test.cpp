// Descriptor elements of kinds 7 and 8, and the swinging value.
#include <vector>

#include "elements_fixture.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using DescriptorElements = ElementListsTest;

TEST_F(DescriptorElements, EachKindTakesItsDescriptorAndNoMore) {
  const Ptr<u64> descriptor = NewBytes(64).As<u64>();
  std::vector<u8> bytes(64);
  for (u32 n = 0; n < 64; ++n) bytes[n] = static_cast<u8>(n + 1);
  Plant(descriptor, bytes);
  // Both slots are filled with 0xEE first, so the end of each copy can be seen: 64 bytes for the
  // grid and 48 for the outline.
  Plant(Menu2DListBase[0]->data, std::vector<u8>(240, 0xEE));
  Plant((Menu2DListBase[0] + 1)->data, std::vector<u8>(240, 0xEE));

  const Ptr<Menu2DElement> grid = CreateMenu2DElementK7(0, descriptor);
  const Ptr<Menu2DElement> outline = CreateMenu2DElementK8(0, descriptor);
  EXPECT_EQ(grid->kind, kMenu2DGridKind);
  EXPECT_EQ(outline->kind, kMenu2DOutlineKind);
  // One byte more than the descriptor is compared; the 65th must still be 0xEE.
  EXPECT_EQ(HostBytes(grid->data, 65), [&] {
    std::vector<u8> expected = bytes;
    expected.push_back(0xEE);
    return expected;
  }());
  std::vector<u8> expected(bytes.begin(), bytes.begin() + 48);
  expected.insert(expected.end(), 16, 0xEE);
  EXPECT_EQ(HostBytes(outline->data, 64), expected);
  EXPECT_EQ(grid->update.Load().pc, 0u);
  EXPECT_EQ(outline->post.Load().pc, 0u);

  // The grid and outline already hold slots 0 and 1, so counting from 2 fills the 608 slots of
  // list 0 exactly.
  for (i32 n = 2; n < 608; ++n) AllocMenu2DElement(0);
  EXPECT_EQ(CreateMenu2DElementK7(0, descriptor), Ptr<Menu2DElement>());
  EXPECT_EQ(CreateMenu2DElementK8(0, descriptor), Ptr<Menu2DElement>());
}

TEST_F(DescriptorElements, TheValueSwingsBetween32And224) {
  const Ptr<Menu2DPingPongElement> element = New<Menu2DPingPongElement>();
  element->value = 200;
  element->step = 30;
  // From 200 the first step would reach 230 and is held at 224, where the direction turns. Steps
  // of 30 then lead to 44, the next is held at 32, and the value rises again to 62.
  std::vector<i32> values;
  for (i32 n = 0; n < 9; ++n) {
    UpdateMenu2DPingPong(element);
    values.push_back(element->value);
  }
  EXPECT_THAT(values, ElementsAre(224, 194, 164, 134, 104, 74, 44, 32, 62));

  // A limit is tested only in the direction of travel: 10 rising becomes 15 and 300 falling
  // becomes 295, neither pulled into the range. A step of 0 at a limit still turns the direction.
  const struct {
    i32 value, step;
    u8 down;
    i32 value_after;
    u8 down_after;
  } kCases[] = {
      {33, 1, 1, 32, 0},   {223, 1, 0, 224, 1}, {10, 5, 0, 15, 0},
      {300, 5, 1, 295, 1}, {32, 0, 1, 32, 0},   {224, 0, 0, 224, 1},
  };
  for (const auto& c : kCases) {
    element->value = c.value;
    element->step = c.step;
    element->down = c.down;
    UpdateMenu2DPingPong(element);
    EXPECT_EQ(element->value, c.value_after) << c.value;
    EXPECT_EQ(element->down, c.down_after) << c.value;
  }
}

}  // namespace
}  // namespace lifted
