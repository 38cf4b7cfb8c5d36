// Animation sets attached to a small made-up model, their playback along the keys' curves, and
// the node tree's matrices, all checked against values worked out on the host.

#include "lifted/effects/pool/routines.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/records/mission.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/host_matrices.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using host::Is;
using host::kPi;
using host::Rows;
using testing::FloatNear;
using testing::Pointwise;

// Host-side values for one key. The two tangent vectors default to zero, so a key that gives none
// is joined to its neighbour by a curve that starts and ends flat.
struct KeySpec {
  u16 frame, span;
  std::vector<double> position, rotation;
  std::vector<double> position_out = {0, 0, 0, 0}, position_in = {0, 0, 0, 0};
};

// Links are indices into the same list of tracks, with -1 for none. PlantAnimation turns them into
// the byte offsets that the header uses.
struct TrackSpec {
  u8 node_id = 0, node_value = 0;
  i32 child = -1, sibling = -1;
  std::vector<KeySpec> keys;
};

// Writes one animation as the disc has it, keys by their offsets; returns what follows it.
Ptr<u8> PlantAnimation(Ptr<u8> at, u32 length, const std::vector<TrackSpec>& tracks) {
  const Ptr<AnimationHeader> header = at.As<AnimationHeader>();
  header->track_count = static_cast<u16>(tracks.size());
  header->length = length;
  // Keys start behind the 0x10-byte header and its 0x30-byte tracks. With three tracks that is
  // 0x10 + 0x90 = 0xA0, the offset the tests expect for the first track's keys.
  u32 offset = 0x10 + 0x30 * static_cast<u32>(tracks.size());
  for (u32 i = 0; i < tracks.size(); ++i) {
    const Ptr<AnimationTrack> track = header->tracks + static_cast<i32>(i);
    const TrackSpec& spec = tracks[i];
    track->key_count = static_cast<u16>(spec.keys.size());
    track->node_id = spec.node_id;
    track->node_value = spec.node_value;
    // This is an offset from the header, not an address yet. Registration with a last argument of
    // 1 turns it into one, and a track without keys keeps a null.
    track->keys = spec.keys.empty() ? nullptr : Ptr<AnimationKey>(offset);
    // A link is the target track's byte offset from the header, so child 1 becomes 0x40. Even
    // track 0 lies at 0x10, which leaves 0 free to mean no link.
    track->child_link = spec.child < 0 ? 0 : 0x10 + 0x30 * spec.child;
    track->sibling_link = spec.sibling < 0 ? 0 : 0x10 + 0x30 * spec.sibling;
    for (const KeySpec& key_spec : spec.keys) {
      const Ptr<AnimationKey> key = at.As<AnimationKey>(static_cast<i32>(offset));
      key->frame = key_spec.frame;
      key->span = key_spec.span;
      GuestTest::PlantFloats(key->position, key_spec.position);
      GuestTest::PlantFloats(key->rotation, key_spec.rotation);
      GuestTest::PlantFloats(key->position_out, key_spec.position_out);
      GuestTest::PlantFloats(key->position_in, key_spec.position_in);
      // The offset runs on across the tracks, so all keys lie in one row and its last value is the
      // animation's whole size. Three tracks of one key each end at 0xA0 + 3 * 0x80 = 0x220.
      offset += 0x80;
    }
  }
  return at + static_cast<i32>(offset);
}

// Fixture with a work pool, an empty model and a builder for a set of two animations. The pool's
// cursor sits at a fixed address, so tests can name the exact places where the state block and the
// parts must land.
class Animation : public GameTest {
 protected:
  Animation() {
    WorkPool = pool;
    // The cursor is deliberately not a multiple of 16: the state block is expected at 0x01A00010,
    // so the allocation has to round up before it takes memory.
    pool->cursor = Ptr<void>(0x01A00004);
    FillBlock(Ptr<void>(0x01A00010), 0xEE, 0x300);  // a state block must come out zeroed
  }

  // Part 0 has part 1 as its first child, and part 1 has part 2 as its next sibling.
  std::vector<TrackSpec> Tracks(double base) {
    // The base goes into each part's translation, so a pose tells which animation it came from.
    // Parts 1 and 2 share node id 5 but have the values 50 and 55, which shows which of two
    // matching tracks wins.
    return {{.node_id = 4,
             .node_value = 40,
             .child = 1,
             .keys = {{0, 10, {base, 0, 0, 1}, {0, 0, 0, 0}}}},
            {.node_id = 5,
             .node_value = 50,
             .sibling = 2,
             .keys = {{0, 10, {0, base, 0, 1}, {0.5, 0, 0, 0}}}},
            {.node_id = 5, .node_value = 55, .keys = {{0, 10, {0, 0, base, 1}, {0, 0.5, 0, 0}}}}};
  }

  Ptr<AnimationSet> TwoAnimationSet() {
    const Ptr<AnimationSet> set = NewBytes(0x1000).As<AnimationSet>();
    set->animation_count = 2;
    // The animations begin after 0x10 bytes plus 16 for each animation, which makes 0x30 for two.
    // The first one takes 0x220 bytes, so the second begins at 0x250 and the set ends at 0x470.
    const Ptr<u8> second = PlantAnimation(set.As<u8>(0x30), 30, Tracks(1));
    set_end = PlantAnimation(second, 40, Tracks(2));
    first = set.As<AnimationHeader>(0x30);
    // The local variable of the same name hides the member, so the member needs the explicit this.
    this->second = second.As<AnimationHeader>();
    return set;
  }

  const Ptr<WorkPoolRecord> pool = NewBytes(0x50).As<WorkPoolRecord>();
  const Ptr<ModelRecord> model = New<ModelRecord>();
  Ptr<AnimationHeader> first, second;
  Ptr<u8> set_end;
};

