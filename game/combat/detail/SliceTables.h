#pragma once
// Flat hash tables for the mesh slicer. They live in per-thread scratch space and are reused
// from cut to cut: Reset() forgets every entry in constant time (a generation counter), so a
// cut allocates nothing once the tables have grown to the largest mesh seen.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math/Vector3.h"

namespace sc::detail {

inline uint64_t MixKey(uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ULL;
  k ^= k >> 33;
  return k;
}

// Maps 64-bit keys to 32-bit values.
class KeyTable {
 public:
  void Reset(size_t expected) {
    size_t cap = 16;
    while (cap < expected * 2) cap <<= 1;
    if (cap > slots_.size()) {
      slots_.assign(cap, Slot{});
      gen_ = 0;
    }
    mask_ = cap - 1;
    if (++gen_ == 0) {
      for (Slot& s : slots_) s.gen = 0;
      gen_ = 1;
    }
    size_ = 0;
  }

  // The value stored under key, inserting `value` first when the key is new.
  uint32_t& FindOrInsert(uint64_t key, uint32_t value, bool& inserted) {
    size_t i = MixKey(key) & mask_;
    while (slots_[i].gen == gen_) {
      if (slots_[i].key == key) {
        inserted = false;
        return slots_[i].value;
      }
      i = (i + 1) & mask_;
    }
    // Keep the table at most half full, so that probes stay short and always end.
    if (++size_ * 2 > mask_ + 1) {
      Grow();
      i = MixKey(key) & mask_;
      while (slots_[i].gen == gen_) i = (i + 1) & mask_;
    }
    slots_[i] = Slot{key, gen_, value};
    inserted = true;
    return slots_[i].value;
  }

  // Null when the key is absent.
  uint32_t* Find(uint64_t key) {
    size_t i = MixKey(key) & mask_;
    while (slots_[i].gen == gen_) {
      if (slots_[i].key == key) return &slots_[i].value;
      i = (i + 1) & mask_;
    }
    return nullptr;
  }

 private:
  struct Slot {
    uint64_t key = 0;
    uint32_t gen = 0;
    uint32_t value = 0;
  };

