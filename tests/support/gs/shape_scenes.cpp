// Which pixels each primitive covers, and what is interpolated across it.
#include "support/gs/scene_builder.h"

namespace test {
namespace {

constexpr u32 kRed = Rgba(224, 32, 32, 0x80);
constexpr u32 kGreen = Rgba(32, 224, 32, 0x80);
constexpr u32 kBlack = Rgba(0, 0, 0, 0x80);

// Added to the backdrop, so a pixel that is drawn twice shows.
constexpr u32 kGlow = Rgba(80, 60, 0, 0x80);
u32 GlowOnce(u32 backdrop) { return (backdrop & 0xFFFFFF) + kGlow; }

// Inside the area, the pixels that `covers` has are `rgba`, and the others the backdrop.
void ExpectShape(SceneBuilder& scene, Area area, const PixelRule& colour,
                 bool (*covers)(int x, int y)) {
  scene.Expect(area, [&](int x, int y) {
    return covers(x, y) ? colour(x, y) : SceneBuilder::Backdrop(area.x + x, area.y + y);
  });
}

PixelRule Flat(u32 rgba) {
  return [rgba](int, int) { return rgba; };
}

GsScene PointsAndLines() {
  SceneBuilder scene("points_and_lines");
  // A point goes to the nearest pixel; one outside the scissor goes nowhere.
  scene.Draw({.type = PrimType::kPoint, .abe = true},
             {{2, 2, kGlow}, {5.5, 2.4375, kGlow}, {-3, 2, kGlow}, {64, 2, kGlow}});
  scene.ExpectOver({2, 2, 1, 1}, GlowOnce);
  scene.ExpectOver({6, 2, 1, 1}, GlowOnce);

  // Both ends are drawn. Flat lines have the second vertex's colour.
  scene.Draw({.type = PrimType::kLine},
             {{4, 8, kGreen}, {20, 8, kRed}, {30, 20, kRed}, {30, 4, kGreen}});
  scene.Expect({4, 8, 17, 1}, kRed);
  scene.Expect({30, 4, 1, 17}, kGreen);

  scene.Draw({.type = PrimType::kLine, .iip = true},
             {{4, 24, kBlack}, {36, 24, Rgba(128, 64, 0, 0)}});
  scene.Expect({4, 24, 33, 1}, [](int x, int) { return Rgba(4 * x, 2 * x, 0, 128 - 4 * x); });

  // Halves round away from zero.
  scene.Draw({.type = PrimType::kLineStrip}, {{8, 40, kRed}, {24, 48, kRed}, {24, 56, kRed}});
  ExpectShape(scene, {8, 40, 17, 17}, Flat(kRed),
              [](int x, int y) { return y == (x + 1) / 2 || (x == 16 && y >= 8); });
  // So do they at a line's ends and across a line that runs straight along a row or a column half
  // way between two.
  scene.Draw({.type = PrimType::kLine},
             {{40.5, 36.5, kRed}, {55.5, 36.5, kRed}, {60.5, 56.5, kGreen}, {60.5, 40.5, kGreen}});
  ExpectShape(scene, {40, 36, 18, 2}, Flat(kRed),
              [](int x, int y) { return y == 1 && x >= 1 && x <= 16; });
  ExpectShape(scene, {60, 40, 2, 18}, Flat(kGreen),
              [](int x, int y) { return x == 1 && y >= 1 && y <= 17; });
  return scene.Finish();
}

GsScene Triangles() {
  SceneBuilder scene("triangles");
  // The top and left edges belong to a triangle, whichever way it winds; the last vertex colours
  // it.
  scene.Draw({.type = PrimType::kTriangle}, {{0, 0, kGreen},
                                             {16, 0, kGreen},
                                             {0, 16, kRed},
                                             {32, 0, kRed},
                                             {16, 16, kRed},
                                             {32, 16, kGreen}});
  ExpectShape(scene, Cell(0), Flat(kRed), [](int x, int y) { return x + y < 16; });
  ExpectShape(scene, Cell(1), Flat(kGreen), [](int x, int y) { return x + y >= 16; });

  scene.Write(Reg::kTest_1, Test{.zte = true, .ztst = DepthTest::kAlways});
  scene.Draw({.type = PrimType::kTriangleStrip, .iip = true},
             {{32, 0, kBlack, 0xF0000000},
              {48, 0, Rgba(240, 0, 0, 0x80), 0xF0000010},
              {32, 16, Rgba(0, 160, 0, 0x80), 0xF0000100},
              {48, 16, Rgba(240, 160, 0, 0x80), 0xF0000110}});
  scene.Expect(Cell(2), [](int x, int y) { return Rgba(15 * x, 10 * y, 0, 0x80); });
  scene.ExpectDepth(Cell(2), [](int x, int y) { return 0xF0000000 + x + 16 * y; });
  scene.Write(Reg::kTest_1, 0);

  // Three vertices in a line draw nothing.
  scene.Draw({.type = PrimType::kTriangle}, {{48, 0, kRed}, {56, 8, kRed}, {63, 15, kRed}});

  // Every pixel of a strip or a fan is drawn once, wherever its inner edges lie.
  scene.Draw({.type = PrimType::kTriangleStrip, .abe = true}, {{2, 20, kGlow},
                                                               {2, 36, kGlow},
                                                               {13.3125, 20, kGlow},
                                                               {9, 36, kGlow},
                                                               {29, 20, kGlow},
                                                               {29, 36, kGlow}});
  scene.ExpectOver({2, 20, 27, 16}, GlowOnce);
  scene.Draw({.type = PrimType::kTriangleFan, .abe = true}, {{45, 27, kGlow},
                                                             {34, 20, kGlow},
                                                             {60, 20, kGlow},
                                                             {60, 36, kGlow},
                                                             {34, 36, kGlow},
                                                             {34, 20, kGlow}});
  scene.ExpectOver({34, 20, 26, 16}, GlowOnce);

  // ADC leaves out the strip's first triangle.
  scene.Draw({.type = PrimType::kTriangleStrip}, {{0, 48, kRed},
                                                  {16, 48, kRed},
                                                  {.x = 0, .y = 64, .rgba = kRed, .adc = true},
                                                  {16, 64, kGreen}});
  ExpectShape(scene, Cell(12), Flat(kGreen), [](int x, int y) { return x + y >= 16; });

  // Shading between equal colours gives that colour, however awkward the weights.
  scene.Draw({.type = PrimType::kTriangleStrip, .iip = true},
             {{20, 41, kRed}, {73, 41, kRed}, {20, 70, kRed}, {73, 70, kRed}});
  scene.Expect({20, 41, 44, 23}, kRed);
  return scene.Finish();
}

GsScene Sprites() {
  SceneBuilder scene("sprites");
  scene.Draw({.type = PrimType::kSprite}, {{0.5, 0.5, kGreen},
                                           {12.5, 12.5, kRed},  // Fractions.
                                           {28, 12, kRed},
                                           {18, 2, kGreen},  // Backwards.
                                           {40, 2, kRed},
                                           {40, 12, kRed},  // No width.
                                           {56, -8, kRed},
                                           {80, 6, kRed}});  // Off screen.
  scene.Expect({1, 1, 12, 12}, kRed);
  scene.Expect({18, 2, 10, 10}, kGreen);
  scene.Expect({56, 0, 8, 6}, kRed);

  // The second context has an offset and a scissor of its own.
  scene.Write(Reg::kXyOffset_2,
              XyOffset{SceneBuilder::kOrigin - 4 * 16, SceneBuilder::kOrigin - 20 * 16});
  scene.Write(Reg::kScissor_2, Scissor{0, 17, 23, 63});
  scene.Sprite({0, 0, 30, 12}, {.ctxt = 1}, {.rgba = kGreen});
  scene.Expect({4, 23, 14, 9}, kGreen);

  // PRMODE takes the place of PRIM's attributes.
  scene.Write({{Reg::kPrMode, Prim{.abe = true}.Encode()}, {Reg::kPrModeCont, 0}});
  scene.Sprite(Cell(10), {.ctxt = 1}, {.rgba = kGlow});
  scene.ExpectOver(Cell(10), GlowOnce);
  return scene.Finish();
}

}  // namespace

void AddShapeScenes(std::vector<GsScene>& scenes) {
  scenes.insert(scenes.end(), {PointsAndLines(), Triangles(), Sprites()});
}

}  // namespace test