TEST_F(Animation, ASetGetsAZeroedStateBlockAndPartsFromThePoolAndEndsPosedInItsLastAnimation) {
  const Ptr<AnimationSet> set = TwoAnimationSet();
  // The last argument of 1 asks for the key offsets to be relocated. The result is the first byte
  // after the set.
  EXPECT_EQ(AttachAnimationSet(set.As<u8>(), model, 1), set_end);

  const Ptr<AnimationState> state(0x01A00010);
  EXPECT_EQ(model->animation, state);
  // The state block takes 0x300 bytes from 0x01A00010, and the parts follow directly. Three parts
  // of 0x100 bytes each then leave the cursor at 0x01A00610.
  EXPECT_EQ(model->parts, Ptr<ModelPart>(0x01A00310));
  EXPECT_EQ(pool->cursor, Ptr<void>(0x01A00310 + 3 * 0x100));
  EXPECT_EQ(state->animation_count, 2);
  EXPECT_EQ(state->current_animation, 1);
  EXPECT_EQ(state->frame_counter, 0);
  EXPECT_EQ(state->header_table[1], second);
  EXPECT_EQ(state->track_table[0], first->tracks);
  EXPECT_EQ(state->header_table[2], nullptr);  // zeroed, not 0xEE
  EXPECT_EQ(model->part_count, 3);
  EXPECT_EQ(model->model_flags, ModelRecord::kAnimated);

  const Ptr<ModelPart> parts = model->parts;
  EXPECT_EQ(first->tracks[0]->keys, first.As<AnimationKey>(0xA0));  // relocated
  EXPECT_EQ(parts[0]->first_child, parts + 1);
  EXPECT_EQ(parts[0]->next_sibling, nullptr);
  EXPECT_EQ(parts[1]->next_sibling, parts + 2);
  EXPECT_EQ(parts[2]->node_value, 55);
  // The 2 is the base of the second animation. The first one would have left a 1 here, so the pose
  // comes from the last animation registered.
  EXPECT_THAT(HostFloats(parts[2]->translation), ElementsAre(0, 0, 2, 1));
  EXPECT_THAT(HostFloats(parts[1]->angles), ElementsAre(0.5, 0, 0, 0));
}

TEST_F(Animation, AnEmptySetStillTakesItsStateBlock) {
  const Ptr<AnimationSet> set = NewBytes(0x40).As<AnimationSet>();
  // With no animations there is only the 0x10-byte header to step over. The cursor still moves by
  // the 0x300 bytes of the state block, but no part array is taken.
  EXPECT_EQ(AttachAnimationSet(set.As<u8>(), model, 1), set.As<u8>(0x10));
  EXPECT_EQ(model->animation, Ptr<AnimationState>(0x01A00010));
  EXPECT_EQ(pool->cursor, Ptr<void>(0x01A00310));
  EXPECT_EQ(model->animation->animation_count, 0);
  EXPECT_FALSE(model->parts);
}

// A state block numbers 94 animations. A set of 94 fills it; one of 95 stops the run at its last
// animation, whose number would land on the track table, with nothing of it stored.
TEST_F(Animation, ASetOfMoreAnimationsThanTheStateBlockHoldsStopsTheRun) {
  for (const u32 count : {94u, 95u}) {
    // An animation of one track with one key takes 0x10 + 0x30 + 0x80 = 0xC0 bytes, and each
    // animation also has 16 bytes at the front of the set.
    const Ptr<AnimationSet> set = NewBytes(0x10 + 16 * count + 0xC0 * count).As<AnimationSet>();
    set->animation_count = count;
    Ptr<u8> at = set.As<u8>(static_cast<i32>(0x10 + 16 * count));
    for (u32 a = 0; a < count; ++a)
      at = PlantAnimation(at, 10, {{.keys = {{0, 10, {0, 0, 0, 1}, {0, 0, 0, 0}}}}});
    const Ptr<ModelRecord> into = New<ModelRecord>();
    // The text is empty when the run was not stopped. The inner expectation is reached only if the
    // attach returns, so it checks the end address for 94 animations and plays no part for 95.
    std::string stop =
        StopTextOf([&] { EXPECT_EQ(AttachAnimationSet(set.As<u8>(), into, 1), at); });
    const Ptr<AnimationState> state = into->animation;
    if (count == 94) {
      EXPECT_EQ(stop, "") << count;
    } else {
      EXPECT_THAT(stop, testing::HasSubstr("more animations than its state block holds"));
    }
    // Both counts end at 94: the 95th animation is refused before the count or the current
    // animation changes.
    EXPECT_EQ(state->animation_count, 94) << count;
    EXPECT_EQ(state->current_animation, 93) << count;
    // The first track table stays that of animation 0.
    EXPECT_EQ(state->track_table[0],
              set.As<AnimationHeader>(static_cast<i32>(0x10 + 16 * count))->tracks)
        << count;
  }
}

// The node tree's walks end only where the links do: links that name a part beyond the tracks,
// reach a part twice or come back on themselves stop the run at the registration. Two trees
// side by side are well formed.
TEST_F(Animation, NodeLinksOutsideThePartsOrComingBackOnThemselvesStopTheRun) {
  // An offset of 8 points into the header, below the first track at 0x10. At the other end, to(3)
  // is 0xA0, the first byte behind three tracks.
  constexpr u32 kNone = 0, kBelowTheTracks = 8;
  const auto to = [](u32 part) { return 0x10 + 0x30 * part; };
  // In the loop without a root, 0 leads to 1, 1 to 2 and 2 back to 0. Each part is reached exactly
  // once there, so counting how often a part is reached would not find it; the walk also has to
  // notice that no part is a starting point.
  const struct {
    const char* what;
    std::vector<std::pair<u32, u32>> links;  // the child and sibling links of the three tracks
    bool stops;
  } cases[] = {
      {"a tree", {{to(1), kNone}, {kNone, to(2)}, {kNone, kNone}}, false},
      {"two trees", {{kNone, kNone}, {to(2), kNone}, {kNone, kNone}}, false},
      {"a child beyond the tracks", {{to(3), kNone}, {kNone, kNone}, {kNone, kNone}}, true},
      {"a link below the tracks", {{kNone, kNone}, {kNone, kNone}, {kBelowTheTracks, 0}}, true},
      {"a part reached twice", {{to(1), to(2)}, {to(2), kNone}, {kNone, kNone}}, true},
      {"a sibling that leads back", {{to(1), kNone}, {kNone, to(2)}, {kNone, to(1)}}, true},
      {"a part its own child", {{kNone, kNone}, {to(1), kNone}, {kNone, kNone}}, true},
      {"a loop without a root", {{to(1), kNone}, {to(2), kNone}, {kNone, to(0)}}, true},
  };
  for (const auto& c : cases) {
    const Ptr<AnimationHeader> header = NewBytes(0x400).As<AnimationHeader>();
    // The keys carry no values because only the links matter here. The links are written raw
    // below, since TrackSpec holds track indices and cannot express an offset such as 8.
    PlantAnimation(header.As<u8>(), 10, std::vector<TrackSpec>(3, {.keys = {{0, 10, {}, {}}}}));
    for (i32 i = 0; i < 3; ++i) {
      header->tracks[i]->child_link = c.links[i].first;
      header->tracks[i]->sibling_link = c.links[i].second;
    }
    const Ptr<ModelRecord> into = New<ModelRecord>();
    // RegisterAnimation is called directly, so the state block and the three parts that
    // AttachAnimationSet would otherwise arrange have to be supplied by hand.
    into->animation = New<AnimationState>();
    into->parts = New<ModelPart>(3);
    const std::string stop = StopTextOf([&] { RegisterAnimation(header, into, 1); });
    if (c.stops) {
      EXPECT_THAT(stop, testing::HasSubstr("node links leave its parts or come back")) << c.what;
    } else {
      EXPECT_EQ(stop, "") << c.what;
      // Part 1 has a child only in the case of two trees, where it is part 2. In the single tree
      // its child link is 0 and must become null.
      EXPECT_EQ(into->parts[1]->first_child, c.links[1].first ? into->parts + 2 : nullptr);
    }
  }
}

