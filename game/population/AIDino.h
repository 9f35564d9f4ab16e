#pragma once
// A dinosaur: placed on the navigation mesh around the spawn centre; its EnemyDino chases the
// player with the navigation agent.
#include "game/population/AIItem.h"

namespace sc {

class AIDino : public AIItem {
  SC_OBJECT(AIDino, AIItem)

  ShapeID shape() const override { return ShapeID::Dino; }
  void Relocate() override;
  // The base reset, then the EnemyDino and the navigation agent back on.
  void Reset() override;
  // No other item within twice the capsule's radius.
  bool CheckSpace() override;
};

}  // namespace sc
