// The element walk and the frame's two passes.
#include <string>
#include <vector>

#include "elements_fixture.h"

namespace lifted {
namespace {

// Checks how DrawMenu2DElements walks an element list and how DrawMenu2DFrame picks lists and
// register state for each pass. The walk tests build elements in list 1 and stub their routines
// and the drawers, so that the calls leave a trace of what ran for which slot. A slot's update
// runs first, then the drawer chosen through Menu2DKindTable, then its post routine. The frame
// test stubs the walk itself and looks only at the register writes and the lists passed on.
constexpr u32 kKindCases[9] = {0x27239C, 0x2723DC, 0x272414, 0x272424, 0x2723AC,
                               0x272474, 0x272484, 0x272494, 0x2724A4};

class ElementWalk : public ElementListsTest {
 public:
  ElementWalk() {
    // Word n serves kind n + 1, so the table covers kinds 1 to 9.
    for (i32 n = 0; n < 9; ++n) Menu2DKindTable[n] = kKindCases[n];
    Stub(update_routine, [this](Ptr<Menu2DElement> element) {
      order.push_back("update " + std::to_string(Index(element)));
    });
    Stub(post_routine, [this](Ptr<Menu2DElement> element) {
      order.push_back("post " + std::to_string(Index(element)));
    });
    for (const auto drawer : {DrawMenu2DSprite, DrawMenu2DSolidRect, DrawMenu2DGradientRect,
                              MenuHeaderText, DrawMenu2DText, MenuHeaderNumber, DrawMenu2DBox,
                              DrawMenu2DRectPlate, DrawMenu2DHeaderPanel, DrawMenu2DBorder,
                              DrawMenu2DGrid, DrawMenu2DRectOutline, DrawMenu2DMask}) {
      Stub(drawer, [this](Ptr<void> payload) {
        // A drawer is given the element's payload, 16 bytes in, so stepping back 16 finds the
        // element and its slot.
        order.push_back("draw " + std::to_string(Index(Ptr<Menu2DElement>(payload.address - 16))));
      });
    }
  }

  i32 Index(Ptr<Menu2DElement> element) const {
    // An element takes 256 bytes: one at base + 512 is slot 2.
    return static_cast<i32>((element.address - Menu2DListBase[1].Load().address) / 256);
  }

  // A built element of list 1 in slot n, with both routines.
  Ptr<Menu2DElement> Element(i32 n, u8 kind) {
    const Ptr<Menu2DElement> element = Menu2DListBase[1] + n;
    element->in_use = 1;
    element->visible = 1;
    element->kind = kind;
    element->update = update_routine;
    element->post = post_routine;
    return element;
  }

