// "RADAR": the disc, its frame, and four compass marks that turn with the player's heading. The
// contacts are drawn over it afterwards by the driver.
#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/records/profile.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

using namespace vu0;

constexpr i32 kStyledSheet = 0, kPlainSheet = 3;
// The disc's corner from the element, in GS words: 75 pixels right and 12 lines down.
constexpr i32 kDiscX = 0x70B0, kDiscY = 0x7960;

struct FramePiece {
  i32 x, y, w, h, u, v;
};
constexpr FramePiece kFrame[] = {{512, 16, 112, 112, 64, 0}, {448, 52, 60, 52, 4, 0}};
constexpr FramePiece kPlainFrame[] = {{512, 16, 112, 112, 144, 52},
                                      {510, 16, 40, 40, 104, 104},
                                      {446, 50, 36, 52, 104, 52},
                                      {482, 50, 28, 52, 116, 52}};

// The marks turn about this point, 12 pixels by 8 lines each.
constexpr i32 kMarkCentreX = 564, kMarkCentreY = 69, kMarkWidth = 12, kMarkHeight = 8;
struct MarkCell {
  i32 u, v;
};
constexpr MarkCell kMarkCells[4] = {{132, 238}, {144, 238}, {132, 228}, {144, 228}};

void DrawPiece(const FramePiece& piece, u64 sheet, Ptr<FlatColourWords> colour) {
  HudDrawGlyph(piece.x, piece.y, piece.w, piece.h, sheet, colour, ToFloat(piece.u),
               ToFloat(piece.v));
}

}  // namespace

void HudRadar::Body(Ptr<HudElementRecord> element) {
  if (element->enabled == 0) return;
  Local<HudOrigin> place;
  Local<Matrix4> rotation;
  Local<Vec4[4]> marks;
  Local<IntVec4> mark;
  const Ptr<FlatColourWords> colour = Ptr<i32>(element->values).As<FlatColourWords>();
  SecondVectorCopy(colour, HudColourTable[PlayerProfiles[CurrentPlayer]->hud_colour]);

  place->x = element->x * 16 + kDiscX;
  place->y = element->y * 8 + kDiscY;
  HudDrawRadarFrame(colour, place, PlayerRecords[CurrentPlayer]->spec->trait_tag);

  HudPacketBegin();
  HudSetAlpha(0, 1, 0, 1, 0);
  if (HudSheetSelector != 0) {
    const u64 sheet = HudTextureWords[kStyledSheet];
    HudSetTexture(sheet);
    for (const FramePiece& piece : kFrame) DrawPiece(piece, sheet, colour);
  } else {
    const u64 sheet = HudTextureWords[kPlainSheet];
    HudSetTexture(sheet);
    for (const FramePiece& piece : kPlainFrame) DrawPiece(piece, sheet, colour);
  }

  // The heading brought into one turn: each test sees the result of the one before.
  const i32 player = CurrentPlayer;
  MoveBlock(marks, &RadarMarkPoints, 4 * SizeOf<Vec4>());
  const F32 heading = MachineObjects[player]->angles->y;
  F32 angle = RadarHeadingWrap[0] - heading;
  if (RadarHeadingWrap[0] < angle) angle = angle - RadarHeadingWrap[1];
  if (RadarHeadingWrap[2] > angle) angle = angle + RadarHeadingWrap[3];
  Vu0MatrixRotateY(rotation, &IdentityMatrix, -angle);

  const u64 marks_sheet = HudTextureWords[kStyledSheet];
  HudSetTexture(marks_sheet);
  LoadMatrixVu0(rotation);
  for (i32 i = 0; i < 4; ++i) {
    LoopHead();
    const Ptr<Vec4> point = marks[i];
    Load(vf16, point);
    ACC = vf1 * vf16.x;
    ACC = ACC + vf2 * vf16.y;
    ACC = ACC + vf3 * vf16.z;
    vf16 = ACC + vf4 * vf16.w;
    Store(point, vf16);
    VectorToInt(mark, point);
    place->x = mark->x + kMarkCentreX;
    place->y = mark->z + kMarkCentreY;
    HudDrawGlyph(place->x, place->y, kMarkWidth, kMarkHeight, marks_sheet, colour,
                 ToFloat(kMarkCells[i].u), ToFloat(kMarkCells[i].v));
  }
  HudPacketFlush();
}

}  // namespace lifted