  void Grow() {
    std::vector<Slot> live;
    for (size_t i = 0; i <= mask_; ++i)
      if (slots_[i].gen == gen_) live.push_back(slots_[i]);
    const size_t cap = (mask_ + 1) * 2;
    slots_.assign(std::max(cap, slots_.size()), Slot{});
    gen_ = 1;
    mask_ = cap - 1;
    for (Slot s : live) {
      size_t i = MixKey(s.key) & mask_;
      while (slots_[i].gen == gen_) i = (i + 1) & mask_;
      s.gen = gen_;
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  uint32_t gen_ = 0;
  size_t mask_ = 0;
  size_t size_ = 0;
};

// Closedness bookkeeping: undirected edges between ids below 2^23, each with the directions
// seen (one 8-byte slot each: generation, direction bits, key).
class EdgeSet {
 public:
  static constexpr uint32_t kMaxId = 1u << 23;

  // For at most `edges` distinct edges (more means the caller stops: see Add).
  void Reset(size_t edges) {
    size_t cap = 16;
    while (cap < edges * 2) cap <<= 1;
    if (cap > slots_.size()) {
      slots_.assign(cap, 0);
      gen_ = 0;
    }
    mask_ = cap - 1;
    limit_ = edges;
    if (++gen_ == (1u << 16)) {
      std::fill(slots_.begin(), slots_.end(), uint64_t(0));
      gen_ = 1;
    }
    entries_ = complete_ = 0;
  }

  // Records direction `bit` (1: low id to high, 2: back) of edge lo-hi. False when that
  // direction was there already, or when there are more edges than Reset allowed for.
  bool Add(uint32_t lo, uint32_t hi, uint32_t bit) {
    const uint64_t key = (uint64_t(lo) << 23) | hi;
    size_t i = MixKey(key) & mask_;
    for (;;) {
      uint64_t& slot = slots_[i];
      if ((slot >> 48) != gen_) {
        if (++entries_ > limit_) return false;
        slot = (uint64_t(gen_) << 48) | (uint64_t(bit) << 46) | key;
        return true;
      }
      if ((slot & kKeyMask) == key) {
        const uint32_t seen = uint32_t(slot >> 46) & 3u;
        if (seen & bit) return false;
        slot |= uint64_t(bit) << 46;
        if ((seen | bit) == 3) ++complete_;
        return true;
      }
      i = (i + 1) & mask_;
    }
  }

  // Every edge recorded was seen both ways.
  bool AllComplete() const { return entries_ == complete_; }

 private:
  static constexpr uint64_t kKeyMask = (uint64_t(1) << 46) - 1;
  std::vector<uint64_t> slots_;
  uint64_t gen_ = 0;
  size_t mask_ = 0, limit_ = 0, entries_ = 0, complete_ = 0;
};

// Welds positions by their exact value (-0 and +0 are one position): the id of the first
// position inserted at each place. Slots hold a hash and an id; the positions themselves are
// the caller's list (idPositions[id]).
class PositionTable {
 public:
  void Reset(size_t expected) {
    size_t cap = 16;
    while (cap * 3 < expected * 4) cap <<= 1;
    // Clearing is a memset: cheaper than the probes' extra reads a generation counter would
    // cost at the sizes a cut uses.
    if (slots_.size() < cap) slots_.resize(cap);
    std::memset(static_cast<void*>(slots_.data()), 0, cap * sizeof(Slot));
    mask_ = cap - 1;
    size_ = 0;
  }

  // `id` is what a new position gets (the caller then appends it to idPositions); returns the
  // id of the position's first insertion.
  uint32_t Insert(const Vector3& p, uint32_t id, const std::vector<Vector3>& idPositions) {
    const uint32_t x = Bits(p.x), y = Bits(p.y), z = Bits(p.z);
    const uint32_t h = Hash(x, y, z);
    size_t i = h & mask_;
    while (slots_[i].id1 != 0) {
      if (slots_[i].hash == h) {
        const Vector3& q = idPositions[slots_[i].id1 - 1];
        if (Bits(q.x) == x && Bits(q.y) == y && Bits(q.z) == z) return slots_[i].id1 - 1;
      }
      i = (i + 1) & mask_;
    }
    // At most three quarters full: the table stays small (it is cleared for every cut) and
    // probes stay short.
    if (++size_ * 4 > (mask_ + 1) * 3) {
      Grow();
      i = h & mask_;
      while (slots_[i].id1 != 0) i = (i + 1) & mask_;
    }
    slots_[i] = Slot{h, id + 1};
    return id;
  }

  // The id of the position at p, or kNone.
  static constexpr uint32_t kNone = ~0u;
  uint32_t Find(const Vector3& p, const std::vector<Vector3>& idPositions) const {
    if (slots_.empty()) return kNone;
    const uint32_t x = Bits(p.x), y = Bits(p.y), z = Bits(p.z);
    const uint32_t h = Hash(x, y, z);
    size_t i = h & mask_;
    while (slots_[i].id1 != 0) {
      if (slots_[i].hash == h) {
        const Vector3& q = idPositions[slots_[i].id1 - 1];
        if (Bits(q.x) == x && Bits(q.y) == y && Bits(q.z) == z) return slots_[i].id1 - 1;
      }
      i = (i + 1) & mask_;
    }
    return kNone;
  }

  static uint32_t Bits(float f) {
    f += 0.0f;  // -0 becomes +0
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t id1 = 0;  // id + 1; 0 is an empty slot
  };

  static uint32_t Hash(uint32_t x, uint32_t y, uint32_t z) {
    uint64_t k =
        ((uint64_t(x) << 32) | y) * 0x9e3779b97f4a7c15ULL ^ (uint64_t(z) * 0xc2b2ae3d27d4eb4fULL);
    k ^= k >> 29;
    k *= 0xbf58476d1ce4e5b9ULL;
    return uint32_t(k >> 32);
  }

  // (Slots past mask_ are left from a larger table and mean nothing.)
  void Grow() {
    std::vector<Slot>& live = live_;
    live.clear();
    for (size_t i = 0; i <= mask_; ++i)
      if (slots_[i].id1 != 0) live.push_back(slots_[i]);
    const size_t cap = (mask_ + 1) * 2;
    if (slots_.size() < cap) slots_.resize(cap);
    std::memset(static_cast<void*>(slots_.data()), 0, cap * sizeof(Slot));
    mask_ = cap - 1;
    for (const Slot& s : live) {
      size_t i = s.hash & mask_;
      while (slots_[i].id1 != 0) i = (i + 1) & mask_;
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  std::vector<Slot> live_;  // Grow's, kept for the next time
  size_t mask_ = 0;
  size_t size_ = 0;
};

}  // namespace sc::detail
