// The fire-control display: the pass over a machine's lock-on block, the reticles' sprites and
// numbers, their sight-line tests, and the lock-on reticles of type 2.
#include "lifted/camera/fire_control/reticles.h"
#include "lifted/camera/fire_control/returns.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kReticleType0 = 0, kReticleType1 = 1;
constexpr i32 kStyleWithDiamond = 1;
constexpr i32 kClearSight = 2, kBlockedSight = 3, kUntested = 1;
// Screen coordinates count sixteenths of a pixel, so this is pixel 4095 with no fraction.
constexpr i32 kLargestScreen = 0xFFF0;
// The tested flags are a subset of the drawn ones: an entry with only bit 0x0002 is drawn, but its
// sight line is not tested.
constexpr u16 kDrawnFlags = 0x000E, kTestedFlags = 0x000C;
constexpr i32 kCharacterAdvance = 0x80;  // 8 pixels
constexpr u32 kFarthestDepth = 0xFFFFFFFF;
constexpr u32 kSpriteQuadwords = 11;

constexpr gs::Prim kReticleSprite{
    .type = gs::PrimType::kSprite, .tme = true, .abe = true, .aa1 = true, .fst = true};

// A segment from the target's point to the player's sight origin: 3 when something lies on it.
i32 CastSightLine(Ptr<LockOnTargetEntry> entry, Ptr<LockOnBlock> block) {
  Local<Vec4> reached;
  // Only the return value matters here; the point written to reached is not read.
  return CastSegmentAlt(entry->point, block->origin, reached) != 0 ? kBlockedSight : kClearSight;
}

// One step of the smoothing of a drawn coordinate toward the projected one: a quarter of the
// way, added in floats as the game does.
void Glide(Ptr<i32> kept, Ptr<i32> drawn) {
  const i32 projected = *drawn;
  const i32 s = *kept;
  // The shift rounds down. From 1000 toward 1040 the step is 10 and the result 1010, while a gap
  // of 1 to 3 upwards gives 0 and snaps to the end. Downwards, a gap of 1 to 4 still moves by one
  // unit.
  const i32 d = (projected - s) >> 2;
  if (d == 0) {
    *kept = projected;
    return;
  }
  const i32 v = Trunc(ToFloat(d) + ToFloat(s));
  *kept = v;
  *drawn = v;
}

// The steps that the three reticle routines share, over one entry.
class ReticlePass {
 public:
  ReticlePass(Ptr<IntVec4> screen, i32 style) : screen_(screen), style_(style) {}

  static bool Drawn(Ptr<LockOnTargetEntry> e) {
    return e->reference != 0 && (e->flags & kDrawnFlags) != 0;
  }

  // The entry's drawing position in the screen buffer; false when it lies off the screen.
  template <class Projection>
  bool Project(Ptr<LockOnTargetEntry> e, Projection project) {
    project(e->point, screen_);
    const i32 x = screen_->x;
    // The cast turns a negative x into a huge number, so one comparison covers both edges.
    if (static_cast<u32>(x) > kLargestScreen) return false;
    const i32 y = screen_->y;
    if (y < 0 || y > kLargestScreen) return false;
    if (screen_->z < 0) return false;
    // The mask drops the fraction of a pixel: 0x1238 becomes 0x1230. It must follow the range
    // tests, since it would hide a value outside the range.
    screen_->x = x & kLargestScreen;
    screen_->y = y & kLargestScreen;
    // While the count is not 0 the reticle sits exactly on the projected point, and the kept
    // coordinates of the entry do not move.
    if (WorldHoldCount != 0) return true;
    Glide(&e->screen_x, &screen_->x);
    Glide(&e->screen_y, &screen_->y);
    return true;
  }

  // Call this before anything that colours: the result selects the row of SightColourTable for the
  // rest of the entry. Without a test the value is 1, and no segment is cast.
  i32 SightValue(Ptr<LockOnTargetEntry> e, bool test) {
    sight_ = test ? TestTargetSightLine(FcsDrawPlayer, e) : kUntested;
    return sight_;
  }
  Ptr<Quadword> Colour() const { return &SightColourTable[sight_]; }

