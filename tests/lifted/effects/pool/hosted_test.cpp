// The effect that a task hosts: its creation, its bursts and companions, and its end with the
// host.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/task.h"
#include "lifted/render/host_matrices.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using namespace host;
using testing::IsEmpty;

// What a burst task was spawned with: its position and angles as they stood at the spawn.
struct BurstSpawn {
  // These are copies, taken during the call, because the routine may reuse the vectors it passes.
  std::vector<float> position, angles;
  // Kept as addresses, so a test can tell whose vector was handed over and not merely what it
  // held.
  u32 target, scale, colour;
  i32 side, owner;
  u32 damage;
};

// Sets up a host task, a descriptor that asks for bursts and the stubs that record what the effect
// does. Create makes the effect from them and UpdateEffects runs it. A test changes the descriptor
// before Create, because the burst timing is worked out at creation, and fills draws with five
// values for each burst task it expects.
class Hosted : public GameTest {
 protected:
  Hosted() {
    PlantFloats(IdentityMatrix, Flat(Identity()));
    // Two separate sets of half and full turns, planted alike so that the angles are wrapped the
    // same way wherever they are brought into range.
    for (u32 wrap : {0x4D86D0u, 0x4D86D8u}) PlantFloats(Ptr<F32>(wrap), {kPi, 2 * kPi});
    // The divisor, the bound and fold of x, its steps and lower bound, then those of y.
    PlantFloats(Ptr<F32>(0x4D86E0), {32768, 3, 8, 2, -3, 2, 4, 1, -4, 1});
    Stub(RandomNext, [this] { return draws.at(drawn++); });
    Stub(SpawnTaskFromDescriptor,
         [this](Ptr<TaskDescriptor> d, u32 params, u32 target, Ptr<Vec4> p, Ptr<Vec4> a,
                Ptr<Vec4> s, Ptr<Vec4> c, i32 side, i32 owner, Ptr<void> damage, i32 defer) {
           EXPECT_EQ(d, descriptor);
           EXPECT_EQ(params, 0u);
           EXPECT_EQ(defer, 0);
           bursts.push_back({HostFloats(p), HostFloats(a), target, s.address, c.address, side,
                             owner, damage.address});
           // A failed spawn is a case of its own: the effect goes on to its attach and hold steps
           // even then.
           return give_task ? child : Ptr<TaskRecord>(nullptr);
         });
    // By default three bursts of one task, four updates apart.
    descriptor->spawn_mode = 2;
    descriptor->burst_count = 3;
    descriptor->burst_interval = 4;
    descriptor->burst_size = 1;
    host->slot_number = 1;
    // Creation copies this frame into the effect as its stamp of the host.
    host->spawn_frame = 0x1234;
  }
  // The arguments are position, angles, scale and colour, then side, owner and damage. Tests look
  // for 3, 7 and 0x5000 to see that these reach the tasks.
  Ptr<EffectRecord> Create() {
    return CreateTaskHostedEffect(host, descriptor, NewVector(10, 20, 30), NewVector(0.5, 1, 0),
                                  NewVector(2, 2, 2), NewVector(1, 2, 3, 4), 3, 7,
                                  Ptr<void>(0x5000));
  }
  // Draws whose low halves give the fractions 0 for all five.
  void QuietDraws(size_t n) { draws.assign(n, 0x7FFF); }

  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<TaskRecord> host = New<TaskRecord>();
  const Ptr<TaskRecord> child = New<TaskRecord>();
  // Attaching to a matrix and attaching to an object are recorded apart, since the host's attach
  // mode decides between them.
  const Calls<Ptr<TaskRecord>, Ptr<Matrix4>>& matrix_attaches = Stub(AttachTaskMatrix);
  const Calls<Ptr<TaskRecord>, Ptr<Matrix4>>& object_attaches = Stub(AttachTaskObject);
  const Calls<Ptr<TaskRecord>, i32>& kills = Stub(KillTask);
  std::vector<i32> draws;
  size_t drawn = 0;
  std::vector<BurstSpawn> bursts;
  bool give_task = true;
};

