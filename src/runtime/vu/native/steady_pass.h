// A loop pass that follows a pass of the same loop starts from a state that the loop's own
// schedule fixes: every operand it reads is ready when its pair issues, no division or EFU result
// is still due, and the only flag updates in flight are those of the pass before. Such a pass needs
// no waits, and its flags can stay in the latest ones until its end, where the updates that the
// interpreter would have delivered by then become visible and those still in flight are queued.
// That holds only where nothing in the pass reads MAC or status, and where any FCAND in it reads
// clip judgements that the queue has delivered by then.
#pragma once

#include <array>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "runtime/vu/interpreter/upper.h"
#include "runtime/vu/native/pair_steps.h"
#include "runtime/vu/native/upper_ops.h"

namespace ps2host::native {

// Begin, without the waits in a following pass.
template <bool kSteady>
[[gnu::always_inline]] inline void Issue(auto& unit, std::initializer_list<vu::VfLanes> reads,
                                         bool divides = false) {
  if constexpr (kSteady) {
    Begin(unit, {});
  } else {
    Begin(unit, reads, divides);
  }
}

// Fmac, with the MAC and status kept in the latest flags alone in a following pass.
template <bool kFast, bool kSteady>
[[gnu::always_inline]] inline void PassFmac(auto& unit, const VuUpperOp& op) {
  if constexpr (!kSteady) {
    Fmac<kFast>(unit, op);
  } else {
    const u32 mac = MacFlags(Execute(unit.regs, op), op.dest);
    unit.pipeline.MarkWritten({op.d, op.dest});
    unit.pipeline.current.mac = mac;
    if constexpr (!kFast) MergeStatusOf(unit.pipeline.current, mac);
  }
}

// CLIP, with the judgements kept in the latest flags alone in a following pass.
template <bool kSteady>
[[gnu::always_inline]] inline void PassClip(auto& unit, u32 s, u32 t, Clamped clamped = {}) {
  if constexpr (kSteady) {
    native::Judge(unit, s, t, clamped);
  } else {
    native::Clip(unit, s, t, clamped);
  }
}

// A flag update of the pass that is still in flight at its end: the latest flags after the pair
// `back` pairs before the cycle that follows the pass, and whether they are clip judgements.
struct InFlight {
  VuFlags flags;
  u32 back;
  bool clip;
};

// At the end of a following pass, with `cycle` that of the pair after it: the visible flags as the
// queue leaves them after delivering every update due by the pass's last pair (the latest flags
// after the last such MAC update, `delivered`, and the clip judgements `delivered_clip`), then the
// updates still in flight, oldest first. Since the sticky status bits only grow, the last delivered
// update alone gives the visible status. The queue holds nothing else by then.
template <bool kFast>
[[gnu::always_inline]] inline void CommitPass(auto& unit, const VuFlags& delivered,
                                              u32 delivered_clip,
                                              std::initializer_list<InFlight> in_flight) {
  VuPipeline& pipeline = unit.pipeline;
  unit.flags.mac = delivered.mac;
  unit.flags.MergeStatus(kFast ? 0 : delivered.status);
  unit.flags.clip = delivered_clip;
  for (const InFlight& update : in_flight) {
    VuFlags flags = update.flags;
    if (kFast && !update.clip) flags.status = 0;  // as Fmac<true> queues them
    pipeline.flag_ring[(pipeline.flag_head + pipeline.flag_count++) % VuPipeline::kFlagRingSize] = {
        pipeline.cycle - update.back + vu::kFlagLatency, flags, !update.clip, update.clip};
  }
}

// The updates that a following pass leaves in flight, carried to the next pass of its loop when
// that one follows at once, in place of the queue. Carried or queued, they are made visible where
// that pass first settles its flags: every one is due by then, the queue is empty, and nothing
// reads the visible flags or the queue in between. What they make visible is what the last MAC
// update among them and the last clip update make visible, since the sticky status bits of a later
// update include those of an earlier one: `flags`, with `mac` and `clip` saying which they set.
struct CarriedFlags {
  VuFlags flags;
  bool mac = false;
  bool clip = false;
};

// At the end of a following pass: the visible flags as CommitPass leaves them, with the flags that
// `delivered()` gives, and the updates in flight queued; or those updates carried to `carry` when
// the next pass follows at once. Carried, they hold a MAC update, and a clip update unless the pass
// leaves the clip flags as they were (`delivered_clip`). The next pass makes them visible before
// anything reads the visible flags, and that supersedes what CommitPass would make visible: a MAC
// update sets the MAC flags, the sticky status bits of a later update include those of an earlier
// one, and a clip update sets the clip flags. So a pass that carries leaves the visible flags
// alone.
template <bool kFast>
[[gnu::always_inline]] inline void EndPass(auto& unit, CarriedFlags* carry, const auto& delivered,
                                           u32 delivered_clip,
                                           std::initializer_list<InFlight> in_flight) {
  if (carry == nullptr) return CommitPass<kFast>(unit, delivered(), delivered_clip, in_flight);
  *carry = {};
  for (const InFlight& update : in_flight) {
    if (update.clip) {
      carry->flags.clip = update.flags.clip;
      carry->clip = true;
    } else {
      carry->flags.mac = update.flags.mac;
      carry->flags.status = kFast ? 0 : update.flags.status;  // as CommitPass queues them
      carry->mac = true;
    }
  }
}

// The carried updates made visible, as VuPipeline delivers what CommitPass queues.
[[gnu::always_inline]] inline void DeliverCarried(auto& unit, const CarriedFlags& carried) {
  if (carried.mac) {
    unit.flags.mac = carried.flags.mac;
    unit.flags.MergeStatus(carried.flags.status);
  }
  if (carried.clip) unit.flags.clip = carried.flags.clip;
}

// A following pass can go further where the loop's schedule fixes what its pairs could observe: it
// settles only at the pairs that read what a settle delivers (PassState), marks no lane as it
// writes it, and sums its flags (`PassFlags`) instead of leaving them in the latest ones pair by
// pair. That is equal to the pass of the interpreter because
// - nothing inside the pass waits, so a lane written up to kVfLatency pairs before the pass's end,
//   or before the pass began, is ready by the end whatever its old mark; `MarkInFlight` marks the
//   lanes of the last pairs, which are not;
// - the pass queues no flag update, so the queue holds only those queued before it, and every one
//   of those is due by the fourth pair; a settle delivers what is due at its pair, and delivering
//   an update later than the interpreter would changes nothing where no pair reads it in between;
// - Q and P arrive in registers that only the pairs settled before them read.
// In a following pass the pair's begin is nothing; otherwise it is Begin, waits and settle.
template <bool kSteady>
[[gnu::always_inline]] inline void Open(auto& unit, std::initializer_list<vu::VfLanes> reads = {},
                                        bool divides = false) {
  if constexpr (!kSteady) Begin(unit, reads, divides);
}
// The write of a lane: marked, outside a following pass.
template <bool kSteady>
[[gnu::always_inline]] inline void Mark(auto& unit, vu::VfLanes write) {
  if constexpr (!kSteady) unit.pipeline.MarkWritten(write);
}
template <bool kSteady>
[[gnu::always_inline]] inline void PassLand(auto& unit, u32 reg, const VuVector& value) {
  unit.regs.vf[reg] = value;
  Mark<kSteady>(unit, {reg, vu::kXyzw});
}

// A lane written `back` pairs before the cycle that follows a following pass, still in flight then.
struct WrittenLanes {
  vu::VfLanes lanes;
  u32 back;
};
[[gnu::always_inline]] inline void MarkInFlight(auto& unit,
                                                std::initializer_list<WrittenLanes> writes) {
  VuPipeline& pipeline = unit.pipeline;
  for (const WrittenLanes& write : writes) {
    std::array<u64, vu::kLaneCount>& ready = pipeline.vf_ready[write.lanes.reg];
    for (u32 lane = 0; lane < vu::kLaneCount; ++lane) {
      if (write.lanes.lanes & vu::LaneBit(lane)) {
        ready[lane] = pipeline.cycle - write.back + vu::kVfLatency;
      }
    }
  }
}

// MarkInFlight at the end of a following pass, but for one whose next pass follows at once
// (`carry`, as EndPass takes it): that one waits for nothing, nothing reads the marks in between,
// and by the end of the pass that ends the run of them every lane that this one would mark is
// ready, which is all that its mark could say by then.
[[gnu::always_inline]] inline void MarkInFlight(auto& unit, const CarriedFlags* carry,
                                                std::initializer_list<WrittenLanes> writes) {
  if (carry == nullptr) MarkInFlight(unit, writes);
}

// The MAC and status updates of a following pass, summed: the zero and sign lanes of every result
// so far, and the last result. The status that the updates one by one leave is the one before the
// pass less its result bits, the sticky bits of every update and the result bits of the last; and
// since VuFlags::StatusOf of a union of MAC values is the union of their StatusOf, the sticky bits
// of every update are those of the union. The fast form keeps the status as it was; where the
// status before the pass has every sticky bit set (`kSticky`), no update can add one, and the sums
// are not kept.
template <bool kFast, bool kSticky = false>
struct PassFlags {
  __m128i zero = _mm_setzero_si128();
  __m128i sign = _mm_setzero_si128();
  __m128i last = _mm_setzero_si128();
  u32 last_dest = 0;

