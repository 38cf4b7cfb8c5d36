// The garage preview's records for its tests: the preview's work record, the player's record and a
// machine model whose node tree a test lays out.
#pragma once

#include <vector>

#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "support/game/game_test.h"

namespace lifted {

// A node of a model's tree at `at` in its node data, with the offsets of its key block, first
// child and next sibling.
inline Ptr<MenuModelNode> PlaceNode(Ptr<u8> model, u32 at, u16 id, i32 key, i32 child,
                                    i32 sibling) {
  const Ptr<MenuModelNode> node = (model + static_cast<i32>(at)).As<MenuModelNode>();
  node->posed = id;
  node->motion = key;
  node->first_child = child;
  node->next_sibling = sibling;
  return node;
}

class PreviewFixture : public GameTest {
 protected:
  PreviewFixture() {
    GaragePreviewPointer = preview;
    SharedScreenRecordPointer = player;
    player->unkA378 = machine.address;
    for (i32 s = 0; s < kPartSlots; ++s) PartSlotTables[1][s] = kEmptySlot;
  }

  static Ptr<MenuModelNode> Node(Ptr<u8> model, u32 at, u16 id, i32 key, i32 child, i32 sibling) {
    return PlaceNode(model, at, id, key, child, sibling);
  }

  static std::vector<float> Translation(Ptr<Matrix4> matrix) {
    return HostFloats(matrix->translation, 3);
  }

  const Ptr<GaragePreviewRecord> preview = New<GaragePreviewRecord>();
  const Ptr<PlayerDataRecord> player = New<PlayerDataRecord>();
  const Ptr<u8> machine = New<u8>(0x2000);
};

}  // namespace lifted