// The part array that a set's first animation takes holds that animation's tracks. A later
// animation with more tracks stops the run before it is numbered, where the game would pose parts
// past the array; fewer or as many fit. A model that brings a larger array of its own keeps it.
TEST_F(Animation, ALaterAnimationWithMoreTracksThanThePartArrayStopsTheRun) {
  const struct {
    u32 second_tracks;
    bool own_array, stops;
  } cases[] = {{3, false, false}, {2, false, false}, {4, false, true}, {4, true, false}};
  for (const auto& c : cases) {
    // Each case attaches a new set, so the cursor goes back to the same start and every case takes
    // the same pool memory.
    pool->cursor = Ptr<void>(0x01A00004);
    const Ptr<AnimationSet> set = NewBytes(0x800).As<AnimationSet>();
    set->animation_count = 2;
    const auto tracks = [](u32 n) {
      return std::vector<TrackSpec>(n, {.keys = {{0, 10, {0, 0, 0, 1}, {}}}});
    };
    const Ptr<u8> second = PlantAnimation(set.As<u8>(0x30), 30, tracks(3));
    const Ptr<u8> end = PlantAnimation(second, 40, tracks(c.second_tracks));
    const Ptr<ModelRecord> into = New<ModelRecord>();
    // Five parts are more than the four tracks of the second animation, so the larger count fits
    // in this array.
    if (c.own_array) into->parts = New<ModelPart>(5);
    const std::string stop =
        StopTextOf([&] { EXPECT_EQ(AttachAnimationSet(set.As<u8>(), into, 1), end); });
    const Ptr<AnimationState> state = into->animation;
    if (c.stops) {
      EXPECT_THAT(stop, testing::HasSubstr("more tracks than its model's part array holds"));
      // The refused animation leaves both the count and the part count as the first animation set
      // them.
      EXPECT_EQ(state->animation_count, 1);
      EXPECT_EQ(into->part_count, 3);
    } else {
      EXPECT_EQ(stop, "") << c.second_tracks;
      EXPECT_EQ(state->animation_count, 2) << c.second_tracks;
      // The part count follows the animation registered last, so it drops to 2 when the second one
      // has fewer tracks than the first.
      EXPECT_EQ(into->part_count, c.second_tracks);
    }
  }
}

TEST_F(Animation, NodeReferencesTakeTheFirstMatchingTracksValueOnceAndOnlyWhenAsked) {
  const Ptr<AnimationSet> set = TwoAnimationSet();
  const Ptr<NodeReference> references = New<NodeReference>(3);
  model->node_references = references;
  model->shape_count = 3;
  // Tracks 1 and 2 both have node id 5. The reference has to take 50 from track 1 and not 55 from
  // track 2.
  references[0]->node_ref = 5;
  references[1]->node_ref = 4, references[1]->resolved = 1;
  // The low byte is 4, which is a node id in use. The reference must still stay unresolved, which
  // shows that the whole value is compared.
  references[2]->node_ref = 256 + 4;
  AttachAnimationSet(set.As<u8>(), model, 1);
  EXPECT_EQ(references[0]->node_ref, 5);  // the flag asks for nothing
  EXPECT_EQ(references[0]->resolved, 0u);

  model->model_flags = ModelRecord::kHasNodeReferences;
  // The keys already hold addresses from the attach, so 0 is passed to leave them alone.
  // Relocating again would add the header's address a second time, which the check of the first
  // track's keys at the end would show.
  RegisterAnimation(first, model, 0);  // already relocated
  EXPECT_EQ(references[0]->node_ref, 50);
  EXPECT_EQ(references[0]->resolved, 1u);
  EXPECT_EQ(references[1]->node_ref, 4);
  EXPECT_EQ(references[2]->node_ref, 256 + 4);
  EXPECT_EQ(references[2]->resolved, 0u);
  EXPECT_EQ(model->animation->animation_count, 3);
  EXPECT_EQ(first->tracks[0]->keys, first.As<AnimationKey>(0xA0));
}

TEST_F(Animation, ASingleAnimationBringsItsOwnBlockAndPartsAndAlwaysResolves) {
  const Ptr<AnimationSet> set = TwoAnimationSet();
  const Ptr<Ptr<void>> cursor = New<Ptr<void>>();
  *cursor = Ptr<void>(0x01B00008);
  // A leftover part pointer must not count as an array of the model's own here: this call replaces
  // it with parts taken from the cursor.
  model->parts = Ptr<ModelPart>(0x1234000);
  const Ptr<NodeReference> references = New<NodeReference>(1);
  model->node_references = references;
  model->shape_count = 1;
  references->node_ref = 4;
  // The second animation is the last in the set, so the byte after it is also the set's end.
  EXPECT_EQ(AttachSingleAnimation(second, model, cursor), set_end);
  EXPECT_EQ(model->animation, Ptr<AnimationState>(0x01B00010));
  EXPECT_EQ(model->parts, Ptr<ModelPart>(0x01B00310));
  EXPECT_EQ(*cursor, Ptr<void>(0x01B00310 + 0x300));
  EXPECT_EQ(model->animation->current_animation, 0);
  // The reference is resolved although kHasNodeReferences was not set on the model, unlike in
  // AttachAnimationSet.
  EXPECT_EQ(references->node_ref, 40);
  EXPECT_EQ(second->tracks[0]->keys, second.As<AnimationKey>(0xA0));
  // All memory came from the cursor passed in, so the shared pool has not moved.
  EXPECT_EQ(pool->cursor, Ptr<void>(0x01A00004));
  (void)set;
}

