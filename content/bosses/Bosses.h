#pragma once
// The Career's bosses as scene content: each catalogue entry of the boss schedule becomes a
// hidden boss in the city with its look, its entry cutscene, its minions and its reward orb;
// the power rig (kick, grab, tornado, clusters) that the player's robot and the bosses share;
// and the boss pop-up.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/combat/Power.h"

namespace sc {
class Boss;
class PowersHandler;
}  // namespace sc

namespace sc::content {

// How one boss looks: every boss's look in one table, so that a new model is a one-line change.
struct BossLook {
  const char* name;   // as the catalogue's schedule names it
  const char* model;  // the model's resource path
  float scale;        // of the body: collider, reach, stride (the player's robot is 1)
  float modelScale;   // of the model, which is built at its fighting size
  Color tint;         // multiplies the model's colours
  float health;
  const char* portrait;  // icon of the alert
};

// The table; Find returns null for a name it does not know.
const std::vector<BossLook>& BossLooks();
const BossLook* FindBossLook(const char* name);

// The kick, grab and tornado components on `character` (its collider is their owner), and the
// handler that the power clips' events reach. `reach` scales the triggers with the body.
PowersHandler* AddPowerRig(GameObject* character, float reach = 1.f);

// The catalogue's bosses, hidden in the active scene, in schedule order.
std::vector<Boss*> BuildBosses();

// The boss pop-up under the pop-up manager's object.
void AddBossAlert(Transform* manager);

// The staging scene "BossFight" (the gameplay scene at the first boss's level, target reached).
void RegisterBossFightScene();

// Templates the rig and the bosses use ("Effects/MultiTornado", "Bosses/Rock", "Bosses/Junior").
void RegisterBossTemplates();

}  // namespace sc::content
