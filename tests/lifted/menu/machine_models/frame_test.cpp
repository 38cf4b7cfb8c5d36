// The slide-in text panels and the corner sprite drawn by the software GS in the menus: the panels
// that the screens' set-up makes, a page that lists two of them, and the corner sprite that screen
// D2 adds, each standing at its place in its colours once the panels have slid in.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "lifted/menu/machine_models/model_views.h"

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/menu_data/menu_screen_test.h"

namespace lifted {
namespace {

// The panels' two text styles: row 1 a dull red, row 0 a dull green.
constexpr u32 kFirstStyle = 0x602020, kSecondStyle = 0x206020;
// The corner sprite's tint on the flat sheet.
constexpr u32 kCorner = 0x057D96;
constexpr i32 kPage = 2;

void PlantText(i32 n, std::string_view text) {
  const Ptr<char> at = SlidePanelTexts[n]->bytes;
  for (u32 i = 0; i < text.size(); ++i) at[i] = text[i];
  at[text.size()] = '\0';
}

void PlantStyle(i32 row, F32 red, F32 green, F32 blue) {
  SlidePanelStyleTable[row]->words[0] = red.bits;
  SlidePanelStyleTable[row]->words[1] = green.bits;
  SlidePanelStyleTable[row]->words[2] = blue.bits;
}

using SlidePanelsFrame = MenuScreenFrame;

TEST_F(SlidePanelsFrame, TheListedPanelsAndTheCornerSpriteStandInTheirPlaces) {
  SetUpMenus();
  PlantStyle(1, 96.0f, 32.0f, 32.0f);
  PlantStyle(0, 32.0f, 96.0f, 32.0f);
  PlantFloats(&SlidePanelQueueThreshold, {500, 32, 16});  // threshold, fade out, fade in
  for (i32 n = 0; n < kSlidePanels; ++n) SlidePanelWidthTable[n] = 96;
  for (i32 n = 0; n < 11; ++n) PlantText(n, "AB");
  // Page 2 lists panel 0 at 100 and panel 7 at 400 across; panel 3's target lists it nowhere.
  PlantFloats(SlidePanelPageTable[kPage], {0.0, 100.0, 7.0, 400.0, 3.0, 0.0});
  CornerSpriteRects[0]->u0 = 0;
  CornerSpriteRects[0]->top = 0;
  CornerSpriteRects[0]->u1 = 64;
  CornerSpriteRects[0]->bottom = 16;
  // A screen reports its page change from its task, after the frame's start has cleared the
  // report; here the report comes where the input is read, which this test does without.
  bool page_due = false;
  Stub(MenuReadInput, [&] {
    if (!page_due) return;
    MenuUnk4685C4 = kPage;
    MenuFrameReport = 1;
    page_due = false;
  });
  const Picture shown = ShowScreen("slide_panels.png", 30, [&] {
    SetUpSlidePanels();
    MenuScreenStates->unk01[0] = 1;  // screen D2 is showing: the sprite stays
    CreateCornerSprite(0);
    page_due = true;
  });
  ColoursOf(shown).Are({
      // Panel 0's four texts "AB" from 100 across, 32 to 40 down, in the styles 1, 0, 1, 0.
      {104, 36, kFirstStyle},
      {118, 36, kFirstStyle},
      {128, 36, kSecondStyle},
      {152, 36, kFirstStyle},
      {176, 36, kSecondStyle},
      {104, 44, kClear},
      {98, 36, kClear},
      // Panel 7's two from 400 across; nothing between the panels or right of panel 7.
      {404, 36, kFirstStyle},
      {428, 36, kSecondStyle},
      {300, 36, kClear},
      {460, 36, kClear},
      // The corner sprite from 16 to 80 across and 24 to 40 down.
      {20, 28, kCorner},
      {76, 28, kCorner},
      {84, 28, kClear},
      {20, 44, kClear},
  });
}

// The machine model views over the menus' frames, the alt menu's and the versus menu's: a body of
// one node, on which its class's attachment row hangs the first part's mesh; the made-up VU1
// program of the menus' startup chain draws the mesh's batch as one flat triangle in the view's
// colour.
class ModelViewFrame : public MenuScreenFrame {
 protected:
  static constexpr i32 kModelSlot = 12;
  // The machine's entry: parts 4, 9 and 10 of kinds 1 to 3, which make class 0, and no attached
  // part.
  static constexpr i32 kEntry[4] = {0, 4, 9, 10};
  static constexpr u32 kViewGrey = 0x808080;
  static constexpr u32 kKeys = 0x100;
  static constexpr u32 kBatches = 0x200, kPositions = 0x100, kVectors = 0x180;

