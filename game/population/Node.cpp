/*
 * Keeps the list of enabled road nodes, labels each node by what follows it, and looks up junction
 * exits by number.
 */
#include "game/population/Node.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace sc {
namespace {

std::vector<Node*>& Registry() {
  static std::vector<Node*> nodes;
  return nodes;
}

}  // namespace

const std::vector<Node*>& Node::all() { return Registry(); }

void Node::OnEnable() {
  Behaviour::OnEnable();
  Registry().push_back(this);
}

void Node::OnDisable() {
  auto& nodes = Registry();
  auto it = std::find(nodes.begin(), nodes.end(), this);
  // The last entry fills the gap, which avoids shifting the list but changes its order. Code
  // walking all() must not enable or disable nodes meanwhile.
  if (it != nodes.end()) {
    *it = nodes.back();
    nodes.pop_back();
  }
  Behaviour::OnDisable();
}

void Node::Awake() {
  Behaviour::Awake();
  // At the end of a chain nodeState keeps its authored value.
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
    // An exit number outside 1 to 4 reads as Side, while way returns null for it.
    default:
      return WayMode::Side;
  }
}

}  // namespace sc
