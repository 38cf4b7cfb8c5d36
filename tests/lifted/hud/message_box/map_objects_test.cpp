/*
 * Checks how the map view's objects are turned into a linked chain of DMA packets. The first two
 * tests call the header writers on hand-made records and read the packet memory back through
 * MapObjectHeader. The last stubs those writers and looks only at which objects are chosen, in
 * what order, and how each tail tag leads to the next packet. The records are built by the
 * fixture, which gives an object the draw record, packet space and tail tag that these routines
 * follow through pointers.
 */
#include <bit>

#include "lifted/effects/areas/records.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/scene/records.h"
#include "lifted/render/scene/routines.h"
#include "lifted/system/machine_assets/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Gives the emulated value's bits as a native float, unchanged, for exact comparison.
float Host(F32 value) { return std::bit_cast<float>(value.bits); }

class MapObjectsTest : public GameTest {
 protected:
  // An object with its draw record, matrices, colour block and packet.
  Ptr<ObjectRecord> NewObject(Ptr<ObjectRecord> at) {
    const Ptr<ObjectDrawRecord> draw = New<ObjectDrawRecord>();
    at->draw_record = draw;
    // The two matrices lie next to each other, so one run of 32 floats can fill both.
    draw->matrices = New<Matrix4>(2);
    // The shift by 3 means the colour block can be read properly only by loads that do not assume
    // alignment; 0x40 bytes leave room for it.
    draw->fog = NewBytes(0x40).PlusBytes(3).As<FogRecord>();  // at an odd address
    // A header takes 0x1C0 bytes, so 0x200 holds one with a little to spare.
    at->chain_start = NewBytes(0x200).As<DmaTagRecord>();
    at->chain_tail = New<DmaTagRecord>();
    return at;
  }
};

// Every input has a distinct value, so a field copied from the wrong place shows up as a wrong
// number.
TEST_F(MapObjectsTest, AnObjectsHeaderHoldsItsUnscaledMatricesItsFogAndItsAreaEffects) {
  const Ptr<ObjectRecord> object = NewObject(New<ObjectRecord>());
  const Ptr<Matrix4> matrices = object->draw_record->matrices;
  std::vector<double> values;
  for (i32 i = 0; i < 32; ++i) values.push_back(i + 1);
  PlantFloats(matrices, values);
  // The writer divides the first three lanes of matrix rows 0, 1 and 2 by these scales. Row 1
  // holds 5, 6, 7, 8 and becomes 1.25, 1.5, 1.75, 8: the fourth lane, the last row and the second
  // matrix stay as they were.
  PlantFloats(object->scale, {2, 4, 8, 1});
  const Ptr<MapColourBlock> colour = object->draw_record->fog.Load().As<MapColourBlock>();
  // The fields are shifted together without masking: 0x12, 0x134 << 8 and 0x56 << 16 combine to
  // 0x573412, where the extra bit of green has turned 0x56 into 0x57.
  colour->r = 0x12, colour->g = 0x134, colour->b = 0x56;  // green spills into blue
  for (i32 i = 0; i < 16; ++i) colour->vector[i] = static_cast<u8>(0xA0 + i);
  // Reaches the packet as raw float bits, so the integer 0x3F000000 expected below is 0.5.
  PlantFloats(&object->unk15C, {0.5});
  object->area_effect_count = 9;
  // These are slot numbers, not positions in the packet: slot 3 becomes the packet's second
  // effect, with positions in effects_a and colours in effects_b.
  object->area_effects[0] = 1, object->area_effects[1] = 3;
  AreaEffectSlots[1]->position.As<u32>()[0] = 0x111;
  AreaEffectSlots[1]->colour.As<u32>()[0] = 0x222;
  AreaEffectSlots[3]->position.As<u32>()[3] = 0x333;

  const Ptr<void> packet = object->chain_start.Load().As<void>();
  // The return value is the address just past the header, where the caller goes on writing.
  EXPECT_EQ(WriteMapObjectHeader(object, packet), packet.PlusBytes(0x1C0));
  const Ptr<MapObjectHeader> header = packet.As<MapObjectHeader>();
  std::vector<float> a, b;
  for (i32 i = 0; i < 16; ++i) a.push_back(Host(header->matrix_a.As<F32>()[i]));
  for (i32 i = 0; i < 16; ++i) b.push_back(Host(header->matrix_b.As<F32>()[i]));
  EXPECT_EQ(a, std::vector<float>({0.5f, 1, 1.5f, 4, 1.25f, 1.5f, 1.75f, 8, 1.125f, 1.25f, 1.375f,
                                   12, 13, 14, 15, 16}));
  EXPECT_EQ(b,
            std::vector<float>({17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}));
  EXPECT_EQ(header->colour_vector[0], 0xA0);
  EXPECT_EQ(header->colour_vector[15], 0xAF);
  EXPECT_EQ(
      std::vector<u64>({header->fog_colour->value, header->fog_colour->reg, header->alpha->value,
                        header->alpha->reg, header->test->value, header->test->reg}),
      std::vector<u64>({0x573412, 0x3D, 0x1400000064, 0x42, 0x31001, 0x47}));
  EXPECT_EQ(std::vector<i32>({header->parameters->x, header->parameters->y, header->parameters->z,
                              header->parameters->w}),
            std::vector<i32>({0, 0, 0x3F000000, 9}));
  EXPECT_EQ(header->effects_a[0]->words[0], 0x111u);
  EXPECT_EQ(header->effects_b[0]->words[0], 0x222u);
  EXPECT_EQ(header->effects_a[1]->words[3], 0x333u);
}

