#include "game/population/Node.h"

#include "engine/core/GameObject.h"

namespace sc {

void Node::Awake() {
  Behaviour::Awake();
  if (!nextNode) return;
  nodeState = nextNode->gameObject()->GetComponent<WaysControl>() ? "NextPoint" : "PreviousPoint";
}

Transform* WaysControl::way(int i) const {
  switch (i) {
    case 1:
      return way1.get();
    case 2:
      return way2.get();
    case 3:
      return way3.get();
    case 4:
      return way4.get();
    default:
      return nullptr;
  }
}

WayMode WaysControl::wayMode(int i) const {
  switch (i) {
    case 1:
      return way1Mode;
    case 2:
      return way2Mode;
    case 3:
      return way3Mode;
    case 4:
      return way4Mode;
    default:
      return WayMode::Side;
  }
}

}  // namespace sc
