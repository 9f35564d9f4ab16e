#include "engine/core/Object.h"

namespace sc {

std::vector<uint32_t> detail::g_slotGenerations;

namespace {
// Slots are reused through a free list; a reused slot gets a new generation, so an old Ref to
// the slot never resolves to the new occupant.
struct ObjectTable {
  std::vector<Object*> objects;
  std::vector<uint32_t> freeSlots;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}
}  // namespace

Object::Object() {
  ObjectTable& t = Table();
  auto& gens = detail::g_slotGenerations;
  uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(t.objects.size());
    t.objects.push_back(nullptr);
    gens.push_back(0);
  }
  uint32_t gen = gens[index] + 1;
  if (gen == 0) gen = 1;
  gens[index] = gen;
  t.objects[index] = this;
  id_ = {index, gen};
}

Object::~Object() { ReleaseSlot(); }

void Object::ReleaseSlot() {
  if (!id_) return;
  ObjectTable& t = Table();
  auto& gens = detail::g_slotGenerations;
  if (id_.index < gens.size() && gens[id_.index] == id_.generation) {
    // Bump the generation now so refs go null at once; the slot is free for reuse.
    gens[id_.index] = id_.generation + 1 == 0 ? 1 : id_.generation + 1;
    t.objects[id_.index] = nullptr;
    t.freeSlots.push_back(id_.index);
  }
  id_ = {};
}

Object* Object::Resolve(ObjectId id) {
  return detail::IsAlive(id) ? Table().objects[id.index] : nullptr;
}

}  // namespace sc