  // The colour is written into the shared definition and stays there until the next write, so a
  // piece drawn without this call shows the last colour it was given.
  void Colour(Ptr<ReticleSpriteDef> def) const { SecondVectorCopy(def->colour, Colour()); }
  void Draw(Ptr<ReticleSpriteDef> first, i32 count) const {
    DrawReticleSprites(screen_->x, screen_->y, first, count);
  }
  // One definition beside the drawing position.
  void DrawBeside(Ptr<ReticleSpriteDef> def, i32 dx, i32 dy) const {
    DrawReticleSprites(screen_->x + dx, screen_->y + dy, def, 1);
  }
  // Colours the first `count` definitions in order, then draws them as one run.
  void ColourAndDraw(Ptr<ReticleSpriteDef> first, i32 count) const {
    for (i32 i = 0; i < count; ++i) Colour(first + i);
    Draw(first, count);
  }
  // The run of four drawn four times, each time after one more definition has its colour.
  void ColourAndDrawFourTimes(Ptr<ReticleSpriteDef> first) const {
    // Sixteen sprites are sent in all. They are blended, so the repeats add up, and a single run
    // of four would look fainter where a piece is translucent.
    for (i32 i = 0; i < 4; ++i) {
      Colour(first + i);
      Draw(first, 4);
    }
  }
  void ColourAndDraw(Ptr<ReticleRun> run) const {
    const Ptr<ReticleSpriteDef> first = run->first;
    const i32 count = run->count;
    ColourAndDraw(first, count);
  }

  void NumberLabel(Ptr<LockOnTargetEntry> e) const {
    // The distance loses its fraction: 57.9 is shown as 57.
    const i32 value = Trunc(e->distance);
    const Ptr<ReticleOffset> offset = &ReticleLabelOffsets[style_];
    DrawReticleNumber(screen_->x + offset->dx, screen_->y + offset->dy, ReticleNumberFormat, value,
                      Colour());
  }

  void SightSet(Ptr<ReticleRun> run) const {
    // A set without a first definition means that the style has nothing to draw here.
    if (run->first == nullptr) return;
    ColourAndDraw(run);
  }

  void LockCountMarks(Ptr<LockOnTargetEntry> e) const {
    const i16 locks = e->lock_count;
    if (locks < 1) return;
    if (sight_ < kClearSight || sight_ > kBlockedSight) return;
    // The rows are 12 definitions apart: a blocked sight starts at 0 and a clear one at 12. As
    // many marks are drawn as there are locks, so a count up to 12 stays within its row.
    Draw(&LockCountMarkSets[(kBlockedSight - sight_) * 12], locks);
  }

  bool SightTested() const { return sight_ == kClearSight || sight_ == kBlockedSight; }

 private:
  Ptr<IntVec4> screen_;
  i32 style_;
  i32 sight_ = kUntested;
};

// The entry loop of the three reticle routines: each drawn entry that projects onto the screen
// gets `draw`. The projection is the routine's own call, whose return address the port knows.
template <class Projection, class Draw>
void ForEachReticle(Ptr<LockOnTargetEntry> entries, i32 count, i32 style, Projection project,
                    Draw draw) {
  Local<IntVec4> screen;
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    const Ptr<LockOnTargetEntry> e = entries + i;
    if (!ReticlePass::Drawn(e)) continue;
    // A new pass for each entry sets the sight value back to untested, so one entry's result
    // cannot colour the next.
    ReticlePass pass(screen, style);
    if (!pass.Project(e, project)) continue;
    draw(e, pass);
    // The marks come last because they depend on the sight value that draw has set.
    pass.LockCountMarks(e);
  }
}

bool MayTest(Ptr<LockOnTargetEntry> e) { return (e->flags & kTestedFlags) != 0; }

// The side pieces of type 0 stand this far out while the lock progress counts to 15.
i32 Spread(i32 progress, i32 unit) { return (15 - progress) * unit; }

