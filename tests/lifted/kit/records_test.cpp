/*
 * Checks the sizes and offsets of the shared records by address alone: the end of one array or
 * block must equal the start of what follows it. Two fixed addresses at the end pin down single
 * fields.
 */
#include "lifted/records/entity.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/profile.h"
#include "lifted/records/task.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The game's arrays adjoin, and its records end with their last block, so a wrong size shows.
TEST_F(GameTest, SharedRecordsTileAsInTheGame) {
  const auto end = [](const auto& place) { return (&place).address + SizeOf(place); };
  EXPECT_EQ(end(PlayerRecords[0]->spec), (&PlayerRecords[0]->height).address);
  EXPECT_EQ(end(PlayerRecords[0]->weapon_slots), (&PlayerRecords[0]->effect_pairs).address);
  EXPECT_EQ(end(PlayerRecords[0]->joint_poses), (&PlayerRecords[0]->mounted_units).address);
  EXPECT_EQ(end(PlayerRecords[0]->carrier_matrix), (&PlayerRecords[1]).address);
  EXPECT_EQ(end(Assemblies), (&PlayerRecords).address);
  EXPECT_EQ(end(PlayerProfiles[3]), (&MachineObjects).address);
  EXPECT_EQ(end(TaskPool), (&modelTable).address);
  EXPECT_EQ(end(CurrentMission->visibility), (&CurrentMission->draw_records).address);
  EXPECT_EQ((&GameModeFlags->mode).address, 0x2FD422u);
  // Relies on the entity pointer being null, so that the address is the field's bare offset.
  // Taking the address does not load the field.
  EXPECT_EQ((&MachineObjects[1]->entity->locked_target).address, 0x168u);
}

}  // namespace
}  // namespace lifted