  [[gnu::always_inline]] void Add(__m128i result, u32 dest) {
    last = result;
    last_dest = dest;
    if constexpr (kFast || kSticky) return;
    const __m128i lanes = vu_upper::LaneMask(dest);
    zero |= _mm_cmpeq_epi32(result & vu_upper::Splat(0x7F800000), _mm_setzero_si128()) & lanes;
    sign |= result & lanes;
  }
  // The latest flags after the last update so far, `before` being those before the pass.
  [[gnu::always_inline]] VuFlags Latest(const VuFlags& before) const {
    const u32 mac = MacFlags(last, last_dest);
    VuFlags flags{mac, before.status, before.clip};
    if constexpr (kSticky && !kFast) {
      flags.status = (before.status & ~VuFlags::kStatusResult) | kStatusOfMac[mac];
    } else if constexpr (!kFast) {
      const u32 every = LaneBits(zero) | LaneBits(sign) << VuFlags::kMacSignShift;
      flags.status = (before.status & ~VuFlags::kStatusResult) |
                     (kStatusOfMac[every] & VuFlags::kStatusSticky) | kStatusOfMac[mac];
    }
    return flags;
  }
};

// What a pass carries from pair to pair: the flags that a following pass sums, and its clock. A
// following pass counts its pairs from the cycle of its head (`Start`) and sets the unit's cycle
// only where a pair issues a result with a latency (`Sync`), where it settles (`Settle`, at a pair
// that reads what that delivers; the other forms have settled in Open) and at its end. No pair of
// these passes writes VI00, which is 0 as a pass begins, so a following pass leaves it alone.
// `kConstants` says that the loop's constant registers, which no pair of it writes, were found
// clamped as its passes began (AllClamped), so that a pass skips their clamps; `kSticky`, that
// the status had every sticky bit set as the pass began (PassFlags).
template <bool kFast, bool kSteady, bool kConstants = false, bool kSticky = false>
struct PassState {
  PassFlags<kFast, kSticky> flags;
  u64 start = 0;
  u64 pairs = 0;
  const CarriedFlags* carried = nullptr;  // from the pass before
  CarriedFlags* carry = nullptr;          // for the next pass, when it follows at once