// The reticle assembles itself as held_frames grows. Below 15 the first two pieces slide in from
// the sides; at 15 they meet and a second pair joins, at 20 a third, and at 25 the last piece
// appears with the distance.
void DrawType0Style0(Ptr<LockOnTargetEntry> e, ReticlePass& pass, Ptr<ReticleRun> set) {
  const Ptr<ReticleSpriteDef> d = set->first;
  const i32 length = set->count;
  // The sight line is cast only once the reticle is complete. Until then each piece has the
  // untested colour.
  pass.SightValue(e, MayTest(e) && e->held_frames >= 25);
  if (e->held_frames >= 15) {
    pass.ColourAndDraw(d, 2);
  } else {
    // At 10 held frames this is 5 * 256 = 1280, or 80 pixels to each side.
    const i32 w = Spread(e->held_frames, 256);
    pass.Colour(d);
    pass.DrawBeside(d, -w, 0);
    pass.Colour(d + 1);
    pass.DrawBeside(d + 1, w, 0);
  }
  if (e->held_frames >= 15) pass.ColourAndDraw(d + 2, 2);
  if (e->held_frames >= 20) pass.ColourAndDraw(d + 4, 2);
  if (e->held_frames >= 25) {
    // Each definition from the seventh on takes the colour, though only the seventh is drawn.
    for (i32 i = 6; i < length; ++i) pass.Colour(d + i);
    pass.Draw(d + 6, 1);
    pass.NumberLabel(e);
  }
  if (pass.SightTested()) pass.SightSet(&SightSetsOfType0[0]);
}

void DrawType0Style1(Ptr<LockOnTargetEntry> e, ReticlePass& pass, Ptr<ReticleRun> set) {
  const Ptr<ReticleSpriteDef> d = set->first;
  pass.SightValue(e, MayTest(e) && e->lockable_frames >= 21);
  if (e->lockable_frames >= 15) {
    pass.ColourAndDrawFourTimes(d);
  } else {
    // The four pieces come in along diagonals, twice as fast across as down. At 10 frames they
    // stand 2560 and 1280 out, which is 160 and 80 pixels, and at 15 both offsets would be 0.
    const i32 a = (15 - e->lockable_frames) * 512;
    const i32 b = (15 - e->lockable_frames) * 256;
    const i32 corners[4][2] = {{a, -b}, {a, b}, {-a, -b}, {-a, b}};
    for (i32 i = 0; i < 4; ++i) {
      pass.Colour(d + i);
      pass.DrawBeside(d + i, corners[i][0], corners[i][1]);
    }
  }
  if (e->lockable_frames >= 17) pass.ColourAndDraw(d + 4, 2);
  // The last piece and the distance appear at the same count at which the sight line is first
  // tested.
  if (e->lockable_frames >= 21) {
    pass.ColourAndDraw(d + 6, 1);
    pass.NumberLabel(e);
  }
  if (pass.SightTested()) pass.SightSet(&SightSetsOfType0[1]);
}

void DrawType0Style2(Ptr<LockOnTargetEntry> e, ReticlePass& pass, Ptr<ReticleRun> set) {
  const Ptr<ReticleSpriteDef> d = set->first;
  pass.SightValue(e, MayTest(e) && e->cone_frames >= 25);
  if (e->cone_frames >= 15) {
    pass.ColourAndDraw(d, 2);
  } else {
    const i32 w = Spread(e->held_frames, 256);  // the spread follows +0x08, not the cone count
    pass.Colour(d);
    pass.DrawBeside(d, -w, 0);
    pass.Colour(d + 1);
    pass.DrawBeside(d + 1, w, 0);
  }
  if (e->cone_frames >= 20) pass.ColourAndDraw(d + 2, 2);
  if (e->cone_frames >= 25) {
    pass.Colour(d + 4);  // its partner D5 keeps the colour it has
    pass.Draw(d + 4, 2);
    pass.NumberLabel(e);
    // Drawn at 25 frames whether or not the sight line was tested; an untested entry gets the set
    // in the untested colour.
    pass.SightSet(&SightSetsOfType0[2]);
  }
}

// Type 1: halves that close in by 2 pixels a step.
i32 HalfSpread(i32 progress) { return 480 - 32 * progress; }

// Four pieces stand still from the start while two halves close in. The distance and the seventh
// piece wait until held_frames reaches 20, as does the sight test.
void DrawType1Style0(Ptr<LockOnTargetEntry> e, ReticlePass& pass, Ptr<ReticleSpriteDef> d) {
  pass.SightValue(e, MayTest(e) && e->held_frames >= 20);
  if (e->held_frames < 15) {
    pass.ColourAndDraw(d, 4);
    // From 480, which is 30 pixels, at 0 frames down to 32 at 14. At 15 it would be 0, so the
    // change to a single run causes no jump.
    const i32 w = HalfSpread(e->held_frames);
    pass.Colour(d + 4);
    pass.DrawBeside(d + 4, w, 0);
    pass.Colour(d + 5);
    pass.DrawBeside(d + 5, -w, 0);
  } else {
    pass.ColourAndDraw(d, 6);
  }
  if (e->held_frames >= 20) {
    pass.ColourAndDraw(d + 6, 1);
    pass.NumberLabel(e);
  }
}

