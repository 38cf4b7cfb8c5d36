// The mission's drawing on the made-up disc: the HUD's font, the players' camera modes with the
// chase view's tuning, and the text of the AP's figure.
#include "support/boot_disc/drawing.h"

#include <algorithm>
#include <bit>
#include <numbers>
#include <string>

#include "runtime/vu/assembler/assembler.h"

namespace test::boot_disc {
namespace {

// ---- The HUD's font

// An image of a texture archive: its length, where its palette lies behind its pixels, its TEX0
// (which says where it goes in the GS's memory) and a word whose top bits count its palettes less
// one, then its pixels and its palette.
constexpr u32 kImageHeader = 0x20, kImageTex0 = 0x10;
// The HUD's sheets, where the HUD's texture words have them: four atlases of 256 x 256 texels of
// 4 bits, in bits 24 to 27 and 28 to 31 of the words from blocks 0x1180 and 0x1580, behind one
// palette; then two images of 8 bits, each behind its own.
constexpr u64 kFontAtlas = 0x8007EC0622411180;
constexpr u64 kPlainSheets[] = {0x8007EC0622C11180, 0x8007EC0622411580, 0x8007EC0622C11580,
                                0x8007E085E13139C0, 0x8007ED05DD30B980};
// The palette: colour 0 clear, colour 1 the HUD's colour at half strength (64, of 128 for the
// full) and colour 2 at full strength, since the HUD's colour modulates them.
constexpr u32 kClear = 0, kHalf = 0x80404040, kFull = 0x80808080;
constexpr u8 kPieceColour = 1, kGlyphColour = 2;

struct GlyphCells {
  u32 width, height;
  // The cell of digit d.
  u32 (*u)(u32 d);
  u32 (*v)(u32 d);
};
// The digits of the three large styles, where their drawers take them from the first atlas.
constexpr GlyphCells kDigitCells[] = {
    {36, 28, [](u32 d) { return 36 * (d < 4 ? d : d - 4); },
     [](u32 d) { return d < 4 ? 168u : 196u; }},
    {26, 20, [](u32 d) { return 26 * (d % 5); }, [](u32 d) { return 128 + 20 * (d / 5); }},
    {12, 14, [](u32 d) { return 12 * d; }, [](u32) { return 224u; }},
};

// An image of the sheet that `tex0` names, every texel of colour `fill`.
std::vector<u8> SheetImage(u64 tex0, u8 fill) {
  const bool four_bits = (tex0 >> 20 & 0x3F) != 0x13;
  const u32 width = 1u << (tex0 >> 26 & 0xF), height = 1u << (tex0 >> 30 & 0xF);
  const u32 pixel_bytes = four_bits ? width * height / 2 : width * height;
  const u32 colours = four_bits ? 16 : 256;
  std::vector<u8> image(kImageHeader + pixel_bytes + 4 * colours);
  PutWord(image, 0, static_cast<u32>(image.size()));
  PutWord(image, 4, pixel_bytes);
  PutWord(image, kImageTex0, static_cast<u32>(tex0));
  PutWord(image, kImageTex0 + 4, static_cast<u32>(tex0 >> 32));
  std::fill_n(image.begin() + kImageHeader, pixel_bytes,
              static_cast<u8>(four_bits ? fill * 0x11 : fill));
  const u32 palette = kImageHeader + pixel_bytes;
  PutWord(image, palette + 4 * kPieceColour, kHalf);
  PutWord(image, palette + 4 * kGlyphColour, kFull);
  PutWord(image, palette, kClear);
  return image;
}

// The radar's blips take their icon from the first atlas's first texel (their icon's texture
// coordinates are left 0): a block of the pieces' colour there.
constexpr u32 kBlipIconSide = 8;

// The first atlas holds the font and the blips' icon and nothing else; the other sheets are whole
// blocks of the pieces' colour, so that every plate, gauge and frame of the HUD is drawn as its
// block.
std::vector<u8> FontImage() {
  std::vector<u8> image = SheetImage(kFontAtlas, 0);
  // Two texels to a byte, the left one in the low nibble.
  const auto put = [&](u32 u, u32 v, u8 colour) {
    image[kImageHeader + (v * 256 + u) / 2] |= u % 2 == 0 ? colour : colour << 4;
  };
  for (u32 v = 0; v < kBlipIconSide; ++v) {
    for (u32 u = 0; u < kBlipIconSide; ++u) put(u, v, kPieceColour);
  }
  const auto set = [&](u32 u, u32 v) { put(u, v, kGlyphColour); };
  for (const GlyphCells& cells : kDigitCells) {
    for (u32 d = 0; d < 10; ++d) {
      for (u32 y = kGlyphInset; y < cells.height - kGlyphInset; ++y) {
        for (u32 x = kGlyphInset; x < cells.width - kGlyphInset; ++x)
          set(cells.u(d) + x, cells.v(d) + y);
      }
    }
  }
  return image;
}

// ---- The machines' shapes

// The game draws a model's parts with its own VU1 microprograms, which the made-up disc does not
// have. Each shape packet therefore brings a small program of its own: the chain has put the
// screen's matrix (world to screen, before the divide) in VU1 quadwords 0 to 3 and the part's
// matrix (part to world) in 4 to 7; the program takes each vertex of the shape through both,
// divides by w, and kicks the shape to the GS as one strip of flat colour. It is loaded high in
// micro memory, where nothing of the game's lies.
constexpr u32 kPlateProgramAt = 0x3C00;
// The shape's data in VU1 data memory: its vertex count, its GIF tag, then a colour and a
// position for each vertex; the program writes the strip behind them.
constexpr u32 kPlateDataAt = 0x300, kPlateStripAt = 0x380;

const ps2host::vu::Program& PlateProgram() {
  static const ps2host::vu::Program program = ps2host::vu::Assemble(
      ".set  data_at, " + std::to_string(kPlateDataAt) + "\n.set  strip_at, " +
      std::to_string(kPlateStripAt) + "\n.set  start, " + std::to_string(kPlateProgramAt) + R"(
.set  input, vi1
.set  output, vi2
.set  count, vi3
.set  cursor, vi4
.org  start
      NOP                          | LQ vf1, 0(vi0)     ; the screen's matrix
      NOP                          | LQ vf2, 1(vi0)
      NOP                          | LQ vf3, 2(vi0)
      NOP                          | LQ vf4, 3(vi0)
      NOP                          | LQ vf5, 4(vi0)     ; the part's
      NOP                          | LQ vf6, 5(vi0)
      NOP                          | LQ vf7, 6(vi0)
      NOP                          | LQ vf8, 7(vi0)
      NOP                          | IADDIU input, vi0, data_at
      NOP                          | IADDIU output, vi0, strip_at
      NOP                          | ILW.x count, 0(input)
      NOP                          | LQ vf9, 1(input)   ; the strip's GIF tag
      SUB.w vf20, vf0, vf0         | IADDIU cursor, output, 1
      NOP                          | SQ vf9, 0(output)
      NOP                          | IADDIU input, input, 2
loop: NOP                          | LQI vf10, (input++)  ; the colour
      NOP                          | LQI vf11, (input++)  ; the position
      NOP                          | SQI vf10, (cursor++)
      MULAx ACC, vf5, vf11
      MADDAy ACC, vf6, vf11
      MADDAz ACC, vf7, vf11
      MADDw vf12, vf8, vf11        ; in the world
      MULAx ACC, vf1, vf12
      MADDAy ACC, vf2, vf12
      MADDAz ACC, vf3, vf12
      MADDw vf13, vf4, vf12        ; on the screen, before the divide
      NOP                          | DIV Q, vf0.w, vf13.w
      NOP                          | WAITQ
      MULq.xyz vf14, vf13, Q
      FTOI4.xyz vf20, vf14
      NOP                          | SQI vf20, (cursor++)
      NOP                          | IADDI count, count, -1
      NOP                          | IBNE count, vi0, loop
      NOP
      NOP                          | XGKICK output
      NOP[E]
      NOP
)");
  return program;
}

// The plate, in its part's own frame: up is -y, and the plate faces along z, as the machine's
// heading does.
constexpr float kPlateCorners[][2] = {{-kMachineHalfWidth, 0},
                                      {kMachineHalfWidth, 0},
                                      {-kMachineHalfWidth, -kMachineHeight},
                                      {kMachineHalfWidth, -kMachineHeight}};
constexpr u32 kPlateVertices = std::size(kPlateCorners);

// VIF codes, and the DMA tags that open the packet and return from it.
constexpr u32 kVifStcycl11 = 0x01000101, kVifMpg = 0x4A000000, kVifMscal = 0x14000000,
              kVifUnpackV4_32 = 0x6C000000;
constexpr u32 kDmaCnt = 0x10000000, kDmaRet = 0x60000000;

// The strip's GIF tag: one strip of flat colour, its vertices a colour and a position each.
constexpr u64 kStripPrim = 4;          // a triangle strip, nothing else set
constexpr u64 kStripRegisters = 0x51;  // RGBAQ, then XYZ2

void PutQuad(std::vector<u32>& words, u32 a, u32 b, u32 c, u32 d) {
  words.insert(words.end(), {a, b, c, d});
}

// The shape's packet, called from a part's chain entry: the program, the shape's data and the
// program's start, and the return to the chain.
std::vector<u8> PlatePacket(u32 colour) {
  std::vector<u32> data;  // what the VIF gets, which begins behind the packet's own tag
  const auto& segment = PlateProgram().segments.at(0);
  const std::vector<u32> program = segment.Words();
  const u32 pairs = static_cast<u32>(segment.pairs.size());
  PutQuad(data, 0, kVifStcycl11, 0, kVifMpg | (pairs & 0xFF) << 16 | segment.address / 8);
  data.insert(data.end(), program.begin(), program.end());
  while (data.size() % 4 != 0) data.push_back(0);  // VIF NOPs
  const u32 quads = 2 + 2 * kPlateVertices;
  PutQuad(data, 0, 0, 0, kVifUnpackV4_32 | quads << 16 | kPlateDataAt);
  PutQuad(data, kPlateVertices, 0, 0, 0);
  const u64 tag =
      u64{kPlateVertices} | u64{1} << 15 | u64{1} << 46 | kStripPrim << 47 | u64{2} << 60;
  PutQuad(data, static_cast<u32>(tag), static_cast<u32>(tag >> 32), kStripRegisters, 0);
  for (const auto& corner : kPlateCorners) {
    PutQuad(data, colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF, 0x80);  // opaque
    PutQuad(data, std::bit_cast<u32>(corner[0]), std::bit_cast<u32>(corner[1]), 0,
            std::bit_cast<u32>(1.0f));
  }
  PutQuad(data, 0, 0, 0, kVifMscal | kPlateProgramAt / 8);
  std::vector<u32> words;
  PutQuad(words, kDmaCnt | static_cast<u32>(data.size() / 4), 0, 0, 0);
  words.insert(words.end(), data.begin(), data.end());
  PutQuad(words, kDmaRet, 0, 0, 0);
  std::vector<u8> bytes(words.size() * 4);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

// A body's part file: the count of parts and the file's length, the parts' headers (a shape's
// words at +0 and +4 are offsets into the file, which the load makes addresses; +10 counts its
// packets of the game's vertex blocks) and their records, left 0; then the packet data, which ends
// in one quadword that the next file appended goes over.
constexpr u32 kPartFileHead = 0x10, kPartHeaderBytes = 16, kPartRecordBytes = 80;

// ---- The machines' animations

// Every animation of a machine's body is the same still pose, of no length: a state that waits
// for its animation to end waits only for the blend into it. Its tracks form one line, each part
// the first child of the one before from part 1 on (part 0 is the model's root, which the
// machine's matrix places), all at the parent's place, unturned. Only part 1 is drawn, with shape
// 0: it is neither one that the part switches may hide nor one that the ground fit turns, so its
// matrix is the machine's own. The set holds as many animations as a model's state can number, so
// that no animation that a state chooses is missing.
constexpr u32 kAnimations = 94;
constexpr u32 kAnimationHead = 0x10, kTrackBytes = 48, kKeyBytes = 0x80;
constexpr u32 kDrawnPart = 1;
constexpr u8 kPlateShape = 0, kNoShape = 0xFF;

// ---- The players' cameras

// The camera routine of each mode: the chase view behind the machine (mode 0, which every camera
// starts in), the view fixed to the machine's model, the chase of a mission entity, the blend
// between two poses that the script sets, and the free-flying camera. No mode beyond them has a
// routine; the table's sixth word is left out, and the hold counters follow it.
constexpr u32 kCameraModeTable = 0x449120;
constexpr u32 kCameraModes[] = {0x15E828, 0x15EF80, 0x15F600, 0x15F890, 0x15FA10};

// The chase view's tuning, from the first easing step on: the view looks along the machine's
// heading (a half turn added to the heading's angle, which faces the other way, and a whole turn
// taken off past it), its offsets turn within a half turn either way, and the eye and the point
// looked at are placed where the view puts them, without smoothing. The follow values that no
// routine reads are 0. The other views' tuning is left out: the mission shows the chase view.
constexpr u32 kCameraTuning = 0x4D73A0;
constexpr float kPi = std::numbers::pi_v<float>, kTurn = 2 * kPi;
constexpr float kCameraTuningWords[] = {
    0.05f,                   // the first easing step of the offsets
    0,     0,     0,     0,  // the follow values
    kPi,   kTurn,            // the heading's addition and its wrap
    kTurn, kPi,   -kPi,      // the pitch offset's turn
    kTurn, kPi,   -kPi,      // and the yaw offset's
    kPi,                     // the offsets' limit
    kTurn, kTurn,            // and their steps back
    kTurn, -kPi,  kTurn,     // the yaw total's steps down and up, and its lower bound
    1,     1,                // the eye's and the target's smoothing: none
};

// ---- The view's depth

// The depth that the view-screen matrices give the near plane (the far plane's is 0): with the
// vertices' depths in 12.4 fixed point, as the game converts them, everything beyond the near
// plane fits the 24 bits of the depth buffer. The start-up's matrices, which the versus match
// keeps, and the mission's take the same; the replay cameras' wide view is left out.
constexpr u32 kLargestDepth = 0x4D6A80, kMissionNearDepth = 0x4D6DA4;
constexpr float kNearPlaneDepth = 65535;

// ---- The HUD's texts

// The AP's figure: the quarter of the machine's AP as a plain decimal number.
constexpr u32 kApFormat = 0x4D9428;

}  // namespace

std::vector<u8> HudTextureArchive() {
  std::vector<std::vector<u8>> images = {FontImage()};
  for (const u64 tex0 : kPlainSheets) images.push_back(SheetImage(tex0, kPieceColour));
  // Its count of images, then the offset of each in a directory entry of 16 bytes.
  std::vector<u8> archive(0x10 + 16 * images.size());
  PutWord(archive, 4, static_cast<u32>(images.size()));
  for (u32 i = 0; i < images.size(); ++i) {
    PutWord(archive, 0x10 + 16 * i, static_cast<u32>(archive.size()));
    archive.insert(archive.end(), images[i].begin(), images[i].end());
  }
  return archive;
}

std::vector<u8> MachineBodyFile(u32 parts, u32 colour) {
  const u32 data = kPartFileHead + parts * (kPartHeaderBytes + kPartRecordBytes);
  std::vector<u8> file(data);
  const std::vector<u8> packet = PlatePacket(colour);
  file.insert(file.end(), packet.begin(), packet.end());
  file.resize(file.size() + 16);
  PutWord(file, 0, parts);
  PutWord(file, 4, static_cast<u32>(file.size()));
  for (u32 i = 0; i < parts; ++i) {
    // The set-up's editors walk a shape's packets in the game's vertex format, which the plate's
    // packet is not; so no shape counts any.
    PutWord(file, kPartFileHead + i * kPartHeaderBytes, data);
    PutWord(file, kPartFileHead + i * kPartHeaderBytes + 4, data);
  }
  return file;
}

std::vector<u8> MachineAnimationSet(u32 parts) {
  const u32 animation_bytes = kAnimationHead + parts * kTrackBytes + kKeyBytes;
  std::vector<u8> file(0x10 + 16 * kAnimations + kAnimations * animation_bytes);
  PutWord(file, 0, kAnimations);
  for (u32 a = 0; a < kAnimations; ++a) {
    const u32 header = 0x10 + 16 * kAnimations + a * animation_bytes;
    const u32 key = kAnimationHead + parts * kTrackBytes;  // from the header
    file[header + 8] = static_cast<u8>(parts);             // the track count; the length stays 0
    for (u32 i = 0; i < parts; ++i) {
      const u32 track = header + kAnimationHead + i * kTrackBytes;
      // Every track starts its pose from the animation's one key, which the last track owns, so
      // that the next animation begins behind it; the others have no keys of their own and rest
      // where their pose puts them (every rest pose 0, as the key is).
      file[track] = i + 1 == parts ? 1 : 0;
      file[track + 2] = i == kDrawnPart ? kPlateShape : kNoShape;
      PutWord(file, track + 4, key);
      if (i >= 1 && i + 1 < parts) PutWord(file, track + 8, kAnimationHead + (i + 1) * kTrackBytes);
    }
    // The key: frame 0, and its position and angles 0, with w 1 for the position.
    PutWord(file, header + key + 0x1C, std::bit_cast<u32>(1.0f));
  }
  return file;
}

void AddDrawing(Contents& disc) {
  DataImage& data = disc.data;
  data.PutWords(kCameraModeTable, kCameraModes);
  data.PutFloats(kCameraTuning, kCameraTuningWords);
  data.PutText(kApFormat, "%d");
  data.PutFloats(kLargestDepth, std::vector<float>{kNearPlaneDepth});
  data.PutFloats(kMissionNearDepth, std::vector<float>{kNearPlaneDepth});
}

}  // namespace test::boot_disc