  [[gnu::always_inline]] void Start(const auto& unit) {
    if constexpr (kSteady) start = unit.pipeline.cycle;
  }
  [[gnu::always_inline]] void Finish(auto& unit) {
    if constexpr (kSteady) {
      ++pairs;
    } else {
      native::Finish(unit);
    }
  }
  [[gnu::always_inline]] void Sync(auto& unit) const {
    if constexpr (kSteady) unit.pipeline.cycle = start + pairs;
  }
  [[gnu::always_inline]] void Settle(auto& unit) {
    if constexpr (kSteady) {
      Sync(unit);
      VuNativeApplyPending(unit);
      DeliverCarried(unit);
    }
  }
  // The settle's halves, where a pair reads only Q and P, or only the flags.
  [[gnu::always_inline]] void SettleResults(auto& unit) const {
    if constexpr (kSteady) {
      Sync(unit);
      unit.pipeline.DeliverResults(unit.regs.vi[lifted::kVuQ], unit.p);
    }
  }
  [[gnu::always_inline]] void SettleFlags(auto& unit) {
    if constexpr (kSteady) {
      Sync(unit);
      unit.pipeline.DeliverFlags(unit.flags);
      DeliverCarried(unit);
    }
  }
  // An EFU result for P with its `latency`, which the first settle of Q and P in the next pass
  // delivers `settle_after` pairs later when that pass follows at once (`loops` and somewhere to
  // carry to). In a following pass, where that settle comes once the result is due and neither Q
  // nor P is on its way as it issues, every settle before it finds nothing due, nothing reads P or
  // its pipeline in between, and that settle delivers P alone and leaves nothing to look for; so P
  // lands at once, as that settle leaves the registers and the pipeline, and the settle finds
  // nothing to do.
  [[gnu::always_inline]] void IssueP(auto& unit, u32 value, u32 latency, bool loops,
                                     u32 settle_after) {
    VuPipeline& pipeline = unit.pipeline;
    if constexpr (kSteady) {
      if (loops && carry != nullptr && settle_after >= latency && !pipeline.q.waiting &&
          !pipeline.p.waiting) {
        pipeline.p = {value, false, start + pairs + latency};
        pipeline.next_due = VuPipeline::kNever;
        unit.p = value;
        return;
      }
      Sync(unit);
    }
    pipeline.Issue(pipeline.p, value, latency);
  }