void DrawType1Style1(Ptr<LockOnTargetEntry> e, ReticlePass& pass, Ptr<ReticleSpriteDef> d) {
  pass.SightValue(e, MayTest(e) && e->lockable_frames >= 15);
  if (e->lockable_frames >= 15) {
    pass.ColourAndDraw(d, 8);
  } else {
    for (i32 i = 0; i < 8; ++i) {
      const i32 w = HalfSpread(e->lockable_frames);
      pass.Colour(d + i);
      // The first four pieces come in from the right and the other four from the left.
      pass.DrawBeside(d + i, i < 4 ? w : -w, 0);
    }
  }
  // The distance depends on the test here: an entry without a tested flag closes its halves but
  // never shows a number.
  if (pass.SightTested()) {
    pass.SightSet(&SightSetsOfType1[1]);
    pass.NumberLabel(e);
  }
}

void DrawType1Style2(Ptr<LockOnTargetEntry> e, ReticlePass& pass, Ptr<ReticleSpriteDef> d) {
  pass.SightValue(e, MayTest(e) && e->cone_frames >= 25);
  if (e->cone_frames >= 15) {
    pass.ColourAndDrawFourTimes(d);
  } else {
    for (i32 i = 0; i < 4; ++i) {
      const i32 w = HalfSpread(e->cone_frames);
      pass.Colour(d + i);
      pass.DrawBeside(d + i, i < 2 ? w : -w, 0);
    }
  }
  // The number needs only the frame count, unlike in style 1, where it needs a tested sight line.
  if (e->cone_frames >= 25) {
    pass.SightSet(&SightSetsOfType1[2]);
    pass.NumberLabel(e);
  }
}

// Lines of the fire-control display: PRE, a line with alpha blending and antialiasing, two
// registers a vertex.
constexpr u32 kLineTag = 0x2060C000;
constexpr u32 kLargestClipped = 0x10010, kDeepestClipped = 0xFFE3D0;
constexpr u8 kDrawBox = 0x01, kDrawDashes = 0x02;
// Half the size of the diamond: 15 pixels to each side and 7.5 up and down.
constexpr i32 kDiamondWidth = 0xF0, kDiamondHeight = 0x78;

void DrawLine(Ptr<Quadword> colour, Ptr<IntVec4> first) {
  // The line joins first and the vertex stored right after it. A closed figure therefore needs a
  // copy of its first vertex at the end.
  DrawFlatRectVec(colour.As<FlatColourWords>(), first.As<FlatVertexPair>(), kLineTag);
}

// The FCS box: eight points round a rectangle with cut corners, 1000 ahead.
void DrawFcsBox(Ptr<Matrix4> figure, Ptr<FcsData> fcs, Ptr<LockOnTargetEntry> primary) {
  const Ptr<FcsOutline> outline = FcsOutlineBuffer;
  const u16 locked = primary != nullptr ? primary->flags & TargetCandidateEntry::kLocked : 0;
  // The box takes the clear-sight colour once the primary target is locked, and the untested one
  // otherwise.
  const Ptr<Quadword> colour = &SightColourTable[kUntested + (locked != 0 ? 1 : 0)];
  const F32 a = 1000.0f * FloatSine(fcs->acquisition_yaw);
  const F32 b = 1000.0f * FloatSine(fcs->acquisition_pitch);
  // The corners are cut by 25: with a at 400 and b at 200, the first two points are (375, -200)
  // and (400, -175).
  const F32 corners[8][2] = {{a - 25.0f, -b}, {a, 25.0f - b},  {a, b - 25.0f},  {a - 25.0f, b},
                             {25.0f - a, b},  {-a, b - 25.0f}, {-a, 25.0f - b}, {25.0f - a, -b}};
  for (i32 k = 0; k < 8; ++k) {
    outline->points[k]->x = corners[k][0];
    outline->points[k]->y = corners[k][1];
    outline->points[k]->z = 1000.0f;
  }
  // The points are all projected before a line is drawn, because a single clipped one drops the
  // whole box.
  i32 clipped = 0;
  for (i32 k = 0; k < 8; ++k) {
    ProjectPointByMatrix(&outline->screen[k], figure, &outline->points[k], 0);
    if (IsScreenPointClipped(&outline->screen[k]) != 0) ++clipped;
    // Must follow the clip test, which would reject this depth: as an unsigned number -1 is the
    // farthest value.
    outline->screen[k]->z = -1;
  }
  if (clipped != 0) return;
  MoveQuad(&outline->screen[8], &outline->screen[0]);
  for (i32 j = 0; j < 8; ++j) DrawLine(colour, &outline->screen[j]);
}

