#pragma once
// The road network traffic drives on. A road is a chain of `Node`s linked forward
// (`nextNode`) and back (`previousNode`); a junction is a node that also carries a
// `WaysControl` listing its exits. Cars on the right lane follow `nextNode`, cars on the left
// lane follow `previousNode`.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"

namespace sc {

// Lane of a traffic car.
enum class WayMove : int32_t { Center = 1, Right = 2, Left = 3 };
// How a junction exit is entered.
enum class WayMode : int32_t { Side = 0, Center = 1 };

class Node : public Behaviour {
  SC_OBJECT(Node, Behaviour)

 public:
  Ref<Transform> previousNode;
  Ref<Transform> nextNode;
  // Half the road's width here; also how close a car must come to count as having reached it.
  float widthDistance = 4.f;
  // "NextPoint" when the next node is a junction, else "PreviousPoint" (set on creation).
  std::string nodeState;
  // "TwoWay" on two-way roads.
  std::string mode = "TwoWay";

  static void Reflect(Reflector<Node>& r) {
    r.Field("previousNode", &Node::previousNode)
        .Field("nextNode", &Node::nextNode)
        .Field("widthDistance", &Node::widthDistance)
        .Field("nodeState", &Node::nodeState)
        .Field("mode", &Node::mode);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Every node that is active and enabled now, in no particular order. Traffic placement reads
  // it instead of querying the physics world, so finding a road costs no allocation.
  static const std::vector<Node*>& all();
};

// A junction: its exits are the first nodes of the roads leaving it, each named with a
// decimal number.
class WaysControl : public Behaviour {
  SC_OBJECT(WaysControl, Behaviour)

 public:
  // Number of exits, 1 to 4.
  int32_t ways = 0;
  Ref<Transform> way1, way2, way3, way4;
  WayMode way1Mode = WayMode::Side, way2Mode = WayMode::Side, way3Mode = WayMode::Side,
          way4Mode = WayMode::Side;
  float stopDistance = 6.f;

  static void Reflect(Reflector<WaysControl>& r) {
    r.Field("ways", &WaysControl::ways)
        .Field("way1", &WaysControl::way1)
        .Field("way2", &WaysControl::way2)
        .Field("way3", &WaysControl::way3)
        .Field("way4", &WaysControl::way4)
        .Field("way1Mode", &WaysControl::way1Mode)
        .Field("way2Mode", &WaysControl::way2Mode)
        .Field("way3Mode", &WaysControl::way3Mode)
        .Field("way4Mode", &WaysControl::way4Mode)
        .Field("stopDistance", &WaysControl::stopDistance);
  }

  // Exit `i` (1 to 4), or null.
  Transform* way(int i) const;
  WayMode wayMode(int i) const;
};

template <>
struct EnumNames<WayMove> {
  static constexpr std::pair<WayMove, const char*> values[] = {
      {WayMove::Center, "Center"}, {WayMove::Right, "Right"}, {WayMove::Left, "Left"}};
};
template <>
struct EnumNames<WayMode> {
  static constexpr std::pair<WayMode, const char*> values[] = {{WayMode::Side, "Side"},
                                                               {WayMode::Center, "Center"}};
};

}  // namespace sc