  // DIV Q of VF00w by VF31w, whose quotient the pass's settle of Q and P (SettleQuotient)
  // delivers `settle_after` pairs later. In a following pass where that settle comes once the
  // quotient is due and neither Q nor P is on its way as the DIV issues, the settle would deliver
  // the quotient alone and leave nothing to look for; nothing in between reads Q or delivers
  // anything due later, so the quotient lands at once, the pipeline is left as that settle leaves
  // it, and the settle is skipped.
  [[gnu::always_inline]] void Divide(auto& unit, bool dividend_clamped, bool divisor_clamped,
                                     u32 settle_after) {
    const u32 quotient = QuotientInRunMode(unit, dividend_clamped, divisor_clamped);
    VuPipeline& pipeline = unit.pipeline;
    if constexpr (kSteady) {
      quotient_landed = settle_after >= kDivLatency && !pipeline.q.waiting && !pipeline.p.waiting;
      if (quotient_landed) {
        pipeline.q = {quotient, false, start + pairs + kDivLatency};
        pipeline.next_due = VuPipeline::kNever;
        unit.regs.vi[lifted::kVuQ] = quotient;
        return;
      }
      Sync(unit);
    }
    pipeline.Issue(pipeline.q, quotient, kDivLatency);
  }
  [[gnu::always_inline]] void SettleQuotient(auto& unit) const {
    if (!quotient_landed) SettleResults(unit);
  }
  bool quotient_landed = false;

  // What the pass before carried, made visible once, after what the queue held.
  [[gnu::always_inline]] void DeliverCarried(auto& unit) {
    if (carried == nullptr) return;
    native::DeliverCarried(unit, *carried);
    carried = nullptr;
  }
};

// Runs `run` on the PassState of a pass in the form `kSteady`, whose loop's constants are clamped
// when `constants` is set.
template <bool kFast, bool kSteady, class Run>
[[gnu::always_inline]] inline auto WithPassState(const Vu& unit, bool constants, Run run,
                                                 const CarriedFlags* carried = nullptr,
                                                 CarriedFlags* carry = nullptr) {
  const auto with = [&]<bool kConstants, bool kSticky> {
    PassState<kFast, kSteady, kConstants, kSticky> pass;
    pass.carried = carried;
    pass.carry = carry;
    return run(pass);
  };
  if constexpr (kSteady && !kFast) {
    constexpr u32 kSticky = VuFlags::kStatusSticky;
    if ((unit.pipeline.current.status & kSticky) == kSticky) {
      return constants ? with.template operator()<true, true>()
                       : with.template operator()<false, true>();
    }
  }
  return constants ? with.template operator()<true, false>()
                   : with.template operator()<false, false>();
}

// The latest flags: in a following pass, as `flags` leaves them.
template <bool kSteady, class Flags>
[[gnu::always_inline]] inline VuFlags Latest(const auto& unit, const Flags& flags) {
  if constexpr (kSteady) return flags.Latest(unit.pipeline.current);
  return unit.pipeline.current;
}

// Fmac in a following pass, summed into `flags`, its lanes not marked; in the other forms Fmac
// itself. `clamped` names the operands that the pass knows to be clamped; a pass runs in the run's
// floating-point mode.
template <bool kFast, bool kSteady, class Flags>
[[gnu::always_inline]] inline void SumFmac(auto& unit, const VuUpperOp& op, Flags& flags,
                                           Clamped clamped = {}) {
  clamped.in_run_mode = true;
  if constexpr (!kSteady) {
    Fmac<kFast>(unit, op, clamped);
  } else {
    flags.Add(Execute(unit.regs, op, clamped), op.dest);
  }
}
// FmacWithoutFlags, its lanes not marked in a following pass; `clamped` names the operands that the
// pass knows to be clamped.
template <bool kSteady>
[[gnu::always_inline]] inline void PassBound(auto& unit, const VuUpperOp& op,
                                             Clamped clamped = {}) {
  if (op.d == 0) return;
  Execute(unit.regs, op, clamped);
  Mark<kSteady>(unit, {op.d, op.dest});
}

// The VU registers that a following pass works on: the VF and VI registers it reads or writes
// (`vf_used`, `vi_used`, bit n for register n, Q and I among the VI ones), of those the ones it
// writes (`vf_written`, `vi_written`), and whether it uses ACC.
struct PassRegisters {
  static constexpr u32 Bits(std::initializer_list<u32> regs) {
    u32 bits = 0;
    for (const u32 reg : regs) bits |= 1u << reg;
    return bits;
  }