// Three strokes that move out along the aim, or toward the primary target, every three frames.
void DrawAimDashes(Ptr<LockOnBlock> block, Ptr<Matrix4> figure, Ptr<Vec4> position, Ptr<Vec4> aim,
                   Ptr<LockOnTargetEntry> primary) {
  const Ptr<FcsOutline> outline = FcsOutlineBuffer;
  const u32 q = BattleFrameCounter / 3;
  // t runs through 1, 2, 3, 4 and starts over, each value lasting three counts: a counter of 10
  // gives q = 3 and t = 4.
  const F32 t = ToFloat(static_cast<i32>((q & 3) + 1));
  if (primary != nullptr && primary->reference != 0) {
    // The figure is rebuilt with the yaw alone, because the pitch is already part of the direction
    // computed below. The caller's matrix is overwritten.
    Vu0MatrixRotateY(figure, IdentityMatrix, block->aim_yaw);
    Vu0MatrixTranslate(figure, figure, position);
    Vu0MatrixMultiply(figure, CameraMatrix, figure);
    const F32 pitch = block->aim_pitch + primary->pitch_offset;
    YawPitchToDirection(aim, primary->yaw_offset, pitch);
    aim->x = aim->x * 410.0f;
    aim->y = aim->y * 410.0f;
    aim->z = aim->z * 410.0f;
  } else {
    // Without a target the strokes go straight ahead in the caller's figure, which already carries
    // the pitch and yaw.
    aim->x = 0.0f;
    aim->z = 410.0f;
    aim->w = 1.0f;
    aim->y = 0.0f;
  }
  const F32 x = aim->x, y = aim->y, z = aim->z;
  const Ptr<Vec4> left = &outline->points[0], right = &outline->points[1];
  // Each step of t moves the first stroke a quarter of the aim vector outwards. Straight ahead
  // that gives z = 205.5 at t = 1 and 308 at t = 2. The ends lie 15 to either side.
  left->x = t * x * 0.25f - 15.0f;
  left->y = t * y * 0.25f;
  left->z = t * z * 0.25f + 103.0f;
  right->x = t * x * 0.25f + 15.0f;
  right->y = t * y * 0.25f;
  right->z = t * z * 0.25f + 103.0f;
  // The aim vector is halved to become the gap between strokes, so x, y and z had to be saved for
  // the start points first. At t = 1 the strokes stand at 205.5, 410.5 and 615.5.
  aim->x = x * 0.5f;
  aim->y = y * 0.5f;
  aim->z = z * 0.5f;
  for (i32 pass = 0; pass < 3; ++pass) {
    ProjectPointByMatrix(&outline->screen[0], figure, left, 0);
    ProjectPointByMatrix(&outline->screen[1], figure, right, 0);
    // Each stroke is judged on its own, so a clipped one leaves the others in view.
    if (IsScreenPointClipped(&outline->screen[0]) == 0 &&
        IsScreenPointClipped(&outline->screen[1]) == 0) {
      outline->screen[1]->z = -1;
      outline->screen[0]->z = -1;
      DrawLine(&SightColourTable[kClearSight], &outline->screen[0]);
    }
    VectorAdd(left, left, aim);
    VectorAdd(right, right, aim);
  }
}

}  // namespace