  // Made-up addresses: the stubs answer for them, so no code has to be there.
  const Menu2DElementRoutine update_routine{0x100100};
  const Menu2DElementRoutine post_routine{0x100200};
  std::vector<std::string> order;
};

TEST_F(ElementWalk, EachElementRunsUpdateThenItsDrawerThenPostInSlotOrder) {
  Element(0, 1);
  Element(2, 5);
  Element(3, 0);     // Never drawn.
  Element(4, 0xFF);  // Never drawn.
  // A hidden element skips only its drawer; update and post still run, as the expected order shows
  // for slots 5 and 6.
  Element(5, 10)->visible = 0;
  Element(6, 9)->visible = 0;
  Element(7, 2)->in_use = 2;  // Only 1 is a live slot.
  const Ptr<Menu2DElement> removed = Element(8, 1);
  // Set before the walk, this frees the slot without running any of its routines.
  removed->remove = 1;
  DrawMenu2DElements(Menu2DListBase[1], 10);
  EXPECT_THAT(order, ElementsAre("update 0", "draw 0", "post 0", "update 2", "draw 2", "post 2",
                                 "update 3", "post 3", "update 4", "post 4", "update 5", "post 5",
                                 "update 6", "post 6"));
  EXPECT_EQ(removed->in_use, 0);
  EXPECT_EQ((Menu2DListBase[1] + 7)->in_use, 2);
}

TEST_F(ElementWalk, EachKindGoesToItsDrawer) {
  const struct {
    u8 kind;
    // Where the kind alone decides, this is offset 0 with the kind's own number, which selects
    // nothing further.
    u32 at;  // An element offset and the byte there.
    u8 value;
    std::string drawer;
  } kCases[] = {
      {1, 0, 1, "DrawMenu2DSprite"},        {5, 32, 0, "DrawMenu2DSolidRect"},
      {5, 32, 1, "DrawMenu2DGradientRect"}, {2, 36, 2, "MenuHeaderText"},
      {2, 36, 3, "DrawMenu2DText"},         {2, 36, 4, "DrawMenu2DText"},
      {2, 36, 5, "MenuHeaderText"},         {3, 0, 3, "MenuHeaderNumber"},
      {4, 108, 1, "DrawMenu2DRectPlate"},   {4, 109, 5, "DrawMenu2DHeaderPanel"},
      {4, 109, 4, "DrawMenu2DBox"},         {6, 0, 6, "DrawMenu2DBorder"},
      {7, 0, 7, "DrawMenu2DGrid"},          {8, 0, 8, "DrawMenu2DRectOutline"},
      {9, 0, 9, "DrawMenu2DMask"},
  };
  for (const auto& c : kCases) {
    // Clears the 240 bytes after the header, so that a selector byte left by the case before
    // cannot choose the drawer.
    Plant(Menu2DListBase[1]->data, std::vector<u8>(240));
    const Ptr<Menu2DElement> element = Element(0, c.kind);
    // Without routines of its own, the element leaves the drawer as the one call recorded.
    element->update = nullptr;
    element->post = nullptr;
    element.As<u8>()[c.at] = c.value;
    ForgetStubCalls();
    DrawMenu2DElements(element, 1);
    EXPECT_THAT(StubCallNames(), ElementsAre(c.drawer)) << int{c.kind} << " " << int{c.value};
  }
}

TEST_F(ElementWalk, RoutinesChangeWhatTheSamePassDoes) {
  const Ptr<Menu2DElement> hides = Element(0, 1);
  const Ptr<Menu2DElement> removes_itself = Element(1, 1);
  const Menu2DElementRoutine hiding{0x100300};
  const Menu2DElementRoutine removing{0x100400};
  Stub(hiding, [this](Ptr<Menu2DElement> element) {
    order.push_back("hide");
    // Visibility and the post routine are looked at after the update, so both changes take effect
    // in this same pass.
    element->visible = 0;
    element->post = nullptr;
  });
  Stub(removing, [this](Ptr<Menu2DElement> element) {
    order.push_back("remove");
    // Removal is looked at before the update, so this pass still draws the element and runs its
    // post; the next one frees the slot.
    element->remove = 1;
  });
  hides->update = hiding;
  removes_itself->update = removing;
  DrawMenu2DElements(Menu2DListBase[1], 2);
  EXPECT_THAT(order, ElementsAre("hide", "remove", "draw 1", "post 1"));
  order.clear();
  DrawMenu2DElements(Menu2DListBase[1], 2);
  EXPECT_THAT(order, ElementsAre("hide"));
  EXPECT_EQ(removes_itself->in_use, 0);
}

TEST_F(ElementWalk, AKindWordOutsideTheWalkGoesOnThereAndEndsTheWalk) {
  constexpr u32 kElsewhere = 0x100500;
  // Index 2 is the word for kind 3, the kind of slot 1 below.
  Menu2DKindTable[2] = kElsewhere;
  const auto& elsewhere = Stub(Fn<void()>(kElsewhere), [this] { order.push_back("elsewhere"); });
  Element(0, 1);
  Element(1, 3);
  Element(2, 1);
  DrawMenu2DElements(Menu2DListBase[1], 3);
  // Slot 1's update, then the jump; neither its post routine nor slot 2 runs.
  EXPECT_THAT(order, ElementsAre("update 0", "draw 0", "post 0", "update 1", "elsewhere"));
  EXPECT_EQ(elsewhere.size(), 1u);
}

TEST_F(ElementWalk, ANegativeCountVisitsNothing) {
  // A live element in slot 0 would leave a trace if the count were taken as unsigned or the walk
  // ran once before testing it.
  Element(0, 1);
  DrawMenu2DElements(Menu2DListBase[1], 0);
  DrawMenu2DElements(Menu2DListBase[1], -1);
  EXPECT_TRUE(order.empty());
}

TEST_F(ElementWalk, EachPassSetsItsStateAndDrawsItsOwnLists) {
  const auto& writes = Stub(MenuGsRegisterWrite);
  const auto& walks = Stub(DrawMenu2DElements);
  DrawMenu2DFrame(0);
  // The first three writes come before list 0 and the fourth between the lists, so list 1 is drawn
  // with a different value in register 0x47.
  EXPECT_THAT(writes, ElementsAre(FieldsAre(0x47, 0x30000), FieldsAre(0x14, 0),
                                  FieldsAre(0x42, 0x48), FieldsAre(0x47, 0x70000)));
  // The counts are the full lengths of the lists as the fixture lays them out.
  EXPECT_THAT(walks, ElementsAre(FieldsAre(Menu2DListBase[0].Load(), 608),
                                 FieldsAre(Menu2DListBase[1].Load(), 128)));
  EXPECT_THAT(StubCallNames(),
              ElementsAre("MenuGsRegisterWrite", "MenuGsRegisterWrite", "MenuGsRegisterWrite",
                          "DrawMenu2DElements", "MenuGsRegisterWrite", "DrawMenu2DElements"));
  ForgetStubCalls();
  // The low 32 bits are all zero, so a test of those alone would take this for the first pass.
  DrawMenu2DFrame(0x100000000);  // The whole register counts.
  // Forgetting the calls clears the names but not the recorded arguments, so the first pass's four
  // writes, and its two walks below, are skipped.
  EXPECT_THAT(std::vector(writes.begin() + 4, writes.end()),
              ElementsAre(FieldsAre(0x14, 0), FieldsAre(0x42, 0x48), FieldsAre(0x47, 0x70000),
                          FieldsAre(0x47, 0x7000F), FieldsAre(0x42, 0x44)));
  // Lists 3 and 4 share one state and list 5 gets its own; neither pass draws list 2.
  EXPECT_THAT(
      std::vector(walks.begin() + 2, walks.end()),
      ElementsAre(FieldsAre(Menu2DListBase[3].Load(), 128), FieldsAre(Menu2DListBase[4].Load(), 16),
                  FieldsAre(Menu2DListBase[5].Load(), 128)));
  EXPECT_THAT(StubCallNames(),
              ElementsAre("MenuGsRegisterWrite", "MenuGsRegisterWrite", "MenuGsRegisterWrite",
                          "DrawMenu2DElements", "DrawMenu2DElements", "MenuGsRegisterWrite",
                          "MenuGsRegisterWrite", "DrawMenu2DElements"));
}

}  // namespace
}  // namespace lifted
