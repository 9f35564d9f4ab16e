#pragma once
// Cheering fans for the scenes' stands and squares: the pedestrians' models playing one of
// three cheering loops (arms up with a hop, a wave, fists pumping), each started on its own
// after a random pause by RandomCheering so that a crowd never moves in step.
#include "engine/math/Math.h"

namespace sc {
class GameObject;
class Transform;
}  // namespace sc

namespace sc::content {

// The number of cheering loops a fan's animator has (states "0", "1", "2").
constexpr int kCheerLoops = 3;

// A fan standing at `position` facing `heading` degrees about +y, in one of the
// pedestrians' looks (`look` picks it, any number). Null when the models are missing.
GameObject* BuildFan(Transform* parent, Vector3 position, float heading, int look);

}  // namespace sc::content