// Unlike an object, a machine has its matrices computed during the call, and its colour block is
// found through the ground pointer.
TEST_F(MapObjectsTest, AMachinesHeaderTakesItsMatricesFreshAndTheColourOfWhatItStandsOn) {
  const Ptr<ObjectRecord> machine = NewObject(MachineObjects[0]);
  const Ptr<ObjectRecord> ground = NewObject(New<ObjectRecord>());
  machine->ground = ground;
  const Ptr<MapColourBlock> colour = ground->draw_record->fog.Load().As<MapColourBlock>();
  // Widened with its sign, -1 fills all 64 bits, so the colour value must come out as all ones
  // whatever the other fields hold.
  colour->r = -1;  // sets every bit above its field
  // Plants different numbers in each output, so that swapped matrices would be noticed.
  Stub(ComputeObjectMatrices, [](Ptr<ObjectRecord>, Ptr<Matrix4> first, Ptr<Matrix4> second) {
    PlantFloats(first, {1, 2});
    PlantFloats(second, {3});
  });
  const Ptr<void> packet = machine->chain_start.Load().As<void>();
  WriteMapMachineHeader(machine, packet);
  const Ptr<MapObjectHeader> header = packet.As<MapObjectHeader>();
  EXPECT_EQ(Host(header->matrix_a->rows[0]->y), 2.0f);
  EXPECT_EQ(Host(header->matrix_b->rows[0]->x), 3.0f);
  EXPECT_EQ(header->fog_colour->value.Load(), ~u64{0});
}

