// The shading ramps of the garage's 3D preview: for each of the four colour groups of the current
// colour set and each of its five colours, 64 shades from near black through the colour to a
// lighter top, laid out as the GS reads a 32-bit colour table.
#include "lifted/library/support/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"

namespace lifted {
namespace {

constexpr i32 kGroups = 4, kColours = 5, kShades = 64;
constexpr u32 kGroupBytes = 1280, kRampBytes = 256;
constexpr i32 kMiddleShade = 38;  // the shade at the colour itself, from which the second step runs
constexpr u8 kOpaque = 0x80;

// A colour group of a colour set: five colours of three signed components.
struct ColourGroup : Record {
  SIZE(64);
  FIELD(0x00, colours, i32[kColours][3]);
};

// Component `c` of colour `j` of group `i` of the current colour set, the slot read again each
// time as the game does.
i32 Component(i32 i, i32 j, i32 c) {
  const Ptr<PlayerDataRecord> data = SharedScreenRecordPointer;
  const i32 slot = data->class_file_row;
  const Ptr<ColourGroup> groups((&data->entries).address + static_cast<u32>(slot * 0x300));
  return groups[i]->colours[j][c];
}

// Where shade k lies in a ramp: within each 32 shades the second and third eights change places.
i32 ShadePosition(i32 k) {
  const i32 eights = k & 0x18;
  return (k & ~0x18) | (eights == 0x08 ? 0x10 : eights == 0x10 ? 0x08 : eights);
}

}  // namespace

// The game steps its write pointer by +32 and -64 at the eights; placing each shade at its
// position writes the same bytes in the same order.
void BuildPreviewColourRamps::Body(Ptr<u8> ramps) {
  Local<F32[3]> shade;
  MemoryFill(shade, 0, 12);
  for (i32 i = 0; i < kGroups; ++i) {
    LoopHead();
    for (i32 j = 0; j < kColours; ++j) {
      LoopHead();
      F32 middle[3], step[3], second[3];
      for (i32 c = 0; c < 3; ++c) middle[c] = ToFloat(Component(i, j, c)) + 30.0f;
      for (i32 c = 0; c < 3; ++c) shade[c] = 3.0f;
      for (i32 c = 0; c < 3; ++c) step[c] = (middle[c] - 3.0f) / 38.0f;
      for (i32 c = 0; c < 3; ++c) second[c] = Min(middle[c] + 100.0f, 255.0f);
      for (i32 c = 0; c < 3; ++c) second[c] = (second[c] - middle[c]) / 25.0f;
      const Ptr<u8> ramp =
          ramps + (static_cast<u32>(i) * kGroupBytes + static_cast<u32>(j) * kRampBytes);
      for (i32 k = 0; k < kShades; ++k) {
        LoopHead();
        if (k == kMiddleShade) {
          for (i32 c = 0; c < 3; ++c) step[c] = second[c];
        }
        const Ptr<u8> entry = ramp + static_cast<u32>(4 * ShadePosition(k));
        entry[0] = static_cast<u8>(Trunc(shade[0]));
        entry[1] = static_cast<u8>(Trunc(shade[1]));
        entry[3] = kOpaque;
        entry[2] = static_cast<u8>(Trunc(shade[2]));
        for (i32 c = 0; c < 3; ++c) shade[c] = shade[c] + step[c];
      }
    }
  }
}

}  // namespace lifted