  // The body's block: its header, then the one node, posed at the first of its two keys, which
  // leave it where its parent stands.
  Ptr<u8> Body() {
    const Ptr<u8> block = NewBytes(kKeys + 2 * SizeOf<MenuModelKey>()).As<u8>();
    const Ptr<MenuModelNode> node = (block + 16).As<MenuModelNode>();
    node->posed = 0;
    node->motion = static_cast<i32>(kKeys);
    return block;
  }

  // One mesh of one textured batch of three points, 40 apart.
  Ptr<MenuModel> Mesh() {
    const Ptr<MenuModel> mesh = NewBytes(0x400).As<MenuModel>();
    mesh->mesh_count = 1;
    mesh->meshes[0]->batch_count = 1;
    mesh->meshes[0]->batches_offset = kBatches;
    mesh->meshes[0]->positions_offset = kPositions;
    mesh->meshes[0]->vectors_offset = kVectors;
    const Ptr<MenuMeshBatch> batch = mesh.As<MenuMeshBatch>(kBatches);
    batch->vertex_count = 3;
    batch->prim = 0x14;
    for (u16 k = 0; k < 3; ++k) batch->vertices[k]->position = k;
    PlantFloats(mesh.As<void>(kPositions), {0, 0, 0, 1, 40, 0, 0, 1, 0, 40, 0, 1});
    return mesh;
  }

  // The menus entered with the model of class 0 in the models' pack, and `view` run where
  // the first 2D screen's loop begins, then ten frames; gives the display then, saved as `png`.
  // The projection is the identity, so that the camera's offset alone places the model: screen
  // coordinates are the GS's, and its depth in front of the cleared buffer passes the views' depth
  // test.
  Picture ShowModel(const std::string& png, const std::function<void()>& view) {
    SetUpMenus();
    menu_data::WriteTriangleStartupChain(Ptr<u8>(&MenuStartupChain));
    Stub(Menu3DProjection, [](Ptr<Matrix4> matrix, F32, F32, F32, F32, F32, F32, F32, F32, F32) {
      PlantFloats(matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    });
    PlantFloats(&MenuCameraOffset, {2028, 2036, 1000, 1});
    // Class 0 hangs the mesh of part 0 on the body's node 0, and nothing else.
    const Ptr<ModelAttachmentRow> row = GarageMachineNodeRanges.As<ModelAttachmentRow>();
    for (i32 e = 1; e < kAttachmentsPerClass; ++e) row->entries[e]->first = -1;
    const Ptr<u8> body = Body();
    const Ptr<MenuModel> mesh = Mesh();
    return ShowScreen(png, 10, [&] {
      const Ptr<PlayerDataRecord> record = SharedScreenRecordPointer;
      record->model_slot = kModelSlot;
      for (i32 k = 0; k < 15; ++k) CurrentEntryOf(record)[k] = k < 4 ? kEntry[k] : -1;
      record->class_buffers[0][0] = mesh.As<u8>();
      record->class_buffers_filled[0][0] = 1;
      const Ptr<DataPack> pack = NewBytes(0x20).As<DataPack>();
      pack->count = 1;
      pack->entries[0]->offset = static_cast<i32>(body.address - pack.address);
      MenuPack3000 = pack;
      // As the screens' own loops do before their frames.
      SetupMenuViewMatrix();
      view();
    });
  }

  // The triangle from (300, 100) to (340, 100) and (300, 140) of the 224-line field, less
  // `lift` lines, which the display shows on two lines each.
  static void ExpectTriangle(const Picture& shown, u32 lift) {
    ColoursOf(shown).Are({
        {305, 210 - 2 * lift, kViewGrey},
        {335, 204 - 2 * lift, kViewGrey},
        {302, 270 - 2 * lift, kViewGrey},
        {335, 270 - 2 * lift, kClear},
        {296, 240 - 2 * lift, kClear},
        {310, 196 - 2 * lift, kClear},
    });
  }
};

// The versus menu's view, which stands where the record's placement puts it.
TEST_F(ModelViewFrame, TheVersusMenusViewDrawsItsMeshWhereTheViewPlacesIt) {
  const Picture shown = ShowModel("model_view.png", [&] {
    InitModelViewWork(NewBytes(SizeOf<ModelViewWork>() + 16));
    QueueModelView(0, 0.0f, 0.0f, 0.0f, 0.0f);
  });
  ExpectTriangle(shown, 0);
}

// The alt menu's screen model, which its registration places 2 up and 22 back; a screen that
// shows it keeps it open.
TEST_F(ModelViewFrame, TheAltMenusScreenModelDrawsItsMeshAtItsPlace) {
  PlantFloats(ScreenModelFade, {40, 50});
  const Picture shown = ShowModel("screen_model.png", [&] {
    MenuScreenStates->unk01[0] = 1;
    InitScreenModelWork(NewBytes(SizeOf<ScreenModelWork>() + 16));
    QueueScreenModel(-1);
  });
  ExpectTriangle(shown, 2);
}

}  // namespace
}  // namespace lifted