TEST_F(Animation, TheGuardsPrintAndReturnTheirSecondArgument) {
  const auto& prints = Stub(PrintFormat);
  const Ptr<AnimationSet> set = TwoAnimationSet();
  // The guard returns the set itself instead of its end, and the model stays without a state
  // block. With ReturnOne stubbed, the same call below goes through and returns the end.
  EXPECT_EQ(AttachAnimationSetChecked(0, set, model, 1), set);
  EXPECT_EQ(RegisterAnimationChecked(0, first, model, 1), first);
  EXPECT_THAT(prints, ElementsAre(FieldsAre(Ptr<char>(0x4C9AC8), testing::_),
                                  FieldsAre(Ptr<char>(0x4C9AB0), testing::_)));
  EXPECT_FALSE(model->animation);
  Stub(ReturnOne);
  EXPECT_EQ(AttachAnimationSetChecked(0, set, model, 1), set_end);
}

TEST_F(Animation, HermiteWeightsFollowTheCubicCurve) {
  const Ptr<Vec4> out = New<Vec4>();
  // Each of the first three components isolates one weight of the curve: x that of p0, y that of
  // p1 and z that of m0. The 2s in m1 add twice its own weight to all three.
  const Ptr<Vec4> p0 = NewVector(1, 0, 0, 0), p1 = NewVector(0, 1, 0, 0);
  const Ptr<Vec4> m0 = NewVector(0, 0, 1, 0), m1 = NewVector(2, 2, 2, 0);
  HermiteBlend(out, p0, p1, m0, m1, GuestFloat(0.5));
  // At 0.5 the weights are 0.5, 0.5, 0.125 and -0.125. The fourth output is not blended from the
  // inputs, whose fourth components are all 0; it receives the weight of m1, t * t * t - t * t.
  EXPECT_THAT(HostFloats(out), ElementsAre(0.5 - 0.25, 0.5 - 0.25, 0.125 - 0.25, -0.125));
  for (const double t : {0.0, 0.3, 1.0}) {
    HermiteBlend(out, p0, p1, m0, m1, GuestFloat(t));
    EXPECT_THAT(
        HostFloats(out),
        Pointwise(FloatNear(1e-6f),
                  std::vector<double>{host::Hermite(1, 0, 0, 2, t), host::Hermite(0, 1, 0, 2, t),
                                      host::Hermite(0, 0, 1, 2, t), t * t * t - t * t}))
        << t;
  }
}

// One part along three keys at frames 0, 10 and 20, with tangents on the position.
class Playback : public Animation {
 protected:
  Playback() {
    const Ptr<u8> at = NewBytes(0x400).As<u8>();
    PlantAnimation(at, 24,
                   {{.keys = {{0, 10, {0, 0, 0, 1}, {0, 0, 0, 0}, {5, 0, 0, 0}},
                              {10, 10, {10, 20, 0, 1}, {1, 2, 0, 0}, {0, 5, 0, 0}},
                              {20, 4, {30, 20, 0, 1}, {2, 2, 0, 0}}}}});
    model->model_flags = 0;
    const Ptr<AnimationSet> set = NewBytes(0x20).As<AnimationSet>();
    // Attaching an empty set only gives the model its state block. The registration that follows
    // adds the one animation and takes the part array, so the part pointer can be read only after
    // it.
    set->animation_count = 0;
    AttachAnimationSet(set.As<u8>(), model, 0);
    RegisterAnimation(at.As<AnimationHeader>(), model, 1);
    part = model->parts;
  }

  // The argument is a number of calls, not a target frame. From a fresh start, 16 calls evaluate
  // frames 0 to 15 and leave the counter at 16; a further call with 1 evaluates just frame 16.
  void AdvanceTo(u32 frames) {
    for (u32 i = 0; i < frames; ++i) AdvanceAnimation(model);
  }

  Ptr<ModelPart> part;
};

TEST_F(Playback, EachFrameEvaluatesTheSegmentThatHoldsItAlongItsCurves) {
  AdvanceTo(16);  // frames 0 to 15; frame 15 lies in the segment from key 1
  // Frame 15 is 5 frames into the 10-frame span of key 1. There x is halfway between 10 and 30,
  // while y rises from 20 to 20.625 through key 1's outgoing tangent of 5. The rotation has no
  // tangents.
  const double t = 0.5;
  EXPECT_THAT(HostFloats(part->translation),
              Pointwise(FloatNear(1e-4f),
                        std::vector<double>{host::Hermite(10, 30, 0, 0, t),
                                            host::Hermite(20, 20, 5, 0, t), 0, t * t * t - t * t}));
  EXPECT_THAT(HostFloats(part->angles),
              Pointwise(FloatNear(1e-5f), std::vector<double>{host::Hermite(1, 2, 0, 0, t), 2, 0,
                                                              t * t * t - t * t}));
  EXPECT_EQ(part->key_index, 1);
  EXPECT_EQ(model->animation->frame_counter, 16);

  AdvanceTo(1);  // frame 16 lies at t = 0.6 of the same segment
  EXPECT_NEAR(HostFloats(part->translation)[0], host::Hermite(10, 30, 0, 0, 0.6), 1e-4);
}

TEST_F(Playback, PastTheLastKeyThePoseHoldsAndTheCounterWrapsAfterTheLength) {
  // Twenty calls evaluate frames 0 to 19, so the held pose is that of frame 19, at 0.9 of the last
  // segment, and not that of the key at frame 20.
  AdvanceTo(20);
  const std::vector<float> held = HostFloats(part->translation);
  EXPECT_EQ(IsAnimationDone(model), 0);
  AdvanceTo(4);  // frames 20 to 23 pass the last key
  EXPECT_EQ(HostFloats(part->translation), held);
  EXPECT_EQ(part->key_index, 0);
  EXPECT_EQ(model->animation->frame_counter, 24);
  EXPECT_EQ(IsAnimationDone(model), 1);
  // The counter may stand at the length, 24, and that is when the animation counts as done. Only
  // the next call takes it to 0.
  AdvanceTo(1);
  EXPECT_EQ(model->animation->frame_counter, 0);
  EXPECT_EQ(IsAnimationDone(model), 0);
}