// The descriptor, its spawn mode and its burst count are checked before a record is claimed, so a
// refused kind uses up nothing in the pool.
TEST_F(Hosted, OnlyAKindThatHostsBurstsGetsAnEffect) {
  const auto& allocs = Stub(AllocEffectRecord);
  EXPECT_EQ(
      CreateTaskHostedEffect(host, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr),
      nullptr);
  descriptor->spawn_mode = 0;
  EXPECT_EQ(Create(), nullptr);
  descriptor->spawn_mode = 2;
  descriptor->burst_count = 0;
  EXPECT_EQ(Create(), nullptr);
  EXPECT_THAT(allocs, IsEmpty());
  descriptor->burst_count = 1;
  // Here the checks pass and the allocation itself gives nothing, which must also end in null.
  EXPECT_EQ(Create(), nullptr);  // no record free
  EXPECT_EQ(allocs.size(), 1u);
}

TEST_F(Hosted, TheBurstFramesAndTheLifeComeFromTheCountAndTheInterval) {
  struct Case {
    u8 count, interval;
    u16 frames, interval_kept;
    i32 lifetime;
  };
  // Frames are (count - 1) * interval + 1 and the lifetime is one more: 3 bursts at 4 give 9 and
  // 10. An interval of 0 is raised to 1, so 3 bursts take 3 frames. The largest case, 254 * 255 +
  // 1 = 64771, still fits in 16 bits.
  const std::vector<Case> cases = {
      {1, 1, 1, 1, 2}, {3, 4, 9, 4, 10}, {3, 0, 3, 1, 4}, {255, 255, 64771, 255, 64772}};
  for (const Case& c : cases) {
    descriptor->burst_count = c.count;
    descriptor->burst_interval = c.interval;
    const Ptr<EffectRecord> e = Create();
    EXPECT_EQ(e->hosted->burst_frames, c.frames);
    EXPECT_EQ(e->hosted->burst_interval, c.interval_kept);
    EXPECT_EQ(e->lifetime, c.lifetime);
  }
  const Ptr<EffectRecord> e = Create();
  EXPECT_EQ(e->side, 3);
  EXPECT_EQ(e->owner, 7);
  EXPECT_EQ(e->damage, Ptr<void>(0x5000));
  EXPECT_EQ(e->host, host);
  EXPECT_EQ(e->definition.Load().address, descriptor.address);
  EXPECT_EQ(e->hosted->host_stamp, 0x1234);
  EXPECT_EQ(e->first_routine.Load().pc, UpdateTaskHostedEffect.pc);
  EXPECT_THAT(HostFloats(&e->colour), ElementsAre(1, 2, 3, 4));
  // The matrix is built as scale, then the turn about x, then the turn about y, and the position
  // is put in last. The x angle enters with its sign reversed.
  EXPECT_THAT(
      HostFloats(&e->matrix, 16),
      Is(Placed(Product(Product(Scaled(2, 2, 2), Turn(0, -0.5)), Turn(1, 1)), {10, 20, 30})));

  // Without vectors, the defaults.
  PlantFloats(DefaultEffectVector, {1, 0, 0, 1});
  // One default vector serves for both the position and the angles.
  PlantFloats(DefaultEffectScale, {3, 3, 3, 1});
  PlantFloats(DefaultEffectColour, {128, 64, 32, 16});
  const Ptr<EffectRecord> plain =
      CreateTaskHostedEffect(host, descriptor, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr);
  EXPECT_THAT(HostFloats(&plain->position), ElementsAre(1, 0, 0, 1));
  EXPECT_THAT(HostFloats(&plain->angles), ElementsAre(1, 0, 0, 1));
  EXPECT_THAT(HostFloats(&plain->scale), ElementsAre(3, 3, 3, 1));
  EXPECT_THAT(HostFloats(&plain->colour), ElementsAre(128, 64, 32, 16));
}

