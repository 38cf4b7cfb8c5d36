// The fire-control display's sprite records and tables.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// One textured rectangle of a reticle, placed relative to the reticle's point.
struct ReticleSpriteDef : Record {
  SIZE(0x50);
  FIELD(0x00, colour, Quadword);  // GIF PACKED RGBAQ
  FIELD(0x10, uv, u64[2]);        // of corners 0 and 1, PACKED UV
  FIELD(0x20, x0, i32);
  FIELD(0x24, y0, i32);
  FIELD(0x30, x1, i32);
  FIELD(0x34, y1, i32);
  FIELD(0x40, tex0, u64);
};

// A run of sprite records.
struct ReticleRun : Record {
  SIZE(8);
  FIELD(0x0, first, Ptr<ReticleSpriteDef>);
  FIELD(0x4, count, i32);
};

struct ReticleOffset : Record {
  SIZE(8);
  FIELD(0x0, dx, i32);
  FIELD(0x4, dy, i32);
};

struct ReticleDigitGlyph : Record {
  SIZE(0x20);
  FIELD(0x00, uv, Quadword);
  FIELD(0x10, tex0, u64);
};

GLOBAL(0x44A670, ReticleSetsOfType0, ReticleRun[3]);
GLOBAL(0x44A688, SightSetsOfType0, ReticleRun[3]);
GLOBAL(0x44A6A0, ReticleSetsOfType1, ReticleRun[3]);
GLOBAL(0x44A6B8, SightSetsOfType1, ReticleRun[3]);
GLOBAL(0x44A6D0, ReticleSetsOfType2, ReticleRun[3]);
GLOBAL(0x44A6E8, SightSetsOfType2, ReticleRun[3]);
GLOBAL(0x44A700, ReticleLabelOffsets, ReticleOffset[3]);
// Twelve marks for a blocked sight line, then twelve for a clear one.
GLOBAL(0x44A720, LockCountMarkSets, ReticleSpriteDef[24]);
GLOBAL(0x44AEA0, ReticleDigitGlyphs, ReticleDigitGlyph[10]);
GLOBAL(0x44B120, SightColourTable, Quadword[4]);  // by sight-line value
GLOBAL(0x44B190, ReticleDigitSprite, ReticleSpriteDef);
GLOBAL(0x44B1E0, AimDiamondVertices, IntVec4[5]);  // the last closes the diamond
// The eight points of the FCS box in its own frame, their screen points, and the first screen
// point again to close the outline.
struct FcsOutline : Record {
  SIZE(0x110);
  FIELD(0x000, points, Vec4[8]);
  FIELD(0x080, screen, IntVec4[9]);
};
GLOBAL(0x1C38300, FcsOutlineBuffer, FcsOutline);
GLOBAL(0x4D9530, FcsDrawPlayer, i32);
GLOBAL(0x4D9540, ReticleNumberFormat, char[]);

}  // namespace lifted