// The block must have a primary target, which DrawFcsReticles checks before it calls this.
void DrawAimDiamond::Body(Ptr<LockOnBlock> block) {
  const F32 pitch = WrapAngleSumFcs(block->aim_pitch, block->sight_pitch);
  const F32 yaw = WrapAngleSumFcs(block->aim_yaw, block->sight_yaw);
  Local<Vec4[2]> work;
  Local<IntVec4> screen;
  const Ptr<Vec4> direction = work, point = work + 1;
  YawPitchToDirection(direction, yaw, pitch);
  const Ptr<LockOnTargetEntry> e = block->primary;
  const Ptr<Vec4> o = block->origin, t = e->point;
  const F32 dx = t->x - o->x, dy = t->y - o->y, dz = t->z - o->z;
  // The diamond is put as far away as the target, along the line of aim. It therefore covers the
  // target on screen when the two directions agree.
  const F32 distance = Sqrt((dx * dx + dy * dy) + dz * dz);
  point->Set(o->x + distance * direction->x, o->y + distance * direction->y,
             o->z + distance * direction->z, 1.0f);
  ProjectToScreen.From(0x164BC4, point, screen);
  const i32 x = screen->x, y = screen->y;
  const Ptr<IntVec4> v = AimDiamondVertices;
  const i32 far = static_cast<i32>(kFarthestDepth);
  v[0]->x = x - kDiamondWidth, v[0]->y = y, v[0]->z = far;
  v[1]->x = x, v[1]->y = y + kDiamondHeight, v[1]->z = far;
  v[2]->x = x + kDiamondWidth, v[2]->y = y, v[2]->z = far;
  v[3]->x = x, v[3]->y = y - kDiamondHeight, v[3]->z = far;
  // The fifth vertex repeats the first, so that the fourth line closes the figure.
  MoveQuad(v + 4, v);
  for (i32 i = 0; i < 4; ++i) {
    DrawFlatRectVec.From(0x164C54, (&SightColourTable[kClearSight]).As<FlatColourWords>(),
                         (v + i).As<FlatVertexPair>(), kLineTag);
  }
}

i32 IsScreenPointClipped::Body(Ptr<IntVec4> point) {
  // The casts make negative values huge, so one comparison catches both sides. The limits
  // themselves still count as inside.
  if (static_cast<u32>(point->x.Load()) > kLargestClipped) return 1;
  if (static_cast<u32>(point->y.Load()) > kLargestClipped) return 1;
  return static_cast<u32>(point->z.Load()) > kDeepestClipped ? 1 : 0;
}

void DrawFcsBoxAndAimDashes::Body(Ptr<LockOnBlock> block, Ptr<Vec4> position, F32 pitch, F32 yaw) {
  const Ptr<FcsData> fcs = block->fcs;
  if (fcs == nullptr) return;
  const Ptr<LockOnTargetEntry> primary = block->primary;
  Local<Matrix4> figure;
  Local<Vec4> aim;
  // The order matters: the figure is pitched, then turned, then moved to the machine, and only
  // then taken through the camera.
  Vu0MatrixRotateX(figure, IdentityMatrix, pitch);
  Vu0MatrixRotateY(figure, figure, yaw);
  Vu0MatrixTranslate(figure, figure, position);
  Vu0MatrixMultiply(figure, CameraMatrix, figure);
  // Box and dashes write only x, y and z of these points, yet the projection needs a w of 1.0.
  for (i32 k = 7; k >= 0; --k) FcsOutlineBuffer->points[k]->w = 1.0f;
  if ((fcs->box_bits & kDrawBox) != 0) DrawFcsBox(figure, fcs, primary);
  // The dashes come after the box because they reuse its points and may rebuild the figure matrix.
  if ((fcs->box_bits & kDrawDashes) != 0) DrawAimDashes(block, figure, position, aim, primary);
}

i32 TestPrimaryTargetSightLine::Body(i32 player) {
  // Such a profile counts each sight line as clear, and no segment is cast.
  if (PlayerProfiles[player]->uses_profile_factor == 1) return kClearSight;
  const Ptr<LockOnBlock> block = &PlayerRecords[player]->lock_on;
  return SightLineTestTail(block->primary, block);
}

// The game enters this tail only from inside the routine above, with the block in v0; nothing
// calls it, and here the block is its second argument.
i32 SightLineTestTail::Body(Ptr<LockOnTargetEntry> entry, Ptr<LockOnBlock> block) {
  return CastSightLine(entry, block);
}

