// The machine's derived values: each a response of a part value or of the machine's load.
#include "lifted/machine/stats/routines.h"

namespace lifted {

namespace {

// Both ceilings apply before the doubling at level 5, so there the stored gains can reach 768 and
// 384.
constexpr i32 kGainALimit = 384;
constexpr i32 kGainBLimit = 192;
constexpr u32 kDoubledGainsLevel = 5;
constexpr u32 kNetLevel = 3;

// The curve brings its own slope and bounds, so retuning a value means changing its curve rather
// than this call.
F32 Respond(F32 ratio, Ptr<ResponseCurve> curve) {
  return ClampedResponse(ratio, curve->slope, curve->low, curve->high);
}

// A part value over the curve's divisor.
F32 RespondTo(i32 value, Ptr<RatioCurve> curve) {
  return Respond(ToFloat(value) / curve->divisor, curve->curve);
}

// The total is the denominator, so a heavier machine gets a smaller ratio: a numerator of 100 over
// a total of 200 gives 0.5. capped_total must be filled in before the routines that use this run.
F32 TotalResponse(Ptr<MachineSpec> spec) {
  return Respond(Tuning()->total_numerator / ToFloat(spec->capped_total), Tuning()->total_curve);
}

}  // namespace

// An empty slot 7 counts as a part whose two values are 0: the game read them from address 0.
void ComputeNetCurveValues::Body(Ptr<MachineSpec> spec) {
  const Ptr<Slot7Block> slot7 = PartSlotPointers->slot7;
  const Ptr<RatioCurve> curves = Tuning()->net_curves;
  // An empty slot still goes through the curve, so rb and rc are then the curve's answers to a
  // ratio of 0, which need not be 0 themselves.
  const F32 rb = RespondTo(slot7 ? slot7->net_value_a.Load() : 0, &curves[0]);
  const F32 rc = RespondTo(slot7 ? slot7->net_value_b.Load() : 0, &curves[1]);
  const F32 rd = RespondTo(PartSlotPointers->slot6.Load()->net_deduction_value, &curves[2]);
  // One deduction is taken from both values, so a change to slot 6's figure moves the two
  // together.
  const F32 deduction = rd * Tuning()->net_deduction_scale;
  const F32 v = Tuning()->net_scale_a * rb - deduction;
  spec->net_curve_a = v;
  const F32 floor_a = Tuning()->net_floor_a;
  // The floor replaces the stored value only when it is greater: with a floor of 10, a v of 7 is
  // stored as 10 and a v of 12 stays.
  if (floor_a > v) spec->net_curve_a = floor_a;
  const F32 w = Tuning()->net_scale_b * rc - deduction;
  spec->net_curve_b = w;
  const F32 floor_b = Tuning()->net_floor_b;
  if (floor_b > w) spec->net_curve_b = floor_b;
  spec->overheat_limit = PartSlotPointers->slot1.Load()->overheat_limit;
  // Levels 0 to 2 keep a neutral factor of 1; the tuned factor starts at level 3.
  spec->heat_factor = spec->profile_level < kNetLevel ? 1.0f : Tuning()->net_level_factor.Load();
}

void ComputeRatioProductValues::Body(Ptr<MachineSpec> spec) {
  // The ratio is the one TotalResponse uses, but it goes through product_curve, so that helper
  // cannot stand in here.
  const F32 r1 =
      Respond(Tuning()->total_numerator / ToFloat(spec->capped_total), Tuning()->product_curve);
  const F32 ratio =
      ToFloat(PartSlotPointers->slot1.Load()->ratio_value) / Tuning()->arm_ratio_divisor;
  // Only the slope is tuned; the bounds 0.5 and 1.0 are fixed here.
  const F32 r2 = ClampedResponse(ratio, Tuning()->arm_ratio_slope, 0.5f, 1.0f);
  const F32 n = Tuning()->product_scale * r2;
  const F32 p = r1 * n;
  // The follow rate and the start speed share one number, and the dash speed is that number
  // scaled, so a change to p moves the three together.
  spec->dash_follow_rate = p;
  spec->dash_start_speed = p;
  spec->dash_speed = p * Tuning()->second_product_scale;
}

// Writes the general values first, all scaled from the product of the load's response and the
// part's response, then lets movement classes 1 to 3 replace one pair of them. The replacement has
// to stay last or the general values would overwrite it.
void ComputeScaledRatioValues::Body(Ptr<MachineSpec> spec, i32 part_value) {
  const F32 t = TotalResponse(spec);
  const F32 q =
      Respond(ToFloat(part_value) / Tuning()->part_value_divisor, Tuning()->part_value_curve);
  // Stored before the load's response is multiplied in, so scaled_ratio reflects the part alone.
  // With t at 0.8 and q at 0.5 it holds 0.5, while the values below scale with 0.4.
  spec->scaled_ratio = q;
  const F32 g = t * q;
  spec->air_acceleration = g * Tuning()->air_acceleration_scale;
  spec->air_speed_limit = g * Tuning()->air_limit_scale;
  spec->thrust_acceleration = g * Tuning()->thrust_acceleration_scale;
  spec->thrust_speed_limit = g * Tuning()->thrust_limit_scale;
  spec->push_scale = g * Tuning()->push_scale;
  spec->speed_limit = g * Tuning()->speed_limit_scale;
  const Ptr<Slot3Block> slot3 = PartSlotPointers->slot3;
  const F32 braking = ToFloat(slot3->braking_value) / Tuning()->braking_divisor;
  // The assembly factor multiplies the ratio before the curve, so the curve's bounds still apply
  // to the result.
  const F32 h = Respond(AssemblyFactorWords->braking * braking, Tuning()->braking_curve);
  spec->damping = h * Tuning()->braking_scale;
  const u32 movement_class = spec->movement_class;
  // Class 0 and classes above 3 keep the general values. Class 3 replaces the air pair, classes 1
  // and 2 the push pair.
  if (movement_class < 1 || movement_class > 3) return;
  // This response uses neither t nor q, so the replaced pair does not change with the machine's
  // total.
  const F32 s = RespondTo(PartSlotPointers->slot3.Load()->class_push_value, Tuning()->class_push);
  if (movement_class == 3) {
    spec->air_acceleration = Tuning()->class_push_scale * s;
    spec->air_speed_limit = Tuning()->class_limit_scale * s;
  } else {
    spec->push_scale = Tuning()->class_push_scale * s;
    spec->speed_limit = Tuning()->class_limit_scale * s;
  }
}

// The block is read without a test, so the caller must pass a fitted slot 9.
void ComputeSlot9Values::Body(Ptr<MachineSpec> spec, Ptr<Slot9Block> slot9) {
  const F32 r = TotalResponse(spec);
  // The excess is divided by the same divisor as the part value above but passes through no curve,
  // so only r is bounded by one.
  const F32 v = r * (ToFloat(slot9->excess_a) / Tuning()->part_value_divisor);
  spec->boost_sustain_speed = Tuning()->slot9_first_scale * v;
  spec->boost_speed = v * Tuning()->slot9_second_scale;
  spec->boost_sustain_frames = slot9->unk83A;
  spec->boost_burst_frames = slot9->unk83B;
}

void ComputeSlot2Response::Body(Ptr<MachineSpec> spec) {
  // The part's figure is the denominator, so a larger response_divisor gives a smaller ratio.
  const F32 x =
      Tuning()->slot2_numerator / ToFloat(PartSlotPointers->slot2.Load()->response_divisor);
  spec->recoil_time_scale = Respond(x, Tuning()->slot2_curve);
}

void ComputeLoadProductValue::Body(Ptr<MachineSpec> spec) {
  // The ratio is not held to 1 as in ComputeTurnValues; a load under the threshold passes a ratio
  // above 1 to the curve.
  const F32 r1 =
      Respond(Tuning()->load_threshold / ToFloat(spec->load_figure), Tuning()->load_product_curve);
  const F32 value = ToFloat(PartSlotPointers->slot3.Load()->load_product_value);
  const F32 r2 = Respond(value / Tuning()->load_product_divisor, Tuning()->load_value_curve);
  spec->hard_landing_speed = Tuning()->load_product_scale * r1 * r2;
}

// One turn factor: the load's response, never above 1, times the legs' turn figure's response.
void ComputeTurnValues::Body(Ptr<MachineSpec> spec) {
  const F32 load = ToFloat(spec->load_figure);
  const F32 threshold = Tuning()->load_threshold;
  // A load at or under the threshold costs nothing. With a threshold of 3000, a load of 4000 gives
  // 0.75 and one of 2500 gives 1.
  const F32 r = threshold >= load ? 1.0f : threshold / load;
  const F32 f1 = ClampedResponse(r, Tuning()->load_slope, BuildConstants->load_low_bound, 1.0f);
  const Ptr<Slot3Block> slot3 = PartSlotPointers->slot3;
  // The scaled figure is cut to a whole number before the division: 105 times 1.5 is 157.5 and
  // counts as 157.
  const F32 q = ToFloat(Trunc(ToFloat(slot3->turn_figure) * AssemblyFactorWords->turn_figure));
  const F32 f2 = Respond(q / Tuning()->turn_figure_divisor, Tuning()->turn_curve);
  const F32 k = f1 * f2;
  const F32 l1 = k * Tuning()->turn_limit_scale;
  spec->turn_rate_limit = l1;
  const F32 l2 = k * Tuning()->second_turn_limit_scale;
  spec->second_turn_rate_limit = l2;
  // Each acceleration is a percentage of its own limit: a limit of 2 at 50 percent gives 1.
  spec->turn_acceleration = l1 * ToFloat(slot3->turn_percent) / 100.0f;
  spec->second_turn_acceleration = ToFloat(slot3->second_turn_percent) * l2 / 100.0f;
}

void ComputeEnergyValues::Body(Ptr<MachineSpec> spec, i32 part_value) {
  const Ptr<Slot3Block> slot3 = PartSlotPointers->slot3;
  const Ptr<Slot6Block> slot6 = PartSlotPointers->slot6;
  // Slots 0, 1, 2, 3, 5 and 6 are read without a test and must be fitted. The loop below adds the
  // slots that may be empty.
  i32 draw = PartSlotPointers->slot0.Load()->energy_draw +
             PartSlotPointers->slot1.Load()->energy_draw +
             PartSlotPointers->slot2.Load()->energy_draw + slot3->energy_draw +
             PartSlotPointers->slot5.Load()->energy_draw + slot6->energy_draw;
  const Ptr<ExtensionBlock> slot10 = PartSlotPointers->slot10;
  // An empty slot adds nothing. Slot 10 counts only when its variant is 0; otherwise it is passed
  // over like an empty one.
  for (const Ptr<PartSlotBlock> block :
       {Ptr<PartSlotBlock>(PartSlotPointers->slot12), Ptr<PartSlotBlock>(PartSlotPointers->slot13),
        Ptr<PartSlotBlock>(PartSlotPointers->slot11),
        slot10 && slot10->variant == 0 ? Ptr<PartSlotBlock>(slot10) : nullptr,
        Ptr<PartSlotBlock>(PartSlotPointers->slot4), Ptr<PartSlotBlock>(PartSlotPointers->slot7),
        Ptr<PartSlotBlock>(PartSlotPointers->slot8), Ptr<PartSlotBlock>(PartSlotPointers->slot9)}) {
    if (block) draw += block->energy_draw;
  }

  const i32 use = Trunc(Tuning()->amount_scale * ToFloat(part_value));
  spec->energy_use = use;
  // A small part value can truncate to 0, so the cost is raised to 1 here.
  if (use <= 0) spec->energy_use = 1;

  // draw already contains slot 3's own draw, so it is added back and energy_gain_value is taken
  // off in its place. A supply of 1000, a draw of 600 with 100 from slot 3 and a gain value of 40
  // leave 460.
  const i32 x = slot6->energy_supply + slot3->energy_draw - draw - slot3->energy_gain_value;
  i32 gain_a = Trunc(Tuning()->gain_scale * ToFloat(x));
  const i32 floor = Trunc(Tuning()->gain_floor);
  if (gain_a < floor) gain_a = floor;
  // The ceiling is applied after the floor, so it wins if the tuned floor is ever above 384.
  spec->energy_gain_a = gain_a < kGainALimit ? gain_a : kGainALimit;

  // Unlike gain a, this one takes off the full draw, slot 3 included. A draw above the supply
  // gives a negative figure, which ends as 1, so the result lies between 1 and 192.
  i32 gain_b = Trunc(Tuning()->gain_scale * ToFloat(slot6->energy_supply - draw));
  if (gain_b < 2) gain_b = 1;
  gain_b = gain_b < kGainBLimit ? gain_b : kGainBLimit;
  spec->energy_gain_b = gain_b;

  // Runs after the limits, on the limited figures: gains of 300 and 150 become 600 and 300, and a
  // use of 5 is halved to 2.
  if (spec->profile_level >= kDoubledGainsLevel) {
    const i32 a = spec->energy_gain_a;
    const i32 b = spec->energy_use;
    spec->energy_gain_b = gain_b * 2;
    spec->energy_use = b >> 1;
    spec->energy_gain_a = a * 2;
  }
  spec->energy_threshold = slot6->energy_threshold;
  const Ptr<Slot1Block> slot1 = PartSlotPointers->slot1;
  spec->energy_amount_b = Trunc(ToFloat(slot1->energy_amount_b) * Tuning()->amount_scale);
  // The capacity bonus is added to the base, not multiplied as most assembly factors are.
  spec->starting_energy =
      Trunc(AssemblyFactorWords->capacity_bonus + ToFloat(slot6->capacity_base));
  spec->charged_action_cost = Trunc(Tuning()->amount_scale * ToFloat(slot1->charged_action_energy));
  const Ptr<Slot9Block> slot9 = PartSlotPointers->slot9;
  // With slot 9 empty, boost_burst_cost keeps whatever it held before.
  if (slot9) spec->boost_burst_cost = slot9->excess_b;
}

}  // namespace lifted