TEST_F(Hosted, ItBurstsOnTheFirstUpdateAndEveryIntervalWhileItKeepsItsHostAlive) {
  QuietDraws(15);
  const Ptr<EffectRecord> e = Create();
  std::vector<size_t> per_update;
  for (i32 i = 0; i < 9; ++i) {
    // Cleared before each update so that the 2 seen afterwards must have been written by that
    // update. This renewal is what keeps the host from running out while its effect is active.
    host->lifetime = 0;
    UpdateEffects();
    EXPECT_EQ(host->lifetime, 2);
    per_update.push_back(bursts.size());
  }
  // The bursts fall on updates 1, 5 and 9, the last one on the final burst frame. The tenth update
  // then uses up the lifetime of 10.
  EXPECT_EQ(per_update, (std::vector<size_t>{1, 1, 1, 1, 2, 2, 2, 2, 3}));
  // Three bursts of one task at five draws each.
  EXPECT_EQ(drawn, 15u);
  EXPECT_EQ(e->tag, 1);
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);

  // No burst size: the same timing without tasks.
  descriptor->burst_size = 0;
  const Ptr<EffectRecord> f = Create();
  for (i32 i = 0; i < 9; ++i) UpdateEffects();
  EXPECT_NE(f->tag, 0);
  UpdateEffects();
  EXPECT_EQ(f->tag, 0);
  EXPECT_EQ(bursts.size(), 3u);
}

// A draw's low half becomes (32767 - half) / 32768, which runs from just under 1 down to -1. The
// high halves are filled in some draws to show that they do not count. Three draws spread the
// position and two the angles.
TEST_F(Hosted, ABurstTaskIsSpreadByFiveDrawsAndItsAnglesBroughtIntoRange) {
  descriptor->burst_count = 1;
  // The spread scales the fractions 0.5, -0.5 and 0, so (10, 20, 30) moves by (1, -2, 0) to (11,
  // 18, 30).
  PlantFloats(descriptor->burst_spread, {2, 4, 8});
  // An offset is added to the effect's angle along with the random part, before the range check.
  PlantFloats(descriptor->burst_angle_offsets, {0.5, -1});
  PlantFloats(descriptor->burst_angle_spreads, {4, 2});
  // Halves 0x3FFF, 0xBFFF, 0x7FFF, 0x0000 and 0xFFFF: 0.5, -0.5, 0, 32767 / 32768 and -1.
  draws = {0x10003FFF, 0x2000BFFF, 0x7FFF, 0x30000000, 0x4000FFFF};
  const Ptr<EffectRecord> e = Create();
  UpdateEffects();
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(drawn, 5u);
  const float rx = 32767.0f / 32768.0f;
  // x: 4 * rx + 0.5 + 0.5 is above 3, so it steps down by 2; y: 1 + (-1 + -2) = -2 stays.
  EXPECT_THAT(bursts[0].position, ElementsAre(11, 18, 30, 1));
  EXPECT_THAT(bursts[0].angles, ElementsAre(4 * rx + 1 - 2, -2, 0, 0));
  // The burst task's target is the effect record itself, and the scale and colour below point into
  // that record, so they are shared with it and not copied for the call.
  EXPECT_EQ(bursts[0].target, e.address);
  EXPECT_EQ(bursts[0].scale, Ptr<Vec4>(&e->scale).address);
  EXPECT_EQ(bursts[0].colour, Ptr<Vec4>(&e->colour).address);
  EXPECT_EQ(std::tie(bursts[0].side, bursts[0].owner, bursts[0].damage),
            std::make_tuple(3, 7, 0x5000u));
  EXPECT_THAT(matrix_attaches, IsEmpty());  // the host is placed on nothing
  EXPECT_THAT(object_attaches, IsEmpty());
}