// Four pool objects and two machines go in; three come out, each for a different reason to be kept
// or dropped.
TEST_F(MapObjectsTest, TheChainLinksTheObjectsShownPoolByPoolThenTheMachines) {
  const Ptr<MissionHeader> mission = NewBytes(0x200).As<MissionHeader>();
  CurrentMission = mission;
  mission->object_counts[0] = 3, mission->object_counts[1] = 1;
  ObjectPools[0] = New<ObjectRecord>(3), ObjectPools[1] = New<ObjectRecord>(1);
  for (i32 i = 0; i < 3; ++i) NewObject(ObjectPools[0].Load() + i);
  NewObject(ObjectPools[1]);
  for (i32 i = 0; i < 2; ++i) NewObject(MachineObjects[i]);
  // Pool 0: object 0 shown, 1 not on the map, 2 not in the bits; pool 1: object 0 shown.
  MapObjectBits0[0] = 0b011, MapObjectBits1[0] = 0b1;
  // Object 1 has its visibility bit set, so this flag alone must keep it out.
  ObjectPools[0].Load()[1]->placement_flags = 0x80;
  MachineObjects[1]->flags = 0x1;  // hidden
  // Both machines are within the player count, which leaves the hidden flag as the only reason for
  // the second to be missing.
  PadPlayerCount = 2;
  // A machine's parts take the matrix of their last pose.
  MachineObjects[0]->part_count = 1;
  // The pose matrix lies 0x40 bytes into the part and must be copied to its start, where the 7 is
  // looked for at the end.
  MachineObjects[0]->parts = NewBytes(0x100).As<ModelPart>();
  PlantFloats(MachineObjects[0]->parts.Load().As<u8>().PlusBytes(0x40).As<F32>(), {7});
  // Returns the real header size, so the part entries can be checked to start right behind the
  // header.
  const auto& objects = Stub(WriteMapObjectHeader, [](Ptr<ObjectRecord>, Ptr<void> packet) {
    return packet.PlusBytes(0x1C0);
  });
  const auto& machines = Stub(WriteMapMachineHeader);
  const auto& tags = Stub(RefreshStaticPartEntries);
  const auto& mapped = Stub(RefreshAnimatedPartEntries);

  BuildMapObjectChain(0);
  const Ptr<ObjectRecord> first = ObjectPools[0], second = ObjectPools[1];
  const Ptr<ObjectRecord> machine = MachineObjects[0];
  EXPECT_EQ(ObjectChainLinkA.Load(), first->chain_start.Load().As<void>());
  EXPECT_THAT(objects, ElementsAre(FieldsAre(first, first->chain_start.Load().As<void>()),
                                   FieldsAre(second, second->chain_start.Load().As<void>())));
  EXPECT_THAT(tags,
              ElementsAre(FieldsAre(first, first->chain_start.Load().As<void>().PlusBytes(0x1C0))));
  EXPECT_EQ(mapped.size(), 1u);
  EXPECT_THAT(machines, ElementsAre(FieldsAre(machine, machine->chain_start.Load().As<void>())));
  // Reads the tag that ends an object's packet as its id word and the address it leads to.
  const auto link = [](Ptr<ObjectRecord> from) {
    const Ptr<DmaTagRecord> tail = from->chain_tail;
    return std::make_pair(tail->head.Load(), tail->address.Load());
  };
  // 0x20000000 is a DMA "next" tag with no data of its own: the transfer goes on at the address it
  // holds. Pool 0 thus leads to pool 1, and pool 1 to the machine.
  EXPECT_EQ(link(first), std::make_pair(0x20000000u, second->chain_start.Load().As<void>()));
  EXPECT_EQ(link(second), std::make_pair(0x20000000u, machine->chain_start.Load().As<void>()));
  // 0x70000000 is the "end" tag. The last packet must carry it, or the transfer would run on past
  // the chain.
  EXPECT_EQ(link(machine), std::make_pair(0x70000000u, Ptr<void>(nullptr)));
  EXPECT_EQ(Host(machine->parts.Load().As<F32>()[0]), 7.0f);

  // Nothing shown: no chain at all.
  ForgetStubCalls();
  // With no pool objects and no players the head link must become null and not keep the address of
  // the last chain.
  mission->object_counts[0] = 0, mission->object_counts[1] = 0;
  PadPlayerCount = 0;
  BuildMapObjectChain(0);
  EXPECT_EQ(ObjectChainLinkA.Load(), Ptr<void>(nullptr));
  // Any other mode shows every pool object.
  mission->object_counts[0] = 3;
  // In mode 3 neither the visibility bits nor the 0x80 flag is applied, so all three objects of
  // pool 0 are written.
  BuildMapObjectChain(3);
  // Forgetting the stub calls does not empty this record: the two calls from the first chain still
  // count.
  EXPECT_EQ(objects.size(), 2u + 3u);
}

}  // namespace
}  // namespace lifted
