// VU1 at 0x1000: the lit vertex program from its set-up. It multiplies the matrices at quadwords
// 0-7 (A x B into quadwords 8-11), kicks the game's packet at quadword 21, and ends at once when
// the exit word (quadword 7's w) lies in 0x7FFF-0xFFFE. With a positive point-light count at
// quadword 64 it moves the four lights at 65-68 into B's space (69 copies 64; 74-77 the lights,
// 78-81 their colours). Then it forms the normal matrix D x B, loads the light colours and A x B
// and sets the loop's constants; from 0x12C8 on it is the lit vertex program started at 0x1810,
// whose blocks go on with it.
//
//   0x1000-0x10D0  A x B, the kick, the exit word and the light count; two branches   (27 pairs)
//   0x10D8-0x1228  the point lights                                                   (43)
//   0x1230-0x12C0  the fourth light's z and w, D x B, the constants                   (19)
//   0x12C8-...     the batch's set-up, the vertex loop, the point-light pass, the kicks
//
// Every pair is carried out as the interpreter does it (pair_steps.h), with its waits, its settle
// and the interpreter's own operations. Those clamp every operand to the largest finite magnitude,
// so the natives of a run that arrives at 0x1230 from elsewhere compute what the warm ones do.
#include <array>

#include "runtime/vu/native/natives.h"
#include "runtime/vu/native/pair_forms.h"
#include "runtime/vu/native/set_up_steps.h"

namespace ps2host {
namespace {

using namespace native;
using enum VuOperation;
using vu::kXyzw;

constexpr u32 kStart = 0x1000, kLightsDone = 0x1230, kBatch = 0x12C8, kEnd = 0x1800;
// The guards: all of 0x1000-0x1228 even where a branch leaves sooner, and 0x1230-0x1370.
constexpr u64 kSetUpPairs = 70, kLightsDonePairs = 41;
constexpr u64 kToSkip = 25, kToLightsDone = 27, kLightsPairs = 43, kConstantsPairs = 19;
constexpr u32 kI1024 = 0x44800000, kI255 = 0x437F0000, kI2Pow24 = 0x4B800000;
constexpr u32 kI2048 = 0x45000000;

template <bool kFast>
struct LitFromSetUp : PairForms<kFast> {
  using Forms = PairForms<kFast>;
  using SetUps = SetUpSteps<kFast>;
  using Forms::FmacAlone, Forms::FmacAndLoad, Forms::FmacAndLoadStep, Forms::FmacAndStore,
      Forms::FmacThenI, Forms::Fm, Forms::LeavesAfter, Forms::Upper;

  // The batch's set-up at 0x12C8 and all that follows are the blocks of the program at 0x1810.
  static void Batch(Vu& unit, VuRunState& state, u64 max_pairs) {
    (kFast ? Native1810_12C8_B : Native1810_12C8_A)(unit, state, max_pairs);
  }

  // 0x1000: SUB VF19, VF00, VF00 and LQ VF01, 0(VI00); then the rest.
  static void Start(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kSetUpPairs)) return;
    SetUps::ClearAndLoadFirstColumn(unit);
    if (LeavesAfter(unit, state, {.address = kStart})) return;
    if (!Products(unit)) {
      state.address = kEnd;  // the exit word: 0x1800 ends the program
      state.pairs += kToSkip;
      return NativeAt1800(unit, state, max_pairs);
    }
    Begin(unit, {});  // 0x10C8: IBLEZ VI11, 0x1230
    const bool no_lights = static_cast<i16>(unit.Vi(11)) <= 0;
    Finish(unit);
    FmacAndLoad(unit, Copy(12, 7), 20, 4, 1);  // 0x10D0: the first light's position
    if (no_lights) {
      state.address = kLightsDone;
      state.pairs += kToLightsDone;
      return Block1230(unit, state, max_pairs);
    }
    SetUps::Lights(unit);
    state.address = kLightsDone;
    state.pairs += kToLightsDone + kLightsPairs;
    Block1230(unit, state, max_pairs);
  }