i32 TestTargetSightLine::Body(i32 player, Ptr<LockOnTargetEntry> entry) {
  if (PlayerProfiles[player]->uses_profile_factor == 1) return kClearSight;
  return CastSightLine(entry, &PlayerRecords[player]->lock_on);
}

void DrawFcsReticles::Body(i32 player) {
  // Stored before anything is drawn: SightValue reads it to know whose sight origin to test from.
  FcsDrawPlayer = player;
  const Ptr<MachineRecord> machine = &PlayerRecords[player];
  const Ptr<LockOnBlock> block = &machine->lock_on;
  if (block->fcs == nullptr) return;
  const i32 style = block->fcs->kind;
  // The ordinary blend: (source - destination) * source alpha + destination.
  SetAlphaBlend(gs::BlendColour::kSource, gs::BlendColour::kDestination,
                gs::BlendFactor::kSourceAlpha, gs::BlendColour::kDestination, 0, 1);
  // Pixels with an alpha of 0 are dropped, and the depth test always passes, so the reticles lie
  // over the scene although they carry the farthest depth.
  SetPixelTest(1, gs::AlphaTest::kNotEqual, 0, gs::AlphaFail::kKeep, 0, 1, 1,
               gs::DepthTest::kAlways, 1);
  const i32 type = block->fcs->sound_row;
  // A type other than 0 and 1 falls through to the routine for type 2.
  if (type == kReticleType1) {
    DrawLockReticleType1(block->entries, LockOnBlock::kEntries, style);
  } else if (type == kReticleType0) {
    DrawLockReticleType0(block->entries, LockOnBlock::kEntries, style);
  } else {
    DrawLockReticleType2(block->entries, LockOnBlock::kEntries, style);
  }
  if (style == kStyleWithDiamond) {
    const Ptr<LockOnTargetEntry> primary = block->primary;
    // The null test has to stand first, since both the flags here and DrawAimDiamond read the
    // target.
    if (primary != nullptr && (primary->flags & TargetCandidateEntry::kInLimits) != 0 &&
        (block->state & LockOnBlock::kSightTracking) != 0) {
      DrawAimDiamond(block);
    }
  }
  Local<Vec4> position;
  position->Set(machine->position->x, machine->position->y, machine->position->z, 1.0f);
  const F32 yaw = OppositeAngle(machine->rotation->y);
  DrawFcsBoxAndAimDashes(block, position, machine->aim->x, yaw);
}

// A style without brackets tests no sight line; its entries get no lock marks.
void DrawLockReticleType0::Body(Ptr<LockOnTargetEntry> entries, i32 count, i32 style) {
  ForEachReticle(
      entries, count, style,
      [](Ptr<Vec4> point, Ptr<IntVec4> buffer) {
        ProjectToScreen.From(kReticleType0FromProject, point, buffer);
      },
      [style](Ptr<LockOnTargetEntry> e, ReticlePass& pass) {
        const Ptr<ReticleRun> set = &ReticleSetsOfType0[style];
        if (style == 0) DrawType0Style0(e, pass, set);
        if (style == 1) DrawType0Style1(e, pass, set);
        if (style == 2) DrawType0Style2(e, pass, set);
      });
}

void DrawLockReticleType1::Body(Ptr<LockOnTargetEntry> entries, i32 count, i32 style) {
  ForEachReticle(
      entries, count, style,
      [](Ptr<Vec4> point, Ptr<IntVec4> buffer) {
        ProjectToScreen.From(kReticleType1FromProject, point, buffer);
      },
      [style](Ptr<LockOnTargetEntry> e, ReticlePass& pass) {
        const Ptr<ReticleSpriteDef> d = ReticleSetsOfType1[style]->first;
        if (style == 0) DrawType1Style0(e, pass, d);
        if (style == 1) DrawType1Style1(e, pass, d);
        if (style == 2) DrawType1Style2(e, pass, d);
      });
}