TEST_F(Playback, LockedPartsKeepTheirPoseAndAChosenAnimationStartsAtFrameZero) {
  // No curve of this animation gives 9 in all four components, so any write to the locked part
  // would show.
  PlantFloats(part->translation, {9, 9, 9, 9});
  part->animation_locked = 1;
  AdvanceTo(5);
  EXPECT_THAT(HostFloats(part->translation), ElementsAre(9, 9, 9, 9));
  part->animation_locked = 0;
  // A stale key index shows that SetAnimation resets the parts' place along the keys as well as
  // the frame counter.
  part->key_index = 1;
  SetAnimation(model, 0x100);  // the low byte: animation 0
  EXPECT_EQ(model->animation->current_animation, 0);
  EXPECT_EQ(model->animation->frame_counter, 0);
  EXPECT_EQ(part->key_index, 0);
  AdvanceTo(1);  // frame 0 is key 0's own: the segment from it, at t = 0
  EXPECT_EQ(part->key_index, 0);
  // Key 0 has a 1 in its fourth component, but an evaluated translation holds t * t * t - t * t
  // there, which is 0 at t = 0.
  EXPECT_THAT(HostFloats(part->translation), ElementsAre(0, 0, 0, 0));
}

TEST_F(Playback, PosingBuildsEachPartUnderItsParentAndTheModel) {
  const Ptr<AnimationSet> set = TwoAnimationSet();
  const Ptr<ModelRecord> tree = New<ModelRecord>();
  AttachAnimationSet(set.As<u8>(), tree, 1);
  PlantFloats(tree->matrix, host::Flat(host::Moved(100, 0, 0)));
  // Local matrices as plain moves to the part's translation, worked out by the stub.
  Stub(BuildNodeLocalMatrix, [](Ptr<ModelRecord>, Ptr<ModelPart> p, Ptr<Matrix4> m) {
    const std::vector<float> at = HostFloats(p->translation);
    PlantFloats(m, host::Flat(host::Moved(at[0], at[1], at[2])));
  });
  AdvanceAnimationAndPose(tree);
  const Ptr<ModelPart> parts = tree->parts;
  // Part 0 at (2, 0, 0); parts 1 and 2 are its children.
  EXPECT_THAT(HostFloats(parts[0]->node_matrix, 16), Is(host::Moved(102, 0, 0)));
  // Part 1 moves by (0, 2, 0) under part 0 at (102, 0, 0). Part 2 is its sibling, so the matrix
  // below shows no share of part 1's move in y.
  EXPECT_THAT(HostFloats(parts[1]->node_matrix, 16), Is(host::Moved(102, 2, 0)));
  EXPECT_THAT(HostFloats(parts[2]->node_matrix, 16), Is(host::Moved(102, 0, 2)));
  EXPECT_EQ(tree->animation->frame_counter, 1);
}

TEST_F(Playback, EffectKeysStartTheirEffectAtThePartsPlaceInTheWorld) {
  const Ptr<u8> at = NewBytes(0x800).As<u8>();
  std::vector<TrackSpec> tracks(4);
  for (TrackSpec& track : tracks) track.keys = {{0, 4, {0, 0, 0, 1}, {0, 0, 0, 0}}};
  // Only this track gets a second key, so its first key is not also its last and can start an
  // effect.
  tracks[2].keys.push_back({4, 4, {0, 0, 0, 1}, {0, 0, 0, 0}});
  tracks[1].node_id = tracks[2].node_id = tracks[3].node_id = AnimationTrack::kEffectTrack;
  PlantAnimation(at, 10, tracks);
  const Ptr<ModelRecord> effects = New<ModelRecord>();
  const Ptr<AnimationSet> set = NewBytes(0x20).As<AnimationSet>();
  AttachAnimationSet(set.As<u8>(), effects, 0);
  RegisterAnimation(at.As<AnimationHeader>(), effects, 1);
  const Ptr<AnimationTrack> planted = at.As<AnimationHeader>()->tracks;
  planted[1]->keys->effect_value = 3.0f;  // part 1 never spawns
  planted[2]->keys[0]->effect_value = 3.0f;
  planted[2]->keys[1]->effect_value = 3.0f;  // the last key: never
  planted[3]->keys->effect_value = 1.0f;     // not above 1
  KeyEffectScale = 2.5f;
  Stub(BuildNodeLocalMatrix);
  const auto& spawns = Stub(SpawnEffect);
  effects->parts[2]->node_matrix->translation->x = 7.0f;
  // Eleven calls run through every frame of the animation, length 10 included. The single spawn
  // expected below means that a key fires once and not on each frame of its segment.
  for (i32 frame = 0; frame <= 10; ++frame) AdvanceAnimationWithEffects(effects);
  ASSERT_EQ(spawns.size(), 1u);
  const auto& [id, side, owner, damage, position, rotation, scale, extra, word] = spawns[0];
  EXPECT_EQ(id, 5);  // 2.5 x (3 - 1)
  // The effect takes the address of the translation row in the part's matrix.
  EXPECT_EQ(position, &effects->parts[2]->node_matrix->translation);
  EXPECT_THAT(HostFloats(rotation), ElementsAre(0, 0, 0, 1));
  EXPECT_EQ(side, 0);
  EXPECT_EQ(word, 0);
}

TEST_F(Animation, ARangeOfPartsGetsTheMasksLowByte) {
  model->parts = New<ModelPart>(4);
  // Both ends of the range are included, and 0x1F4 is cut to its low byte, 0xF4. A range whose
  // start lies behind its end, as in the later call, changes no part.
  SetPartRangeAnimationMask(model, 1, 2, 0x1F4);
  EXPECT_EQ(model->parts[0]->channel_mask, 0);
  EXPECT_EQ(model->parts[1]->channel_mask, 0xF4);
  EXPECT_EQ(model->parts[2]->channel_mask, 0xF4);
  SetPartRangeAnimationMask(model, 3, 2, 1);
  EXPECT_EQ(model->parts[3]->channel_mask, 0);
}

// Fixture for the matrix walk alone, without animations: four unlinked nodes and a parent that is
// turned as well as moved, so a product taken in the wrong order gives a different matrix.
class NodeTree : public GameTest {
 protected:
  NodeTree() {
    PlantFloats(Ptr<void>(0x4D6DC8), {kPi, 2 * kPi});
    PlantFloats(IdentityMatrix, host::Flat(host::Identity()));
    PlantFloats(parent, host::Flat(host::Product(host::Turn(1, 0.25), host::Moved(5, 6, 7))));
  }

  // The parameters come as x, y, z, but the turns are applied as x, z, y and the move comes last.
  // In these products the left factor acts first, so a parent's matrix always goes on the right.
  static Rows Local(double x, double y, double z, std::array<double, 3> at) {
    return host::Product(
        host::Product(host::Product(host::Turn(0, x), host::Turn(2, z)), host::Turn(1, y)),
        host::Moved(at[0], at[1], at[2]));
  }