  u32 vf_used;
  u32 vf_written;
  u32 vi_used;
  u32 vi_written;
  bool acc;
};

// The unit as a run of following passes works on it: the registers that the passes use, the
// visible flags and P held in host locals, which the compiler can keep in its own registers, and
// the rest of the unit by reference. They are loaded as the first pass begins, and the ones the
// passes write stored back wherever the run stops or leaves the loop. That is equal to working on
// the unit's own registers because a native stops or hands over only between passes, nothing that a
// pass calls reads or writes the unit's registers but through this, and what runs between two
// passes reads none.
template <PassRegisters kUsed>
struct PassUnit {
  static_assert((kUsed.vf_written & ~kUsed.vf_used) == 0 &&
                (kUsed.vi_written & ~kUsed.vi_used) == 0);

  [[gnu::always_inline]] explicit PassUnit(Vu& unit)
      : pipeline(unit.pipeline),
        flags(unit.flags),
        p(unit.p),
        data(unit.data),
        data_mask(unit.data_mask) {
    Copy<kUsed.vf_used, kUsed.vi_used>(regs, unit.regs);
  }
  // The registers that the passes wrote, the flags and P, back in the unit.
  [[gnu::always_inline]] void StoreTo(Vu& unit) const {
    Copy<kUsed.vf_written, kUsed.vi_written>(unit.regs, regs);
    unit.flags = flags;
    unit.p = p;
  }
  // The registers `kVf` and `kVi` of `from` in `to`, each by its own constant index, so that the
  // compiler can hold each of them in a register of its own.
  template <u32 kVf, u32 kVi>
  [[gnu::always_inline]] static void Copy(auto& to, const auto& from) {
    [&]<u32... kRegs>(std::integer_sequence<u32, kRegs...>) {
      ((kVf >> kRegs & 1 ? void(vu_upper::Store(to.vf[kRegs], vu_upper::Load(from.vf[kRegs])))
                         : void()),
       ...);
      ((kVi >> kRegs & 1 ? void(to.vi[kRegs] = from.vi[kRegs]) : void()), ...);
    }(std::make_integer_sequence<u32, 32>{});
    if constexpr (kUsed.acc) vu_upper::Store(to.acc, vu_upper::Load(from.acc));
  }

  // As Vu's own.
  VuVector& Quadword(u32 address) { return data[address & data_mask]; }
  u32 Vi(u32 index) const { return regs.vi[index] & 0xFFFF; }
  void SetVi(u32 index, u32 value) {
    if (index != 0 && index < vu::kViCount) regs.vi[index] = value & 0xFFFF;
  }

