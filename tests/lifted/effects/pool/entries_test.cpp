// The spawns by id from a spawn record or a matrix.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "support/game/game_test.h"

#include <cstring>

namespace lifted {
namespace {

// Checks the wrappers that turn a spawn record, a point or a matrix into a SpawnEffect call.
// SpawnEffect is stubbed to log its arguments and to copy what their addresses point to while the
// call is still running. The record wrappers pass a copy of the caller's block, and that one
// address serves as position and spawn word, with the rotation 0x10 further in. The tests compare
// the copied bytes with a snapshot of the source, which has to stay unchanged.
struct Spawned {
  i32 id, kind, owner;
  u32 damage, position, rotation, scale, extra, word;
  std::vector<u8> block;
  std::vector<float> placed;
};

class Entries : public GameTest {
 protected:
  Entries() {
    Stub(SpawnEffect, [this](i32 id, i32 kind, i32 owner, Ptr<void> damage, Ptr<Vec4> p,
                             Ptr<Vec4> r, Ptr<Vec4> s, Ptr<Vec4> x, i32 word) {
      spawned.push_back({id,
                         kind,
                         owner,
                         damage.address,
                         p.address,
                         r.address,
                         s.address,
                         x.address,
                         u32(word),
                         {},
                         HostFloats(p)});
      for (const float f : HostFloats(r)) spawned.back().placed.push_back(f);
      // 0x1234 is the marker of the matrix test, not an address, so it must not be read as a
      // block.
      if (word && u32(word) != 0x1234) spawned.back().block = HostBytes(Ptr<void>(u32(word)), 0x80);
      return Ptr<void>(0x5000);
    });
    // The bytes run from 1 to 0x80, all different and nonzero, so a skipped or shifted part of the
    // copy shows up.
    for (i32 i = 0; i < 0x80; ++i) source.As<u8>()[i] = u8(i + 1);
    before = HostBytes(source, 0x80);
  }
  const Ptr<EffectSpawnBlock> source = New<EffectSpawnBlock>();
  std::vector<u8> before;
  std::vector<Spawned> spawned;
};

TEST_F(Entries, ARecordIsCopiedAndItsCopyIsThePlaceAndTheSpawnWord) {
  // The arguments are narrowed with their sign: 0x10005 keeps its low 16 bits, 5, while 0x1FF and
  // 0x102 keep their low bytes, -1 and 2.
  EXPECT_EQ(SpawnEffectAt(0x10005, 0x1FF, 0x102, source), Ptr<void>(0x5000));
  const Spawned& s = spawned[0];
  EXPECT_EQ(std::make_tuple(s.id, s.kind, s.owner, s.damage, s.scale, s.extra),
            std::make_tuple(5, -1, 2, 0u, 0u, 0u));
  EXPECT_EQ(s.position, s.word);
  EXPECT_EQ(s.rotation, s.word + 0x10);
  EXPECT_EQ(s.block, before);

  const Ptr<void> damage = NewBytes(8);
  SpawnEffectAtWithDamage(0xFFFF, 1, 0, source, damage);
  // 0xFFFF read as a signed 16-bit id is -1.
  EXPECT_EQ(spawned[1].id, -1);
  EXPECT_EQ(spawned[1].damage, damage.address);
  EXPECT_EQ(spawned[1].block, before);

  SpawnEffectId9At(&source->position, Ptr<ObjectRecord>(0xABCD), 180);
  std::vector<u8> expected = before;
  const u32 words[] = {0xABCD, 180};
  // The object address and the count replace the words at 0x40 and 0x44; the other bytes come from
  // the block that starts at the given position.
  std::memcpy(&expected[0x40], words, 8);
  EXPECT_EQ(spawned[2].id, 9);
  EXPECT_EQ(std::make_tuple(spawned[2].kind, spawned[2].owner), std::make_tuple(0, 0));
  EXPECT_EQ(spawned[2].block, expected);
  // The two words went into the copy, so the caller's block is still what it was after all three
  // spawns.
  EXPECT_EQ(HostBytes(source, 0x80), before);
}

TEST_F(Entries, AMatrixGivesItsTranslationAndTheAnglesOfItsDirectionRow) {
  Stub(VectorToAngles,
       [](Ptr<Vec4> angles, Ptr<Matrix4>) { angles->Set(0.5f, 0.25f, 0.0f, 1.0f); });
  const Ptr<Matrix4> m = New<Matrix4>();
  PlantFloats(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1});
  const Ptr<Vec4> extra = NewVector(1, 2, 3);
  const Ptr<void> damage = NewBytes(8);
  SpawnEffectAtMatrix(12, 2, 3, damage, m, extra, Ptr<Vec4>(0x1234));
  const Spawned& s = spawned[0];
  EXPECT_EQ(std::make_tuple(s.id, s.kind, s.owner, s.damage, s.scale, s.extra, s.word),
            std::make_tuple(12, 2, 3, damage.address, 0u, extra.address, 0x1234u));
  // The first four values are the matrix's last row, the other four the angles that the stub
  // wrote. The last argument arrives untouched as the spawn word.
  EXPECT_THAT(s.placed, ElementsAre(7, 8, 9, 1, 0.5f, 0.25f, 0, 1));
}

}  // namespace
}  // namespace lifted