  // 0x1008-0x10C0, up to the delay pair of IBGEZ VI12, 0x1800. Returns whether the program goes
  // on past it.
  static bool Products(Vu& unit) {
    constexpr Column kAB1 = Times(6, 10), kAB2 = Times(7, 11), kAB3 = Times(8, 12);
    SetUps::LoadMatrices(unit);  // 0x1008: A into VF01-VF04, B into VF05-VF08
    Upper(unit, kAB1.x);         // 0x1048: the load pointer to quadword 8
    AddImmediate(unit, 5, 0, 8);
    Fm(unit, kAB1.x);
    Finish(unit);
    Upper(unit, kAB1.y);  // 0x1050: the exit word
    LoadInteger(unit, 12, 0, 7, kLaneW);
    Fm(unit, kAB1.y);
    Finish(unit);
    Upper(unit, kAB1.z);  // 0x1058: the point lights' block
    AddImmediate(unit, 4, 0, 0x40);
    Fm(unit, kAB1.z);
    Finish(unit);
    Upper(unit, kAB1.w, {{9, kXyzw}});  // 0x1060
    StoreAndStep(unit, 9, 3);
    Fm(unit, kAB1.w);
    Finish(unit);
    Upper(unit, kAB2.x);  // 0x1068: the game's packet
    AddImmediate(unit, 14, 0, 0x15);
    Fm(unit, kAB2.x);
    Finish(unit);
    FmacAndLoad(unit, kAB2.y, 20, 4, 0);  // 0x1070: the lights' header
    Upper(unit, kAB2.z);
    SubtractImmediate(unit, 12, 12, 0x7FFF);
    Fm(unit, kAB2.z);
    Finish(unit);
    Upper(unit, kAB2.w, {{10, kXyzw}});  // 0x1080
    StoreAndStep(unit, 10, 3);
    Fm(unit, kAB2.w);
    Finish(unit);
    FmacThenI(unit, kAB3.x, kI1024);       // 0x1088: the guard band's half-width
    FmacAndStore(unit, kAB3.y, 20, 4, 9);  // 0x1090: the header's copy at quadword 73
    Upper(unit, kAB3.z);                   // 0x1098
    unit.XgKick(unit.Vi(14));
    Fm(unit, kAB3.z);
    Finish(unit);
    Upper(unit, kAB3.w);  // 0x10A0: matrix D's pointer
    AddImmediate(unit, 2, 0, 0xC);
    Fm(unit, kAB3.w);
    Finish(unit);
    Upper(unit, PlusI(18, 18, kVuLaneW));  // 0x10A8: the light count
    LoadInteger(unit, 11, 4, 0, kLaneW);
    Fm(unit, PlusI(18, 18, kVuLaneW));
    Finish(unit);
    Upper(unit, Copy(10, 5), {{11, kXyzw}});  // 0x10B0: B0, B1 and B3 copied
    StoreAndStep(unit, 11, 3);
    Fm(unit, Copy(10, 5));
    Finish(unit);
    FmacAlone(unit, Copy(11, 6));  // 0x10B8: IBGEZ VI12, 0x1800
    const bool goes_on = static_cast<i16>(unit.Vi(12)) < 0;
    Upper(unit, Copy(13, 8), {{12, kXyzw}});  // 0x10C0
    StoreAndStep(unit, 12, 3);
    Fm(unit, Copy(13, 8));
    Finish(unit);
    return goes_on;
  }