TEST_F(Hosted, AttachedBurstTasksHoldTheEffectAndWorldBurstsAreCarriedOut) {
  descriptor->burst_count = 1;
  descriptor->burst_size = 2;
  // The hold raises the effect's lifetime so that it outlasts the tasks attached through it. A
  // hold of 6 leaves 8 after the update.
  descriptor->burst_hold_frames = 6;
  const Ptr<Matrix4> carrier = New<Matrix4>();
  PlantFloats(carrier, Flat(Moved(100, 0, 0)));
  host->attach_target = carrier;
  host->attach_mode = TaskRecord::kAttached;
  // Enough for two tasks. The later parts rewind drawn and read the same values again.
  QuietDraws(10);
  give_task = false;  // the hold comes all the same
  const Ptr<EffectRecord> e = Create();
  UpdateEffects();
  // Attaching to a matrix is requested even with a null task, once for each of the two spawns.
  EXPECT_THAT(matrix_attaches,
              ElementsAre(FieldsAre(nullptr, carrier), FieldsAre(nullptr, carrier)));
  EXPECT_EQ(e->lifetime, 8);

  // Placed on an object: attached to it; a lifetime already past the hold is left alone.
  host->attach_mode = TaskRecord::kRelativeToTarget;
  give_task = true;
  drawn = 0;
  const Ptr<EffectRecord> f = Create();
  f->lifetime = 20;
  UpdateEffects();
  EXPECT_THAT(object_attaches, ElementsAre(FieldsAre(child, carrier), FieldsAre(child, carrier)));
  // 20 is already longer than the hold, so the update takes off its usual 1 and nothing else.
  EXPECT_EQ(f->lifetime, 19);

  // In the world: the pose is carried by what the host is placed on, and nothing is attached.
  descriptor->burst_flags = TaskDescriptor::kWorldBursts;
  descriptor->burst_size = 1;
  bursts.clear();
  drawn = 0;
  const Ptr<EffectRecord> g = Create();
  // A plain pose without turns, so the carrier's shift of 100 along x is the whole difference: 1
  // becomes 101.
  g->position->Set(GuestFloat(1), GuestFloat(2), GuestFloat(3), GuestFloat(1));
  g->angles->Set(GuestFloat(0), GuestFloat(0), GuestFloat(0), GuestFloat(1));
  UpdateEffects();
  ASSERT_EQ(bursts.size(), 1u);
  // Compared with a tolerance, because the pose has passed through matrix arithmetic.
  EXPECT_THAT(bursts[0].position, testing::Pointwise(testing::FloatNear(1e-4), {101, 2, 3, 1}));
  EXPECT_THAT(bursts[0].angles, testing::Pointwise(testing::FloatNear(1e-4), {0, 0, 0, 1}));
  // The two attachments are those of the previous effect, so this burst added none.
  EXPECT_EQ(object_attaches.size(), 2u);
  // The hold does not apply to world bursts: the lifetime of 2 for a single burst just falls to 1.
  EXPECT_EQ(g->lifetime, 1);
}

TEST_F(Hosted, ADyingHostEndsTheEffectAndKillsItsCompanions) {
  QuietDraws(5);
  const Ptr<EffectRecord> e = Create();
  UpdateEffects();
  // The entry between these two stays empty and must be skipped. The addresses are only compared,
  // as KillTask is stubbed.
  e->hosted->companions[0] = Ptr<TaskRecord>(0x7000);
  e->hosted->companions[2] = Ptr<TaskRecord>(0x7200);
  host->flags = TaskRecord::kDying;
  host->lifetime = 0;
  UpdateEffects();
  // The end comes early: with three bursts the effect would otherwise have lived ten updates.
  EXPECT_EQ(e->state, 1);
  // A dying host no longer has its lifetime renewed, or it could not finish.
  EXPECT_EQ(host->lifetime, 0);
  UpdateEffects();  // the same again, then the end
  EXPECT_THAT(
      kills,
      ElementsAre(FieldsAre(Ptr<TaskRecord>(0x7000), 0), FieldsAre(Ptr<TaskRecord>(0x7200), 0),
                  FieldsAre(Ptr<TaskRecord>(0x7000), 0), FieldsAre(Ptr<TaskRecord>(0x7200), 0)));
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
  EXPECT_EQ(bursts.size(), 1u);

  // No host at all counts as a dying one.
  const Ptr<EffectRecord> f = Create();
  // The missing host must be noticed before its fields are read.
  f->host = nullptr;
  UpdateEffects();
  EXPECT_EQ(f->state, 1);
}