  // Those of lifted::Context that a pass can name, left unset but for the ones it uses.
  struct Registers {
    VuVector vf[vu::kVfCount];
    u32 vi[32];
    VuVector acc;
  } regs;
  VuPipeline& pipeline;
  VuFlags flags;
  u32 p;
  VuVector* data;
  u32 data_mask;
};

// RunPasses for passes that carry their flags in flight to the next when it follows at once, each
// in the PassState that fits (WithPassState): `head(unit, pass)` runs the head pair but its
// finish, `rest(unit, pass)` the others and answers whether the loop goes on. A pass is given what
// the pass before carried, and somewhere to carry when the pass after it, if the loop goes on, fits
// too. A following pass works on a PassUnit over the registers `kUsed`.
template <bool kFast, PassRegisters kUsed, class Head, class Rest, class After>
[[gnu::always_inline]] inline void RunCarriedPasses(Vu& unit, VuRunState& state, u64 max_pairs,
                                                    u64 pass_pairs, u64 guard_pairs,
                                                    bool after_pass, bool constants, Head head,
                                                    Rest rest, After after) {
  const auto run_pass = [&](auto& at, auto following, const CarriedFlags* carried,
                            CarriedFlags* carry) {
    const auto run = [&](auto pass) {
      head(at, pass);
      pass.Finish(at);
      return rest(at, pass);
    };
    return WithPassState<kFast, following()>(unit, constants, run, carried, carry);
  };
  if (!after_pass) {
    if (Refuses(state, max_pairs, guard_pairs)) return;
    if (!run_pass(unit, std::false_type{}, nullptr, nullptr)) return after();
    state.pairs += pass_pairs;
  }
  // A pass makes what the one before carried visible before it carries its own, so one store
  // serves; and a pass that carried has let the next one in, so no guard refuses while it holds
  // anything. The following passes work on one PassUnit, whose registers are back in the unit
  // wherever the loop stops or leaves. Each form that WithPassState would choose runs its passes in
  // a loop of its own, for as long as it is the one chosen: `kConstants` holds for the whole run of
  // passes, and the sticky status bits, once all set, stay set, since no pair of a loop clears
  // them.
  if (Refuses(state, max_pairs, guard_pairs)) return;
  PassUnit<kUsed> at(unit);
  CarriedFlags carried;
  const CarriedFlags* from = nullptr;
  enum class Ended { kLeft, kStopped, kSticky };
  const auto passes = [&]<bool kConstants, bool kSticky> {
    for (;;) {
      CarriedFlags* carry =
          Refuses(state, max_pairs, pass_pairs + guard_pairs) ? nullptr : &carried;
      PassState<kFast, true, kConstants, kSticky> pass;
      pass.carried = from;
      pass.carry = carry;
      head(at, pass);
      pass.Finish(at);
      if (!rest(at, pass)) return Ended::kLeft;
      state.pairs += pass_pairs;
      from = carry;
      if (Refuses(state, max_pairs, guard_pairs)) return Ended::kStopped;
      if constexpr (!kFast && !kSticky) {
        constexpr u32 kAll = VuFlags::kStatusSticky;
        if ((unit.pipeline.current.status & kAll) == kAll) return Ended::kSticky;
      }
    }
  };
  const auto run = [&]<bool kConstants> {
    constexpr u32 kAll = VuFlags::kStatusSticky;
    if (kFast || (unit.pipeline.current.status & kAll) != kAll) {
      const Ended ended = passes.template operator()<kConstants, false>();
      if (ended != Ended::kSticky) return ended;
    }
    return passes.template operator()<kConstants, !kFast>();
  };
  const Ended ended =
      constants ? run.template operator()<true>() : run.template operator()<false>();
  at.StoreTo(unit);
  if (ended == Ended::kLeft) after();
}

// The passes of a loop from a clean pair boundary at its head. Each runs only when `guard_pairs`,
// the pass and all that may follow it, fit; the first with its waits unless it follows a pass of
// the loop, the others in the following form. `pass(std::bool_constant<following>)` runs one and
// answers whether the loop goes on; `after()` runs what follows the loop, and counts the last pass.
template <class Pass, class After>
[[gnu::always_inline]] inline void RunPasses(VuRunState& state, u64 max_pairs, u64 pass_pairs,
                                             u64 guard_pairs, bool after_pass, Pass pass,
                                             After after) {
  if (!after_pass) {
    if (Refuses(state, max_pairs, guard_pairs)) return;
    if (!pass(std::false_type{})) return after();
    state.pairs += pass_pairs;
  }
  for (;;) {
    if (Refuses(state, max_pairs, guard_pairs)) return;
    if (!pass(std::true_type{})) return after();
    state.pairs += pass_pairs;
  }
}

}  // namespace ps2host::native