void DrawLockReticleType2::Body(Ptr<LockOnTargetEntry> entries, i32 count, i32 style) {
  ForEachReticle(
      entries, count, style,
      [](Ptr<Vec4> point, Ptr<IntVec4> buffer) {
        ProjectToScreen.From(kReticleType2FromProject, point, buffer);
      },
      [style](Ptr<LockOnTargetEntry> e, ReticlePass& pass) {
        // This type has no stages: the sight line is tested from the first frame the flags allow,
        // and the distance is shown for each entry drawn.
        pass.SightValue(e, MayTest(e));
        const Ptr<ReticleRun> set = &ReticleSetsOfType2[style];
        if (set->first != nullptr) pass.ColourAndDraw(set);
        if (pass.SightTested()) pass.SightSet(&SightSetsOfType2[style]);
        pass.NumberLabel(e);
      });
}

void DrawReticleNumber::Body(i32 x, i32 y, Ptr<char> format, i32 value, Ptr<Quadword> colour) {
  Local<char[256]> text;
  // One sprite serves all the digits. The colour is set once, and the loop only exchanges the
  // glyph's texture and coordinates.
  SecondVectorCopy(ReticleDigitSprite->colour, colour);
  FormatString(text, format, {value});
  for (Ptr<char> c = text; *c != 0; ++c) {
    LoopHead();
    // Characters below '0' wrap to large numbers, so one comparison rejects whatever is not a
    // digit; a space gives -16 before the cast.
    const u32 digit = static_cast<u32>(*c - '0');
    if (digit <= 9) {
      MoveQuad(ReticleDigitSprite->uv, ReticleDigitGlyphs[digit]->uv);
      ReticleDigitSprite->tex0 = ReticleDigitGlyphs[digit]->tex0;
      DrawReticleSprites(x, y, ReticleDigitSprite, 1);
    }
    // Characters that are not digits advance as well, so padding in the format keeps the columns
    // in place.
    x += kCharacterAdvance;
  }
}

void DrawReticleSprites::Body(i32 x, i32 y, Ptr<ReticleSpriteDef> defs, i32 count) {
  if (count <= 0) return;
  Local<IntVec4[2]> corners;
  for (i32 k = 0; k < count; ++k) {
    LoopHead();
    const Ptr<ReticleSpriteDef> def = defs + k;
    // A definition holds two opposite corners relative to the drawing position, in the same
    // sixteenths of a pixel.
    corners[0]->Set(x + def->x0, y + def->y0, static_cast<i32>(kFarthestDepth), 0);
    corners[1]->Set(x + def->x1, y + def->y1, static_cast<i32>(kFarthestDepth), 0);
    SendReticleSprite(def->colour, corners.As<Quadword>(), def->tex0, def->uv);
  }
}

i32 SendReticleSprite::Body(Ptr<Quadword> colour, Ptr<Quadword> vertices, u64 tex0, Ptr<u64> uv) {
  PacketWriter packet(Packet2dBuffers[Packet2dBufferIndex]);
  // The first tag sets three registers for filter, texture and wrapping. The second one carries
  // the sprite itself: two rounds of texture coordinate, colour and position, one for each corner.
  packet.Gif(PackedTag(3, {gs::GifReg::kAddressData}, gs::Prim{}));
  packet.Register(gs::Reg::kTex1_1, 0x60);  // bilinear both ways
  packet.Register(gs::Reg::kTex0_1, tex0);
  packet.Register(gs::Reg::kClamp_1, 0);  // repeat
  packet.Gif(
      PackedTag(2, {gs::GifReg::kUv, gs::GifReg::kRgbaq, gs::GifReg::kXyzf2}, kReticleSprite));
  // The first corner's colour, and the upper halves of the UV quadwords, are left as they were:
  // the GS takes a sprite's colour from its second vertex.
  *packet.Skip<u64>() = uv[0];
  packet.Skip<u64>();
  packet.Skip();
  packet.Copy(vertices);
  *packet.Skip<u64>() = uv[1];
  packet.Skip<u64>();
  packet.Copy(colour);
  packet.Copy(vertices + 1);
  // Eleven quadwords: a tag and three registers, then a tag and two vertices of three each. A
  // change to the packet has to change this count too.
  KickGifScratchpadPacket(Packet2dBuffers[Packet2dBufferIndex], kSpriteQuadwords);
  // The two buffers alternate, so that the next sprite is not written over the packet just sent.
  const i32 next = Packet2dBufferIndex == 0 ? 1 : 0;
  Packet2dBufferIndex = next;
  return next;
}

}  // namespace lifted