  // 0x1230: MULw.w VF28, VF00, VF23 and LQ VF01, 0(VI02), the entry from elsewhere; then the rest.
  static void Entry(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kLightsDonePairs)) return;
    LightsDoneHead(unit);
    if (LeavesAfter(unit, state, {.address = kLightsDone})) return;
    ConstantsRest(unit, state, max_pairs);
  }
  static void LightsDoneHead(Vu& unit) {
    Upper(unit, LightOp(3, 6));
    const VuVector d0 = Load(unit, 2, 0);
    Fm(unit, LightOp(3, 6));
    Land(unit, 1, d0);
  }

  // The continuation block at 0x1230 of either mode, which the set-up goes on with either way.
  static void Block1230(Vu& unit, VuRunState& state, u64 max_pairs) {
    (kFast ? Rec6FastBlock1230 : Rec6ExactBlock1230)(unit, state, max_pairs);
  }

  // 0x1230-0x12C0 from a clean pair boundary, as the set-up reaches it on either way.
  static void Constants(Vu& unit, VuRunState& state, u64 max_pairs) {
    if (Refuses(state, max_pairs, kLightsDonePairs)) return;
    LightsDoneHead(unit);
    Finish(unit);
    ConstantsRest(unit, state, max_pairs);
  }

  // 0x1238-0x12C0: the fourth light's z into quadword 77, D x B0 ... D x B2 into VF05-VF07, the
  // light colours and A x B into VF08-VF11 and VF01-VF04, and the loop's constants.
  static void ConstantsRest(Vu& unit, VuRunState& state, u64 max_pairs) {
    FmacAndLoad(unit, LightOp(3, 7), 2, 2, 1);  // 0x1238: D into VF01-VF04
    FmacAndLoad(unit, LightOp(3, 8), 3, 2, 2);
    FmacAndLoad(unit, LightOp(3, 9), 4, 2, 3);
    constexpr Column kN0 = Times(5, 5), kN1 = Times(6, 6), kN2 = Times(7, 7);
    Upper(unit, kN0.x);  // 0x1250: the light colours from quadword 16
    AddImmediate(unit, 3, 0, 0x10);
    Fm(unit, kN0.x);
    Finish(unit);
    FmacAndLoadStep(unit, kN0.y, 8, 3);
    FmacAndLoadStep(unit, kN0.z, 9, 3);
    FmacAndStore(unit, kN0.w, 28, 4, 13);  // 0x1268: the fourth light to quadword 77
    FmacAndLoadStep(unit, kN1.x, 10, 3);
    FmacAndLoadStep(unit, kN1.y, 11, 3);
    Upper(unit, kN1.z);  // 0x1280
    AddImmediate(unit, 9, 0, 0);
    Fm(unit, kN1.z);
    Finish(unit);
    Upper(unit, kN1.w);
    AddImmediate(unit, 1, 0, 0);
    Fm(unit, kN1.w);
    Finish(unit);
    FmacThenI(unit, kN2.x, kI255);       // 0x1290
    FmacAndLoadStep(unit, kN2.y, 1, 5);  // 0x1298: A x B back into VF01-VF04
    FmacAndLoadStep(unit, kN2.z, 2, 5);
    FmacAndLoadStep(unit, kN2.w, 3, 5);
    FmacThenI(unit, PlusI(19, 19, kVuLanesXyzw), kI2Pow24);           // 0x12B0
    FmacThenI(unit, PlusI(17, 17, kVuLaneW), kI2048);                 // 0x12B8
    FmacAndLoadStep(unit, PlusI(18, 18, kVuLaneX | kVuLaneY), 4, 5);  // 0x12C0: the centre
    state.address = kBatch;
    state.pairs += kConstantsPairs;
    Batch(unit, state, max_pairs);
  }
};

}  // namespace

void Rec6ExactEntry1000(Vu& unit, VuRunState& state, u64 max_pairs) {
  LitFromSetUp<false>::Start(unit, state, max_pairs);
}
void Rec6FastEntry1000(Vu& unit, VuRunState& state, u64 max_pairs) {
  LitFromSetUp<true>::Start(unit, state, max_pairs);
}
void Rec6ExactBlock1230(Vu& unit, VuRunState& state, u64 max_pairs) {
  LitFromSetUp<false>::Constants(unit, state, max_pairs);
}
void Rec6FastBlock1230(Vu& unit, VuRunState& state, u64 max_pairs) {
  LitFromSetUp<true>::Constants(unit, state, max_pairs);
}
void Rec6ExactEntry1230(Vu& unit, VuRunState& state, u64 max_pairs) {
  LitFromSetUp<false>::Entry(unit, state, max_pairs);
}
void Rec6FastEntry1230(Vu& unit, VuRunState& state, u64 max_pairs) {
  LitFromSetUp<true>::Entry(unit, state, max_pairs);
}
void Rec6ExactJumpEntry1230(Vu& unit, VuRunState& state, u64 max_pairs) {
  LitFromSetUp<false>::Entry(unit, state, max_pairs);
}
void Rec6FastJumpEntry1230(Vu& unit, VuRunState& state, u64 max_pairs) {
  LitFromSetUp<true>::Entry(unit, state, max_pairs);
}

}  // namespace ps2host