  const Ptr<ModelPart> nodes = New<ModelPart>(4);
  const Ptr<Matrix4> parent = New<Matrix4>();
};

TEST_F(NodeTree, ANodeTurnsAboutXThenZThenYMovesAndGoesUnderItsParent) {
  PlantFloats(nodes->angles, {0.3, 0.7 + 2 * kPi, -0.4, 0});  // y is a whole turn on
  // The 9 in the fourth word must not enter the matrix; the expected value uses only the first
  // three.
  PlantFloats(nodes->translation, {1, 2, 3, 9});
  UpdateNodeMatrix(nodes, parent);
  const Rows expected = host::Product(Local(0.3, 0.7, -0.4, {1, 2, 3}),
                                      host::Product(host::Turn(1, 0.25), host::Moved(5, 6, 7)));
  EXPECT_THAT(HostFloats(nodes->node_matrix, 16), Is(expected));
}

TEST_F(NodeTree, ChildrenGoUnderTheirParentsFinalMatrixAndSiblingsUnderTheSameParent) {
  // 0 has child 1; 1 has sibling 2 and child 3.
  nodes[0]->first_child = nodes + 1;
  nodes[1]->next_sibling = nodes + 2;
  nodes[1]->first_child = nodes + 3;
  const double angles[4][3] = {{0.1, 0.2, 0.3}, {0.5, 0, 0}, {0, 0, 1.0}, {0, -0.6, 0}};
  for (i32 i = 0; i < 4; ++i) {
    PlantFloats(nodes[i]->angles, {angles[i][0], angles[i][1], angles[i][2], 0});
    // Node i moves by i along x, so each node's place in the result can be told from the others,
    // and node 0 is only turned.
    PlantFloats(nodes[i]->translation, {1.0 * i, 0, 0, 1});
  }
  UpdateNodeTree(nodes, parent);
  const Rows top = host::Product(host::Turn(1, 0.25), host::Moved(5, 6, 7));
  const Rows root = host::Product(Local(0.1, 0.2, 0.3, {0, 0, 0}), top);
  const Rows child = host::Product(Local(0.5, 0, 0, {1, 0, 0}), root);
  EXPECT_THAT(HostFloats(nodes[0]->node_matrix, 16), Is(root));
  EXPECT_THAT(HostFloats(nodes[1]->node_matrix, 16), Is(child));
  // Node 2 hangs under node 0's matrix and not under that of node 1, although the walk reaches it
  // through node 1's sibling link.
  EXPECT_THAT(HostFloats(nodes[2]->node_matrix, 16),
              Is(host::Product(Local(0, 0, 1.0, {2, 0, 0}), root)));
  EXPECT_THAT(HostFloats(nodes[3]->node_matrix, 16),
              Is(host::Product(Local(0, -0.6, 0, {3, 0, 0}), child)));
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// A model of two parts with three animations: 0 and 1 of one key each (lengths 10 and 100),
// and 2 whose part 0 moves along x from 0 to 40 over frames 0 to 4 (length 60).
class Channels : public Animation {
 protected:
  Channels() {
    const Ptr<AnimationSet> set = NewBytes(0x1000).As<AnimationSet>();
    set->animation_count = 3;
    Ptr<u8> at = set.As<u8>(0x40);
    at = PlantAnimation(at, 10,
                        {{.keys = {{0, 1, {8, 0, 0, 1}, {0.5, 0, 0, 0}}}},
                         {.keys = {{0, 1, {0, 8, 0, 1}, {3.5 * kPi, 0, 0, 0}}}}});
    at = PlantAnimation(at, 100, {{.keys = {{0, 1, {1, 1, 1, 1}, {0, 0, 0, 0}}}}, {}});
    PlantAnimation(at, 60,
                   {{.keys = {{0, 4, {0, 0, 0, 1}, {0, 0, 0, 0}, {40, 0, 0, 0}, {0, 0, 0, 0}},
                              {4, 4, {40, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {40, 0, 0, 0}}}},
                    {}});
    AttachAnimationSet(set.As<u8>(), model, 1);
    parts = model->parts;
    // Both parts join the channel of bit 1 with no animation running, so the first start in a test
    // counts as a new one.
    for (i32 i = 0; i < 2; ++i) {
      parts[i]->channel_mask = 1;
      parts[i]->channel_animation = ModelPart::kNoAnimation;
    }
    // Each axis gets the range from -pi to pi with a period of 2 * pi on either side.
    for (i32 c = 0; c < 3; ++c) {
      PlantFloats(&ChannelAngleRanges[c], {kPi, 2 * kPi, -kPi, 2 * kPi});
    }
    // Attaching leaves part 0 in the last animation's pose. Clearing it gives the blends a known
    // start at zero.
    PlantFloats(parts[0]->translation, {0, 0, 0, 0});
    PlantFloats(parts[0]->angles, {0, 0, 0, 0});
  }

  std::vector<u16> Frames(i32 evaluations) {
    std::vector<u16> frames;
    for (i32 i = 0; i < evaluations; ++i) {
      // The frame is noted before the evaluation moves it on, so the list holds the frames that
      // the evaluations start from.
      frames.push_back(parts[0]->channel_frame);
      EvaluateAnimationAllParts(model);
    }
    return frames;
  }

  Ptr<ModelPart> parts;
};

TEST_F(Channels, ALinearBlendCoversTheDistanceInEqualSteps) {
  EXPECT_EQ(PlayAnimation(model, 0, 4, 1), 0);
  // On this curve the weight is one over the steps left, 1/4, 1/3, 1/2, 1, taken of the distance
  // still to go. From 0 to 8 that gives 2, then 2 + 6/3 = 4, then 6, then 8.
  parts[0]->blend_curve = 1;
  std::vector<float> xs, weights;
  for (i32 i = 0; i < 5; ++i) {
    EvaluateAnimationAllParts(model);
    xs.push_back(HostFloats(parts[0]->translation)[0]);
    weights.push_back(HostFloat(parts[0]->blend_weight));
  }
  EXPECT_THAT(xs, Pointwise(FloatNear(1e-5f), std::vector<float>{2, 4, 6, 8, 8}));
  EXPECT_THAT(weights,
              Pointwise(FloatNear(1e-6f), std::vector<float>{0.25f, 1 / 3.0f, 0.5f, 1, 1}));
  EXPECT_EQ(parts[0]->blend_step, 4);
  EXPECT_EQ(HostFloats(parts[0]->translation)[3], 0);  // the fourth words stay
}

TEST_F(Channels, TheBlendCurvesGiveTheirWeights) {
  struct Case {
    i8 curve;
    i32 length;
    std::vector<float> weights;
  };
  // Curve 2 follows 3s^2 - 2s^3. At s = 1/4 this is 10/64, and at 1/2 it is 32/64. The second
  // weight is the share of what is left, (32 - 10) / (64 - 10) = 22/54. Curve 0 uses s itself as
  // the weight, and a length of 0 gives full weight at once.
  for (const Case& c : {Case{2, 4, {10 / 64.0f, 22 / 54.0f}}, Case{2, 2, {0.5f, 1}},
                        Case{0, 4, {0.25f, 0.5f, 0.75f, 1, 1}}, Case{1, 0, {1, 1}}}) {
    // The parts are moved to another animation first. Otherwise the next start would find
    // animation 0 already running and let it go on.
    SetAnimationAllParts(model, 1, 1);
    PlayAnimation(model, 0, c.length, 1);
    parts[0]->blend_curve = c.curve;
    std::vector<float> weights;
    for (size_t i = 0; i < c.weights.size(); ++i) {
      EvaluateAnimationAllParts(model);
      weights.push_back(HostFloat(parts[0]->blend_weight));
    }
    EXPECT_THAT(weights, Pointwise(FloatNear(1e-6f), c.weights)) << int{c.curve} << " " << c.length;
  }
}

TEST_F(Channels, FramesStopAtTheLengthOrLoopToZero) {
  PlayAnimation(model, 0, 0, 0);
  EXPECT_THAT(Frames(13), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10));
  SetAnimationAllParts(model, 1, 1);
  // With a step of 3 the frame after 9 would be 12, past the length of 10. It restarts at 0, and
  // the overshoot of 2 is not carried over.
  StartPartAnimation(model, 1, 0, 0, 3, 0, 1);
  EXPECT_THAT(Frames(6), ElementsAre(0, 3, 6, 9, 0, 3));
  EXPECT_EQ(IsFirstChannelFinished(model), 0);
}

TEST_F(Channels, AnglesComeBackIntoTheirRangeAWholePeriodAtATime) {
  PlayAnimation(model, 0, 0, 1);
  EvaluateAnimationAllParts(model);
  // The key gives 3.5 * pi. Taking off 2 * pi twice passes 1.5 * pi and ends at -0.5 * pi, inside
  // the range; a single period would not be enough.
  EXPECT_NEAR(HostFloats(parts[1]->angles)[0], -0.5 * kPi, 1e-5);
  EXPECT_NEAR(HostFloats(parts[0]->angles)[0], 0.5, 1e-6);
}

TEST_F(Channels, PartsOutsideTheChannelsOrWithoutKeysAreLeftAlone) {
  const auto& prints = Stub(PrintFormat);
  PlayAnimation(model, 1, 0, 1);  // part 1's track has no keys at all
  // Part 0 leaves the channel being evaluated, so it keeps its pose. Part 1 is in it but has no
  // keys, which prints one message and leaves its frame at 0.
  parts[0]->channel_mask = 2;
  EvaluateAnimationParts(model, 1);
  EXPECT_THAT(HostFloats(parts[0]->translation), ElementsAre(0, 0, 0, 0));
  EXPECT_EQ(parts[1]->channel_frame, 0);
  EXPECT_THAT(prints, ElementsAre(FieldsAre(Ptr<char>(0x4C9AE0), testing::_)));
  parts[1]->channel_mask = 0;
  EvaluateAnimationAllParts(model);  // a mask of 0 is never evaluated
  EXPECT_EQ(prints.size(), 1u);
}

TEST_F(Channels, ATrackWithoutKeyCountTakesItsRestVectors) {
  const Ptr<AnimationTrack> track = model->animation->track_table[0];
  // The keys pointer stays set; only the count is 0. Unlike a track with no keys at all, this one
  // still poses its part and moves the frame on. The rest position's fourth word, 6, is not
  // copied.
  track->key_count = 0;
  PlantFloats(track->rest_position, {3, 4, 5, 6});
  PlayAnimation(model, 0, 0, 1);
  EvaluateAnimationAllParts(model);
  EXPECT_THAT(HostFloats(parts[0]->translation), ElementsAre(3, 4, 5, 0));
  EXPECT_EQ(parts[0]->channel_frame, 1);
}

TEST_F(Channels, AStartSetsFrameLengthAndBlendUnlessThePartPlaysItAlready) {
  // Part 1 leaves channel 1, so the calls up to the last one start part 0 alone.
  parts[1]->channel_mask = 2;
  // 250 on a length of 100: 50 with a loop, 100 without.
  EXPECT_EQ(PlayAnimationFrom(model, 1, 250, 0, 1), 1);
  EXPECT_EQ(parts[0]->channel_frame, 50);
  EXPECT_EQ(model->channel_animations[0], 1);
  SetAnimationAllParts(model, 0, 0);
  PlayAnimationFrom(model, 1, 250, 0, 0);
  EXPECT_EQ(parts[0]->channel_frame, 100);

  // Frame 30 of 60 goes to 50 of 100 in phase.
  SetAnimationAllParts(model, 2, 0);
  // The phase is kept as a share of the length: 30 / 60 * 100 = 50.
  parts[0]->channel_frame = 30;
  EXPECT_EQ(PlayAnimationInPhase(model, 1, 5, 0), 0);
  EXPECT_EQ(parts[0]->channel_frame, 50);
  EXPECT_EQ(parts[0]->blend_length, 5);

  // Asked again, the running animation goes on; only its blend length, loop and step change.
  parts[0]->blend_step = 3;
  // The answer tells whether the blend is over. Step 3 is past the new blend length of 2, so it is
  // 1, whereas the fresh blend of 5 above gave 0.
  EXPECT_EQ(PlayAnimationKeep(model, 1, 2, 1), 1);
  EXPECT_EQ(parts[0]->channel_frame, 50);
  EXPECT_EQ(parts[0]->blend_step, 3);
  EXPECT_EQ(parts[0]->channel_step, 0);
  EXPECT_EQ(parts[0]->channel_loop, 1);
  // A blend length of -1 stands for the length of the running animation, here 100. That makes the
  // blend unfinished again at step 3.
  EXPECT_EQ(PlayAnimationMasked(model, 1, 1, -1, 0), 0);  // 3 of 100 blended
  EXPECT_EQ(parts[0]->blend_length, 100);                 // the channel's length
  EXPECT_EQ(parts[0]->blend_step, 3);

  parts[1]->animation_locked = 1;
  parts[1]->channel_frame = 7;
  // The mask covers the bits of both parts, but the locked part 1 keeps its frame 7. Only part 0
  // starts animation 0, at frame 4.
  PlayAnimationMaskedFrom(model, 0x103, 0, 4, 0, 0);
  EXPECT_EQ(parts[1]->channel_frame, 7);
  EXPECT_EQ(parts[0]->channel_frame, 4);
  EXPECT_EQ(model->channel_animations[0], 0);
}

TEST_F(Channels, InvalidStartsAreAnsweredNotReported) {
  EXPECT_EQ(StartPartAnimation(nullptr, 1, 0, 0, 1, 0, 0), 0);
  // Only animations 0 to 2 exist, so -1 and 3 are both out of range. The answers differ between
  // the functions, 1 here and 0 from SetAnimationAllParts, so no single value marks a refused
  // start.
  EXPECT_EQ(StartPartAnimation(model, 1, -1, 0, 1, 0, 0), 1);
  EXPECT_EQ(StartPartAnimation(model, 1, 3, 0, 1, 0, 0), 1);
  EXPECT_EQ(SetAnimationAllParts(model, 3, 0), 0);
  EXPECT_EQ(HoldAnimationEndPose(model, -1, 0), 0);
  EXPECT_EQ(IsPartAnimationFinished(model, 0, 3), 1);
  EXPECT_EQ(parts[0]->channel_animation, ModelPart::kNoAnimation);
}

TEST_F(Channels, AnAnimationIsFinishedOnceItsFramesAndBlendAreDone) {
  // The frame goes straight to the length of 10, yet the animation is not finished until the two
  // blend steps have been evaluated too.
  HoldAnimationEndPose(model, 0, 2);
  EXPECT_EQ(parts[0]->channel_frame, 10);
  EXPECT_EQ(IsFirstChannelAnimationFinished(model, 0), 0);  // blending
  EvaluateAnimationAllParts(model);
  EvaluateAnimationAllParts(model);
  EXPECT_EQ(IsFirstChannelAnimationFinished(model, 0), 1);
  EXPECT_EQ(IsFirstChannelFinished(model), 1);
  EXPECT_EQ(IsChannelAnimationFinished(model, 8), 1);
  PlayAnimation(model, 1, 0, 0);
  EXPECT_EQ(IsFirstChannelFinished(model), 0);
  EXPECT_EQ(IsPartAnimationFinished(model, 8, 1), 1);  // no part has bit 8
}

TEST_F(Channels, TheStepDeltaIsHowFarPartZerosTrackMovesOnTheNextFrame) {
  const Ptr<Vec4> delta = NewVector(9, 9, 9, 9);
  AnimationStepDelta(model, delta);
  EXPECT_THAT(HostFloats(delta), ElementsAre(9, 9, 9, 9));  // no channel animation
  PlayAnimation(model, 2, 0, 0);
  // Frame 1 of the 4-frame segment is t = 0.25 and the next frame is 0.5. On this straight curve x
  // moves from 10 to 20, a delta of 10.
  parts[0]->channel_frame = 1;
  AnimationStepDelta(model, delta);
  const double dx = host::Hermite(0, 40, 40, 40, 0.5) - host::Hermite(0, 40, 40, 40, 0.25);
  EXPECT_NEAR(HostFloats(delta)[0], dx, 1e-4);
  // The fourth component is not a difference, which would be about -0.078. It keeps the later
  // sample's own -0.125.
  EXPECT_NEAR(HostFloats(delta)[3], 0.125 - 0.25, 1e-6);  // h11 of the later sample
  // Frame 5 lies past the last key at frame 4, where the track no longer moves. The delta is
  // written as zeros, whereas without a channel animation it is left untouched.
  parts[0]->channel_frame = 5;
  AnimationStepDelta(model, delta);
  EXPECT_THAT(HostFloats(delta), ElementsAre(0, 0, 0, 0));
}

TEST_F(Channels, BlendingIntoAnAnimationMovesAShareOfWhatIsLeftUntilItSettles) {
  PlantFloats(BlendSettleAngle, {-0.01, 0.01});
  PlantFloats(LimitedBlendSettleAngle, {-0.01, 0.01});
  // The 5s in the fourth words show how these are treated: they become the key's 7 and 1 outright,
  // where a blend by 0.25 would give 5.5 and 4.
  PlantFloats(parts[1]->angles, {0, 0, 0, 5});
  PlantFloats(parts[1]->translation, {0, 0, 0, 5});
  const Ptr<AnimationTrack> tracks = model->animation->track_table[0];
  PlantFloats(tracks[1]->keys->rotation, {0.5, 0, 0, 7});
  // The counter must stay at 3 while the pose is still on its way. It goes back to 0 only once the
  // blend has settled and the animation becomes the current one.
  model->animation->frame_counter = 3;

  // The low byte of 0x100 selects animation 0. A quarter of the way from 0 to 0.5 gives 0.125, and
  // a quarter of 8 gives 2.
  EXPECT_EQ(BlendIntoAnimation(model, 0x100, GuestFloat(0.25)), 0);
  EXPECT_THAT(HostFloats(parts[1]->angles), ElementsAre(0.125, 0, 0, 7));
  EXPECT_THAT(HostFloats(parts[1]->translation), ElementsAre(0, 2, 0, 1));
  EXPECT_EQ(model->animation->frame_counter, 3);

  PlantFloats(parts[1]->angles, {0, 0, 0, 5});
  // A quarter of the remaining 0.5 would be 0.125 again, but the limits cut the step of the angle
  // to 0.0625.
  EXPECT_EQ(BlendIntoAnimationLimited(model, 0, GuestFloat(0.25), GuestFloat(-0.0625),
                                      GuestFloat(0.0625)),
            0);
  EXPECT_THAT(HostFloats(parts[1]->angles), ElementsAre(0.0625, 0, 0, 7));

  // A share of 1 covers all that is left in one call, so the differences fall within the settling
  // range and the call answers 1.
  EXPECT_EQ(BlendIntoAnimation(model, 0, GuestFloat(1)), 1);
  EXPECT_EQ(model->animation->current_animation, 0);
  EXPECT_EQ(model->animation->frame_counter, 0);
}

}  // namespace
}  // namespace lifted
