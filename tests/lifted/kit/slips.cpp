// Each line of code is followed by the usual ways to get it wrong. See check_slips.sh.
#include "lifted/kit/sample/routines.h"
#include "lifted/kit/vu0.h"

namespace lifted {

struct Armed : Actor {
  FIELD(0x30, shots, u16);
  // slip: FIELD(0x02, same_as_phase, u16);
};

void Slips(Ptr<Armed> actor, [[maybe_unused]] float host) {
  [[maybe_unused]] u16 phase = actor->phase;
  // slip: [[maybe_unused]] auto reads_again_at_each_use = actor->phase;

  actor->speed = ToFloat(actor->health);
  // slip: actor->speed = actor->health;
  // slip: actor->speed = host;
  // slip: actor->speed = 0.5;
  // slip: actor->health = actor->speed;
  // slip: actor->health *= 1.5f;
  // slip: actor->health /= actor->shots;

  Push(actor, 2, 1.5f);
  // slip: Push(actor->position, 2, 1.5f);
  // slip: Push(actor, 2);
  // slip: Push(actor, 1.5f, 1.5f);
  // slip: Push(actor, actor->speed, 1.5f);
  // slip: Push(actor, 2, 1);
  // slip: Push(actor.address, 2, 1.5f);

  Sum(1, {actor->health});
  // slip: Sum(1, {actor->speed});

  [[maybe_unused]] u32 bytes = SizeOf(actor->position);
  // slip: bytes = SizeOf<decltype(actor->position)>();

  using namespace vu0;
  vf1.x = ACC + vf2 * vf3.y;
  // slip: vf1.x = vf2 + vf3 * vf4;
  // slip: vf1.x = vf2.y;
}

}  // namespace lifted