TEST_F(Hosted, AHoldingKindKeepsTheEffectWhileItsHostLives) {
  descriptor->burst_count = 1;
  descriptor->play_flags = TaskDescriptor::kEndless;
  // Draws for one burst. Being endless prolongs the effect but does not repeat the burst, as a
  // sixth draw would throw.
  QuietDraws(5);
  const Ptr<EffectRecord> e = Create();
  for (i32 i = 0; i < 20; ++i) UpdateEffects();
  EXPECT_EQ(e->tag, 1);
  // A single burst gives a lifetime of 2, and it is renewed to that value on each update while the
  // host lives.
  EXPECT_EQ(e->lifetime, 2);
  InitEffectStateOnce(e);  // an end request is not held
  UpdateEffects();
  UpdateEffects();
  EXPECT_EQ(e->tag, 0);
}

TEST_F(Hosted, CompanionsComeAtTheirFramesAttachedLikeTheHost) {
  std::vector<i32> kinds;
  const Ptr<TaskRecord> companion = New<TaskRecord>();
  Stub(SpawnTask, [&](i32 kind, i32 a1, i32 a2, i32 position, i32 rotation, i32 t1, i32 t2,
                      i32 side, i32 owner, i32 damage) {
    kinds.push_back(kind);
    EXPECT_EQ(std::vector<i32>({a1, a2, t1, t2, side, owner, damage}),
              (std::vector<i32>{0, 0, 0, 0, 3, 7, 0x5000}));
    // Position and angles lie side by side in the effect, 16 bytes apart, so this ties both
    // arguments to one record.
    EXPECT_EQ(position + 0x10, rotation);
    return kind == 9 ? Ptr<TaskRecord>(nullptr) : companion;
  });
  PlantFloats(descriptor, {});
  descriptor->companion_kinds[0] = 5;
  descriptor->companion_kinds[1] = 6;
  descriptor->companion_kinds[2] = 9;  // never made
  // The frames are not in slot order: slots 1 and 2 are due at frame 0 and slot 0 at frame 2. The
  // kinds are therefore spawned as 6, 9, 5.
  descriptor->companion_frames[0] = 2;
  descriptor->companion_frames[1] = 0;
  descriptor->companion_frames[2] = 0;
  const Ptr<Matrix4> carrier = New<Matrix4>();
  host->attach_target = carrier;
  host->attach_mode = TaskRecord::kAttached;
  const Ptr<EffectRecord> e = Create();
  const Ptr<HostedEffectWork> work = &e->hosted;
  // Called directly, without the pool's update, so one call is one frame. The four calls cover
  // frames 0 to 3 and leave the counter at 4.
  for (i32 call = 0; call < 4; ++call) {
    // The result is 0 also on the call where one spawn fails.
    EXPECT_EQ(SpawnTimedCompanionTasks(e, host, descriptor, work), 0);
  }
  EXPECT_THAT(kinds, ElementsAre(6, 9, 5));
  EXPECT_EQ(work->companion_frames, 4);
  EXPECT_THAT(
      std::vector<u32>({work->companions[0].Load().address, work->companions[1].Load().address,
                        work->companions[2].Load().address}),
      ElementsAre(companion.address, companion.address, 0u));
  // A matrix is asked for even for the spawn that failed; an object only for a task.
  EXPECT_THAT(matrix_attaches,
              ElementsAre(FieldsAre(companion, carrier), FieldsAre(nullptr, carrier),
                          FieldsAre(companion, carrier)));
  host->attach_mode = TaskRecord::kRelativeToTarget;
  // Back at frame 0, the companions of slots 1 and 2 come due again, while slot 0 still waits for
  // frame 2. That adds 6 and 9 to the list but no second 5.
  work->companion_frames = 0;
  work->companions[1] = nullptr;
  SpawnTimedCompanionTasks(e, host, descriptor, work);
  EXPECT_THAT(kinds, ElementsAre(6, 9, 5, 6, 9));
  EXPECT_THAT(object_attaches, ElementsAre(FieldsAre(companion, carrier)));
}

}  // namespace
}  // namespace lifted
